#include "engine/textures/GxTextureCache.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxDictionary.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxSelectors.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxImage.h"
#include "engine/services/GxConfiguration.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureETC.h"
#include "engine/textures/GxTextureFileKind.h"
#include "engine/textures/GxTexturePVR.h"

namespace gx {

namespace {

GxTextureCache* s_sharedTextureCache = nullptr;

// A lost wake-up would only delay the loader by this much.
constexpr auto kLoaderWaitBound = std::chrono::milliseconds(500);
// Decoding is what a page's sheets spend most on; beyond four threads the uploads, one per frame, set the
// pace anyway.
constexpr unsigned int kMaxLoaderThreads = 4;

// One core is left to the main thread.
unsigned int loaderThreadCount() {
    const unsigned int cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMaxLoaderThreads);
}

// What a decoded result carries.
enum ImageKind : int {
    kImageDecoded = 4,
    kImagePVR = 5,
    kImageETC = 6,
};

GxImageFormat imageFormatOf(GxTextureFileKind kind) {
    return kind == kGxTextureFileJPEG ? kGxImageFormatJPG : kGxImageFormatPNG;
}

bool isImageFile(GxTextureFileKind kind) {
    return kind == kGxTextureFilePNG || kind == kGxTextureFileJPEG;
}

// Releases an image together with the parser riding on it.
void releaseImage(GxImage* image) {
    if (!image) {
        return;
    }
    if (GxObject* parser = image->getDecodedTexture()) {
        image->setDecodedTexture(nullptr);
        parser->release();
    }
    image->release();
}

}  // namespace

// One decoded file on its way from the loader to the main thread; the image's only reference travels
// with it.
struct GxTextureCache::LoadResult {
    std::string fileName;
    GxImage* image = nullptr;
    int kind = kImageDecoded;
};

// The loader's threads decode several files at once; each request is numbered so the main thread still
// takes the results in the order it asked for them. Three locks, each held only for its own purpose: the
// request lock for the request queue, the result lock for the decoded results, and the sleep lock with
// the condition on which the threads wait for work (and which guards the quit flag).
struct GxTextureCache::Loader {
    struct Request {
        unsigned long number;
        std::string fileName;
    };

    std::deque<Request> requests;
    std::mutex requestMutex;
    // By request number.
    std::map<unsigned long, LoadResult> results;
    std::mutex resultMutex;
    std::condition_variable resultAdded;
    std::mutex sleepMutex;
    std::condition_variable sleepCondition;
    bool needQuit = false;
    std::vector<std::thread> threads;
    // Main thread only: the number of the next request, and of the next result to hand out.
    unsigned long nextRequest = 0;
    unsigned long nextResult = 0;

    bool hasRequests() {
        std::lock_guard<std::mutex> lock(requestMutex);
        return !requests.empty();
    }
};

GxTextureCache* GxTextureCache::sharedTextureCache() {
    if (!s_sharedTextureCache) {
        s_sharedTextureCache = new GxTextureCache();
    }
    return s_sharedTextureCache;
}

void GxTextureCache::purgeSharedTextureCache() {
    gxReleaseNull(s_sharedTextureCache);
}

GxTextureCache::GxTextureCache() : m_textures(new GxDictionary()) {}

GxTextureCache::~GxTextureCache() {
    if (s_sharedTextureCache == this) {
        s_sharedTextureCache = nullptr;
    }
    stopLoader();
    gxReleaseNull(m_textures);
}

GxTexture2D* GxTextureCache::addImage(const char* path) {
    const std::string fullPath = fullPathFor(path);
    if (fullPath.empty()) {
        return nullptr;
    }
    if (auto* texture = static_cast<GxTexture2D*>(m_textures->objectForKey(fullPath))) {
        return texture;
    }
    const GxTextureFileKind kind = gxTextureFileKindOfFile(fullPath.c_str());
    if (gxTextureFileKindIsPVR(kind)) {
        return addPVRImage(fullPath.c_str());
    }
    if (kind == kGxTextureFilePKM) {
        return addETCImage(fullPath.c_str());
    }
    if (!isImageFile(kind)) {
        GxLog("GxTextureCache: %s is no texture file this engine reads", fullPath.c_str());
        return nullptr;
    }
    return addImageFile(fullPath, kind);
}

GxTexture2D* GxTextureCache::addImageFile(const std::string& fullPath, GxTextureFileKind kind) {
    auto* image = new GxImage();
    GxTexture2D* texture = nullptr;
    if (image->initWithImageFile(fullPath.c_str(), imageFormatOf(kind))) {
        texture = new GxTexture2D();
        if (texture->initWithImage(image)) {
            m_textures->setObject(texture, fullPath);
            texture->release();
        } else {
            gxReleaseNull(texture);
        }
    } else {
        GxLog("GxTextureCache: cannot decode %s", fullPath.c_str());
    }
    image->release();
    return texture;
}

