#pragma once

class FakeGameServer;

// The social rules of the local game server: a small world of players kept for the run, whose answers
// depend on the request and on the asking account (its "userid"). The two demo accounts are players of it:
// the new player 10001 "主公", whose friends are the returning player 10002 "老将" and 10003, and the
// returning player, whose friends are 10001 and 10003 (as their login data names them); any other account
// is taken for the new player. Six players are recommended to both (10004 to 10009), and 10010 has
// invited each of them by mail (mail 4). The players' avatars are the sample pack's generals.
//
// Actions answered:
// - "User/GetPlayerInfo" ("id", ids joined by ","): "1#" and the profiles of the known ids, in the order
//   asked, joined by "^" (nine "%" fields each); "0#0" when it knows none of them.
// - "User/getfirned": the friends' ids joined by ",".
// - "User/addFriend" ("id", an invitation mail's id): its sender becomes a friend, "1#" and the sender's
//   id; "0#1" when they are friends already, "0#0" for a mail that is no invitation.
// - "User/DelFriend" ("id"): "1#" and the id, the player no friend any more; "0#0" for an unknown player.
// - "User/SendFriend" ("id"): "1#" and the id for another known player who is no friend, else "0#0".
// - "User/SearchFriend" ("str"): the ids of the other players whose names contain the text, joined by
//   "," (maybe none); "0#0" for an empty text.
// - "User/RefashFirend": the recommended players who are no friends of the account, joined by ",".
//
// The routes run on the server's threads; the world has a lock of its own.
class SocialPeer {
public:
    // The routes share one world, which lives as long as they do.
    static void install(FakeGameServer& server);
};
