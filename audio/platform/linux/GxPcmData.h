#pragma once

#include <string>
#include <vector>

namespace gx {

// The OpenAL sample formats, by their OpenAL values.
constexpr int kGxFormatMono8 = 0x1100;
constexpr int kGxFormatMono16 = 0x1101;
constexpr int kGxFormatStereo8 = 0x1102;
constexpr int kGxFormatStereo16 = 0x1103;

// Decoded sound, ready for an OpenAL buffer: 8-bit samples unsigned, 16-bit signed in machine order,
// channels interleaved.
struct GxPcmData {
    std::vector<unsigned char> bytes;
    int format = 0;
    int frequency = 0;
};

// Decodes a sound file: "wav" files (any case) and names without an extension through the strict
// reader, every other type through the converting one. False when the file gives no data.
bool readOpenALAudioData(const std::string& path, GxPcmData* out);
// Uncompressed little-endian PCM of 8 or 16 bits in one or two channels, taken as it is stored.
bool readAudioFileData(const std::string& path, GxPcmData* out);
// Anything libsndfile decodes in one or two channels, converted to 16-bit samples at the file's rate.
bool readExtAudioFileData(const std::string& path, GxPcmData* out);

}  // namespace gx
