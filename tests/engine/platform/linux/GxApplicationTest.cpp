/*
 * Checks how a locale string is turned into a language, and how run() leads from the launch
 * callback to frames drawn by the director. The tests set the callback before run(), which returns
 * without looping; they then step the refreshes themselves with refresh(), on the fixture's clock,
 * so frame counts and times are exact.
 */
#include "engine/platform/linux/GxApplication.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/GxDirector.h"
#include "engine/nodes/GxScene.h"
#include "engine/platform/linux/GxDirectorCaller.h"
#include "engine/platform/linux/GxRunLoop.h"
#include "tests/support/GxDirectorFixture.h"

namespace gx::test {
namespace {

struct LocaleCase {
    const char* locale;
    GxLanguageType language;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. A null locale is spelled out because streaming a null char pointer is undefined.
void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << '"' << (c.locale ? c.locale : "(null)") << '"';
}

class GxApplicationLanguageTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(GxApplicationLanguageTest, NamesTheLanguageOfTheLocale) {
    EXPECT_EQ(GxApplication::languageFromLocale(GetParam().locale), GetParam().language)
        << (GetParam().locale ? GetParam().locale : "null");
}

// The language part decides: it ends at '_', '-' or the end of the string, and its case doesn't
// matter, as ZH_TW shows. A language outside the list (sv), the C locale and a null pointer fall
// back to English.
INSTANTIATE_TEST_SUITE_P(
    Locales, GxApplicationLanguageTest,
    ::testing::Values(LocaleCase{"en_US.UTF-8", kGxLanguageEnglish},
                      LocaleCase{"zh_CN.UTF-8", kGxLanguageChinese},
                      LocaleCase{"zh-Hans", kGxLanguageChinese}, LocaleCase{"fr_FR", kGxLanguageFrench},
                      LocaleCase{"it", kGxLanguageItalian}, LocaleCase{"de_DE@euro", kGxLanguageGerman},
                      LocaleCase{"es_ES.UTF-8", kGxLanguageSpanish}, LocaleCase{"nl_NL", kGxLanguageDutch},
                      LocaleCase{"ru_RU.KOI8-R", kGxLanguageRussian}, LocaleCase{"ko_KR", kGxLanguageKorean},
                      LocaleCase{"ja_JP.eucJP", kGxLanguageJapanese},
                      LocaleCase{"hu_HU", kGxLanguageHungarian}, LocaleCase{"pt_BR", kGxLanguagePortuguese},
                      LocaleCase{"ar_EG", kGxLanguageArabic}, LocaleCase{"ZH_TW", kGxLanguageChinese},
                      LocaleCase{"sv_SE.UTF-8", kGxLanguageEnglish}, LocaleCase{"C", kGxLanguageEnglish},
                      LocaleCase{"", kGxLanguageEnglish}, LocaleCase{nullptr, kGxLanguageEnglish}));

class GxApplicationTest : public GxDirectorFixture {};

TEST_F(GxApplicationTest, IsTheSharedApplicationAndPlaysAPhone) {
    EXPECT_EQ(GxApplication::sharedApplication(), m_application.get());
    EXPECT_EQ(m_application->getTargetPlatform(), kGxTargetPhone);
}

TEST_F(GxApplicationTest, RunStartsTheMainLoopOnlyWhenTheLaunchSucceeds) {
    m_application->launch = [] { return false; };
    // run() returns 0 either way, so the number of display links is what tells a failed launch
    // from a good one.
    EXPECT_EQ(m_application->run(), 0);
    EXPECT_EQ(GxRunLoop::mainRunLoop()->displayLinkCount(), 0u);

    m_application->launch = [] { return true; };
    EXPECT_EQ(m_application->run(), 0);
    EXPECT_EQ(GxRunLoop::mainRunLoop()->displayLinkCount(), 1u);
    refresh();
    EXPECT_EQ(director()->getTotalFrames(), 1u) << "the display link drives the director";
}

// The game's launch at 30 frames a second: the first frame does not wait for a refresh, the next one
// comes an interval (two refreshes) later.
TEST_F(GxApplicationTest, DrawsTheFirstFrameAtOnceAndTheNextOneAnIntervalLater) {
    m_application->launch = [this] {
        attachView();
        director()->setAnimationInterval(1.0 / 30.0);
        director()->runWithScene(GxScene::create());
        return true;
    };
    const double start = m_clock.seconds();
    m_application->run();
    refresh();
    EXPECT_EQ(director()->getTotalFrames(), 1u);
    EXPECT_EQ(m_clock.seconds(), start) << "the first frame waited";
    // Two refreshes make an interval at 1/30 s: this one, at 1/60 s, isn't due, and the next, at
    // 2/60 s, draws frame 2.
    refresh();
    EXPECT_EQ(director()->getTotalFrames(), 1u);
    refresh();
    EXPECT_EQ(director()->getTotalFrames(), 2u);
    EXPECT_NEAR(m_clock.seconds() - start, 2.0 / 60.0, 1e-6);
}

TEST_F(GxApplicationTest, SetAnimationIntervalRestartsTheDisplayLinkAtTheNewInterval) {
    // 0.1 s x 60 refreshes a second = 6. A link exists afterwards although run() was never called.
    m_application->setAnimationInterval(0.1);
    EXPECT_EQ(GxDirectorCaller::sharedDirectorCaller()->interval(), 6);
    EXPECT_EQ(GxRunLoop::mainRunLoop()->displayLinkCount(), 1u);
}

}  // namespace
}  // namespace gx::test
