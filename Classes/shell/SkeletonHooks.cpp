#include "Classes/shell/SkeletonHooks.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/GxDirector.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxWaitList.h"
#include "engine/files/GxFileUtils.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureCache.h"
#include "extensions/spine/spAtlas.h"

namespace {

// One worker's wait for a page texture. The main thread moves the state on once, unless the wait was
// cancelled first; a delivered texture was retained for the page on the main thread, so the worker only
// takes the pointer.
struct TextureHandover {
    enum class State { kWaiting, kDelivered, kEnded };

    std::mutex mutex;
    std::condition_variable changed;
    State state = State::kWaiting;
    gx::GxTexture2D* texture = nullptr;
    int width = 0;
    int height = 0;

    // Main thread: the texture cache's answer (null when the image could not be loaded).
    void deliver(gx::GxTexture2D* loaded) {
        std::lock_guard<std::mutex> lock(mutex);
        if (state != State::kWaiting) {
            return;
        }
        if (loaded) {
            loaded->retain();
            texture = loaded;
            width = static_cast<int>(loaded->getPixelsWide());
            height = static_cast<int>(loaded->getPixelsHigh());
        }
        state = State::kDelivered;
        changed.notify_all();
    }

    // Any thread: the wait ends without a texture.
    void end() {
        std::lock_guard<std::mutex> lock(mutex);
        if (state == State::kWaiting) {
            state = State::kEnded;
            changed.notify_all();
        }
    }
};

// Travels with the main-thread side of one wait: in the queued request, then in the texture cache's
// callback. When its last copy goes unanswered, the worker is let go at once.
struct TextureTicket {
    explicit TextureTicket(std::shared_ptr<TextureHandover> waiting) : handover(std::move(waiting)) {}
    ~TextureTicket() { handover->end(); }
    TextureTicket(const TextureTicket&) = delete;
    TextureTicket& operator=(const TextureTicket&) = delete;

    std::shared_ptr<TextureHandover> handover;
};

gx::GxWaitList<TextureHandover>& waitingTextures() {
    static auto* const waiting = new gx::GxWaitList<TextureHandover>();
    return *waiting;
}

bool onMainThread(gx::GxDirector* director) {
    return std::this_thread::get_id() == director->getMainThreadId();
}

// Worker: has the main thread load the texture and waits for it; null when none came.
gx::GxTexture2D* textureFromMainThread(gx::GxDirector* director, const std::string& path, int* width,
                                       int* height) {
    auto handover = std::make_shared<TextureHandover>();
    gx::GxWaitList<TextureHandover>& waiting = waitingTextures();
    if (!waiting.add(handover)) {
        return nullptr;
    }
    auto ticket = std::make_shared<TextureTicket>(handover);
    director->performAfterDelay(
        [ticket, path] {
            gx::GxTextureCache::sharedTextureCache()->addImageAsync(
                path.c_str(), [ticket](gx::GxTexture2D* texture) { ticket->handover->deliver(texture); });
        },
        0.0f);
    ticket.reset();

    gx::GxTexture2D* texture = nullptr;
    {
        std::unique_lock<std::mutex> lock(handover->mutex);
        handover->changed.wait(lock,
                               [&handover] { return handover->state != TextureHandover::State::kWaiting; });
        if (handover->state == TextureHandover::State::kDelivered) {
            texture = handover->texture;
            *width = handover->width;
            *height = handover->height;
        }
    }
    waiting.remove(handover);
    return texture;
}

}  // namespace

const spine::spHooks& SkeletonHooks::get() {
    static const spine::spHooks hooks = [] {
        spine::spHooks made;
        made.createTexture = &SkeletonHooks::createTexture;
        made.disposeTexture = &SkeletonHooks::disposeTexture;
        made.readFile = &SkeletonHooks::readFile;
        return made;
    }();
    return hooks;
}

void SkeletonHooks::createTexture(spine::spAtlasPage* page, const char* path, int threaded) {
    gx::GxDirector* director = gx::GxDirector::sharedDirector();
    gx::GxTexture2D* texture = nullptr;
    int width = 0;
    int height = 0;
    if (threaded && !onMainThread(director)) {
        texture = textureFromMainThread(director, path, &width, &height);
    } else {
        texture = gx::GxTextureCache::sharedTextureCache()->addImage(path);
        if (texture) {
            texture->retain();
            width = static_cast<int>(texture->getPixelsWide());
            height = static_cast<int>(texture->getPixelsHigh());
        }
    }
    if (!texture) {
        gx::GxLog("SkeletonHooks: no texture for the atlas page %s", path);
    }
    page->rendererObject = texture;
    page->width = texture ? width : 0;
    page->height = texture ? height : 0;
}

void SkeletonHooks::disposeTexture(spine::spAtlasPage* page) {
    if (page->rendererObject) {
        page->rendererObject->release();
        page->rendererObject = nullptr;
    }
}

unsigned char* SkeletonHooks::readFile(const char* path, unsigned long* length) {
    return gx::GxFileUtils::sharedFileUtils()->getFileText(path, length);
}

void SkeletonHooks::cancelAsyncLoads() {
    waitingTextures().cancel();
}

void SkeletonHooks::resumeAsyncLoads() {
    waitingTextures().resume();
}
