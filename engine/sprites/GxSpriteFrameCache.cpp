#include "engine/sprites/GxSpriteFrameCache.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <thread>
#include <unordered_set>
#include <utility>

#include "engine/GxDirector.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxDictionary.h"
#include "engine/base/GxGeometry.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxString.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxImage.h"
#include "engine/sprites/GxSpriteFrame.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureCache.h"

namespace gx {

// One frame of a sheet as plain values, so a worker can parse a sheet without making objects that the
// main thread would share.
struct GxParsedFrame {
    std::string name;
    GxRect rectInPixels;
    bool rotated = false;
    GxPoint offsetInPixels;
    GxSize originalSizeInPixels;
    std::vector<std::string> aliases;
};

struct GxParsedSheet {
    std::vector<GxParsedFrame> frames;
    // Empty without metadata.
    std::string textureFileName;
};

namespace {

GxSpriteFrameCache* s_sharedSpriteFrameCache = nullptr;
// Guards the shared pointer: workers ask for the cache too.
std::mutex s_sharedMutex;
std::atomic<long long> s_asyncLoadTimeoutMs{30000};

// The names whose image could not be loaded, each logged once for the life of the process. Main thread.
std::unordered_set<std::string>& failedNames() {
    static std::unordered_set<std::string> names;
    return names;
}

GxDictionary* dictionaryForKey(GxDictionary* dictionary, const char* key) {
    return dictionary ? dynamic_cast<GxDictionary*>(dictionary->objectForKey(key)) : nullptr;
}

// The values a frame dictionary holds under the keys of its format. A missing key reads as zero and
// marks the frame incomplete (logged once per frame).
class FrameReader {
public:
    FrameReader(GxDictionary* frame, const std::string& name, const char* sheet)
        : m_frame(frame), m_name(name), m_sheet(sheet) {}

    float number(const char* key) {
        GxString* value = text(key);
        return value ? value->floatValue() : 0.0f;
    }
    // The absolute value, as the untrimmed sizes of format 0 may be written negative.
    float absoluteInteger(const char* key) {
        GxString* value = text(key);
        return value ? std::fabs(static_cast<float>(value->intValue())) : 0.0f;
    }
    bool flag(const char* key) {
        GxString* value = text(key);
        return value && value->boolValue();
    }
    GxRect rect(const char* key) { return GxRectFromString(cString(key)); }
    GxPoint point(const char* key) { return GxPointFromString(cString(key)); }
    GxSize size(const char* key) { return GxSizeFromString(cString(key)); }
    bool complete() const { return m_complete; }

private:
    GxString* text(const char* key) {
        GxString* value = m_frame->stringForKey(key);
        if (!value && m_complete) {
            GxLog("GxSpriteFrameCache: frame %s of %s lacks \"%s\"; skipped", m_name.c_str(), m_sheet, key);
        }
        m_complete = m_complete && value;
        return value;
    }
    const char* cString(const char* key) {
        GxString* value = text(key);
        return value ? value->getCString() : nullptr;
    }

