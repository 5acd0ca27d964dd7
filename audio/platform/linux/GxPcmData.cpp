#include "audio/platform/linux/GxPcmData.h"

#include "audio/platform/linux/GxSndFile.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>

#include "engine/base/GxLog.h"

namespace gx {

namespace {

// Far beyond any sound effect, small enough that a header claiming billions of frames cannot make us
// allocate them, and within the int sizes OpenAL takes.
constexpr sf_count_t kMaxPcmBytes = 256 * 1024 * 1024;
// What is decoded at a time while the data grows.
constexpr sf_count_t kChunkFrames = 64 * 1024;

GxSndFile openForReading(const std::string& path, SF_INFO* info) {
    *info = SF_INFO{};
    GxSndFile file(sf_open(path.c_str(), SFM_READ, info));
    if (!file) {
        GxLog("audio: cannot read \"%s\": %s", path.c_str(), sf_strerror(nullptr));
    }
    return file;
}

bool hasWavExtension(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return true;  // no extension at all: the strict reader, as for "wav"
    }
    return strcasecmp(path.c_str() + dot + 1, "wav") == 0;
}

bool fitsInMemory(sf_count_t frames, sf_count_t bytesPerFrame) {
    return frames > 0 && frames <= kMaxPcmBytes / bytesPerFrame;
}

// Decodes up to frames frames through read, which decodes whole frames to the given place and answers how
// many. The data grows with what actually decodes: the frame count is the header's claim, and a file of a
// few hundred bytes may claim hundreds of megabytes.
template <typename Read>
std::vector<unsigned char> decodeFrames(sf_count_t frames, sf_count_t bytesPerFrame, Read read) {
    std::vector<unsigned char> bytes;
    sf_count_t decoded = 0;
    while (decoded < frames) {
        const sf_count_t chunk = std::min(frames - decoded, kChunkFrames);
        bytes.resize(static_cast<size_t>((decoded + chunk) * bytesPerFrame));
        const sf_count_t got = read(bytes.data() + decoded * bytesPerFrame, chunk);
        if (got <= 0) {
            break;
        }
        decoded += got;
    }
    bytes.resize(static_cast<size_t>(decoded * bytesPerFrame));
    return bytes;
}

}  // namespace

bool readOpenALAudioData(const std::string& path, GxPcmData* out) {
    return hasWavExtension(path) ? readAudioFileData(path, out) : readExtAudioFileData(path, out);
}

bool readAudioFileData(const std::string& path, GxPcmData* out) {
    SF_INFO info;
    GxSndFile file = openForReading(path, &info);
    if (!file) {
        return false;
    }
    int subtype = info.format & SF_FORMAT_SUBMASK;
    int endian = info.format & SF_FORMAT_ENDMASK;
    // The RIFF family stores little-endian samples unless the file says otherwise (RIFX); other
    // containers (AIFF) store big-endian ones.
    int container = info.format & SF_FORMAT_TYPEMASK;
    bool riff = container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX || container == SF_FORMAT_W64 ||
                container == SF_FORMAT_RF64;
    bool littleEndian = endian == SF_ENDIAN_LITTLE || (riff && endian != SF_ENDIAN_BIG);
    int bitsPerSample = subtype == SF_FORMAT_PCM_U8 || subtype == SF_FORMAT_PCM_S8 ? 8
                        : subtype == SF_FORMAT_PCM_16                              ? 16
                                                                                   : 0;
    if (bitsPerSample == 0 || !littleEndian || info.channels < 1 || info.channels > 2) {
        GxLog("audio: \"%s\" is not 8- or 16-bit little-endian PCM in one or two channels", path.c_str());
        return false;
    }
    // OpenAL's 8-bit formats are unsigned; signed 8-bit WAV does not exist, other containers convert.
    if (subtype == SF_FORMAT_PCM_S8) {
        GxLog("audio: \"%s\" holds signed 8-bit samples", path.c_str());
        return false;
    }
    sf_count_t bytesPerFrame = info.channels * bitsPerSample / 8;
    if (!fitsInMemory(info.frames, bytesPerFrame)) {
        GxLog("audio: \"%s\" is empty or too long", path.c_str());
        return false;
    }
    // A last frame cut short by the end of the file is dropped: OpenAL takes whole frames only.
    std::vector<unsigned char> bytes =
        decodeFrames(info.frames, bytesPerFrame, [&](unsigned char* at, sf_count_t frames) {
            return sf_read_raw(file.get(), at, frames * bytesPerFrame) / bytesPerFrame;
        });
    if (bytes.empty()) {
        return false;
    }
    out->bytes = std::move(bytes);
    out->format = kGxFormatMono8 + (info.channels == 2 ? 2 : 0) + (bitsPerSample == 16 ? 1 : 0);
    out->frequency = info.samplerate;
    return true;
}

bool readExtAudioFileData(const std::string& path, GxPcmData* out) {
    SF_INFO info;
    GxSndFile file = openForReading(path, &info);
    if (!file) {
        return false;
    }
    if (info.channels < 1 || info.channels > 2) {
        GxLog("audio: \"%s\" has %d channels", path.c_str(), info.channels);
        return false;
    }
    sf_count_t bytesPerFrame = 2 * info.channels;
    if (!fitsInMemory(info.frames, bytesPerFrame)) {
        GxLog("audio: \"%s\" is empty or too long", path.c_str());
        return false;
    }
    std::vector<unsigned char> bytes =
        decodeFrames(info.frames, bytesPerFrame, [&](unsigned char* at, sf_count_t frames) {
            return sf_readf_short(file.get(), reinterpret_cast<short*>(at), frames);
        });
    if (bytes.empty()) {
        GxLog("audio: cannot decode \"%s\"", path.c_str());
        return false;
    }
    out->bytes = std::move(bytes);
    out->format = info.channels == 2 ? kGxFormatStereo16 : kGxFormatMono16;
    out->frequency = info.samplerate;
    return true;
}

}  // namespace gx
