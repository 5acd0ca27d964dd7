/*
 * Plays sound effects through a fixed set of OpenAL sources and a growing table of buffers indexed
 * by sound id. A file is decoded to PCM and copied into its buffer; playSound then picks a source
 * from a group, attaches the buffer and answers with an effect id that later calls use to find the
 * source again. The buffer table is guarded by m_bufferLoadMutex, and methods ending in Locked
 * expect the caller to hold it. When OpenAL cannot be set up the object still exists, but
 * m_functioning stays false and playing answers kGxSoundMuted.
 */
#include "audio/platform/linux/GxSoundEngine.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <system_error>

#include "audio/GxAsynchBufferLoader.h"
#include "audio/GxAudioUtilities.h"
#include "audio/platform/linux/GxOpenALDevice.h"
#include "audio/platform/linux/GxPcmData.h"
#include "audio/platform/linux/GxSoundSource.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxFloat.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/services/GxNotificationCenter.h"

namespace gx {

namespace {

constexpr int kInitialBufferTotal = 64;
constexpr int kBufferIncrement = 16;
constexpr float kDefaultMixerSampleRate = 44100.0f;
// The source index takes the low bits of an effect id, the generation the rest.
constexpr unsigned int kSourceIndexBits = 5;
// Five bits give the mask 31, so source indices 0 to 31 fit.
constexpr unsigned int kSourceIndexMask = (1u << kSourceIndexBits) - 1;
static_assert(kGxMaxSources <= (1 << kSourceIndexBits), "every source index fits in an effect id");

float s_mixerSampleRate = 0.0f;
// Tells a rate chosen by the caller from none, so that initOpenAL fills in the default only when
// nothing was set.
bool s_mixerSampleRateSet = false;

}  // namespace

// Read when an engine opens its device, so it has to be called before init to matter for that
// engine.
void GxSoundEngine::setMixerSampleRate(float rate) {
    s_mixerSampleRate = rate;
    s_mixerSampleRateSet = true;
}

GxSoundEngine::GxSoundEngine() = default;

// Returns true even without OpenAL, so the result does not tell whether sounds will be heard;
// m_functioning does.
bool GxSoundEngine::init() {
    m_asynchLoadProgress = 0.0f;
    m_buffers.assign(kInitialBufferTotal, BufferInfo{});
    m_sources.assign(kGxMaxSources, SourceInfo{});
    if (!initOpenAL()) {
        m_functioning = false;
        GxLog("audio: OpenAL could not be set up; sound effects stay silent");
        return true;
    }
    // Until groups are defined, a single group 0 holds every source that could be made.
    int total = m_sourceTotal;
    setUpSourceGroups(&total, 1);
    m_functioning = true;
    m_preMuteGain = masterGain();
    m_mute = false;
    m_enabled = true;
    testGetGain();
    return true;
}

// The order matters. Loader threads hold a pointer to this engine, so all of them are joined
// before anything is taken down; the scheduler is let go only then, since they hand their
// notifications to it.
GxSoundEngine::~GxSoundEngine() {
    joinLoaders(false);
    m_loaderScheduler = nullptr;
    if (m_functioning) {
        stopAllSounds();
    }
    freeSourceGroups();
    for (GxSoundSource* source : m_soundSources) {
        // Sound sources are reference counted and may outlive the engine, so each one is told
        // before its OpenAL source is deleted.
        source->engineGone();
    }
    m_soundSources.clear();
    if (m_context) {
        // The deletions below act on the current context, and another one may have been made
        // current since init.
        m_context->makeCurrent();
        for (SourceInfo& info : m_sources) {
            if (info.usable) {
                // Sources let go of their buffers first, because OpenAL refuses to delete a buffer
                // that is still attached.
                alSourcei(info.alSource, AL_BUFFER, 0);
                alDeleteSources(1, &info.alSource);
            }
        }
        for (BufferInfo& info : m_buffers) {
            if (info.alBuffer != 0) {
                alDeleteBuffers(1, &info.alBuffer);
            }
        }
        alGetError();
    }
    // The context was created on the device, so it goes before the device can close.
    m_context.reset();
    m_device.reset();
}

// On failure both m_device and m_context are left empty, which the destructor checks for. On
// success the new context stays current for the whole process.
bool GxSoundEngine::initOpenAL() {
    if (!s_mixerSampleRateSet) {
        setMixerSampleRate(kDefaultMixerSampleRate);
    }
    // OpenAL Soft takes the mixer rate as a context attribute rather than through an extension call.
    m_device = GxOpenALDevice::open(static_cast<int>(s_mixerSampleRate));
    if (!m_device) {
        return false;
    }
    m_context = m_device->createContext();
    if (!m_context || !m_context->makeCurrent()) {
        m_context.reset();
        m_device.reset();
        return false;
    }
    generateBuffers(0, kInitialBufferTotal - 1);
    generateSources();
    alGetError();
    return true;
}

// Asks for sources until OpenAL refuses or kGxMaxSources is reached. Stopping at the first failure
// keeps the usable ones in an unbroken run from index 0, so an index below m_sourceTotal is a
// usable source.
void GxSoundEngine::generateSources() {
    int usable = 0;
    for (int i = 0; i < kGxMaxSources; ++i) {
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            break;
        }
        // A trial: a source that cannot even take the empty buffer is given back and ends the
        // search.
        alSourcei(source, AL_BUFFER, 0);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteSources(1, &source);
            break;
        }
        m_sources[i].usable = true;
        m_sources[i].alSource = source;
        ++usable;
    }
    m_sourceTotal = usable;
}