    GxDictionary* m_frame;
    const std::string& m_name;
    const char* m_sheet;
    bool m_complete = true;
};

bool readFrame(int format, FrameReader& in, GxParsedFrame& out) {
    switch (format) {
        case 0:
            out.rectInPixels =
                GxRect(in.number("x"), in.number("y"), in.number("width"), in.number("height"));
            out.offsetInPixels = GxPoint(in.number("offsetX"), in.number("offsetY"));
            out.originalSizeInPixels =
                GxSize(in.absoluteInteger("originalWidth"), in.absoluteInteger("originalHeight"));
            break;
        case 1:
        case 2:
            out.rectInPixels = in.rect("frame");
            out.rotated = format == 2 && in.flag("rotated");
            out.offsetInPixels = in.point("offset");
            out.originalSizeInPixels = in.size("sourceSize");
            break;
        case 3: {
            const GxPoint origin = in.rect("textureRect").origin;
            const GxSize spriteSize = in.size("spriteSize");
            out.rectInPixels = GxRect(origin.x, origin.y, spriteSize.width, spriteSize.height);
            out.offsetInPixels = in.point("spriteOffset");
            out.originalSizeInPixels = in.size("spriteSourceSize");
            out.rotated = in.flag("textureRotated");
            break;
        }
    }
    return in.complete();
}

void readAliases(GxDictionary* frame, GxParsedFrame& out) {
    auto* aliases = dynamic_cast<GxArray*>(frame->objectForKey("aliases"));
    if (!aliases) {
        return;
    }
    for (GxObject* alias : *aliases) {
        if (auto* text = dynamic_cast<GxString*>(alias)) {
            out.aliases.push_back(text->getString());
        }
    }
}

// Parses a sheet into plain values; false (with a log line) for a format this engine does not read.
// Frames that lack a key of their format are skipped.
bool parseSheet(GxDictionary* dictionary, const char* sheetName, GxParsedSheet& sheet) {
    GxDictionary* metadata = dictionaryForKey(dictionary, "metadata");
    int format = 0;
    if (metadata) {
        if (GxString* value = metadata->stringForKey("format")) {
            format = value->intValue();
        }
        if (GxString* value = metadata->stringForKey("textureFileName")) {
            sheet.textureFileName = value->getString();
        }
    }
    if (format < 0 || format > 3) {
        GxLog("GxSpriteFrameCache: %s has the unsupported format %d", sheetName, format);
        return false;
    }
    GxDictionary* frames = dictionaryForKey(dictionary, "frames");
    if (!frames) {
        return true;
    }
    for (GxDictElement* element : *frames) {
        auto* frame = dynamic_cast<GxDictionary*>(element->getObject());
        const std::string name = element->getStrKey();
        if (!frame) {
            GxLog("GxSpriteFrameCache: frame %s of %s is not a dictionary; skipped", name.c_str(), sheetName);
            continue;
        }
        GxParsedFrame parsed;
        parsed.name = name;
        FrameReader reader(frame, parsed.name, sheetName);
        if (!readFrame(format, reader, parsed)) {
            continue;
        }
        if (format == 3) {
            readAliases(frame, parsed);
        }
        sheet.frames.push_back(std::move(parsed));
    }
    return true;
}

// The texture's path: the sheet's texture file name beside the sheet, or the sheet's name with ".png" in
// place of its extension. The file name is data, so it must stay below the sheet's folder.
bool texturePathOf(const GxParsedSheet& sheet, const std::string& plist, std::string& path) {
    if (sheet.textureFileName.empty()) {
        const size_t slash = plist.find_last_of('/');
        const size_t dot = plist.find_last_of('.');
        const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
        path = plist.substr(0, hasExtension ? dot : plist.size()) + ".png";
        return true;
    }
    if (!GxFileUtils::isSafeRelativeName(sheet.textureFileName)) {
        GxLog("GxSpriteFrameCache: %s names the texture \"%s\", which is not a plain relative name; refused",
              plist.c_str(), sheet.textureFileName.c_str());
        return false;
    }
    path = GxFileUtils::sharedFileUtils()->fullPathFromRelativeFile(sheet.textureFileName, plist);
    return true;
}

// Reads and parses the sheet at plist; false when it cannot be read or is refused. Touches no
// autorelease pool and shares nothing, so workers call it too.
bool loadSheet(const std::string& plist, GxParsedSheet& sheet, std::string& texturePath) {
    const std::string fullPath = GxFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    GxDictionary* dictionary = GxDictionary::createWithContentsOfFileThreadSafe(fullPath.c_str());
    if (!dictionary) {
        return false;
    }
    const bool parsed =
        parseSheet(dictionary, plist.c_str(), sheet) && texturePathOf(sheet, plist, texturePath);
    dictionary->release();
    return parsed;
}

}  // namespace

// What a worker and the main thread share for one asynchronous load. The worker waits on the condition;
// the main thread moves the state on once, unless the worker has given up first.
struct GxSpriteFrameCache::Handover {
    enum class State { kWaiting, kRegistered, kFailed, kGaveUp };

