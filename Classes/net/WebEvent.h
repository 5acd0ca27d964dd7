#pragma once

// The GameListener ids that CWeb's reply handlers post. Each action that the server can refuse has two
// consecutive ids: the lower one for success, the next one for the refusal (status 9). "Body" events
// carry the whole reply ("1#..."), "payload" events the reply after its status character and separator.
//
// kWebEventNothingNew is posted with no listener, on purpose: the mailbox keeps the list it has when the
// server has nothing newer. The bus drops an event nobody listens to.
enum WebEvent : int {
    kWebEventNothingNew = 0,           // payload: "User/GetMail" or "User/get_mail_item" answered "0"
    kWebEventAccountRefused = 2,       // body: "User/CreatUser" failed the user check
    kWebEventLegionChosen = 5,         // payload: "User/ChangeBattleArray"
    kWebEventLegionSaved = 7,          // body: "User/EditBattleArray"
    kWebEventLegionSaveRefused = 8,    // body: "User/EditBattleArray" given up at its error popup
    kWebEventPowerBought = 13,         // body: "User/BuyEn" (the window manager's stamina purchase)
    kWebEventExchanged = 27,           // payload: "User/Exchange"
    kWebEventExchangeFailed = 28,      // message: "User/Exchange" failed (before its retry popup)
    kWebEventFriendInvited = 31,       // body: "User/SendFriend"
    kWebEventFriendRemoved = 33,       // body: "User/DelFriend"
    kWebEventPlayersFound = 35,        // payload: "User/SearchFriend"
    kWebEventNoPlayerFound = 36,       // payload
    kWebEventFriendAccepted = 39,      // body: "User/addFriend"
    kWebEventFriendAcceptFailed = 40,  // payload (the failure detail for transport failures)
    kWebEventMailSent = 41,            // body: "User/SendMail"
    kWebEventPlayerProfiles = 70,      // body: "User/GetPlayerInfo"
    kWebEventNoPlayerProfiles = 71,    // body
    kWebEventStrangers = 72,           // payload: "User/RefashFirend"
    kWebEventFriendList = 73,          // payload: "User/getfirned"
    kWebEventMailList = 75,            // payload: "User/GetMail"
    kWebEventRewardMailClaimed = 77,   // payload: "User/get_mail_item"
    kWebEventRewardMailRefused = 78,   // payload
    kWebEventRewardMailGivenUp = 79,   // payload: "User/get_mail_item" given up at its error popup
    kWebEventRecharged = 84,           // body: "User/AddGold"
    kWebEventRechargeRefused = 85,     // body
    kWebEventGeneralTrained = 90,      // body: "User/lvup"
    kWebEventTrainRefused = 91,        // body
    kWebEventGeneralPromoted = 92,     // body: "User/general_lvup"
    kWebEventPromoteRefused = 93,      // body
    kWebEventStrategyRefused = 96,     // body: "user/Sp" of a strategy use
    kWebEventNoEventRank = 100,        // payload: "user/getuserranknum"
    kWebEventCurrentEvent = 101,       // body: "user/GetActivity"
    kWebEventEventRank = 102,          // payload: "user/getuserranknum"
    kWebEventEventRankList = 103,      // payload: "user/getrank"
    kWebEventRarityRaised = 104,       // body: "user/GeneralRarityUp"
    kWebEventRarityRefused = 105,      // body
    kWebEventEquipmentPutOn = 106,     // body: "user/equip_general"
    kWebEventEquipRefused = 107,       // body
    kWebEventCounselorChanged = 108,   // body: "user/ChangeStaff"
    kWebEventCounselorRefused = 109,   // body
    kWebEventStrategiesSaved = 110,    // body: "user/EditStaff"
    kWebEventStrategiesRefused = 111,  // body
};