// Both indices are included, so 0 and 63 make 64 buffers. A failure does not end the loop: that
// slot is marked BufferFailed with buffer name 0 and the rest are still tried.
bool GxSoundEngine::generateBuffers(int startIndex, int endIndex) {
    bool allMade = true;
    for (int i = startIndex; i <= endIndex; ++i) {
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        BufferInfo& info = m_buffers[i];
        info = BufferInfo{};
        if (alGetError() == AL_NO_ERROR) {
            info.alBuffer = buffer;
            info.state = BufferEmpty;
        } else {
            info.state = BufferFailed;
            allMade = false;
        }
    }
    return allMade;
}

// Growing moves the table, so references into it taken before this call are no longer valid. True
// means that the table has grown, not that each new slot got a buffer; slots without one are
// marked BufferFailed.
bool GxSoundEngine::resizeBuffers(int increment) {
    int oldTotal = static_cast<int>(m_buffers.size());
    try {
        m_buffers.resize(static_cast<size_t>(oldTotal) + increment);
    } catch (const std::bad_alloc&) {
        return false;
    }
    generateBuffers(oldTotal, oldTotal + increment - 1);
    return true;
}

// Groups

void GxSoundEngine::setUpSourceGroups(const int* definitions, int total) {
    // Sources are dealt out in order, group after group: definitions of 2 and 3 give group 0 the
    // sources 0 and 1, and group 1 the sources 2, 3 and 4. Negative counts are taken as 0.
    m_sourceGroups.assign(static_cast<size_t>(std::max(total, 0)), SourceGroup{});
    int sourceIndex = 0;
    for (int g = 0; g < total; ++g) {
        int count = std::max(definitions[g], 0);
        SourceGroup& group = m_sourceGroups[g];
        group.slots.reserve(count);
        for (int j = 0; j < count; ++j) {
            // A slot holds the source index shifted up by one, with the low bit as its lock:
            // source 3 is 6 when free and 7 when locked.
            group.slots.push_back(sourceIndex++ << 1);
        }
    }
    // Sources still held by sound sources stay out of reach of playing in the new groups too.
    for (GxSoundSource* source : m_soundSources) {
        lockSource(source->m_sourceIndex, true);
    }
}

// Sounds are stopped first, so nothing started under the old groups plays on under the new ones.
void GxSoundEngine::redefineSourceGroups(const int* definitions, int total) {
    if (!m_sourceGroups.empty()) {
        if (m_functioning) {
            stopAllSounds();
        }
        freeSourceGroups();
    }
    setUpSourceGroups(definitions, total);
}

