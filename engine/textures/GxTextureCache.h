#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/GxObject.h"
#include "engine/textures/GxTextureFileKind.h"

namespace gx {

class GxDictionary;
class GxImage;
class GxTexture2D;

// Receives the texture of an asynchronous load on the main thread, or null when the file could not be
// loaded.
using GxTextureLoadedCallback = std::function<void(GxTexture2D*)>;

// Owns every texture loaded from a file, keyed by the file's full path (GxFileUtils::fullPathForFilename),
// so each file is decoded and uploaded once. Files are told apart by their first bytes, never by their
// names (gxTextureFileKindOfFile): PNG and JPEG through GxImage, PVR (plain, gzip or ".ccz") and ETC1
// ".pkm" through their parsers.
//
// Asynchronous loads are read and decoded on loader threads (up to four, one core left to the main thread)
// that the cache starts with its first asynchronous request and stops and joins when it is destroyed; the
// main thread turns at most one decoded image per frame, in the order of the requests, into a GL texture
// and calls back. Reference counts are not atomic, so the loader only ever holds what it made itself (the
// paths it was given, the images and parsers it creates) and hands each over with its only reference through
// the locked result queue; the callbacks never leave the main thread.
//
// Every operation belongs to the main thread, with the GL context current.
class GxTextureCache : public GxObject {
public:
    static GxTextureCache* sharedTextureCache();
    // Releases the instance (and, once nothing else holds it, stops its loader); the next
    // sharedTextureCache makes a new one.
    static void purgeSharedTextureCache();

    GxTextureCache();
    // Stops the loader after the requests it was given and joins it; loads not yet delivered are dropped
    // without their callbacks.
    ~GxTextureCache() override;

    // The cached texture of the file, loaded now when it is not cached; null when it cannot be loaded.
    GxTexture2D* addImage(const char* path);
    // callback receives the texture: at once when it is cached, otherwise on the main thread in the frame
    // that completes the load (null when it fails). An empty callback only loads.
    void addImageAsync(const char* path, GxTextureLoadedCallback callback);
    // With a key: the texture cached under the key's full path, else a new one made from image and cached
    // there (autoreleased). Without a key: a new texture that is not cached and whose only reference the
    // caller owns. Null when no texture can be made from image.
    GxTexture2D* addImageWithKey(GxImage* image, const char* key);
    // PVR and ETC1 files, cached under their full path (autoreleased when new); null when they cannot be
    // loaded.
    GxTexture2D* addPVRImage(const char* path);
    GxTexture2D* addETCImage(const char* path);
    GxTexture2D* textureForKey(const char* key);
    // A null key does nothing.
    void removeTextureForKey(const char* key);
    // Drops every texture that only the cache holds.
    void removeUnusedTextures();
    // Nothing is reported in this engine; kept for the callers that ask.
    void dumpCachedTextureInfo();

    // The per-frame completion step, scheduled on the director's scheduler while loads are pending.
    void addImageAsyncCallback(float dt);
    // The asynchronous loads asked for and not yet called back.
    size_t getPendingAsyncCount() const { return m_pending.size(); }

private:
    struct Loader;
    struct LoadResult;
    struct AsyncStruct {
        std::string fileName;
        GxTextureLoadedCallback callback;
    };

    friend struct GxTextureCacheLoaderProbe;

    std::string fullPathFor(const char* path) const;
    GxTexture2D* addImageFile(const std::string& fullPath, GxTextureFileKind kind);
    // The cached texture of path, else a new one made by init (kind names the file type in the log).
    GxTexture2D* addParsedImage(const char* path, bool (GxTexture2D::*init)(const char*), const char* kind);
    GxTexture2D* textureFromResult(LoadResult& result);
    bool startLoader();
    void stopLoader();
    // The body of each loader thread.
    void loadImagesThread();
    // Blocks until count decoded results wait for the main thread; false when timeout passes first.
    bool waitForLoadedResults(size_t count, std::chrono::milliseconds timeout);

    GxDictionary* m_textures = nullptr;
    std::unique_ptr<Loader> m_loader;
    // Main thread only: the requests handed to the loader and not yet completed, in the order the loader
    // completes them. Their callbacks stay here.
    std::deque<AsyncStruct> m_pending;
};

}  // namespace gx
