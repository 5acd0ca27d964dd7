// What the game's own screens cost a frame, headless (SDL's offscreen driver, Mesa llvmpipe) in a
// 960 x 640 window with the game's show-all design, over the sample pack, each frame the director's main
// loop (the scheduler's step, the visit, the present) followed by glFinish:
// - BM_BattleFigures: the battle screen (its background, containers and controls, on a battle of the first
//   stage) with 30 figures of the sample's generals and enemies, each with an enemy's state bar (over the
//   enemy places, where such bars stand) and a buff (its looping visual), and 40 more looping effect
//   skeletons among them: 70 effect skeletons in all. Its
//   floor: the same 30 figures' skeletons, drawn bare by the engine (one skeleton node each, playing the
//   same idle animation at the same place and size). The two alternate frame by frame in one scene (the
//   one not measured hidden and paused), so their ratio holds on a busy machine.
// - BM_StageSelection: the stage selection of the first chapter as the returning demo player meets it
//   (his login as the local server answers it: three stages won, the next one chosen, two still covered),
//   opened from the chapter map over the town, as the map opens it.
// Counters (medians over the measured frames):
// - main_us: the main thread's CPU time of a frame (the rasteriser's own threads are not counted);
// - floor_us and to_floor: the floor's, and the screen's over the floor's;
// - draws_per_frame, gl_calls_per_frame: the screen's GL draw calls and counted GL calls
//   (tests/support/GxGLCallCounter.h: state, uniform, buffer, attribute and draw calls); floor_draws.
// llvmpipe rasterises on threads of its own unless LP_NUM_THREADS=0 puts that work on the main thread.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/battle/BattleFigureHost.h"
#include "Classes/battle/BattleSKPlayerSprite.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/battle/NewBattleUnitStateBar.h"
#include "Classes/battle/NewSKEffectSprite.h"
#include "Classes/campaign/BattleSelectView.h"
#include "Classes/data/DB_User.h"
#include "Classes/localserver/FakeGameServer.h"
#include "Classes/localserver/SocialPeer.h"
#include "Classes/net/ServerEndpoints.h"
#include "Classes/pages/GameManage.h"
#include "Classes/pages/GameShutdown.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/ResourceManager.h"
#include "Classes/shell/SkeletonRefAnimation.h"
#include "Classes/shell/WindowManager.h"
#include "bench/GxBenchContext.h"
#include "bench/GxBenchFrames.h"
#include "bench/GxBenchTempDir.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/actions/GxActionManager.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxTypes.h"
#include "engine/files/GxFileUtils.h"
#include "engine/files/GxUserDefault.h"
#include "engine/nodes/GxNode.h"
#include "engine/nodes/GxScene.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GxApplication.h"
#include "engine/platform/linux/GxDefaultsFile.h"
#include "engine/platform/linux/GxEGLView.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "engine/platform/linux/GxWritableFolder.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "extensions/spine/SkeletonAnimation.h"
#include "extensions/spine/spSkeleton.h"
#include "tests/support/GxGLCallCounter.h"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;
constexpr int kWarmUpFrames = 30;
constexpr int kFrames = 300;
constexpr int kFigures = 30;
constexpr int kLooseEffects = 40;
// The buff whose visual each figure wears: a start effect, then a looping one.
constexpr int kFigureBuff = 20001;

// The window, the director and the game's singletons over the sample pack with a writable folder of
// the process's own, made once and kept: the director and the screens are process-wide, as in the game.
struct Game {
    std::unique_ptr<gx::EAGLView> view;
    std::unique_ptr<gx::bench::GxBenchApplication> application;
    gx::bench::GxBenchTempDir writable;