void GxSoundEngine::freeSourceGroups() {
    m_sourceGroups.clear();
}

void GxSoundEngine::defineSourceGroups(GxArray* sourceGroupDefinitions) {
    std::vector<int> counts;
    if (sourceGroupDefinitions) {
        for (GxObject* element : *sourceGroupDefinitions) {
            auto* integer = dynamic_cast<GxInteger*>(element);
            auto* real = dynamic_cast<GxFloat*>(element);
            // A float is cut to its whole part, so 2.9 means 2 sources. An element of another type
            // becomes an empty group, which keeps the numbering of the groups after it.
            counts.push_back(integer ? integer->getValue() : real ? static_cast<int>(real->getValue()) : 0);
        }
    }
    redefineSourceGroups(counts.data(), static_cast<int>(counts.size()));
}

void GxSoundEngine::defineSourceGroups(const int* sourceGroupDefinitions, int total) {
    redefineSourceGroups(sourceGroupDefinitions, total);
}

void GxSoundEngine::setSourceGroupNonInterruptible(int sourceGroupId, bool nonInterruptible) {
    if (sourceGroupId >= 0 && sourceGroupId < static_cast<int>(m_sourceGroups.size())) {
        m_sourceGroups[sourceGroupId].nonInterruptible = nonInterruptible;
    }
}

// Passing true blocks the group: what it plays is stopped, and playSound answers kGxSoundMuted for
// it until false is passed. sourceGroupEnabled reads the same flag, so it is true for a blocked
// group.
void GxSoundEngine::setSourceGroupEnabled(int sourceGroupId, bool enabled) {
    if (sourceGroupId < 0 || sourceGroupId >= static_cast<int>(m_sourceGroups.size())) {
        return;
    }
    m_sourceGroups[sourceGroupId].blocked = enabled;
    if (enabled) {
        stopSourceGroup(sourceGroupId);
    }
}

bool GxSoundEngine::sourceGroupEnabled(int sourceGroupId) const {
    if (sourceGroupId < 0 || sourceGroupId >= static_cast<int>(m_sourceGroups.size())) {
        return false;
    }
    return m_sourceGroups[sourceGroupId].blocked;
}

// Goes round the group once, starting after the slot taken last, and returns the first source it
// may use or -1. Locked slots are skipped. An interruptible group gives up a source even while it
// plays; a non-interruptible one gives up only sources that are not playing.
int GxSoundEngine::getSourceIndexForSourceGroup(int sourceGroupId) {
    if (sourceGroupId < 0 || sourceGroupId >= static_cast<int>(m_sourceGroups.size())) {
        return -1;
    }
    SourceGroup& group = m_sourceGroups[sourceGroupId];
    int count = static_cast<int>(group.slots.size());
    if (count == 0) {
        return -1;
    }
    // Keeps the starting point inside the group; the loop below ends only when the scan comes back
    // to it.
    if (group.nextIndex < 0 || group.nextIndex >= count) {
        group.nextIndex = 0;
    }
    group.scanIndex = group.nextIndex;
    do {
        int slot = group.slots[group.scanIndex];
        if ((slot & 1) == 0) {
            bool taken = true;
            if (group.nonInterruptible) {
                ALint state = AL_STOPPED;
                alGetSourcei(m_sources[slot >> 1].alSource, AL_SOURCE_STATE, &state);
                taken = state != AL_PLAYING;
            }
            if (taken) {
                // The next search starts one further on. With 3 slots, nextIndex 2 and slot 2
                // locked, the scan wraps to slot 0, returns its source and leaves nextIndex at 1.
                group.nextIndex = (group.scanIndex + 1) % count;
                return slot >> 1;
            }
        }
        group.scanIndex = (group.scanIndex + 1) % count;
    } while (group.scanIndex != group.nextIndex);
    return -1;
}

// Sets or clears the low bit of the slots that carry this source. Repeating a call changes
// nothing, and a source that is in no group is left alone.
void GxSoundEngine::lockSource(int sourceIndex, bool lock) {
    for (SourceGroup& group : m_sourceGroups) {
        for (int& slot : group.slots) {
            if ((slot >> 1) == sourceIndex) {
                slot = lock ? (slot | 1) : (slot & ~1);
            }
        }
    }
}

