/*
 * Streams a mono or stereo sound file through an OpenAL source in a context of its own. Decoded
 * frames go into a small ring of buffers; a thread started by the first successful play takes off
 * the ones already heard, refills them and queues them again. One mutex guards the stream state,
 * and methods ending in Locked expect it to be held. The position rests in restFrame while nothing
 * is queued and is otherwise worked out from the queue. When the data runs out, the delegate is
 * told through the scheduler, not from inside the lock.
 */
#include "audio/platform/linux/GxMusicPlayer.h"

#include <AL/al.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <system_error>
#include <vector>

#include "audio/platform/linux/GxOpenALDevice.h"
#include "audio/platform/linux/GxSndFile.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxLog.h"

namespace gx {

namespace {

constexpr int kBufferCount = 4;
// About 0.19 s at 44.1 kHz: four of them ride out a busy frame or a slow disk with room to spare.
constexpr sf_count_t kFramesPerBuffer = 8192;
// A full buffer lasts about 186 ms at 44.1 kHz, so the thread looks roughly nine times per buffer.
constexpr auto kPumpInterval = std::chrono::milliseconds(20);

}  // namespace

struct GxMusicPlayer::Stream {
    struct Queued {
        ALuint buffer;
        // The file frame the buffer starts at, and how many frames it holds (across a loop point).
        sf_count_t startFrame;
        sf_count_t frames;
    };

    // Declared before the context so that it is released after it: members are destroyed in
    // reverse order.
    std::shared_ptr<GxOpenALDevice> device;
    std::unique_ptr<GxOpenALContext> context;
    GxSndFile file;
    SF_INFO info{};
    ALenum format = AL_FORMAT_MONO16;
    ALuint source = 0;
    ALuint buffers[kBufferCount] = {};
    std::vector<short> scratch;
    // What OpenAL holds, oldest first, with the file frames each buffer came from.
    std::deque<Queued> queued;
    // The next file frame to decode. It runs ahead of what is heard by as much as the queue still
    // holds.
    sf_count_t decodeFrame = 0;
    // The position while nothing is queued (stopped, finished, not prepared yet).
    sf_count_t restFrame = 0;
    // Returns to the start still to be made by the decoder. A negative count is never lowered, so
    // it loops forever.
    int loopsLeft = 0;
    int numberOfLoops = 0;
    float volume = 1.0f;
    // The decoder has nothing more to give, though queued buffers may still be sounding.
    bool endOfData = false;
    bool prepared = false;
    bool playing = false;
};

std::unique_ptr<GxMusicPlayer> GxMusicPlayer::create(const std::string& path, std::string* error) {
    auto fail = [error](std::string reason) -> std::unique_ptr<GxMusicPlayer> {
        if (error) {
            *error = std::move(reason);
        }
        return nullptr;
    };
    auto stream = std::make_unique<Stream>();
    stream->device = GxOpenALDevice::current();
    if (!stream->device) {
        return fail("no audio output");
    }
    if (!GxOpenALThreadContext::isSupported()) {
        return fail("OpenAL cannot give the music a context of its own");
    }
    stream->file.reset(sf_open(path.c_str(), SFM_READ, &stream->info));
    if (!stream->file) {
        // With no file handle to ask, sf_strerror(nullptr) gives the reason the last open failed.
        return fail(sf_strerror(nullptr));
    }
    // The two formats below cover one and two channels, and the sample rate later serves as a
    // divisor.
    if (stream->info.channels < 1 || stream->info.channels > 2 || stream->info.samplerate <= 0) {
        return fail("only mono and stereo files play");
    }
    stream->format = stream->info.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    stream->context = stream->device->createContext();
    if (!stream->context) {
        return fail("no OpenAL context for the music");
    }
    {
        GxOpenALThreadContext current(*stream->context);
        // OpenAL keeps an error until it is read, so an old one is dropped here to let the check
        // below speak for these two calls alone.
        alGetError();
        alGenSources(1, &stream->source);
        alGenBuffers(kBufferCount, stream->buffers);
        if (alGetError() != AL_NO_ERROR) {
            return fail("no OpenAL source for the music");
        }
        // Music is not placed in space: it sounds the same whatever the listener does.
        alSourcei(stream->source, AL_SOURCE_RELATIVE, AL_TRUE);
        alGetError();
    }
    // Counted in samples, not frames: a stereo stream needs 8192 * 2 = 16384 shorts.
    stream->scratch.resize(static_cast<size_t>(kFramesPerBuffer * stream->info.channels));
    return std::unique_ptr<GxMusicPlayer>(new GxMusicPlayer(std::move(stream)));
}

// The scheduler is fetched here so that finishLocked() need not go through the director from the
// music thread. The alive token expires with the player and lets a pending finish callback notice
// that.
GxMusicPlayer::GxMusicPlayer(std::unique_ptr<Stream> stream)
    : m_stream(std::move(stream)),
      m_scheduler(GxDirector::sharedDirector()->getScheduler()),
      m_alive(std::make_shared<bool>(true)) {}

// The quit flag is set under the lock so that the thread cannot miss it between testing it and
// going to sleep. The join happens without the lock, because run() needs it to wake up and leave.
GxMusicPlayer::~GxMusicPlayer() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    GxOpenALThreadContext current(*m_stream->context);
    alSourceStop(m_stream->source);
    // Buffers still attached to a source cannot be deleted, so they are detached first.
    alSourcei(m_stream->source, AL_BUFFER, 0);
    alDeleteSources(1, &m_stream->source);
    alDeleteBuffers(kBufferCount, m_stream->buffers);
    alGetError();
}

