// What changing a label's text costs the main thread per frame on the headless GL (Mesa llvmpipe):
// - BM_TextLabelChineseText: a text label (GxLabelTTF, 24 pixels, the installed Chinese face) whose
//   twelve-character Chinese text changes every frame: one render with FreeType and one texture upload.
// - BM_BitmapFontLabelWrapped: a bitmap-font label (GxLabelBMFont) of 500 characters wrapped at 300 pixels
//   whose text changes every frame: layout, wrapping and the quads of one batch.
// With draw 1 a frame also draws the label and waits for the GL (glFinish), so llvmpipe's rasterising on
// the calling threads is in the time; with draw 0 only the change is measured. The counter per_update is
// the CPU time of one frame of the main thread.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/GxBenchContext.h"
#include "engine/base/GxPoolManager.h"
#include "engine/gl/GxRenderer.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/platform/linux/GxPngWriter.h"

namespace {

constexpr int kSide = 256;

// Each frame gives the label the next of the texts and, with the draw argument set, draws it.
template <class Label>
void changeEveryFrame(benchmark::State& state, Label* label, const std::vector<std::string>& texts) {
    const bool draw = state.range(0) != 0;
    size_t frame = 0;
    for (auto _ : state) {
        label->setString(texts[++frame % texts.size()].c_str());
        if (draw) {
            label->visit();
            gx::gxGLFlushPendingDraws();
            glFinish();
        }
        gx::GxPoolManager::sharedPoolManager()->pop();
    }
}

void report(benchmark::State& state) {
    state.counters["per_update"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TextLabelChineseText(benchmark::State& state) {
    if (!gx::bench::makeBenchContextCurrent(kSide, true)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const std::vector<std::string> texts = {"魏蜀吴三国争霸天下第一回", "曹操挥军南下赤壁鏖兵二回",
                                            "诸葛亮借东风火烧连营三回", "关羽过五关斩六将千里四回"};
    auto* label = new gx::GxLabelTTF();
    label->initWithString(texts[0].c_str(), "FZDaHei-B02S", 24.0f, gx::GxSizeZero, gx::kGxTextAlignmentLeft,
                          gx::kGxVerticalTextAlignmentTop);
    changeEveryFrame(state, label, texts);
    report(state);
    label->release();
}
BENCHMARK(BM_TextLabelChineseText)->ArgName("draw")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A font of the printable ASCII characters in 10 x 16 cells of one white image, written to a temporary
// folder.
class AsciiFont {
public:
    AsciiFont() {
        m_folder = std::filesystem::temp_directory_path() / ("gx-bench-font-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        const std::vector<std::uint8_t> white(128 * 128 * 4, 255);
        gx::writePng((m_folder / "ascii.png").string(), 128, 128, white.data(), false);
        std::string fnt =
            "info face=\"Bench\" size=16 padding=0,0,0,0\n"
            "common lineHeight=18 base=14 scaleW=128 scaleH=128 pages=1\n"
            "page id=0 file=\"ascii.png\"\n";
        for (int c = 32; c < 127; ++c) {
            const int cell = c - 32;
            char line[160];
            std::snprintf(line, sizeof line,
                          "char id=%d x=%d y=%d width=10 height=16 xoffset=0 yoffset=1 xadvance=%d\n", c,
                          cell % 12 * 10, cell / 12 * 16, c == ' ' ? 6 : 11);
            fnt += line;
        }
        fnt += "kerning first=65 second=86 amount=-2\n";
        m_path = (m_folder / "ascii.fnt").string();
        std::FILE* file = std::fopen(m_path.c_str(), "w");
        if (file) {
            std::fwrite(fnt.data(), 1, fnt.size(), file);
            std::fclose(file);
        }
    }
    ~AsciiFont() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    const std::string& path() const { return m_path; }

private:
    std::filesystem::path m_folder;
    std::string m_path;
};

// 500 characters of words from three to nine letters, different for each seed.
std::string words(unsigned int seed) {
    std::string text;
    unsigned int state = seed * 2654435761u + 1;
    while (text.size() < 500) {
        state = state * 1103515245u + 12345u;
        const unsigned int length = 3 + (state >> 16) % 7;
        for (unsigned int i = 0; i < length && text.size() < 500; ++i) {
            state = state * 1103515245u + 12345u;
            text += static_cast<char>('A' + (state >> 16) % 26);
        }
        if (text.size() < 500) {
            text += ' ';
        }
    }
    return text;
}

void BM_BitmapFontLabelWrapped(benchmark::State& state) {
    if (!gx::bench::makeBenchContextCurrent(kSide, true)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    AsciiFont font;
    const std::vector<std::string> texts = {words(1), words(2), words(3), words(4)};
    auto* label = new gx::GxLabelBMFont();
    if (!label->initWithString(texts[0].c_str(), font.path().c_str(), 300.0f, gx::kGxTextAlignmentCenter,
                               gx::GxPointZero)) {
        state.SkipWithError("the font could not be loaded");
        label->release();
        return;
    }
    changeEveryFrame(state, label, texts);
    report(state);
    state.counters["children"] = static_cast<double>(label->getChildrenCount());
    label->release();
}
BENCHMARK(BM_BitmapFontLabelWrapped)->ArgName("draw")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
