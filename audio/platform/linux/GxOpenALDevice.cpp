/*
 * Opens the OpenAL device that the process mixes into, creates contexts on it and makes them
 * current, either process-wide or for one thread. open leaves a weak reference behind, through
 * which current finds the device for as long as somebody holds it. Contexts keep no reference to
 * their device, so their owner has to destroy them before letting go of it. Functions that belong
 * to extensions are looked up by name at run time and may be absent.
 */
#include "audio/platform/linux/GxOpenALDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <atomic>
#include <mutex>

#include "engine/base/GxLog.h"

namespace gx {

namespace {

std::atomic<bool> s_loopback{false};
std::mutex s_currentMutex;
// Weak, so that remembering the device does not keep it open.
std::weak_ptr<GxOpenALDevice> s_current;

// Null when the library does not know the name, so callers test the result before calling it. The
// cast is unchecked: Function has to match the named function's real signature.
template <class Function>
Function alcFunction(const char* name) {
    return reinterpret_cast<Function>(alcGetProcAddress(nullptr, name));
}

struct ThreadContextFunctions {
    PFNALCSETTHREADCONTEXTPROC set = nullptr;
    PFNALCGETTHREADCONTEXTPROC get = nullptr;
};

const ThreadContextFunctions& threadContextFunctions() {
    // A function-local static: the lookup runs once, even when several threads arrive here first
    // together. Both pointers stay null without the extension.
    static const ThreadContextFunctions functions = [] {
        ThreadContextFunctions found;
        if (alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context")) {
            found.set = alcFunction<PFNALCSETTHREADCONTEXTPROC>("alcSetThreadContext");
            found.get = alcFunction<PFNALCGETTHREADCONTEXTPROC>("alcGetThreadContext");
        }
        return found;
    }();
    return functions;
}

}  // namespace

void GxOpenALDevice::setLoopback(bool loopback) {
    s_loopback = loopback;
}

std::shared_ptr<GxOpenALDevice> GxOpenALDevice::open(int sampleRate) {
    // Read once, so that the kind of device opened and the flag stored in it agree even if
    // setLoopback is called meanwhile.
    bool loopback = s_loopback;
    ALCdevice* device = nullptr;
    if (loopback) {
        auto openLoopback = alcFunction<LPALCLOOPBACKOPENDEVICESOFT>("alcLoopbackOpenDeviceSOFT");
        if (openLoopback) {
            device = openLoopback(nullptr);
        }
    } else {
        device = alcOpenDevice(nullptr);
    }
    if (!device) {
        GxLog("audio: no OpenAL output device");
        return nullptr;
    }
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<GxOpenALDevice> opened(new GxOpenALDevice(device, loopback, sampleRate));
    std::lock_guard<std::mutex> lock(s_currentMutex);
    s_current = opened;
    return opened;
}

std::shared_ptr<GxOpenALDevice> GxOpenALDevice::current() {
    std::lock_guard<std::mutex> lock(s_currentMutex);
    // Null once the last holder has let go.
    return s_current.lock();
}

GxOpenALDevice::GxOpenALDevice(void* device, bool loopback, int sampleRate)
    : m_device(device), m_loopback(loopback), m_sampleRate(sampleRate) {}

GxOpenALDevice::~GxOpenALDevice() {
    alcCloseDevice(static_cast<ALCdevice*>(m_device));
}

std::unique_ptr<GxOpenALContext> GxOpenALDevice::createContext() {
    // A loopback device has no format of its own: every context states the one it renders in.
    const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                         ALC_STEREO_SOFT,
                                         ALC_FORMAT_TYPE_SOFT,
                                         ALC_FLOAT_SOFT,
                                         ALC_FREQUENCY,
                                         m_sampleRate,
                                         0};
    // Attribute lists are key and value pairs ended by a 0.
    const ALCint deviceAttributes[] = {ALC_FREQUENCY, m_sampleRate, 0};
    ALCcontext* context = alcCreateContext(static_cast<ALCdevice*>(m_device),
                                           m_loopback ? loopbackAttributes : deviceAttributes);
    if (!context) {
        return nullptr;
    }
    return std::make_unique<GxOpenALContext>(context);
}

bool GxOpenALDevice::renderSamples(float* out, int frames) {
    if (!m_loopback || frames < 0) {
        return false;
    }
    // Looked up on the first call that gets this far and kept for the later ones.
    static const auto render = alcFunction<LPALCRENDERSAMPLESSOFT>("alcRenderSamplesSOFT");
    if (!render) {
        return false;
    }
    auto* device = static_cast<ALCdevice*>(m_device);
    render(device, out, frames);
    // The render call returns nothing, so the device's error state tells whether it worked.
    return alcGetError(device) == ALC_NO_ERROR;
}

GxOpenALContext::~GxOpenALContext() {
    auto* context = static_cast<ALCcontext*>(m_context);
    if (alcGetCurrentContext() == context) {
        alcMakeContextCurrent(nullptr);
    }
    alcDestroyContext(context);
}

bool GxOpenALContext::makeCurrent() {
    return alcMakeContextCurrent(static_cast<ALCcontext*>(m_context)) == ALC_TRUE;
}

bool GxOpenALContext::isCurrent() const {
    return alcGetCurrentContext() == m_context;
}

bool GxOpenALContext::hasCurrent() {
    return alcGetCurrentContext() != nullptr;
}

void GxOpenALContext::makeNoneCurrent() {
    alcMakeContextCurrent(nullptr);
}

void GxOpenALContext::clearError() {
    // Reading the error also resets it, so the next alGetError reports only what happens after
    // this.
    alGetError();
}

GxOpenALThreadContext::GxOpenALThreadContext(const GxOpenALContext& context) : m_previous(nullptr) {
    const ThreadContextFunctions& functions = threadContextFunctions();
    if (functions.set) {
        // Null when the thread had no context of its own; handing that null back in the destructor
        // returns the thread to the process-wide context.
        m_previous = functions.get();
        functions.set(static_cast<ALCcontext*>(context.handle()));
    }
}

GxOpenALThreadContext::~GxOpenALThreadContext() {
    const ThreadContextFunctions& functions = threadContextFunctions();
    if (functions.set) {
        functions.set(static_cast<ALCcontext*>(m_previous));
    }
}

bool GxOpenALThreadContext::isSupported() {
    return threadContextFunctions().set != nullptr;
}

}  // namespace gx