    static Game* shared() {
        static Game* const game = [] {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            setenv("ALSOFT_DRIVERS", "null", 0);
            auto* made = new Game();
            made->view = gx::EAGLView::viewWithFrame(kWidth, kHeight, "bench");
            if (!made->view || made->writable.path().empty()) {
                return made;
            }
            made->application = std::make_unique<gx::bench::GxBenchApplication>();
            gx::GxDirector* director = gx::GxDirector::sharedDirector();
            gx::GxEGLView* glView = gx::GxEGLView::sharedOpenGLView();
            director->setOpenGLView(glView);
            glView->setDesignResolutionSize(kWidth, kHeight, gx::kResolutionShowAll);
            gx::GxResourceRoot::setPath(std::string(GX_RES_DIR) + "/");
            gx::GxWritableFolder::setPath(made->writable.path().string() + "/");
            gx::GxDefaultsFile::setPath("");
            gx::GxUserDefault::purgeSharedUserDefault();
            gx::GxFileUtils::purgeFileUtils();
            destroyAllConfigSingletons();
            GameManage::connectAreas();
            gx::GxFileUtils::sharedFileUtils()->setSearchPaths(
                {"Data/", "Animation/", "Uncompressed/", "FNT/"});
            // What the game does first: its one scene runs and the common sheets load.
            director->runWithScene(GameScene::getInstance());
            director->mainLoop();
            ResourceManager::getInstance()->setSynchronous(true);
            if (!ResourceManager::getInstance()->preload(GAME_SCENE_FIRST_LOAD, nullptr, {})) {
                made->application.reset();
            }
            return made;
        }();
        return game->view && game->application ? game : nullptr;
    }
};

// Pauses or resumes the timers and actions of a whole subtree.
void setRunning(gx::GxNode* node, bool running) {
    gx::GxScheduler* scheduler = node->getScheduler();
    gx::GxActionManager* actions = node->getActionManager();
    if (running) {
        scheduler->resumeTarget(node);
        actions->resumeTarget(node);
    } else {
        scheduler->pauseTarget(node);
        actions->pauseTarget(node);
    }
    for (auto* child : gx::GxArrayOf<gx::GxNode>(node->getChildren())) {
        setRunning(child, running);
    }
}

// Only shown runs and draws.
void showOnly(gx::GxNode* shown, gx::GxNode* hidden) {
    hidden->setVisible(false);
    setRunning(hidden, false);
    shown->setVisible(true);
    setRunning(shown, true);
}

struct FrameFigures {
    double mainSeconds = 0.0;
    unsigned int draws = 0;
    unsigned int glCalls = 0;
};

// One director frame, finished: the main thread's CPU time, the draws and the counted GL calls. Out of
// line, so that a profiler can collect the measured frames alone:
// valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*measuredFrame*'.
[[gnu::noinline]] FrameFigures measuredFrame() {
    gx::GxDirector* director = gx::GxDirector::sharedDirector();
    const gx::test::GxGLCallCounter calls;
    const unsigned int drawsBefore = gx::g_uNumberOfDraws;
    const double start = gx::bench::threadCpuSeconds();
    director->mainLoop();
    glFinish();
    FrameFigures figures;
    figures.mainSeconds = gx::bench::threadCpuSeconds() - start;
    figures.draws = gx::g_uNumberOfDraws - drawsBefore;
    figures.glCalls = calls.total();
    return figures;
}

// Measures frames of the screen, each followed by a frame of the floor when there is one (switch shows
// the screen with true, the floor with false).
void measure(benchmark::State& state, const std::function<void(bool)>& switchTo) {
    gx::GxDirector* director = gx::GxDirector::sharedDirector();
    for (int i = 0; i < kWarmUpFrames; ++i) {
        if (switchTo) {
            switchTo(i % 2 == 0);
        }
        director->mainLoop();
        glFinish();
    }
    std::vector<double> screenTimes;
    std::vector<double> floorTimes;
    std::vector<double> draws;
    std::vector<double> glCalls;
    std::vector<double> floorDraws;
    for (auto _ : state) {
        if (switchTo) {
            switchTo(true);
        }
        const FrameFigures screen = measuredFrame();
        state.SetIterationTime(screen.mainSeconds);
        screenTimes.push_back(screen.mainSeconds);
        draws.push_back(screen.draws);
        glCalls.push_back(screen.glCalls);
        if (switchTo) {
            switchTo(false);
            const FrameFigures floor = measuredFrame();
            floorTimes.push_back(floor.mainSeconds);
            floorDraws.push_back(floor.draws);
        }
    }
    const double screenMedian = gx::bench::median(screenTimes);
    state.counters["main_us"] = screenMedian * 1e6;
    state.counters["draws_per_frame"] = gx::bench::median(draws);
    state.counters["gl_calls_per_frame"] = gx::bench::median(glCalls);
    if (!floorTimes.empty()) {
        const double floorMedian = gx::bench::median(floorTimes);
        state.counters["floor_us"] = floorMedian * 1e6;
        state.counters["to_floor"] = floorMedian > 0.0 ? screenMedian / floorMedian : 0.0;
        state.counters["floor_draws"] = gx::bench::median(floorDraws);
    }
}

