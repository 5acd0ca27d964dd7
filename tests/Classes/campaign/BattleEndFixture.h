#pragma once

#include <functional>

#include "engine/GxScheduler.h"
#include "engine/base/GxObject.h"
#include "engine/files/GxFileUtils.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {

// The finish target the battle-end windows are given: counts the calls of onFinish.
class FinishCounter : public GxObject {
public:
    void onFinish() { ++count; }
    int count = 0;
};

// For the battle-end windows: the popups' loading page with the bitmap fonts found, a finish target, and
// scheduler time in frames of 1/100 s.
class BattleEndFixture : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        GxFileUtils::sharedFileUtils()->addSearchPath("FNT");
        m_finishes = new FinishCounter();
    }
    void TearDown() override {
        m_finishes->release();
        PopupFixture::TearDown();
    }

    void run(float seconds) {
        director()->getScheduler()->update(0.0f);
        for (float done = 0.0f; done < seconds - 1e-4f; done += 0.01f) {
            director()->getScheduler()->update(0.01f);
        }
    }
    // Runs until done holds; the seconds it took, or -1 when limit seconds pass first.
    float runUntil(const std::function<bool()>& done, float limit = 6.0f) {
        director()->getScheduler()->update(0.0f);
        for (float passed = 0.0f; passed < limit; passed += 0.01f) {
            if (done()) {
                return passed;
            }
            director()->getScheduler()->update(0.01f);
        }
        return -1.0f;
    }

    FinishCounter* m_finishes = nullptr;
};

}  // namespace gx::test