    std::mutex mutex;
    std::condition_variable changed;
    State state = State::kWaiting;
    std::string plist;
    std::string texturePath;
    GxParsedSheet sheet;

    void finish(State result) {
        std::lock_guard<std::mutex> lock(mutex);
        if (state == State::kWaiting) {
            state = result;
            changed.notify_all();
        }
    }
    // The wait ends as failed (the loads are cancelled).
    void end() { finish(State::kFailed); }
};

// Travels with the main-thread side of a load: in the queued texture request, then in the texture
// cache's callback. When the last copy goes without having finished the load (the director's queue or
// the texture cache was dropped), the waiting worker is told at once instead of waiting out its bound.
struct GxSpriteFrameCache::Ticket {
    explicit Ticket(std::shared_ptr<Handover> handover) : m_handover(std::move(handover)) {}
    ~Ticket() { m_handover->finish(Handover::State::kFailed); }
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;

    // Main thread.
    static void requestTexture(const std::shared_ptr<Ticket>& ticket) {
        const std::string path = ticket->m_handover->texturePath;
        GxTextureCache::sharedTextureCache()->addImageAsync(
            path.c_str(), [ticket](GxTexture2D* texture) { ticket->complete(texture); });
    }

    // Main thread: the frames are registered while the worker still waits, so it never returns before.
    void complete(GxTexture2D* texture) {
        Handover& handover = *m_handover;
        std::lock_guard<std::mutex> lock(handover.mutex);
        if (handover.state != Handover::State::kWaiting) {
            return;
        }
        if (texture) {
            GxSpriteFrameCache* cache = sharedSpriteFrameCache();
            cache->registerFrames(handover.sheet, texture);
            cache->recordSheet(handover.plist);
            handover.state = Handover::State::kRegistered;
        } else {
            handover.state = Handover::State::kFailed;
        }
        handover.changed.notify_all();
    }

    std::shared_ptr<Handover> m_handover;
};

GxTexture2D* gxWhiteTexture() {
    GxTextureCache* textures = GxTextureCache::sharedTextureCache();
    if (GxTexture2D* texture = textures->textureForKey(kGxWhiteImageKey)) {
        return texture;
    }
    static const unsigned char kWhite[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                             0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    auto* image = new GxImage();
    GxTexture2D* texture = nullptr;
    if (image->initWithImageData(kWhite, sizeof(kWhite), kGxImageFormatRawData, 2, 2, 8)) {
        texture = textures->addImageWithKey(image, kGxWhiteImageKey);
    }
    image->release();
    return texture;
}

GxSpriteFrameCache* GxSpriteFrameCache::sharedSpriteFrameCache() {
    std::lock_guard<std::mutex> lock(s_sharedMutex);
    if (!s_sharedSpriteFrameCache) {
        s_sharedSpriteFrameCache = new GxSpriteFrameCache();
        s_sharedSpriteFrameCache->init();
    }
    return s_sharedSpriteFrameCache;
}

void GxSpriteFrameCache::purgeSharedSpriteFrameCache() {
    GxSpriteFrameCache* cache = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_sharedMutex);
        std::swap(cache, s_sharedSpriteFrameCache);
    }
    if (cache) {
        cache->release();
    }
}

void GxSpriteFrameCache::setAsyncLoadTimeout(std::chrono::milliseconds timeout) {
    s_asyncLoadTimeoutMs = timeout.count();
}

std::chrono::milliseconds GxSpriteFrameCache::getAsyncLoadTimeout() {
    return std::chrono::milliseconds(s_asyncLoadTimeoutMs.load());
}

GxSpriteFrameCache::GxSpriteFrameCache() : m_waiting(std::make_shared<GxWaitList<Handover>>()) {}