// Where figure i stands: five rows of six over the field, the back rows higher, the left half facing
// right as the player's side does.
gx::GxPoint figurePlace(int i) {
    return gx::GxPoint(110.0f + static_cast<float>(i % 6) * 150.0f,
                       90.0f + static_cast<float>(i / 6) * 95.0f);
}

int figureUnit(int i) {
    static const int units[] = {110001, 1000001, 1000002, 1000003, 110016, 120004};
    return units[i % 6];
}

// The skeleton of the figure alone: a skeleton node over the same data, in the same place and size,
// playing the same animation.
gx::GxNode* bareFigure(BattleSKPlayerSprite* figure) {
    spine::SkeletonRefAnimation* skeleton = figure->getSkeleton();
    auto* holder = gx::GxNode::create();
    holder->setPosition(figure->getPosition());
    holder->setScaleX(figure->getScaleX());
    holder->setScaleY(figure->getScaleY());
    spine::SkeletonAnimation* bare =
        spine::SkeletonAnimation::createWithData(skeleton->getSkeleton()->getData());
    bare->setPosition(skeleton->getPosition());
    bare->setScaleX(skeleton->getScaleX());
    bare->setScaleY(skeleton->getScaleY());
    bare->setAnimation(0, "daiji", true);
    holder->addChild(bare);
    return holder;
}

void BM_BattleFigures(benchmark::State& state) {
    Game* game = Game::shared();
    if (!game) {
        state.SkipWithError("no headless GL context");
        return;
    }
    gx::GxDirector* director = gx::GxDirector::sharedDirector();
    NewBattleData* battle = NewBattleData::getInstance();
    if (!battle->setStage(10101) || !battle->parseTurnReply("7#1#1000001#1000002#1000003#2#3#4#0")) {
        state.SkipWithError("the sample's first stage does not load");
        return;
    }
    battle->advanceWave();
    // The battle page's sheets, its background's and the common skeleton, as the page switch loads them.
    ResourceManager* resources = ResourceManager::getInstance();
    resources->setSynchronous(true);
    if (resources->getCurrentPage() != GAME_SCENE_BATTLE &&
        !resources->preload(GAME_SCENE_BATTLE, nullptr, WindowManager::preloadExtrasOf(GAME_SCENE_BATTLE))) {
        state.SkipWithError("the battle page's sheets do not load");
        return;
    }
    GameScene* scene = GameScene::getInstance();
    // Entered before the wave is announced, the screen plays no wave of its own.
    NewBattleLayer* screen = NewBattleLayer::getInstance();
    scene->addChild(screen);
    screen->setState(NewBattleLayer::kStatePlayback);

    auto* bareFigures = gx::GxNode::create();
    scene->addChild(bareFigures);
    // The units' container is the battle's field, which hosts the figures as the battle places them.
    gx::GxNode* units = screen->getLayer(NewBattleLayer::kUnitContainer);
    auto* host = dynamic_cast<BattleFigureHost*>(units);
    gx::GxNode* reactions = screen->getLayer(NewBattleLayer::kReactionContainer);
    for (int i = 0; i < kFigures; ++i) {
        const int position = i % 6 < 3 ? -1 : i % 3;
        BattleSKPlayerSprite* figure = BattleSKPlayerSprite::create(figureUnit(i), position, true);
        if (!figure) {
            state.SkipWithError("a figure of the sample pack does not load");
            return;
        }
        figure->setHost(host);
        figure->setPosition(figurePlace(i));
        units->addChild(figure);
        BattleUnitInfo record;
        record.kind = BattleUnitInfo::kEnemy;
        record.position = position;
        record.unitId = figureUnit(i);
        record.hp = 60 + i;
        record.maxHp = 100;
        record.countdown = 2;
        if (NewBattleUnitStateBar* bar = NewBattleUnitStateBar::create(&record, figure, 0)) {
            reactions->addChild(bar);
        }
        figure->addBuff(kFigureBuff);
        bareFigures->addChild(bareFigure(figure));
    }
    static const int looseEffects[] = {100001, 130011, 130012, 130013, 130014, 130015, 130018, 30102};
    for (int i = 0; i < kLooseEffects; ++i) {
        NewSKEffectSprite* effect = NewSKEffectSprite::create(looseEffects[i % 8]);
        if (!effect) {
            state.SkipWithError("an effect of the sample pack does not load");
            return;
        }
        const gx::GxPoint place = figurePlace(i % kFigures);
        effect->setPosition(
            gx::GxPoint(place.x + static_cast<float>(i / kFigures) * 40.0f - 20.0f, place.y + 30.0f));
        units->addChild(effect);
    }

    measure(state, [screen, bareFigures](bool showScreen) {
        if (showScreen) {
            showOnly(screen, bareFigures);
        } else {
            showOnly(bareFigures, screen);
        }
    });

    screen->setVisible(true);
    setRunning(screen, true);
    BattleSKPlayerSprite::dropPendingHitEffects();
    scene->removeChild(screen, true);
    scene->removeChild(bareFigures, true);
    NewBattleData::getInstance()->clear();
    director->mainLoop();
}
BENCHMARK(BM_BattleFigures)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The returning demo player's login, as the local server answers it now.
std::string veteranLogin() {
    std::ifstream file(std::string(GX_RES_DIR) + "/Server/Players/local-demo-veteran/User/GetInfo.txt");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    const std::string now = std::to_string(static_cast<long long>(std::time(nullptr)));
    for (std::size_t at = text.find("{now}"); at != std::string::npos; at = text.find("{now}", at)) {
        text.replace(at, 5, now);
    }
    return text;
}

