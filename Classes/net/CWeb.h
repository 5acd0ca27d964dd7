#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Classes/net/NewWeb.h"
#include "Classes/net/WebOutcome.h"
#include "engine/nodes/GxNode.h"

// The game's client for the server's actions: one operation per action. Each turns its arguments into
// the action's parameters (integers in decimal, lists of integers joined by ",", texts unchanged), hands
// the request to NewWeb with the loading overlay shown and a reply handler, and returns at once. The
// handler turns the answer into a game event (ids in WebEvent.h), a named notification whose object is a
// GxString, a toast, or the error popup, whose retry sends the request again and brings its answer back
// to the same handler. What a reply means is left to whoever listens: CWeb keeps no state of a request.
//
// Below, "body" is the whole reply ("1#..."), "payload" the reply after its status character and
// separator; status 9 is the server's refusal (a reply beginning with "0"). A status an operation does
// not name gets the error popup, which offers "放弃" once the server turned the request down again after
// a retry (NewWeb::showError): the request is forgotten, and what giving it up does besides is named
// below where the screen that sent it waits for the answer. The operations live
// in files by area: CWeb.cpp (account), CWebSocial.cpp (friends and mail), CWebCards.cpp (generals,
// strategies and exchange), and battle/CWebBattle.cpp (legion and battle), whose replies reach the battle's
// managers and windows.
//
// Main thread only.
class CWeb : public gx::GxNode {
public:
    // Made on first use, never added to a scene, kept for the whole run.
    static CWeb* getInstance();

    // Account

    // "User/CreatUser" with the store login ("from" the channel, "token", "platform"); the argument is not
    // used. Success stores the account of the reply and asks for the login data. A failed user check
    // posts kWebEventAccountRefused (body) and tells the player, without the popup.
    void CreatUser(std::string unused);
    // "User/GetInfo", no parameters; the argument is not used. Success posts "GetInfoSuccess" (body).
    void GetInfo(std::string unused);
    // "user/UpdateTutorial" with "text", the finished tutorial groups joined by ",". Failures other than
    // a refusal are sent again after a growing pause (1, 2, 4, 8, 16 s), then the error popup offers it.
    // A list sent later carries this one, so an older list stops retrying once a newer one is sent.
    void UpdateTutorial(std::string text);
    // "user/SetName" with "name": "SetNameSucess" or, refused, "SetNameError" (payload); given up at its
    // error popup, "SetNameError" with no text.
    void changeName(std::string name);
    // "user/GoldToCash" with "count": "GoldToCashSucess" or, refused, "GoldToCashError" (payload); given
    // up at its error popup, "GoldToCashError" with no text.
    void turnGoldToCash(std::string count);
    // "User/AddGold" with "id", a stored pending recharge: kWebEventRecharged or, refused,
    // kWebEventRechargeRefused and a toast (body). answered, when given, runs last for both: the server has
    // settled the recharge either way. Other failures get the error popup and do not run it, given up
    // neither: the recharge stays stored for the next login.
    void recharge(std::string id, WebOutcome::Step answered = nullptr);
    // "user/GetActivity": kWebEventCurrentEvent (body).
    void getCurEventInfo();
    // "user/getuserranknum": "WEBDATA_GET_CURRENT_EVENT_MY_RANK", then kWebEventEventRank (payload);
    // refused, kWebEventNoEventRank (payload).
    void getCurEventMyRank();
    // "user/getrank": kWebEventEventRankList (payload).
    void getCurEventRankList();

    // Legion and battle

    // "User/ChangeBattleArray" with "id", the legion chosen: "ChangeBattleArray", then
    // kWebEventLegionChosen (payload). Given up at its error popup, nothing happens: the screens that send
    // it wait for nothing but the loading overlay.
    void ChangeBattleArray(std::string id);
    // "User/EditBattleArray" with the caller's parameters ("id", "info"): kWebEventLegionSaved (body);
    // given up at its error popup, kWebEventLegionSaveRefused (body).
    void EditBattleArray(const NewWeb::Params& params);
    // "User/GetBattle", no parameters; the first argument is not used. "GetBattle" (body) for success and
    // for a refusal alike: "0#0" means no battle is running. givenUp, when given, runs when the error popup
    // is given up.
    void GetBattle(std::string unused, WebOutcome::Step givenUp = nullptr);
    // "User/MopUp" with "id" and "count": "WEBDATA_MopUp_SUCCESS" (body); every failure is a toast, after
    // which failed (when given) is told.
    void Battle_MopUp(int id, int count, std::function<void()> failed = nullptr);
    // "User/CreateChallengeBattle_Pve" with "id": every answer goes to the battle model as a battle
    // creation.
    void createChallengeBattle_Pve(int id);
    // "user/Createchallenge", no parameters: "ResetChallenge" (body); every failure is a toast.
    void resetChallenge();
    // "user/Sp" with "itemid", "list" and "num", from the strategy windows, which lock touches while it
    // is under way: "WEBDATA_STRATEGY_USE_SUCCESS" (body); refused, kWebEventStrategyRefused (body), the
    // touch lock given back (through the strategy manager when it was handed there) and a toast. Given up
    // at its error popup, the same as a refusal, with no text.
    void strategySelect(int itemid, std::string list, int num);
    // "user/end_wait" with "index_list" and "change_list": "WEB_SelectedPoker_success" (payload). givenUp,
    // when given, runs when the error popup is given up.
    void endWait(const std::vector<int>& indexList, const std::vector<int>& changeList,
                 WebOutcome::Step givenUp = nullptr);
    void endWait(std::string indexList, std::string changeList, WebOutcome::Step givenUp = nullptr);
    // "user/Sp" with "itemid", "enemy" and "friend": "WEB_friendAttack_success" (body). Any failure closes
    // the top window and gives back one touch lock (as strategySelect does), never with the popup; a refusal
    // with the payload 1 says "已经使用过该计策", a transport failure says what failed.
    void friendAttack(int itemid, int enemy, int friendId);

