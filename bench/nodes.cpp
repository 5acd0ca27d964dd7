// Cost of the scene graph's per-frame work without GL:
// - BM_Visit: one visit of a tree of 10,000 nodes (a root, 100 branches of 99 leaves) in which a share
//   of the nodes got a new position and rotation since the last frame, so their transforms are
//   computed again. Marking them dirty is outside the timing; plain nodes draw nothing. per_node is the
//   visit time divided by the nodes.
// - BM_ActionManagerStep: one action manager step over 1,000 running interval actions (one per node, or
//   ten per node). per_action is the step time divided by the actions.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/GxActionInterval.h"
#include "engine/actions/GxActionManager.h"
#include "engine/base/GxArray.h"
#include "engine/math/GxMatrixStack.h"
#include "engine/nodes/GxNode.h"

namespace {

using gx::GxActionInterval;
using gx::GxActionManager;
using gx::GxNode;

constexpr int kBranches = 100;
constexpr int kLeavesPerBranch = 99;
constexpr int kActions = 1000;

// The tree's nodes, root first; the caller releases the root.
std::vector<GxNode*> buildTree() {
    std::vector<GxNode*> nodes;
    auto* root = new GxNode();
    nodes.push_back(root);
    for (int b = 0; b < kBranches; ++b) {
        auto* branch = new GxNode();
        root->addChild(branch, b % 3 - 1);
        branch->release();
        nodes.push_back(branch);
        for (int l = 0; l < kLeavesPerBranch; ++l) {
            auto* leaf = new GxNode();
            leaf->setContentSize(gx::GxSize(10.0f, 10.0f));
            leaf->setAnchorPoint(gx::GxPoint(0.5f, 0.5f));
            branch->addChild(leaf, l % 2);
            leaf->release();
            nodes.push_back(leaf);
        }
    }
    return nodes;
}

void BM_Visit(benchmark::State& state) {
    const auto dirtyPercent = static_cast<std::size_t>(state.range(0));
    gx::gxGLFreeAll();
    std::vector<GxNode*> nodes = buildTree();
    GxNode* root = nodes.front();
    root->visit();

    // Each frame moves a different tenth (or whatever share) of the nodes.
    const std::size_t stride = dirtyPercent > 0 ? 100 / dirtyPercent : 0;
    std::size_t frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (stride > 0) {
            const float shift = static_cast<float>(frame % 7);
            for (std::size_t i = frame % stride; i < nodes.size(); i += stride) {
                nodes[i]->setPosition(shift, 2.0f * shift);
                nodes[i]->setRotation(shift * 10.0f);
            }
        }
        ++frame;
        state.ResumeTiming();
        root->visit();
    }
    state.counters["per_node"] =
        benchmark::Counter(static_cast<double>(nodes.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    root->release();
    gx::gxGLFreeAll();
}
BENCHMARK(BM_Visit)->Arg(0)->Arg(10)->Arg(100)->ArgName("dirty_percent");

// An interval action that runs for as long as the benchmark does.
class Endless : public GxActionInterval {
public:
    Endless() { initWithDuration(1.0e9f); }
    void update(float t) override { m_last = t; }

private:
    float m_last = 0.0f;
};

void BM_ActionManagerStep(benchmark::State& state) {
    const int actionsPerNode = static_cast<int>(state.range(0));
    auto* manager = new GxActionManager();
    std::vector<GxNode*> nodes;
    for (int n = 0; n < kActions / actionsPerNode; ++n) {
        auto* node = new GxNode();
        node->setActionManager(manager);
        nodes.push_back(node);
        for (int a = 0; a < actionsPerNode; ++a) {
            auto* action = new Endless();
            manager->addAction(action, node, false);
            action->release();
        }
    }
    manager->update(1.0f / 60.0f);

    for (auto _ : state) {
        manager->update(1.0f / 60.0f);
    }
    state.counters["per_action"] = benchmark::Counter(
        kActions, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

    for (GxNode* node : nodes) {
        node->stopAllActions();
        node->release();
    }
    manager->release();
}
BENCHMARK(BM_ActionManagerStep)->Arg(1)->Arg(10)->ArgName("actions_per_node");

}  // namespace

BENCHMARK_MAIN();
