// Speed of the matrix work every node visit does: one product, and the push / multiply / pop around it.
#include <benchmark/benchmark.h>

#include "engine/math/GxMat4.h"
#include "engine/math/GxMatrixStack.h"

namespace {

using gx::GxMat4;

// The affine node-to-parent transform as the node converts it, with a vertex Z.
GxMat4 nodeMatrix() {
    GxMat4 m;
    m.m[0] = 0.866f;
    m.m[1] = -0.5f;
    m.m[4] = 0.5f;
    m.m[5] = 0.866f;
    m.m[12] = 120.0f;
    m.m[13] = 80.0f;
    m.m[14] = 1.0f;
    return m;
}

void BM_Multiply(benchmark::State& state) {
    GxMat4 a = GxMat4::perspective(60.0f, 1.5f, 0.1f, 553.0f);
    const GxMat4 b = nodeMatrix();
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        GxMat4 product = a * b;
        benchmark::DoNotOptimize(product);
    }
}
BENCHMARK(BM_Multiply);

void BM_Inverse(benchmark::State& state) {
    GxMat4 t = GxMat4::perspective(60.0f, 1.5f, 0.1f, 553.0f) * nodeMatrix();
    GxMat4 inv;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t);
        benchmark::DoNotOptimize(t.inverse(&inv));
        benchmark::DoNotOptimize(inv);
    }
}
BENCHMARK(BM_Inverse);

// One node visit's matrix traffic through the shared stacks.
void BM_NodeVisitPushMultPop(benchmark::State& state) {
    gx::gxGLFreeAll();
    gx::gxGLMatrixMode(gx::GX_GL_MODELVIEW);
    gx::gxGLLoadIdentity();
    GxMat4 node = nodeMatrix();
    for (auto _ : state) {
        benchmark::DoNotOptimize(node);
        gx::gxGLPushMatrix();
        gx::gxGLMultMatrix(node);
        gx::gxGLPopMatrix();
    }
    gx::gxGLFreeAll();
}
BENCHMARK(BM_NodeVisitPushMultPop);

// Push / multiply down a 16-deep chain, then pop back: the order a scene tree is walked in.
void BM_NodeChainDepth16(benchmark::State& state) {
    gx::gxGLFreeAll();
    GxMat4 node = nodeMatrix();
    for (auto _ : state) {
        benchmark::DoNotOptimize(node);
        for (int i = 0; i < 16; ++i) {
            gx::gxGLPushMatrix();
            gx::gxGLMultMatrix(node);
        }
        for (int i = 0; i < 16; ++i) {
            gx::gxGLPopMatrix();
        }
    }
    state.SetItemsProcessed(state.iterations() * 16);
    gx::gxGLFreeAll();
}
BENCHMARK(BM_NodeChainDepth16);

}  // namespace

BENCHMARK_MAIN();