GxSpriteFrameCache::~GxSpriteFrameCache() {
    gxReleaseNull(m_spriteFrames);
    gxReleaseNull(m_spriteFramesAliases);
    gxReleaseNull(m_pictureFrames);
}

bool GxSpriteFrameCache::init() {
    gxReleaseNull(m_spriteFrames);
    gxReleaseNull(m_spriteFramesAliases);
    gxReleaseNull(m_pictureFrames);
    m_spriteFrames = new GxDictionary();
    m_spriteFramesAliases = new GxDictionary();
    m_pictureFrames = new GxDictionary();
    m_standIns.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loadedFileNames.clear();
    return true;
}

void GxSpriteFrameCache::addSpriteFramesWithFile(const char* plist) {
    if (!plist || isSheetLoaded(plist)) {
        return;
    }
    GxParsedSheet sheet;
    std::string texturePath;
    if (!loadSheet(plist, sheet, texturePath)) {
        return;
    }
    if (GxTexture2D* texture = GxTextureCache::sharedTextureCache()->addImage(texturePath.c_str())) {
        registerFrames(sheet, texture);
        recordSheet(plist);
    }
}

void GxSpriteFrameCache::addSpriteFramesWithFileAsync(const char* plist) {
    GxDirector* director = GxDirector::sharedDirector();
    if (!plist || std::this_thread::get_id() == director->getMainThreadId() || isSheetLoaded(plist)) {
        return;
    }
    auto handover = std::make_shared<Handover>();
    if (!loadSheet(plist, handover->sheet, handover->texturePath)) {
        return;
    }
    handover->plist = plist;
    const std::shared_ptr<GxWaitList<Handover>> waiting = m_waiting;
    if (!waiting->add(handover)) {
        return;
    }

    auto ticket = std::make_shared<Ticket>(handover);
    director->performAfterDelay([ticket] { Ticket::requestTexture(ticket); }, 0.0f);
    ticket.reset();

    {
        std::unique_lock<std::mutex> lock(handover->mutex);
        const bool answered = handover->changed.wait_for(lock, getAsyncLoadTimeout(), [&handover] {
            return handover->state != Handover::State::kWaiting;
        });
        if (!answered) {
            // The main thread may still get to the load: it finds the worker gone and registers nothing.
            handover->state = Handover::State::kGaveUp;
            GxLog("GxSpriteFrameCache: gave up waiting for the texture of %s", plist);
        }
    }
    waiting->remove(handover);
}

void GxSpriteFrameCache::cancelAsyncLoads() {
    m_waiting->cancel();
}

void GxSpriteFrameCache::resumeAsyncLoads() {
    m_waiting->resume();
}

void GxSpriteFrameCache::addSpriteFramesWithDictionary(GxDictionary* dictionary, GxTexture2D* texture) {
    GxParsedSheet sheet;
    if (dictionary && parseSheet(dictionary, "a sheet", sheet)) {
        registerFrames(sheet, texture);
    }
}

GxSpriteFrame* GxSpriteFrameCache::spriteFrameByName(const char* name) {
    if (!name) {
        return nullptr;
    }
    if (auto* frame = static_cast<GxSpriteFrame*>(m_spriteFrames->objectForKey(name))) {
        return frame;
    }
    if (GxString* target = m_spriteFramesAliases->stringForKey(name)) {
        return static_cast<GxSpriteFrame*>(m_spriteFrames->objectForKey(target->getString()));
    }
    return nullptr;
}

GxSpriteFrame* GxSpriteFrameCache::spriteFrameOrTextureByName(const char* name) {
    return frameByName(name, true);
}

GxSpriteFrame* GxSpriteFrameCache::pictureFrameByName(const char* name) {
    GxSpriteFrame* frame = frameByName(name, false);
    return sharedSpriteFrameCache()->m_standIns.count(frame) != 0 ? nullptr : frame;
}

