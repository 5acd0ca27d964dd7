#pragma once

#include <memory>
#include <string>

#include "audio/GxAudioInterruptProtocol.h"
#include "audio/platform/linux/GxMusicPlayer.h"

namespace gx {

class GxLongAudioSource;

// Both optional: the defaults do nothing.
class GxLongAudioSourceDelegate {
public:
    virtual ~GxLongAudioSourceDelegate() = default;
    virtual void gxAudioSourceDidFinishPlaying(GxLongAudioSource* source) {}
    virtual void gxAudioSourceFileDidChange(GxLongAudioSource* source) {}
};

// A long sound (music) played from its file by a music player rather than from a buffer. Main thread.
class GxLongAudioSource : public GxAudioInterruptProtocol, public GxMusicPlayerDelegate {
public:
    GxLongAudioSource() = default;
    ~GxLongAudioSource() override;
    bool init();

    // A path equal to the loaded one restarts it from the beginning; another one replaces the player.
    // A file that cannot be opened leaves the source loaded without a player.
    void load(const std::string& path);
    void play();
    // Keeps the position; resume does nothing afterwards.
    void stop();
    void pause();
    // Back to the start, playing.
    void rewind();
    void resume();
    bool isPlaying() const;

    float volume() const { return m_volume; }
    void setVolume(float volume);
    bool mute() const override { return m_mute; }
    void setMute(bool mute) override;
    bool enabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override;
    // -1 forever, 0 once.
    int numberOfLoops() const { return m_numberOfLoops; }
    void setNumberOfLoops(int loops);

    GxMusicPlayer* audioSourcePlayer() const { return m_audioSourcePlayer.get(); }
    const std::string& audioSourceFilePath() const { return m_audioSourceFilePath; }
    GxLongAudioSourceDelegate* delegate() const { return m_delegate; }
    void setDelegate(GxLongAudioSourceDelegate* delegate) { m_delegate = delegate; }
    bool backgroundMusic() const { return m_backgroundMusic; }
    void setBackgroundMusic(bool backgroundMusic) { m_backgroundMusic = backgroundMusic; }
    bool paused() const { return m_paused; }
    bool stopped() const { return m_stopped; }
    bool isLoaded() const { return m_state == 1; }

    // Set by the manager around the application resigning active.
    bool systemPaused() const { return m_systemPaused; }
    void setSystemPaused(bool systemPaused) { m_systemPaused = systemPaused; }
    double systemPauseLocation() const { return m_systemPauseLocation; }
    void setSystemPauseLocation(double seconds) { m_systemPauseLocation = seconds; }
    // Plays from the given position, clearing the paused and stopped marks.
    void playFrom(double seconds);

    void audioPlayerDidFinishPlaying(GxMusicPlayer* player, bool successfully) override;
    void audioPlayerBeginInterruption(GxMusicPlayer* player) override {}
    void audioPlayerEndInterruption(GxMusicPlayer* player) override;

private:
    std::unique_ptr<GxMusicPlayer> m_audioSourcePlayer;
    std::string m_audioSourceFilePath;
    int m_numberOfLoops = 0;
    float m_volume = 1.0f;
    GxLongAudioSourceDelegate* m_delegate = nullptr;
    bool m_mute = false;
    bool m_enabled = true;
    bool m_backgroundMusic = false;
    bool m_paused = false;
    bool m_stopped = false;
    bool m_systemPaused = false;
    double m_systemPauseLocation = 0.0;
    int m_state = 0;
};

}  // namespace gx