// Buffers

bool GxSoundEngine::loadBuffer(int soundId, const std::string& filePath) {
    std::string fullPath = GxAudioUtilities::fullPathFromRelativePath(filePath);
    if (fullPath.empty()) {
        return false;
    }
    GxPcmData pcm;
    // Decoding happens before the buffer mutex is taken, so a long file does not hold up playing.
    // Null data makes loadBufferFromData mark the slot BufferFailed; an empty path above returns
    // without touching it.
    if (!readOpenALAudioData(fullPath, &pcm)) {
        return loadBufferFromData(soundId, nullptr, 0, 0, 0);
    }
    return loadBufferFromData(soundId, pcm.bytes.data(), pcm.format, static_cast<int>(pcm.bytes.size()),
                              pcm.frequency);
}

bool GxSoundEngine::loadBufferFromData(int soundId, const void* data, int format, int size, int frequency) {
    std::lock_guard<std::mutex> lock(m_bufferLoadMutex);
    if (!m_functioning || soundId < 0) {
        return false;
    }
    int total = static_cast<int>(m_buffers.size());
    if (soundId >= total) {
        int missing = soundId - total + 1;
        // Rounds up to whole steps of 16: sound id 70 in a table of 64 is short by 7, so the table
        // grows by 16 to 80.
        int increment = (missing + kBufferIncrement - 1) / kBufferIncrement * kBufferIncrement;
        if (!resizeBuffers(increment)) {
            GxLog("audio: the buffer table cannot grow to %d", total + increment);
            return false;
        }
    }
    // Taken only after the table has grown, as growing would leave an earlier reference dangling.
    BufferInfo& info = m_buffers[soundId];
    if (!data) {
        info.state = BufferFailed;
        return false;
    }
    // A slot that is loaded or failed is given a fresh buffer first. The Locked form is needed
    // because this thread already holds the mutex, which is not recursive.
    if (info.state != BufferEmpty && !unloadBufferLocked(soundId)) {
        return false;
    }
    alGetError();
    // OpenAL copies the samples, so the caller may free data as soon as this returns.
    alBufferData(info.alBuffer, format, data, size, frequency);
    ALenum error = alGetError();
    m_lastErrorCode = error;
    if (error != AL_NO_ERROR) {
        info.state = BufferFailed;
        return false;
    }
    info.alFormat = format;
    info.byteSize = size;
    info.sampleRate = frequency;
    info.state = BufferLoaded;
    return true;
}

bool GxSoundEngine::unloadBuffer(int soundId) {
    std::lock_guard<std::mutex> lock(m_bufferLoadMutex);
    return unloadBufferLocked(soundId);
}

// Leaves the slot with a new, empty buffer, ready for another load. If the old one cannot be
// deleted or no new one can be made, the slot ends as BufferFailed with buffer name 0.
bool GxSoundEngine::unloadBufferLocked(int soundId) {
    if (soundId < 0 || soundId >= static_cast<int>(m_buffers.size()) || !m_functioning) {
        return false;
    }
    BufferInfo& info = m_buffers[soundId];
    for (SourceInfo& source : m_sources) {
        // OpenAL does not delete a buffer that a source still holds, so those sources are stopped
        // and detached first. Name 0 is left out because it also stands for sources with nothing
        // attached.
        if (source.usable && source.attachedBuffer == info.alBuffer && info.alBuffer != 0) {
            alGetError();
            alSourceStop(source.alSource);
            alSourcei(source.alSource, AL_BUFFER, 0);
            if (alGetError() == AL_NO_ERROR) {
                source.attachedBuffer = 0;
            }
        }
    }
    alGetError();
    // Deleting name 0 is legal and does nothing, so a slot that never got a buffer gets another
    // try here.
    alDeleteBuffers(1, &info.alBuffer);
    ALenum error = alGetError();
    ALuint fresh = 0;
    if (error == AL_NO_ERROR) {
        alGenBuffers(1, &fresh);
        error = alGetError();
    }
    m_lastErrorCode = error;
    info = BufferInfo{};
    if (error != AL_NO_ERROR) {
        info.state = BufferFailed;
        return false;
    }
    info.alBuffer = fresh;
    info.state = BufferEmpty;
    return true;
}

