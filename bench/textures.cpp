// Speed of converting whole RGBA8888 images to the 16- and 8-bit texture formats, as every image texture
// made with a non-default pixel format pays once per load.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/textures/GxTexture2DPixelFormat.h"

namespace {

constexpr size_t kSide = 1024;

void BM_ConvertImage(benchmark::State& state) {
    const auto target = static_cast<gx::GxTexture2DPixelFormat>(state.range(0));
    std::vector<unsigned char> image(kSide * kSide * 4);
    for (size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<unsigned char>(i * 131 + i / 7);
    }
    std::vector<unsigned char> out(kSide * kSide * gx::gxConvertedBytesPerPixel(target));
    for (auto _ : state) {
        gx::gxConvertRGBA8888Pixels(image.data(), kSide * kSide, target, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.size()));
    state.SetLabel("1024 x 1024");
}
BENCHMARK(BM_ConvertImage)
    ->ArgName("format")
    ->Arg(gx::kGxTexture2DPixelFormatRGB888)
    ->Arg(gx::kGxTexture2DPixelFormatRGB565)
    ->Arg(gx::kGxTexture2DPixelFormatA8)
    ->Arg(gx::kGxTexture2DPixelFormatI8)
    ->Arg(gx::kGxTexture2DPixelFormatAI88)
    ->Arg(gx::kGxTexture2DPixelFormatRGBA4444)
    ->Arg(gx::kGxTexture2DPixelFormatRGB5A1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
