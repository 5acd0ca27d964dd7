#pragma once

#include <string>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/base/GameListener.h"

// Sends the exchanges the exchange screens ask for and applies the server's answer to the bag. Made on
// the first getInstance, when it starts listening for the exchange's answer (event 27) for the rest of
// the run. Main thread only.
//
// The answer lists records "kind#item#count#value" separated by "|": kind 6 a material taken, kind 5 an
// item given; records of other kinds, or of fewer than three numbers, are skipped. Once applied, it posts
// kEventGeneralObtained with the id of the last general card given, or, when none was, kEventItemsObtained
// with "id#1" (or "id#0") for the last item given, 1 when it was new to the bag; "" when nothing was given.
class CExchangeManager : public GameListener, public ConfigSingleton<CExchangeManager> {
public:
    static constexpr int kEventGeneralObtained = 10082;
    static constexpr int kEventItemsObtained = 10021;

    CExchangeManager();

    // Sends one exchange of the recipe; nothing changes here until the answer comes. touchLockHeld tells
    // whether the sender took a touch lock for the request, which a failure then gives back.
    void exchange(int exchangeId, int count, bool touchLockHeld);
    void onEvent(int eventId, std::string payload) override;
    void onExchangeReply(const std::string& payload);

    // The recipe of the last exchange sent; 0 before the first.
    int getExchangeId() const { return m_exchangeId; }

private:
    int m_exchangeId = 0;
};