void GxSoundEngine::loadBuffersAsynchronously(GxArray* loadRequests) {
    GxScheduler* scheduler = GxDirector::sharedDirector()->getScheduler();
    // A loader hands its notification to the scheduler it was given; one given to an earlier scheduler
    // must finish before that scheduler may go.
    joinLoaders(m_loaderScheduler.get() == scheduler);
    // Taken only now because joinLoaders locks the same mutex itself.
    std::lock_guard<std::mutex> lock(m_loaderMutex);
    m_loaderScheduler = scheduler;
    m_asynchLoadProgress = 0.0f;
    auto loader = std::make_shared<GxAsynchBufferLoader>();
    loader->init(loadRequests, this, scheduler);
    // Shared by the thread and its entry in m_loaders, so joinLoaders can see that a thread is
    // finished without waiting for it.
    auto done = std::make_shared<std::atomic<bool>>(false);
    try {
        // The lambda holds its own reference to the loader, which therefore lives until the thread
        // is through with it.
        m_loaders.push_back({std::thread([loader, done] {
                                 loader->main();
                                 *done = true;
                             }),
                             done});
    } catch (const std::system_error& error) {
        GxLog("audio: cannot start the buffer loader: %s", error.what());
    }
}

// With finishedOnly, threads still at work are kept and only those whose flag is set are joined,
// which takes next to no time. Otherwise this blocks until each thread has ended.
void GxSoundEngine::joinLoaders(bool finishedOnly) {
    std::lock_guard<std::mutex> lock(m_loaderMutex);
    std::vector<Loader> running;
    for (Loader& loader : m_loaders) {
        if (finishedOnly && !*loader.done) {
            running.push_back(std::move(loader));
        } else {
            loader.thread.join();
        }
    }
    // Threads still running are moved, not dropped: destroying a std::thread that has not been
    // joined ends the program.
    m_loaders = std::move(running);
}

// The caller holds m_bufferLoadMutex. Out-of-range ids count as not loaded, so callers may index
// the table once this is true.
bool GxSoundEngine::isLoadedLocked(int soundId) const {
    return soundId >= 0 && soundId < static_cast<int>(m_buffers.size()) &&
           m_buffers[soundId].state == BufferLoaded;
}

bool GxSoundEngine::validateBufferId(int soundId) const {
    std::lock_guard<std::mutex> lock(m_bufferLoadMutex);
    return isLoadedLocked(soundId);
}

// Bytes divided by the bytes of one frame and by the rate; factor is one over the frame size.
// 88200 bytes of 16-bit mono at 44100 Hz give 0.5 * 88200 / 44100 = 1 second. A sound that is not
// loaded gives -1.
float GxSoundEngine::bufferDurationInSeconds(int soundId) const {
    std::lock_guard<std::mutex> lock(m_bufferLoadMutex);
    if (!isLoadedLocked(soundId)) {
        return -1.0f;
    }
    const BufferInfo& info = m_buffers[soundId];
    float factor = 0.0f;
    switch (info.alFormat) {
        case kGxFormatMono8:
            factor = 1.0f;
            break;
        case kGxFormatMono16:
        case kGxFormatStereo8:
            factor = 0.5f;
            break;
        case kGxFormatStereo16:
            factor = 0.25f;
            break;
        default:
            break;
    }
    return factor * static_cast<float>(info.byteSize) / static_cast<float>(info.sampleRate);
}

int GxSoundEngine::bufferSizeInBytes(int soundId) const {
    std::lock_guard<std::mutex> lock(m_bufferLoadMutex);
    return isLoadedLocked(soundId) ? m_buffers[soundId].byteSize : -1;
}