void BM_StageSelection(benchmark::State& state) {
    Game* game = Game::shared();
    if (!game) {
        state.SkipWithError("no headless GL context");
        return;
    }
    // The town and the stage selection ask the server for a few things: the local server's demo answers.
    static FakeGameServer* server = [] {
        auto* made = new FakeGameServer();
        made->loadDemoReplies(std::string(GX_RES_DIR) + "/Server/");
        SocialPeer::install(*made);
        return made;
    }();
    if (!server->isListening() || !setServerAddress(server->address())) {
        state.SkipWithError("the local server does not listen");
        return;
    }
    if (!DB_User::getInstance()->parseUserInfo(veteranLogin())) {
        state.SkipWithError("the demo player's login does not parse");
        return;
    }
    WindowManager* windows = WindowManager::getInstance();
    // As a player goes: the town, a moment on the chapter map, then its first chapter.
    const auto settle = [](int frames) {
        for (int i = 0; i < frames; ++i) {
            gx::GxDirector::sharedDirector()->mainLoop();
        }
    };
    // The town, through the page switch as the game makes it (its sheets load on the loader's thread).
    windows->switchTo(GAME_SCENE_MAIN, nullptr);
    for (int i = 0; i < 600 && (windows->isSwitching() || ResourceManager::getInstance()->isBusy()); ++i) {
        settle(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (windows->getCurrentPage() != GAME_SCENE_MAIN || windows->isSwitching()) {
        state.SkipWithError("the town does not open");
        return;
    }
    settle(30);
    windows->pushWindow(WindowManager::factoryOf(GameWindow::BattleMapSelect), nullptr);
    settle(30);
    // The map opens the chapter on the stage to play next: 10105, the third of its row.
    gx::GxArray* args = gx::GxArray::create();
    for (const int value : {1, 0, 2, 0}) {
        args->addObject(gx::GxInteger::create(value));
    }
    if (!windows->pushWindowHidingTop(&BattleSelectView::create, args)) {
        state.SkipWithError("the stage selection does not open");
        return;
    }
    measure(state, nullptr);
    windows->clearWindows();
    gx::GxDirector::sharedDirector()->mainLoop();
}
BENCHMARK(BM_StageSelection)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
