#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/GxRetainRef.h"

namespace gx {

class GxMusicPlayer;

// Told on the main thread. Nothing on this platform interrupts a player; the interruption calls are
// there for the sources that handle them.
class GxMusicPlayerDelegate {
public:
    virtual ~GxMusicPlayerDelegate() = default;
    virtual void audioPlayerDidFinishPlaying(GxMusicPlayer* player, bool successfully) {}
    virtual void audioPlayerBeginInterruption(GxMusicPlayer* player) {}
    virtual void audioPlayerEndInterruption(GxMusicPlayer* player) {}
};

// Plays one music file: libsndfile decodes it a few buffers ahead into one OpenAL source, in a context
// of its own on the sound engine's device (so the effects' master gain leaves the music alone). A thread
// of the player's refills the buffers while it plays; the end of the last loop reaches the delegate
// through the main thread's queue. Position, volume and loop count as a music player keeps them: stop
// keeps the position, the end of the last loop goes back to 0.
//
// The operations belong to the main thread; pump may be called from anywhere.
class GxMusicPlayer {
public:
    // Null, with the reason in error, when the file cannot be decoded or there is no output to play on.
    static std::unique_ptr<GxMusicPlayer> create(const std::string& path, std::string* error);
    ~GxMusicPlayer();
    GxMusicPlayer(const GxMusicPlayer&) = delete;
    GxMusicPlayer& operator=(const GxMusicPlayer&) = delete;

    void setDelegate(GxMusicPlayerDelegate* delegate) { m_delegate = delegate; }

    // Decodes the first buffers, so that play starts at once.
    bool prepareToPlay();
    bool play();
    void pause();
    void stop();
    bool isPlaying() const;

    double currentTime() const;
    void setCurrentTime(double seconds);
    double duration() const;
    float volume() const;
    void setVolume(float volume);
    // -1 repeats without end, 0 plays once, n plays n + 1 times.
    int numberOfLoops() const;
    void setNumberOfLoops(int loops);

    // Refills what OpenAL has played and notices the end; the player's thread calls it every few
    // milliseconds while playing.
    void pump();

private:
    struct Stream;

    explicit GxMusicPlayer(std::unique_ptr<Stream> stream);

    bool prepareLocked();
    void unprepareLocked();
    bool fillBufferLocked(unsigned int buffer);
    long long positionLocked() const;
    void pumpLocked();
    void finishLocked();
    void startThreadLocked();
    void run();
    void notifyFinished();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::unique_ptr<Stream> m_stream;
    std::thread m_thread;
    bool m_quit = false;

    GxMusicPlayerDelegate* m_delegate = nullptr;
    // Where the end of play is handed to; taken when the player is made, on the main thread.
    GxRetainRef m_scheduler;
    // Lets a hand-over that arrives after the player went find that out.
    std::shared_ptr<bool> m_alive;
};

}  // namespace gx