int GxSoundEngine::bufferFrequencyInHertz(int soundId) const {
    std::lock_guard<std::mutex> lock(m_bufferLoadMutex);
    return isLoadedLocked(soundId) ? m_buffers[soundId].sampleRate : -1;
}

// An id outside the table reads as BufferEmpty, the same as a slot waiting for data.
GxSoundEngine::BufferState GxSoundEngine::bufferState(int soundId) const {
    std::lock_guard<std::mutex> lock(m_bufferLoadMutex);
    if (soundId < 0 || soundId >= static_cast<int>(m_buffers.size())) {
        return BufferEmpty;
    }
    return static_cast<BufferState>(m_buffers[soundId].state);
}

int GxSoundEngine::bufferTotal() const {
    std::lock_guard<std::mutex> lock(m_bufferLoadMutex);
    return static_cast<int>(m_buffers.size());
}

// Playing

unsigned int GxSoundEngine::playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain,
                                      bool loop) {
    // Held to the end, so the buffer cannot be unloaded, nor the table moved, between the check
    // and the start of play.
    std::lock_guard<std::mutex> lock(m_bufferLoadMutex);
    if (!m_enabled || !m_functioning || !isLoadedLocked(soundId) || sourceGroupId < 0 ||
        sourceGroupId >= static_cast<int>(m_sourceGroups.size()) || m_sourceGroups[sourceGroupId].blocked) {
        return kGxSoundMuted;
    }
    int sourceIndex = getSourceIndexForSourceGroup(sourceGroupId);
    if (sourceIndex < 0) {
        // Told apart from kGxSoundMuted: the sound could have been played, but the group had no
        // source to give.
        return kGxNoSource;
    }
    SourceInfo& source = m_sources[sourceIndex];
    ALuint buffer = m_buffers[soundId].alBuffer;
    alGetError();
    ALint state = AL_STOPPED;
    alGetSourcei(source.alSource, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) {
        alSourceStop(source.alSource);
    }
    alSourcei(source.alSource, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source.alSource, AL_PITCH, pitch);
    alSourcei(source.alSource, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source.alSource, AL_GAIN, gain);
    // Pan becomes the x position, with negative values to the left. OpenAL places only mono sounds
    // this way; stereo ones keep their own channels.
    alSource3f(source.alSource, AL_POSITION, pan, 0.0f, 0.0f);
    // Clears what the settings above may have recorded, so that error speaks for the start of play
    // alone.
    alGetError();
    alSourcePlay(source.alSource);
    ALenum error = alGetError();
    if (error == AL_NO_ERROR) {
        // Remembered so that unloading the buffer can find the sources that hold it.
        source.attachedBuffer = buffer;
        return nextEffectId(sourceIndex);
    }
    m_lastErrorCode = error;
    postBadContextIfLost();
    return kGxNoSource;
}

// Packs the source's generation above its index: generation 3 on source 2 gives 3 * 32 + 2 = 98.
// Each call raises the generation, so ids given out earlier for the source stop matching. The loop
// passes over the two reserved answers and generation 0.
unsigned int GxSoundEngine::nextEffectId(int sourceIndex) {
    SourceInfo& source = m_sources[sourceIndex];
    unsigned int id;
    do {
        ++source.generation;
        id = (source.generation << kSourceIndexBits) | static_cast<unsigned int>(sourceIndex);
    } while (id == kGxSoundMuted || id == kGxNoSource || (id >> kSourceIndexBits) == 0);
    // The generation wrapped in the id's bits: keep the stored one equal to what the id carries.
    source.generation = id >> kSourceIndexBits;
    return id;
}

// Undoes the packing of nextEffectId: 98 & 31 is source 2, and 98 >> 5 is generation 3. Null when
// the source has moved on to a later generation, which is how stale ids come to be ignored.
const GxSoundEngine::SourceInfo* GxSoundEngine::sourceOfEffect(unsigned int effectId) const {
    unsigned int index = effectId & kSourceIndexMask;
    if (!m_functioning || index >= static_cast<unsigned int>(m_sourceTotal.load())) {
        return nullptr;
    }
    const SourceInfo& source = m_sources[index];
    return source.generation == (effectId >> kSourceIndexBits) ? &source : nullptr;
}