bool GxMusicPlayer::prepareToPlay() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return prepareLocked();
}

// After a pause the queue is still in place and the source carries on from it; after a stop or a
// finish the queue is built again from restFrame. False when nothing could be queued, as when the
// position is at the end of the file and no loops are set.
bool GxMusicPlayer::play() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!prepareLocked()) {
        return false;
    }
    GxOpenALThreadContext current(*m_stream->context);
    alSourcePlay(m_stream->source);
    if (alGetError() != AL_NO_ERROR) {
        return false;
    }
    m_stream->playing = true;
    startThreadLocked();
    // While nothing plays the thread sleeps without a timeout, so it has to be woken here.
    m_wake.notify_all();
    return true;
}

void GxMusicPlayer::pause() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_stream->playing) {
        return;
    }
    GxOpenALThreadContext current(*m_stream->context);
    alSourcePause(m_stream->source);
    alGetError();
    m_stream->playing = false;
}

void GxMusicPlayer::stop() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The position must be read before the queue is cleared, since it is computed from the queue.
    m_stream->restFrame = positionLocked();
    unprepareLocked();
    m_stream->playing = false;
}

bool GxMusicPlayer::isPlaying() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stream->playing;
}

double GxMusicPlayer::currentTime() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<double>(positionLocked()) / m_stream->info.samplerate;
}

void GxMusicPlayer::setCurrentTime(double seconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // duration() takes no lock, which matters here: the mutex is not recursive. At 44100 Hz, 2.5 s
    // becomes frame 110250.
    double frame = std::clamp(seconds, 0.0, duration()) * m_stream->info.samplerate;
    bool wasPlaying = m_stream->playing;
    unprepareLocked();
    // When not playing, storing the frame is enough: the next prepare seeks to it.
    m_stream->restFrame = std::min(static_cast<sf_count_t>(frame), m_stream->info.frames);
    if (wasPlaying && prepareLocked()) {
        GxOpenALThreadContext current(*m_stream->context);
        alSourcePlay(m_stream->source);
        alGetError();
    }
}

double GxMusicPlayer::duration() const {
    return static_cast<double>(m_stream->info.frames) / m_stream->info.samplerate;
}

float GxMusicPlayer::volume() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stream->volume;
}