void GxTextureCache::addImageAsync(const char* path, GxTextureLoadedCallback callback) {
    std::string fullPath = fullPathFor(path);
    if (auto* texture = static_cast<GxTexture2D*>(m_textures->objectForKey(fullPath))) {
        if (callback) {
            callback(texture);
        }
        return;
    }
    if (!startLoader()) {
        if (callback) {
            callback(nullptr);
        }
        return;
    }
    // Scheduling an already scheduled step only sets its interval again, so a step dropped with an
    // earlier director's scheduler is brought back as well.
    GxDirector::sharedDirector()->getScheduler()->scheduleSelector(
        gxSelector(&GxTextureCache::addImageAsyncCallback), this, 0.0f, false);
    m_pending.push_back({fullPath, std::move(callback)});
    {
        std::lock_guard<std::mutex> lock(m_loader->requestMutex);
        m_loader->requests.push_back({m_loader->nextRequest++, std::move(fullPath)});
    }
    {
        std::lock_guard<std::mutex> lock(m_loader->sleepMutex);
        m_loader->sleepCondition.notify_one();
    }
}

void GxTextureCache::addImageAsyncCallback(float) {
    if (!m_loader) {
        return;
    }
    LoadResult result;
    {
        std::lock_guard<std::mutex> lock(m_loader->resultMutex);
        const auto next = m_loader->results.find(m_loader->nextResult);
        if (next == m_loader->results.end()) {
            return;
        }
        result = std::move(next->second);
        m_loader->results.erase(next);
    }
    ++m_loader->nextResult;
    if (m_pending.empty()) {
        releaseImage(result.image);
        return;
    }
    // The loader completes requests in the order it was given them.
    AsyncStruct request = std::move(m_pending.front());
    m_pending.pop_front();

    GxTexture2D* texture = textureFromResult(result);
    if (request.callback) {
        request.callback(texture);
    }
    if (m_pending.empty()) {
        GxDirector::sharedDirector()->getScheduler()->unscheduleSelector(
            gxSelector(&GxTextureCache::addImageAsyncCallback), this);
    }
}

// Caches the texture made from the result (replacing any texture under its path) and hands it out
// autoreleased; null, and nothing cached, when there is no image or no texture can be made of it.
GxTexture2D* GxTextureCache::textureFromResult(LoadResult& result) {
    GxImage* image = result.image;
    result.image = nullptr;
    if (!image) {
        return nullptr;
    }
    auto* texture = new GxTexture2D();
    bool made = false;
    if (result.kind == kImageDecoded) {
        made = texture->initWithImage(image);
    } else {
        // The texture takes the parser over, whether or not it succeeds.
        GxObject* parser = image->getDecodedTexture();
        image->setDecodedTexture(nullptr);
        made = texture->initWithDecodedTexture(
            parser, result.kind == kImagePVR ? kGxDecodedTexturePVR : kGxDecodedTextureETC);
    }
    releaseImage(image);
    if (!made) {
        GxLog("GxTextureCache: no texture can be made of %s", result.fileName.c_str());
        texture->release();
        return nullptr;
    }
    m_textures->setObject(texture, result.fileName);
    texture->autorelease();
    return texture;
}

GxTexture2D* GxTextureCache::addImageWithKey(GxImage* image, const char* key) {
    std::string fullPath;
    if (key) {
        fullPath = fullPathFor(key);
        if (auto* texture = static_cast<GxTexture2D*>(m_textures->objectForKey(fullPath))) {
            return texture;
        }
    }
    auto* texture = new GxTexture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    if (key) {
        m_textures->setObject(texture, fullPath);
        texture->autorelease();
    }
    return texture;
}

GxTexture2D* GxTextureCache::addPVRImage(const char* path) {
    return addParsedImage(path, &GxTexture2D::initWithPVRFile, "PVR");
}

GxTexture2D* GxTextureCache::addETCImage(const char* path) {
    return addParsedImage(path, &GxTexture2D::initWithETCFile, "ETC");
}

GxTexture2D* GxTextureCache::addParsedImage(const char* path, bool (GxTexture2D::*init)(const char*),
                                            const char* kind) {
    const std::string fullPath = fullPathFor(path);
    if (auto* texture = static_cast<GxTexture2D*>(m_textures->objectForKey(fullPath))) {
        return texture;
    }
    auto* texture = new GxTexture2D();
    if (!(texture->*init)(fullPath.c_str())) {
        GxLog("GxTextureCache: cannot load the %s file %s", kind, fullPath.c_str());
        texture->release();
        return nullptr;
    }
    m_textures->setObject(texture, fullPath);
    texture->autorelease();
    return texture;
}

