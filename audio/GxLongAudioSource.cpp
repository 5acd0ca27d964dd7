/*
 * Plays one long file at a time through a music player, and keeps volume, loop count, mute and
 * enable outside that player so that they outlast a change of file. The paused and stopped flags
 * record what was asked for, while isPlaying asks the player itself. The player reports back here
 * when it finishes or an interruption ends.
 */
#include "audio/GxLongAudioSource.h"

#include "audio/GxAudioManager.h"
#include "audio/GxAudioUtilities.h"
#include "engine/base/GxLog.h"

namespace gx {

GxLongAudioSource::~GxLongAudioSource() = default;

bool GxLongAudioSource::init() {
    m_volume = 1.0f;
    m_mute = false;
    m_enabled = true;
    m_state = 0;
    return true;
}

void GxLongAudioSource::load(const std::string& path) {
    // A file that could not be opened before is tried again.
    if (m_state == 1 && m_audioSourcePlayer && path == m_audioSourceFilePath) {
        // rewind starts the player, so loading the file already loaded leaves it playing from the
        // beginning; a caller that wants silence has to pause it afterwards.
        pause();
        rewind();
    } else {
        m_audioSourcePlayer.reset();
        m_audioSourceFilePath = path;
        std::string error;
        m_audioSourcePlayer = GxMusicPlayer::create(GxAudioUtilities::fullPathFromRelativePath(path), &error);
        if (m_audioSourcePlayer) {
            m_audioSourcePlayer->prepareToPlay();
            m_audioSourcePlayer->setDelegate(this);
            if (m_delegate) {
                m_delegate->gxAudioSourceFileDidChange(this);
            }
        } else {
            GxLog("audio: cannot play \"%s\": %s", path.c_str(), error.c_str());
        }
    }
    if (m_audioSourcePlayer) {
        // A muted source stays silent through a change of file.
        m_audioSourcePlayer->setVolume(m_mute ? 0.0f : m_volume);
        m_audioSourcePlayer->setNumberOfLoops(m_numberOfLoops);
    }
    // State 1 means that load has run, even if the file could not be opened, which is why the
    // other methods test the player as well.
    m_state = 1;
}

void GxLongAudioSource::play() {
    if (!m_enabled) {
        return;
    }
    m_systemPaused = false;
    m_paused = false;
    m_stopped = false;
    if (m_audioSourcePlayer) {
        m_audioSourcePlayer->play();
    }
}

void GxLongAudioSource::stop() {
    m_paused = false;
    // From here resume does nothing until play, rewind or playFrom clears the flag.
    m_stopped = true;
    if (m_audioSourcePlayer) {
        m_audioSourcePlayer->stop();
    }
}

void GxLongAudioSource::pause() {
    m_paused = true;
    if (m_audioSourcePlayer) {
        m_audioSourcePlayer->pause();
    }
}

void GxLongAudioSource::rewind() {
    m_paused = false;
    if (m_audioSourcePlayer) {
        m_audioSourcePlayer->setCurrentTime(0.0);
        m_audioSourcePlayer->play();
    }
    m_stopped = false;
}

void GxLongAudioSource::resume() {
    if (m_stopped) {
        return;
    }
    m_paused = false;
    if (m_audioSourcePlayer) {
        m_audioSourcePlayer->play();
    }
}

void GxLongAudioSource::playFrom(double seconds) {
    // Unlike play, this leaves the system-paused mark alone; GxAudioManager clears it after the
    // call.
    m_paused = false;
    m_stopped = false;
    if (m_audioSourcePlayer) {
        m_audioSourcePlayer->setCurrentTime(seconds);
        m_audioSourcePlayer->play();
    }
}

bool GxLongAudioSource::isPlaying() const {
    return m_state == 1 && m_audioSourcePlayer && m_audioSourcePlayer->isPlaying();
}

void GxLongAudioSource::setVolume(float volume) {
    m_volume = volume;
    // Under mute only the stored value changes: 0.5 set while muted is applied by setMute(false).
    if (m_state == 1 && !m_mute && m_audioSourcePlayer) {
        m_audioSourcePlayer->setVolume(volume);
    }
}

void GxLongAudioSource::setMute(bool mute) {
    if (mute == m_mute) {
        return;
    }
    if (m_audioSourcePlayer) {
        m_audioSourcePlayer->setVolume(mute ? 0.0f : m_volume);
    }
    m_mute = mute;
}

void GxLongAudioSource::setEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    // Works on the player directly and leaves the paused and stopped flags as they were.
    if (!enabled && m_audioSourcePlayer) {
        m_audioSourcePlayer->pause();
        m_audioSourcePlayer->setCurrentTime(0.0);
    }
}

void GxLongAudioSource::setNumberOfLoops(int loops) {
    if (m_audioSourcePlayer) {
        m_audioSourcePlayer->setNumberOfLoops(loops);
    }
    m_numberOfLoops = loops;
}

void GxLongAudioSource::audioPlayerDidFinishPlaying(GxMusicPlayer* player, bool successfully) {
    if (m_delegate) {
        m_delegate->gxAudioSourceDidFinishPlaying(this);
    }
}

void GxLongAudioSource::audioPlayerEndInterruption(GxMusicPlayer* player) {
    // The state is asked first because sharedManager would create a manager if there were none.
    // Only background music is held back by the mode; other sources go on playing.
    if (m_backgroundMusic && GxAudioManager::sharedManagerState() == GxAudioManager::StateCreated &&
        !GxAudioManager::sharedManager()->willPlayBackgroundMusic()) {
        return;
    }
    if (m_audioSourcePlayer) {
        m_audioSourcePlayer->play();
    }
}

}  // namespace gx