void GxMusicPlayer::setVolume(float volume) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stream->volume = volume;
    GxOpenALThreadContext current(*m_stream->context);
    // The gain belongs to the source, so it outlasts stops, seeks and refills.
    alSourcef(m_stream->source, AL_GAIN, volume);
    alGetError();
}

int GxMusicPlayer::numberOfLoops() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stream->numberOfLoops;
}

void GxMusicPlayer::setNumberOfLoops(int loops) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stream->numberOfLoops = loops;
    // Counting starts anew from where the decoder stands, which may be ahead of what is heard.
    // Setting 2 gives two more returns to the start, however many were made before.
    m_stream->loopsLeft = loops;
    // The buffers decoded so far may have met the end already: with loops to come, decoding goes on.
    if (loops != 0) {
        m_stream->endOfData = false;
    }
}

void GxMusicPlayer::pump() {
    std::lock_guard<std::mutex> lock(m_mutex);
    pumpLocked();
}

// Under the lock from here on.

bool GxMusicPlayer::prepareLocked() {
    Stream& s = *m_stream;
    if (s.prepared) {
        return true;
    }
    // Decoding had run ahead of the sound, so the file is brought back to the resting position.
    if (sf_seek(s.file.get(), s.restFrame, SEEK_SET) < 0) {
        return false;
    }
    s.decodeFrame = s.restFrame;
    // Each new start from rest, including one after a seek, has the full number of loops again.
    s.loopsLeft = s.numberOfLoops;
    s.endOfData = false;
    GxOpenALThreadContext current(*s.context);
    // A short file may use fewer buffers: 20000 frames without loops fill 8192, 8192 and 3616, and
    // the fourth buffer gets nothing and ends the loop.
    for (ALuint buffer : s.buffers) {
        if (!fillBufferLocked(buffer)) {
            break;
        }
    }
    s.prepared = !s.queued.empty();
    return s.prepared;
}

// Leaves playing and restFrame to the caller. The source is stopped first because OpenAL refuses
// to change AL_BUFFER on a playing or paused one.
void GxMusicPlayer::unprepareLocked() {
    Stream& s = *m_stream;
    GxOpenALThreadContext current(*s.context);
    alSourceStop(s.source);
    // A stopped source counts every queued buffer as processed, so all of them come off.
    alSourcei(s.source, AL_BUFFER, 0);
    alGetError();
    s.queued.clear();
    s.prepared = false;
}

// Fills the buffer across the loop points, so a short looping track still queues whole buffers ahead.
bool GxMusicPlayer::fillBufferLocked(ALuint buffer) {
    Stream& s = *m_stream;
    const int channels = s.info.channels;
    sf_count_t start = s.decodeFrame;
    sf_count_t filled = 0;
    bool justRewound = false;
    // A 3000-frame file looping forever fills one buffer with 3000 + 3000 + 2192 frames and leaves
    // decodeFrame at 2192 for the next.
    while (filled < kFramesPerBuffer) {
        sf_count_t got =
            sf_readf_short(s.file.get(), s.scratch.data() + filled * channels, kFramesPerBuffer - filled);
        if (got > 0) {
            filled += got;
            s.decodeFrame += got;
            justRewound = false;
            continue;
        }
        // The end of the file: another loop, unless none is left or the file gives nothing at all.
        if (s.loopsLeft == 0 || justRewound || sf_seek(s.file.get(), 0, SEEK_SET) < 0) {
            s.endOfData = true;
            break;
        }
        if (s.loopsLeft > 0) {
            --s.loopsLeft;
        }
        s.decodeFrame = 0;
        // A second empty read straight after a rewind ends the data; without this mark an endless
        // loop over an unreadable file would never return.
        justRewound = true;
    }
    if (filled == 0) {
        return false;
    }
    // Two bytes per sample, so a full stereo buffer is 32768 bytes. OpenAL copies the data, which
    // frees the scratch space for the next buffer.
    alBufferData(buffer, s.format, s.scratch.data(), static_cast<ALsizei>(filled * channels * 2),
                 s.info.samplerate);
    alSourceQueueBuffers(s.source, 1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        return false;
    }
    s.queued.push_back({buffer, start, filled});
    return true;
}

