#pragma once

#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/data/DB_User.h"
#include "Classes/quests/CLayerEventEntranceGridBox.h"
#include "Classes/shell/CAudio.h"
#include "tests/Classes/quests/EventDialogFixture.h"
#include "tests/support/RecordingAudioEngine.h"

namespace gx::test {

// The pursuit event's detail page over tables of the test's own: stages 95001 to 95003 (powers 3, 5 and
// 5; the clear rewards of 95002 are 5002 and 5003), and event 7 of those stages and a missing 95009, with
// merit thresholds 100 (5001) and 200 (5002) after a one-number entry, rank tiers up to 3, 10 and 50
// around one without "^", the introduction given and the moments given. The sounds played are written
// down. Header only.
class EventEntranceFixture : public EventDialogFixture {
protected:
    void SetUp() override {
        EventDialogFixture::SetUp();
        CAudio::getInstance()->setEngine(&m_audio);
        CAudio::getInstance()->loadSettings();
        useEvent("第一行");
        DB_User::getInstance()->setCurEventInfo("1#7#0");
    }
    void TearDown() override {
        CAudio::getInstance()->setEngine(nullptr);
        EventDialogFixture::TearDown();
    }

    void useEvent(const std::string& introduce, const std::string& open = "2014/7/3/9/5",
                  const std::string& end = "2014/7/10/14/30") {
        useEvents(R"(<b battleID="95001" battle_power="3" Loot1="5001,1"/>
                     <b battleID="95002" battle_power="5" Loot1="5002,1#5003,2"/>
                     <b battleID="95003" battle_power="5" Loot1="5001,1"/>)",
                  R"(<e ID="7" battleList="95001,95009,95002,95003" CreditLoot="5#100,5001,1#200,5002,1"
                        number_Loot="3^5003,1$5002,1#7#10^5002,2$5001,1#50^5001,1" Time_Open=")" +
                      open + R"(" Time_End=")" + end + R"(" introduce=")" + introduce + R"("/>)");
    }
    // The player's merit, then the rank (kept only with merit).
    static void setStanding(int merit, int rank) {
        DB_User::getInstance()->setCurEventPoints(merit);
        DB_User::getInstance()->setCurEventMyRank(rank);
    }

    // The sound names played since the last look.
    std::vector<std::string> sounds() { return m_audio.takeSoundNames(); }

    // Writes down the panels' requests.
    struct Requests : GameListener {
        Requests() { addListener(CLayerEventEntranceGridBox::kRequestEvent, this); }
        void onEvent(int, std::string payload) override { seen.push_back(payload); }
        std::vector<std::string> seen;
    };

    RecordingEngine m_audio;
};

}  // namespace gx::test
