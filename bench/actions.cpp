// Cost of stepping the game's kinds of action chains, without GL: one action manager step over 1,000
// nodes, each running one chain (per_node is the step time divided by the nodes).
// - BM_LoopingChain: a glow-like loop, forever: a spawn of a move and a fade, a turn, a tint and a
//   scale, one after the other; every part switches several times a second.
// - BM_CardFlip: the card flip, over and over: a camera turn to edge-on, a call, a turn back, aimed at
//   the card by a targeted action.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/GxActionManager.h"
#include "engine/actions/GxCallFuncN.h"
#include "engine/actions/GxFadeTo.h"
#include "engine/actions/GxMoveBy.h"
#include "engine/actions/GxNewOrbitCamera.h"
#include "engine/actions/GxRepeatForever.h"
#include "engine/actions/GxRotateBy.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxSpawn.h"
#include "engine/actions/GxTargetedAction.h"
#include "engine/actions/GxTintTo.h"
#include "engine/base/GxPoolManager.h"
#include "engine/base/GxSelectors.h"
#include "engine/nodes/GxNodeRGBA.h"

namespace {

using gx::GxActionInterval;
using gx::GxActionManager;
using gx::GxNode;

constexpr int kNodes = 1000;
constexpr float kFrame = 1.0f / 60.0f;

class FaceSwap : public gx::GxObject {
public:
    void swap(GxNode* card) { card->setVisible(!card->isVisible()); }
};

GxActionInterval* loopingChain(GxNode*) {
    return gx::GxRepeatForever::create(gx::makeSequence(
        gx::makeSpawn(gx::GxMoveBy::create(0.2f, gx::GxPoint(4.0f, 0.0f)), gx::GxFadeTo::create(0.3f, 40)),
        gx::GxRotateBy::create(0.1f, 15.0f), gx::GxTintTo::create(0.2f, 255, 128, 0),
        gx::GxScaleTo::create(0.2f, 1.1f)));
}

GxActionInterval* cardFlip(GxNode* card) {
    static FaceSwap faceSwap;
    return gx::GxRepeatForever::create(gx::GxTargetedAction::create(
        card, gx::makeSequence(gx::GxNewOrbitCamera::create(0.1f, 0.0f, 90.0f, 0.0f, 0.0f),
                               gx::GxCallFuncN::create(&faceSwap, gx::gxSelector(&FaceSwap::swap)),
                               gx::GxNewOrbitCamera::create(0.1f, 90.0f, 90.0f, 0.0f, 0.0f))));
}

void runChains(benchmark::State& state, GxActionInterval* (*chain)(GxNode*)) {
    auto* manager = new GxActionManager();
    std::vector<GxNode*> nodes;
    for (int i = 0; i < kNodes; ++i) {
        auto* node = new gx::GxNodeRGBA();
        node->init();
        node->setActionManager(manager);
        manager->addAction(chain(node), node, false);
        nodes.push_back(node);
    }
    gx::GxPoolManager::sharedPoolManager()->pop();
    manager->update(kFrame);

    for (auto _ : state) {
        manager->update(kFrame);
    }
    benchmark::DoNotOptimize(nodes.front()->getPositionX());
    // Seconds per node and step; printed with an SI prefix (1.2u = 1.2 us).
    state.counters["per_node"] = benchmark::Counter(
        kNodes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

    for (GxNode* node : nodes) {
        manager->removeAllActionsFromTarget(node);
        node->release();
    }
    manager->release();
}

void BM_LoopingChain(benchmark::State& state) {
    runChains(state, &loopingChain);
}
BENCHMARK(BM_LoopingChain);

void BM_CardFlip(benchmark::State& state) {
    runChains(state, &cardFlip);
}
BENCHMARK(BM_CardFlip);

}  // namespace

BENCHMARK_MAIN();