// Called after a failed start; the notification goes out only when no context is current any more,
// not for other errors.
void GxSoundEngine::postBadContextIfLost() {
    if (!GxOpenALContext::hasCurrent()) {
        GxNotificationCenter::sharedNotificationCenter()->postNotification(kGxBadAlContextNotification,
                                                                           nullptr);
    }
}

void GxSoundEngine::stopSourceGroup(int sourceGroupId) {
    if (!m_functioning || sourceGroupId < 0 || sourceGroupId >= static_cast<int>(m_sourceGroups.size())) {
        return;
    }
    // The lock bit is shifted away, so sources held by sound sources are stopped as well.
    for (int slot : m_sourceGroups[sourceGroupId].slots) {
        alSourceStop(m_sources[slot >> 1].alSource);
    }
    alGetError();
}

void GxSoundEngine::stopSound(unsigned int effectId) {
    if (const SourceInfo* source = sourceOfEffect(effectId)) {
        alSourceStop(source->alSource);
        alGetError();
    }
}

void GxSoundEngine::pauseSound(unsigned int effectId) {
    if (const SourceInfo* source = sourceOfEffect(effectId)) {
        alSourcePause(source->alSource);
        alGetError();
    }
}

void GxSoundEngine::resumeSound(unsigned int effectId) {
    if (const SourceInfo* source = sourceOfEffect(effectId)) {
        ALint state = AL_STOPPED;
        alGetSourcei(source->alSource, AL_SOURCE_STATE, &state);
        // Only a paused source is started: alSourcePlay would take a playing one back to its
        // beginning and start a stopped one again.
        if (state == AL_PAUSED) {
            alSourcePlay(source->alSource);
        }
        alGetError();
    }
}

// Goes over the sources rather than the groups, so it also reaches those held by sound sources or
// left out of the current groups.
void GxSoundEngine::stopAllSounds() {
    if (!m_functioning) {
        return;
    }
    for (const SourceInfo& source : m_sources) {
        if (source.usable) {
            alSourceStop(source.alSource);
        }
    }
    alGetError();
}

// Pausing has no effect on a source that is not playing, so no state is checked here.
void GxSoundEngine::pauseAllSounds() {
    if (!m_functioning) {
        return;
    }
    for (const SourceInfo& source : m_sources) {
        if (source.usable) {
            alSourcePause(source.alSource);
        }
    }
    alGetError();
}

// Also resumes sounds that were paused one by one with pauseSound, since the paused state does not
// tell who caused it.
void GxSoundEngine::resumeAllSounds() {
    if (!m_functioning) {
        return;
    }
    for (const SourceInfo& source : m_sources) {
        if (!source.usable) {
            continue;
        }
        ALint state = AL_STOPPED;
        alGetSourcei(source.alSource, AL_SOURCE_STATE, &state);
        if (state == AL_PAUSED) {
            alSourcePlay(source.alSource);
        }
    }
    alGetError();
}

// Gain, mute and enable

float GxSoundEngine::masterGain() const {
    // The listener's gain is 0 while muted, so the gain kept for later is the one to report.
    if (m_mute) {
        return m_preMuteGain;
    }
    ALfloat gain = 0.0f;
    alGetListenerf(AL_GAIN, &gain);
    alGetError();
    return gain;
}

// While muted the gain is only stored; setMute(false) applies it.
void GxSoundEngine::setMasterGain(float gain) {
    if (m_mute) {
        m_preMuteGain = gain;
        return;
    }
    alListenerf(AL_GAIN, gain);
    alGetError();
}

void GxSoundEngine::setMute(bool mute) {
    if (mute == m_mute) {
        return;
    }
    if (mute) {
        // Read before m_mute is set, because masterGain answers with the old stored value once it
        // is.
        m_preMuteGain = masterGain();
        m_mute = true;
        alListenerf(AL_GAIN, 0.0f);
        alGetError();
    } else {
        // Cleared first, or setMasterGain would only store the gain again. Muting at 0.8, setting
        // 0.5 and unmuting therefore ends at 0.5.
        m_mute = false;
        setMasterGain(m_preMuteGain);
    }
}

