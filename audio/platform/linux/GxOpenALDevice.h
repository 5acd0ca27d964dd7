#pragma once

#include <memory>

namespace gx {

class GxOpenALContext;

// The one output the sound engine and the music player mix into. Normally the default device; after
// setLoopback(true) a loopback device that mixes only when renderSamples asks, so tests can hear
// exactly what was played without a sound card or a clock. Closed when the last holder lets go.
class GxOpenALDevice {
public:
    // Applies to devices opened afterwards.
    static void setLoopback(bool loopback);
    // Null when no device can be had.
    static std::shared_ptr<GxOpenALDevice> open(int sampleRate);
    // The device opened last, while something still holds it.
    static std::shared_ptr<GxOpenALDevice> current();

    ~GxOpenALDevice();
    GxOpenALDevice(const GxOpenALDevice&) = delete;
    GxOpenALDevice& operator=(const GxOpenALDevice&) = delete;

    // A new context on this device, in the device's format; null on failure.
    std::unique_ptr<GxOpenALContext> createContext();
    bool isLoopback() const { return m_loopback; }
    int sampleRate() const { return m_sampleRate; }

    // Mixes frames of interleaved stereo floats into out. Loopback devices only; false otherwise.
    bool renderSamples(float* out, int frames);

private:
    GxOpenALDevice(void* device, bool loopback, int sampleRate);

    void* m_device;  // ALCdevice
    bool m_loopback;
    int m_sampleRate;
};

// One OpenAL context, destroyed with this object (made not current first when it is).
class GxOpenALContext {
public:
    explicit GxOpenALContext(void* context) : m_context(context) {}
    ~GxOpenALContext();
    GxOpenALContext(const GxOpenALContext&) = delete;
    GxOpenALContext& operator=(const GxOpenALContext&) = delete;

    // Process-wide, for every thread without a context of its own.
    bool makeCurrent();
    bool isCurrent() const;
    static bool hasCurrent();
    static void makeNoneCurrent();
    // Drops the error the current context recorded last.
    static void clearError();

    void* handle() const { return m_context; }  // ALCcontext

private:
    void* m_context;
};

// Makes a context current for the calling thread alone while it lives (ALC_EXT_thread_local_context),
// so the music keeps its own listener beside the effects' context. Restores the thread's previous one.
class GxOpenALThreadContext {
public:
    explicit GxOpenALThreadContext(const GxOpenALContext& context);
    ~GxOpenALThreadContext();
    GxOpenALThreadContext(const GxOpenALThreadContext&) = delete;
    GxOpenALThreadContext& operator=(const GxOpenALThreadContext&) = delete;

    // Whether this OpenAL can give a thread its own context.
    static bool isSupported();

private:
    void* m_previous;
};

}  // namespace gx
