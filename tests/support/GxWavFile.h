#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace gx::test {

// The bytes of a PCM WAV file holding a tone: frames of a 441 Hz square wave at the given level (0..1
// of full scale), in every channel. 8-bit samples are unsigned, wider ones signed little-endian, as the
// format stores them. Small and deterministic, so sound tests write the files they need.
struct GxWavSpec {
    int channels = 1;
    int bitsPerSample = 16;
    int sampleRate = 44100;
    int frames = 4410;
    double level = 0.5;
};

inline std::string gxWavBytes(const GxWavSpec& spec) {
    std::string bytes;
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    const int bytesPerSample = spec.bitsPerSample / 8;
    const uint32_t dataSize = static_cast<uint32_t>(spec.frames * spec.channels * bytesPerSample);
    bytes += "RIFF";
    put(36 + dataSize, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(static_cast<uint32_t>(spec.channels), 2);
    put(static_cast<uint32_t>(spec.sampleRate), 4);
    put(static_cast<uint32_t>(spec.sampleRate * spec.channels * bytesPerSample), 4);
    put(static_cast<uint32_t>(spec.channels * bytesPerSample), 2);
    put(static_cast<uint32_t>(spec.bitsPerSample), 2);
    bytes += "data";
    put(dataSize, 4);
    const double fullScale = std::ldexp(1.0, spec.bitsPerSample - 1) - 1.0;
    const int halfPeriod = spec.sampleRate / 882;
    for (int frame = 0; frame < spec.frames; ++frame) {
        double sign = (frame / halfPeriod) % 2 == 0 ? 1.0 : -1.0;
        auto sample = static_cast<int32_t>(std::lround(sign * spec.level * fullScale));
        for (int channel = 0; channel < spec.channels; ++channel) {
            if (spec.bitsPerSample == 8) {
                put(static_cast<uint32_t>(sample + 128), 1);
            } else {
                put(static_cast<uint32_t>(sample), bytesPerSample);
            }
        }
    }
    return bytes;
}

}  // namespace gx::test
