#pragma once

#include <memory>

class DemoAccounts;
class FakeGameServer;

// The social rules of the local game server: a small world of players kept for the run, whose answers
// depend on the request and on the asking account (its "userid"). The three demo accounts are players of
// it: the new player 10001 "主公", whose friends are the returning player 10002 "老将" and 10003; the
// returning player, whose friends are 10001 and 10003; and the patron 10011 "陶朱公", whose friends are
// the other two (as their login data names them); any other account is taken for the new player. Six
// players are recommended to all (10004 to 10009). The players' avatars are the sample pack's generals. Each
// account's mailbox holds a notice (mail 1), a reward mail of 5,000 copper and three of item 5001 (mail 2), a
// letter from 10003 (mail 3) and a friend invitation from 10010 (mail 4), all sent before the world began.
//
// Actions answered:
// - "User/GetPlayerInfo" ("id", ids joined by ","): "1#" and the profiles of the known ids, in the order
//   asked, joined by "^" (nine "%" fields each); "0#0" when it knows none of them.
// - "User/getfirned": the friends' ids joined by ",".
// - "User/addFriend" ("id", an invitation mail's id): its sender becomes a friend and the invitation leaves
//   the account's mailbox, "1#" and the sender's id; "0#1" when they are friends already, "0#0" for a mail
//   that is no invitation.
// - "User/DelFriend" ("id"): "1#" and the id, the player no friend any more; "0#0" for an unknown player.
// - "User/SendFriend" ("id"): "1#" and the id for another known player who is no friend, else "0#0".
// - "User/SearchFriend" ("str"): the ids of the other players whose names contain the text, joined by
//   "," (maybe none); "0#0" for an empty text.
// - "User/RefashFirend": the recommended players who are no friends of the account, joined by ",".
// - "User/GetMail" ("time", server seconds): the mails sent after it but the invitations the account
//   accepted, joined by "%" (seven "#" fields each); "0#0" when there are none.
// - "User/get_mail_item" ("id"): the reward mail's claim, "1#0#" and the id, then its reward records
//   ("5#type#amount#value"), each joined by "|"; once per account, then "0#0", as for any other mail.
// - "User/SendMail" ("text"): accepted, "1#1", and kept nowhere; "0#0" for a text holding a separator of
//   the mail list ("#" or "%"), which the receiver's list could not read back. The other separators stay
//   whole inside a mail's body, so a text may hold them.
//
// Given the demo accounts, a demo player's friends are its login data's, the reward mails claimed and the
// invitations accepted are kept with it (the rewards credited), and its profile shows its own name, level
// and the attack, defence and hit points of its selected legion, so that the power others see is the one
// its legion editor shows.
//
// The routes run on the server's threads; the world has a lock of its own.
class SocialPeer {
public:
    // The routes share one world, which lives as long as they do.
    static void install(FakeGameServer& server, std::shared_ptr<DemoAccounts> accounts = nullptr);
};