GxTexture2D* GxTextureCache::textureForKey(const char* key) {
    if (!key) {
        return nullptr;
    }
    return static_cast<GxTexture2D*>(m_textures->objectForKey(fullPathFor(key)));
}

void GxTextureCache::removeTextureForKey(const char* key) {
    if (!key) {
        return;
    }
    m_textures->removeObjectForKey(fullPathFor(key));
}

void GxTextureCache::removeUnusedTextures() {
    if (m_textures->count() == 0) {
        return;
    }
    std::vector<std::string> unused;
    for (GxDictElement* element : *m_textures) {
        if (element->getObject()->retainCount() == 1) {
            unused.emplace_back(element->getStrKey());
        }
    }
    for (const std::string& key : unused) {
        m_textures->removeObjectForKey(key);
    }
}

void GxTextureCache::dumpCachedTextureInfo() {}

std::string GxTextureCache::fullPathFor(const char* path) const {
    return path ? GxFileUtils::sharedFileUtils()->fullPathForFilename(path) : std::string();
}

bool GxTextureCache::startLoader() {
    // The loader's parsers read the configuration's capabilities, and a configuration made lazily on the
    // loader thread would autorelease there; it is made here instead.
    GxConfiguration::sharedConfiguration();
    if (m_loader) {
        return true;
    }
    m_loader = std::make_unique<Loader>();
    for (unsigned int i = 0; i < loaderThreadCount(); ++i) {
        try {
            m_loader->threads.emplace_back(&GxTextureCache::loadImagesThread, this);
        } catch (const std::system_error& error) {
            GxLog("GxTextureCache: cannot start a loader thread: %s", error.what());
            break;
        }
    }
    if (m_loader->threads.empty()) {
        m_loader.reset();
        return false;
    }
    return true;
}

void GxTextureCache::stopLoader() {
    if (!m_loader) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_loader->sleepMutex);
        m_loader->needQuit = true;
    }
    m_loader->sleepCondition.notify_all();
    for (std::thread& thread : m_loader->threads) {
        thread.join();
    }
    // The loader has ended, so what it left is released here, on the main thread.
    for (auto& [number, result] : m_loader->results) {
        releaseImage(result.image);
    }
    m_loader.reset();
    m_pending.clear();
}

void GxTextureCache::loadImagesThread() {
    Loader& loader = *m_loader;
    for (;;) {
        Loader::Request request;
        bool haveRequest = false;
        {
            std::lock_guard<std::mutex> lock(loader.requestMutex);
            if (!loader.requests.empty()) {
                request = std::move(loader.requests.front());
                loader.requests.pop_front();
                haveRequest = true;
            }
        }
        if (!haveRequest) {
            std::unique_lock<std::mutex> lock(loader.sleepMutex);
            if (loader.needQuit) {
                return;
            }
            loader.sleepCondition.wait_for(lock, kLoaderWaitBound,
                                           [&loader] { return loader.needQuit || loader.hasRequests(); });
            continue;
        }

        LoadResult result;
        result.fileName = std::move(request.fileName);
        const GxTextureFileKind kind = gxTextureFileKindOfFile(result.fileName.c_str());
        const char* path = result.fileName.c_str();
        if (gxTextureFileKindIsPVR(kind)) {
            // A parser that fails releases itself.
            auto* parser = new GxTexturePVR();
            if (parser->initWithContentsOfFile(path, false)) {
                result.image = new GxImage();
                result.image->setDecodedTexture(parser);
                result.kind = kImagePVR;
            }
        } else if (kind == kGxTextureFilePKM) {
            auto* parser = new GxTextureETC();
            if (parser->initWithFile(path, false)) {
                result.image = new GxImage();
                result.image->setDecodedTexture(parser);
                result.kind = kImageETC;
            }
        } else if (isImageFile(kind)) {
            auto* image = new GxImage();
            if (image->initWithImageFile(path, imageFormatOf(kind))) {
                result.image = image;
            } else {
                image->release();
            }
        }
        {
            std::lock_guard<std::mutex> lock(loader.resultMutex);
            loader.results.emplace(request.number, std::move(result));
        }
        loader.resultAdded.notify_all();
    }
}

bool GxTextureCache::waitForLoadedResults(size_t count, std::chrono::milliseconds timeout) {
    if (!m_loader) {
        return count == 0;
    }
    std::unique_lock<std::mutex> lock(m_loader->resultMutex);
    return m_loader->resultAdded.wait_for(lock, timeout,
                                          [this, count] { return m_loader->results.size() >= count; });
}

}  // namespace gx
