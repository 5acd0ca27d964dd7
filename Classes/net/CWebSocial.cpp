// The friends and mail actions of CWeb.
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/net/CWeb.h"
#include "Classes/net/WebEvent.h"
#include "Classes/net/WebOutcome.h"

void CWeb::SendMail(std::string text, std::string name, int to) {
    send("User/SendMail", {{"text", text}, {"name", name}, {"to", intToString(to)}},
         WebOutcome::handler(WebOutcome::event(kWebEventMailSent, WebOutcome::kBody)));
}

// answered is appended to both outcomes, so a caller can end its wait there whether or not
// profiles came back. Left out, it is an empty step and only the events are posted.
void CWeb::GetPlayerInfo(const NewWeb::Params& params, WebOutcome::Step answered) {
    send("User/GetPlayerInfo", params,
         WebOutcome::handlerThen(WebOutcome::event(kWebEventPlayerProfiles, WebOutcome::kBody),
                                 WebOutcome::event(kWebEventNoPlayerProfiles, WebOutcome::kBody),
                                 std::move(answered)));
}

void CWeb::RefashFirend() {
    send("User/RefashFirend", {},
         WebOutcome::handler(WebOutcome::event(kWebEventStrangers, WebOutcome::kPayload)));
}

void CWeb::SendFriend(std::string id) {
    // The event carries the whole body, for example "1#10004", so its listener has to step over
    // the status before reading the id.
    send("User/SendFriend", {{"id", id}},
         WebOutcome::handler(WebOutcome::event(kWebEventFriendInvited, WebOutcome::kBody)));
}

void CWeb::addFriend(int id) {
    // successOr sends everything but success to the second step, where handler would open the
    // popup for a transport failure. No retry is offered here, so the listener of the failure
    // event has to let the player accept again.
    send("User/addFriend", {{"id", intToString(id)}},
         WebOutcome::successOr(WebOutcome::event(kWebEventFriendAccepted, WebOutcome::kBody),
                               WebOutcome::event(kWebEventFriendAcceptFailed, WebOutcome::kPayload)));
}

void CWeb::deleteFriend(std::string id) {
    send("User/DelFriend", {{"id", id}},
         WebOutcome::handler(WebOutcome::event(kWebEventFriendRemoved, WebOutcome::kBody)));
}

void CWeb::updateFriend() {
    send("User/getfirned", {},
         WebOutcome::handler(WebOutcome::event(kWebEventFriendList, WebOutcome::kPayload)));
}

void CWeb::searchFriend(std::string str) {
    // A search that matches nobody can still be a success with an empty payload, as the local
    // server answers it, so the listener of kWebEventPlayersFound must cope with an empty list.
    // That server refuses only an empty text.
    send("User/SearchFriend", {{"str", str}},
         WebOutcome::handler(WebOutcome::event(kWebEventPlayersFound, WebOutcome::kPayload),
                             WebOutcome::event(kWebEventNoPlayerFound, WebOutcome::kPayload)));
}

void CWeb::GetMail(std::string time, WebOutcome::Step answered, WebOutcome::Step givenUp) {
    // A refusal is an ordinary result here: "0#0" means no mail newer than time, hence its own
    // event instead of the popup. givenUp belongs to the popup alone and does not run for a
    // refusal.
    send("User/GetMail", {{"time", time}},
         WebOutcome::handlerThen(WebOutcome::event(kWebEventMailList, WebOutcome::kPayload),
                                 WebOutcome::event(kWebEventNothingNew, WebOutcome::kPayload),
                                 std::move(answered), std::move(givenUp)));
}

void CWeb::GetSystemRewardMail(int id) {
    // The refusal posts kWebEventNothingNew first, the same event a refused GetMail posts, so
    // listeners of the mail list hear this one as well. Giving up at the popup has a separate
    // event, since the server has then not refused the claim and its outcome may be unknown.
    send("User/get_mail_item", {{"id", intToString(id)}},
         WebOutcome::handler(
             WebOutcome::event(kWebEventRewardMailClaimed, WebOutcome::kPayload),
             WebOutcome::steps({WebOutcome::event(kWebEventNothingNew, WebOutcome::kPayload),
                                WebOutcome::event(kWebEventRewardMailRefused, WebOutcome::kPayload)}),
             WebOutcome::errorPopup(WebOutcome::event(kWebEventRewardMailGivenUp, WebOutcome::kPayload))));
}