long long GxMusicPlayer::positionLocked() const {
    const Stream& s = *m_stream;
    if (!s.prepared || s.queued.empty()) {
        return s.restFrame;
    }
    GxOpenALThreadContext current(*s.context);
    ALint offset = 0;
    alGetSourcei(s.source, AL_SAMPLE_OFFSET, &offset);
    alGetError();
    // OpenAL counts the offset from the start of the oldest queued buffer, so whole buffers are
    // subtracted until it falls inside one. In a looping 20000-frame file with buffers starting at
    // 0, 8192 and 16384, offset 20384 leaves 4000 in the third: (16384 + 4000) % 20000 is frame
    // 384.
    sf_count_t remaining = offset;
    for (const Stream::Queued& entry : s.queued) {
        if (remaining < entry.frames) {
            // A buffer may run on past the end of the file into the next loop.
            return s.info.frames > 0 ? (entry.startFrame + remaining) % s.info.frames : 0;
        }
        remaining -= entry.frames;
    }
    return s.restFrame;
}

void GxMusicPlayer::pumpLocked() {
    Stream& s = *m_stream;
    if (!s.playing || !s.prepared) {
        return;
    }
    GxOpenALThreadContext current(*s.context);
    ALint processed = 0;
    alGetSourcei(s.source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && !s.queued.empty(); --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(s.source, 1, &buffer);
        // OpenAL hands buffers back oldest first, so the front entry is the one that describes
        // this buffer.
        s.queued.pop_front();
        // Once the data has ended, buffers come off without going back, and the queue drains until
        // the finish below.
        if (!s.endOfData) {
            fillBufferLocked(buffer);
        }
    }
    ALint state = AL_STOPPED;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    alGetError();
    if (state == AL_PLAYING) {
        return;
    }
    if (!s.queued.empty()) {
        // Ran dry before the refill came: carry on from what is queued now.
        alSourcePlay(s.source);
        alGetError();
    } else if (s.endOfData) {
        finishLocked();
    }
}

// Runs with the lock held, often on the music thread. Calling the delegate from here would
// deadlock as soon as it used the player, and destroying the player would make the thread join
// itself, so the call is left to the scheduler.
void GxMusicPlayer::finishLocked() {
    unprepareLocked();
    m_stream->playing = false;
    // The next play() after a finish starts from the beginning.
    m_stream->restFrame = 0;
    std::weak_ptr<bool> alive = m_alive;
    auto* scheduler = static_cast<GxScheduler*>(m_scheduler.get());
    scheduler->performAfterDelay(
        [this, alive] {
            // The player may be gone by the time the scheduler gets here; the token is checked
            // before the player is touched.
            if (alive.lock()) {
                notifyFinished();
            }
        },
        0.0f);
}

void GxMusicPlayer::notifyFinished() {
    if (m_delegate) {
        m_delegate->audioPlayerDidFinishPlaying(this, true);
    }
}

// The thread is started once and then serves every later play. If it cannot start, the failure is
// logged and the queue is refilled only through pump().
void GxMusicPlayer::startThreadLocked() {
    if (m_thread.joinable()) {
        return;
    }
    try {
        m_thread = std::thread(&GxMusicPlayer::run, this);
    } catch (const std::system_error& error) {
        GxLog("audio: cannot start the music thread: %s", error.what());
    }
}

void GxMusicPlayer::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_quit) {
        if (m_stream->playing) {
            pumpLocked();
            // Waiting releases the lock, which gives the other methods their turn between rounds.
            // An early wake does no harm, because the loop checks its conditions again.
            m_wake.wait_for(lock, kPumpInterval);
        } else {
            m_wake.wait(lock);
        }
    }
}

}  // namespace gx