    // Friends and mail

    // "User/SendMail" with "text", "name" and "to": kWebEventMailSent (body).
    void SendMail(std::string text, std::string name, int to);
    // "User/GetPlayerInfo" with the caller's parameters ("id"): kWebEventPlayerProfiles or, refused,
    // kWebEventNoPlayerProfiles (body). answered, when given, runs last for every answer: after the event,
    // or before the error popup of a failure (which may never be retried).
    void GetPlayerInfo(const NewWeb::Params& params, WebOutcome::Step answered = nullptr);
    // "User/RefashFirend", no parameters: kWebEventStrangers (payload).
    void RefashFirend();
    // "User/SendFriend" with "id": kWebEventFriendInvited (body).
    void SendFriend(std::string id);
    // "User/addFriend" with "id": kWebEventFriendAccepted (body); every failure, also of the transport,
    // kWebEventFriendAcceptFailed (payload), never the popup.
    void addFriend(int id);
    // "User/DelFriend" with "id": kWebEventFriendRemoved (body).
    void deleteFriend(std::string id);
    // "User/getfirned", no parameters: kWebEventFriendList (payload).
    void updateFriend();
    // "User/SearchFriend" with "str": kWebEventPlayersFound or, refused, kWebEventNoPlayerFound (payload).
    void searchFriend(std::string str);
    // "User/GetMail" with "time": kWebEventMailList or, refused, kWebEventNothingNew (payload). answered,
    // when given, runs last for every answer, as GetPlayerInfo's; givenUp, when given, runs when the error
    // popup is given up.
    void GetMail(std::string time, WebOutcome::Step answered = nullptr, WebOutcome::Step givenUp = nullptr);
    // "User/get_mail_item" with "id": kWebEventRewardMailClaimed; refused, kWebEventNothingNew then
    // kWebEventRewardMailRefused (payload); given up at its error popup, kWebEventRewardMailGivenUp.
    void GetSystemRewardMail(int id);

    // Generals, strategies and exchange. A refusal posts the higher event of the pair (body) and tells the
    // player.

    // "User/lvup" with "id": kWebEventGeneralTrained (body).
    void trainGeneral(int id);
    // "User/general_lvup" with "id": kWebEventGeneralPromoted (body).
    void promoteGeneral(int id);
    // "user/GeneralRarityUp" with "id": kWebEventRarityRaised (body).
    void generalRarityUp(std::string id);
    // "user/equip_general" with "id", "equipid" and "src" (the slot, 0 to 4): kWebEventEquipmentPutOn.
    void generalEquipPutOn(int id, int equipid, int src);
    // "user/ChangeStaff" with "id", the new counsellor: kWebEventCounselorChanged (body).
    void changeCounselor(int id);
    // "user/EditStaff" with "id", the counsellor, and "list", the slots' strategy ids (0 for an empty
    // slot): kWebEventStrategiesSaved (body).
    void changeStrategy(int id, const std::vector<int>& list);
    // "User/Exchange" with the caller's parameters ("id", "count"): kWebEventExchanged (payload). When the
    // sender locked touches for it (touchLockHeld), a failure gives that lock back (once per request,
    // however often its retry fails) before the popup; otherwise it frees no lock. Every failure posts
    // kWebEventExchangeFailed before its popup.
    void Exchange(const NewWeb::Params& params, bool touchLockHeld);

private:
    // Every operation's request: the loading overlay shown, no extra text.
    static void send(const std::string& route, const NewWeb::Params& params, NewWeb::Callback handler);
};
