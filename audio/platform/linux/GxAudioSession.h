#pragma once

#include <string>

namespace gx {

enum class GxAudioSessionCategory { Ambient, SoloAmbient, Playback, PlayAndRecord };

// Told when another application takes the audio over and gives it back.
class GxAudioSessionDelegate {
public:
    virtual ~GxAudioSessionDelegate() = default;
    virtual void beginInterruption() {}
    virtual void endInterruption() {}
};

// The phone's audio session, which a desktop does not have: every request succeeds and nothing ever
// interrupts. Whether other audio plays is a setting (false unless set), so the mode that yields to
// other audio can be tried.
class GxAudioSession {
public:
    static GxAudioSession* sharedInstance();

    void setDelegate(GxAudioSessionDelegate* delegate) { m_delegate = delegate; }
    GxAudioSessionDelegate* delegate() const { return m_delegate; }
    bool setActive(bool active);
    bool isActive() const { return m_active; }
    bool setCategory(GxAudioSessionCategory category);
    GxAudioSessionCategory category() const { return m_category; }

    bool isOtherAudioPlaying() const { return m_otherAudioPlaying; }
    void setOtherAudioPlaying(bool playing) { m_otherAudioPlaying = playing; }
    // The name of the output the sound goes to.
    std::string currentRoute() const { return "Speaker"; }

private:
    GxAudioSessionDelegate* m_delegate = nullptr;
    GxAudioSessionCategory m_category = GxAudioSessionCategory::SoloAmbient;
    bool m_active = false;
    bool m_otherAudioPlaying = false;
};

}  // namespace gx