// Disabling stops what plays; enabling again does not bring it back.
void GxSoundEngine::setEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    if (!enabled) {
        stopAllSounds();
    }
}

// Writes two different gains to source 0 and checks that the second reads back exactly. The source
// keeps 0.7, which does not carry over, since playSound and soundSourceForSound set their own
// gain.
void GxSoundEngine::testGetGain() {
    if (m_sourceTotal == 0) {
        m_getGainWorks = false;
        return;
    }
    ALuint source = m_sources[0].alSource;
    alSourcef(source, AL_GAIN, 0.0f);
    alSourcef(source, AL_GAIN, 0.7f);
    ALfloat readBack = 0.0f;
    alGetSourcef(source, AL_GAIN, &readBack);
    alGetError();
    m_getGainWorks = readBack == 0.7f;
}

// Sound sources

GxSoundSource* GxSoundEngine::soundSourceForSound(int soundId, int sourceGroupId) {
    // Takes a source out of its group and wraps it in an object for the caller. The source stays
    // locked, so playSound passes it over until soundSourcePreRelease unlocks it.
    if (!m_functioning) {
        return nullptr;
    }
    int sourceIndex;
    {
        // Locked for this block only: soundSourceAttachToBuffer below takes the same mutex and
        // would deadlock on it.
        std::lock_guard<std::mutex> lock(m_bufferLoadMutex);
        if (soundId < 0 || soundId >= static_cast<int>(m_buffers.size())) {
            return nullptr;
        }
        sourceIndex = getSourceIndexForSourceGroup(sourceGroupId);
    }
    if (sourceIndex < 0) {
        return nullptr;
    }
    // Earlier effect ids of this source lose their hold on it.
    nextEffectId(sourceIndex);
    auto* soundSource = new GxSoundSource();
    soundSource->init(m_sources[sourceIndex].alSource, sourceIndex, this);
    // Listed so that the destructor can reach it and setUpSourceGroups can lock its source again
    // in new groups.
    m_soundSources.push_back(soundSource);
    lockSource(sourceIndex, true);
    if (!soundSourceAttachToBuffer(soundSource, soundId)) {
        soundSource->release();
        return nullptr;
    }
    // The source may still carry the pitch, pan, gain and looping of an effect it played before.
    soundSource->setPitch(1.0f);
    soundSource->setPan(0.0f);
    soundSource->setGain(1.0f);
    soundSource->setLooping(false);
    // The caller has to retain the object to keep it beyond the autorelease.
    soundSource->autorelease();
    return soundSource;
}

// Checks only that the id is inside the table, not that its sound is loaded. On failure the sound
// source keeps the sound id it had.
bool GxSoundEngine::soundSourceAttachToBuffer(GxSoundSource* soundSource, int soundId) {
    std::lock_guard<std::mutex> lock(m_bufferLoadMutex);
    if (soundId < 0 || soundId >= static_cast<int>(m_buffers.size())) {
        return false;
    }
    SourceInfo& source = m_sources[soundSource->m_sourceIndex];
    ALint state = AL_STOPPED;
    alGetSourcei(source.alSource, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) {
        alSourceStop(source.alSource);
    }
    alGetError();
    ALuint buffer = m_buffers[soundId].alBuffer;
    alSourcei(source.alSource, AL_BUFFER, static_cast<ALint>(buffer));
    ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        m_lastErrorCode = error;
        return false;
    }
    source.attachedBuffer = buffer;
    soundSource->m_soundId = soundId;
    return true;
}

// Gives the source back to playSound. Taking the object off the list matters as well:
// setUpSourceGroups would otherwise lock the source again through a pointer to an object that is
// going away.
void GxSoundEngine::soundSourcePreRelease(GxSoundSource* soundSource) {
    lockSource(soundSource->m_sourceIndex, false);
    m_soundSources.erase(std::remove(m_soundSources.begin(), m_soundSources.end(), soundSource),
                         m_soundSources.end());
}

}  // namespace gx
