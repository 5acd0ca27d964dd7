#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/GxAudioInterruptProtocol.h"
#include "engine/base/GxRetainRef.h"

namespace gx {

class GxArray;
class GxOpenALContext;
class GxOpenALDevice;
class GxSoundSource;

// What playing an effect answers when it cannot sound at all: the file did not load, the engine is
// disabled or not working, or the group is blocked.
constexpr unsigned int kGxSoundMuted = 0xFEEDBAB;
// What it answers when no source could be had or OpenAL refused to play.
constexpr unsigned int kGxNoSource = 0xFEEDFAC;

constexpr int kGxMaxSources = 32;

// Posted on the main thread when a play fails for want of a current OpenAL context.
constexpr const char* kGxBadAlContextNotification = "kAuN_BadAlContext";

// Plays short sounds through OpenAL: up to 32 sources made once, divided into source groups, and a table
// of buffers addressed by sound id that grows in steps of 16. Playing attaches a sound's buffer to a
// source chosen in a group, sets pitch, pan, gain and looping and starts it.
//
// An effect id names the source and how many times it has been handed out (its generation), so an id
// kept from an earlier play never reaches the newer sound that took its source over.
//
// Main thread, except buffer loads from the asynchronous loader: the buffer lock serialises them with
// everything that reads the buffer table. The accessors of functioning, sourceTotal, lastErrorCode,
// asynchLoadProgress and getGainWorks may be read from any thread.
class GxSoundEngine : public GxAudioInterruptProtocol {
public:
    enum BufferState : int { BufferEmpty = 0, BufferLoaded = 1, BufferFailed = 2 };

    // The mixer output rate of engines created afterwards; 44100 Hz unless set.
    static void setMixerSampleRate(float rate);

    GxSoundEngine();
    ~GxSoundEngine() override;
    // Sets OpenAL up; the engine is silent (functioning false) when no device or context can be had.
    bool init();

    // Replace the groups, stopping every sound first. A count that is not a number counts 0.
    void defineSourceGroups(GxArray* sourceGroupDefinitions);
    void defineSourceGroups(const int* sourceGroupDefinitions, int total);
    void setSourceGroupNonInterruptible(int sourceGroupId, bool nonInterruptible);
    // true blocks the group (and stops its sources), false lets it play again.
    void setSourceGroupEnabled(int sourceGroupId, bool enabled);
    // The blocked flag, as stored; false for an id out of range.
    bool sourceGroupEnabled(int sourceGroupId) const;

    bool loadBuffer(int soundId, const std::string& filePath);
    // The data is copied into OpenAL; null data marks the buffer failed.
    bool loadBufferFromData(int soundId, const void* data, int format, int size, int frequency);
    bool unloadBuffer(int soundId);
    // Loads the GxBufferLoadRequests of the array in order on a thread of their own; progress rises in
    // equal steps to 1 and "kAuN_AsynchLoadComplete" is then posted on the main thread.
    void loadBuffersAsynchronously(GxArray* loadRequests);

    bool validateBufferId(int soundId) const;
    float bufferDurationInSeconds(int soundId) const;
    int bufferSizeInBytes(int soundId) const;
    int bufferFrequencyInHertz(int soundId) const;
    // The buffer's state, BufferEmpty for an id out of range.
    BufferState bufferState(int soundId) const;
    int bufferTotal() const;

    // An effect id, kGxSoundMuted or kGxNoSource.
    unsigned int playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop);
    // A source of the group locked to a new sound source (autoreleased) with the sound attached; null
    // when none can be had.
    GxSoundSource* soundSourceForSound(int soundId, int sourceGroupId);

    void stopSourceGroup(int sourceGroupId);
    // An id that is not the latest of its source does nothing.
    void stopSound(unsigned int effectId);
    void stopAllSounds();
    void pauseSound(unsigned int effectId);
    void pauseAllSounds();
    void resumeSound(unsigned int effectId);
    void resumeAllSounds();

    float masterGain() const;
    void setMasterGain(float gain);
    bool mute() const override { return m_mute; }
    void setMute(bool mute) override;
    bool enabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override;

    GxOpenALContext* openALContext() const { return m_context.get(); }
    int lastErrorCode() const { return m_lastErrorCode; }
    bool functioning() const { return m_functioning; }
    float asynchLoadProgress() const { return m_asynchLoadProgress; }
    void setAsynchLoadProgress(float progress) { m_asynchLoadProgress = progress; }
    bool getGainWorks() const { return m_getGainWorks; }
    int sourceTotal() const { return m_sourceTotal; }
    unsigned int sourceGroupTotal() const { return static_cast<unsigned int>(m_sourceGroups.size()); }

private:
    friend class GxSoundSource;

    struct SourceInfo {
        bool usable = false;
        unsigned int alSource = 0;
        unsigned int attachedBuffer = 0;
        // Counts the hand-outs of the source; part of every effect id it gives.
        unsigned int generation = 0;
    };
    struct BufferInfo {
        unsigned int alBuffer = 0;
        int state = BufferEmpty;
        int alFormat = 0;
        int byteSize = 0;
        int sampleRate = 0;
    };
    struct SourceGroup {
        int nextIndex = 0;
        int scanIndex = 0;
        bool blocked = false;
        bool nonInterruptible = false;
        // Per slot: the source index shifted left by one, bit 0 set while a sound source holds it.
        std::vector<int> slots;
    };

    bool initOpenAL();
    void generateSources();
    bool generateBuffers(int startIndex, int endIndex);
    bool resizeBuffers(int increment);
    void setUpSourceGroups(const int* definitions, int total);
    void redefineSourceGroups(const int* definitions, int total);
    void freeSourceGroups();
    // A source index, or -1 when the group has none to give.
    int getSourceIndexForSourceGroup(int sourceGroupId);
    void lockSource(int sourceIndex, bool lock);
    bool soundSourceAttachToBuffer(GxSoundSource* soundSource, int soundId);
    void soundSourcePreRelease(GxSoundSource* soundSource);
    void testGetGain();

    bool isLoadedLocked(int soundId) const;
    bool unloadBufferLocked(int soundId);
    unsigned int nextEffectId(int sourceIndex);
    // The source an effect id still controls, or null.
    const SourceInfo* sourceOfEffect(unsigned int effectId) const;
    void postBadContextIfLost();
    // Joins every loader, or only those that have finished.
    void joinLoaders(bool finishedOnly);

    std::vector<SourceInfo> m_sources;
    std::atomic<int> m_sourceTotal{0};
    std::vector<BufferInfo> m_buffers;
    std::vector<SourceGroup> m_sourceGroups;
    std::shared_ptr<GxOpenALDevice> m_device;
    std::unique_ptr<GxOpenALContext> m_context;
    std::atomic<int> m_lastErrorCode{0};
    // Guards the buffer table and the sources' attached buffers: loads may come from the loader thread.
    mutable std::mutex m_bufferLoadMutex;
    std::atomic<bool> m_functioning{false};
    std::atomic<float> m_asynchLoadProgress{0.0f};
    std::atomic<bool> m_getGainWorks{false};
    float m_preMuteGain = 1.0f;
    bool m_mute = false;
    bool m_enabled = true;
    // Sound sources that still point at this engine; told when it goes.
    std::vector<GxSoundSource*> m_soundSources;

    struct Loader {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex m_loaderMutex;
    std::vector<Loader> m_loaders;
    // The scheduler the loaders hand their notification to, held until they are joined.
    GxRetainRef m_loaderScheduler;
};

}  // namespace gx
