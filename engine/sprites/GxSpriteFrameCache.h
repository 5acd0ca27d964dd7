#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/GxObject.h"
#include "engine/base/GxWaitList.h"

namespace gx {

class GxDictionary;
class GxSpriteFrame;
class GxTexture2D;
struct GxParsedSheet;

// The key under which the texture cache keeps the 2x2 white texture that stands for a missing picture.
constexpr const char* kGxWhiteImageKey = "gx_2x2_white_image";

// The 2x2 white texture, made and cached under kGxWhiteImageKey on first use. Main thread.
GxTexture2D* gxWhiteTexture();

// The process-wide store of sprite frames by name, filled from sprite sheets: property lists (formats 0
// to 3) that list the frames of one texture. The first frame registered under a name keeps it; format 3
// frames may also be found under aliases. Sheets are recorded under the name the caller passed, so a
// recorded sheet is not read again under that name.
//
// Everything runs on the main thread except addSpriteFramesWithFileAsync, which a loader thread of the
// game calls. Such a worker only reads and parses the sheet into plain values; the texture request, the
// frames (which retain the texture) and the stores all stay on the main thread, because reference counts
// are not atomic. The mutex guards the record of loaded sheets, which workers read. The cache must outlive
// the workers that call it, up to their wait for the main thread.
class GxSpriteFrameCache : public GxObject {
public:
    // Made on the first call (from any thread).
    static GxSpriteFrameCache* sharedSpriteFrameCache();
    static void purgeSharedSpriteFrameCache();

    // How long an asynchronous load waits for the main thread to load its texture before it gives up
    // (a paused or ended director never does): 30 s unless changed.
    static void setAsyncLoadTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds getAsyncLoadTimeout();

    GxSpriteFrameCache();
    ~GxSpriteFrameCache() override;

    bool init();

    // Reads the sheet and loads its texture now; registers nothing (silently) when either fails, so a
    // later call tries again.
    void addSpriteFramesWithFile(const char* plist);
    // The same from a worker thread: reads and parses the sheet there, has the main thread load the
    // texture asynchronously and register the frames, and returns once they are registered, the load
    // failed, or the wait for the main thread exceeded the timeout. Does nothing on the main thread.
    void addSpriteFramesWithFileAsync(const char* plist);
    // Registers the frames of a sheet already read, over texture.
    void addSpriteFramesWithDictionary(GxDictionary* dictionary, GxTexture2D* texture);

    // By frame name, then by alias; null otherwise.
    GxSpriteFrame* spriteFrameByName(const char* name);
    // A frame of the shared cache; else a frame over the whole image file of that name; else a frame over
    // the 2x2 white texture (logged once per name). Never null. The last two are kept by name (holding
    // their textures) until removePictureFrames, so a name asked for again costs one look-up.
    static GxSpriteFrame* spriteFrameOrTextureByName(const char* name);
    // The same, but null where that would hand out the white stand-in, and nothing logged: for a part
    // left out when the pack lacks its picture. A name asked for again costs one look-up, a missing one
    // too.
    static GxSpriteFrame* pictureFrameByName(const char* name);
    // Lets go of the frames spriteFrameOrTextureByName made over image files and the white texture, so
    // the texture cache can drop those textures; removeSpriteFramesExcept does it too.
    void removePictureFrames();

    // Main thread. Ends every asynchronous load now waiting for the main thread as failed, and makes every
    // one that reaches its wait later return at once, until resumeAsyncLoads: whoever started the workers
    // can then join them on the main thread, which they would otherwise wait for. A load ended so
    // registers nothing, even when its texture arrives later.
    void cancelAsyncLoads();
    void resumeAsyncLoads();

    // Removes the frames the sheet lists; their aliases stay and lead nowhere.
    void removeSpriteFramesFromDictionary(GxDictionary* dictionary);
    // Removes the frames of every loaded sheet whose name contains none of the texts (case counts), and
    // forgets those sheets.
    void removeSpriteFramesExcept(const std::vector<std::string>& keep);

private:
    struct Handover;
    struct Ticket;

    static GxSpriteFrame* frameByName(const char* name, bool logMissing);
    bool isSheetLoaded(const std::string& plist);
    void recordSheet(const std::string& plist);
    void registerFrames(const GxParsedSheet& sheet, GxTexture2D* texture);

    GxDictionary* m_spriteFrames = nullptr;
    GxDictionary* m_spriteFramesAliases = nullptr;
    GxDictionary* m_pictureFrames = nullptr;
    // The frames of m_pictureFrames over the white texture, for names no picture has.
    std::unordered_set<const GxSpriteFrame*> m_standIns;
    std::set<std::string> m_loadedFileNames;
    std::mutex m_mutex;
    // Shared with the workers, which may still leave their wait after the cache has gone.
    std::shared_ptr<GxWaitList<Handover>> m_waiting;
};

}  // namespace gx