GxSpriteFrame* GxSpriteFrameCache::frameByName(const char* name, bool logMissing) {
    const char* text = name ? name : "";
    GxSpriteFrameCache* cache = sharedSpriteFrameCache();
    if (GxSpriteFrame* frame = cache->spriteFrameByName(text)) {
        return frame;
    }
    // A picture asked for again (a reused cell's) is found without a path search or a new frame.
    if (auto* frame = static_cast<GxSpriteFrame*>(cache->m_pictureFrames->objectForKey(text))) {
        return frame;
    }
    GxSpriteFrame* frame = nullptr;
    // Asking the texture cache only for files that exist keeps its own failure lines out of the log.
    GxFileUtils* files = GxFileUtils::sharedFileUtils();
    if (*text && files->isFileExist(files->fullPathForFilename(text))) {
        if (GxTexture2D* texture = GxTextureCache::sharedTextureCache()->addImage(text)) {
            const GxSize size = texture->getContentSize();
            frame = GxSpriteFrame::createWithTexture(texture, GxRect(0.0f, 0.0f, size.width, size.height));
        }
    }
    if (!frame) {
        if (logMissing && failedNames().insert(text).second) {
            GxLog("$$ texture load failed : %s", text);
        }
        frame = GxSpriteFrame::createWithTexture(gxWhiteTexture(), GxRect(0.0f, 0.0f, 2.0f, 2.0f));
        cache->m_standIns.insert(frame);
    }
    cache->m_pictureFrames->setObject(frame, text);
    return frame;
}

void GxSpriteFrameCache::removePictureFrames() {
    m_pictureFrames->removeAllObjects();
    m_standIns.clear();
}

void GxSpriteFrameCache::removeSpriteFramesFromDictionary(GxDictionary* dictionary) {
    GxDictionary* frames = dictionaryForKey(dictionary, "frames");
    if (!frames) {
        return;
    }
    GxArray* keys = GxArray::create();
    for (GxDictElement* element : *frames) {
        if (m_spriteFrames->objectForKey(element->getStrKey())) {
            keys->addObject(GxString::create(element->getStrKey()));
        }
    }
    m_spriteFrames->removeObjectsForKeys(keys);
}

void GxSpriteFrameCache::removeSpriteFramesExcept(const std::vector<std::string>& keep) {
    removePictureFrames();
    std::vector<std::string> removed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::string& plist : m_loadedFileNames) {
            bool kept = false;
            for (const std::string& text : keep) {
                kept = kept || plist.find(text) != std::string::npos;
            }
            if (!kept) {
                removed.push_back(plist);
            }
        }
    }
    for (const std::string& plist : removed) {
        const std::string fullPath = GxFileUtils::sharedFileUtils()->fullPathForFilename(plist);
        GxDictionary* dictionary = GxDictionary::createWithContentsOfFileThreadSafe(fullPath.c_str());
        removeSpriteFramesFromDictionary(dictionary);
        if (dictionary) {
            dictionary->release();
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::string& plist : removed) {
        m_loadedFileNames.erase(plist);
    }
}

bool GxSpriteFrameCache::isSheetLoaded(const std::string& plist) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loadedFileNames.count(plist) > 0;
}

void GxSpriteFrameCache::recordSheet(const std::string& plist) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loadedFileNames.insert(plist);
}

void GxSpriteFrameCache::registerFrames(const GxParsedSheet& sheet, GxTexture2D* texture) {
    for (const GxParsedFrame& parsed : sheet.frames) {
        if (m_spriteFrames->objectForKey(parsed.name)) {
            continue;
        }
        if (!parsed.aliases.empty()) {
            auto* target = new GxString(parsed.name);
            for (const std::string& alias : parsed.aliases) {
                m_spriteFramesAliases->setObject(target, alias);
            }
            target->release();
        }
        auto* frame = new GxSpriteFrame();
        frame->initWithTexture(texture, parsed.rectInPixels, parsed.rotated, parsed.offsetInPixels,
                               parsed.originalSizeInPixels);
        m_spriteFrames->setObject(frame, parsed.name);
        frame->setFrameName(parsed.name);
        frame->release();
    }
}

}  // namespace gx
