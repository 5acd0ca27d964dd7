/*
 * Turns the text of an atlas into pages and regions, has the host's hook make a texture per page,
 * and derives texture coordinates from the sizes that hook reports. Both create functions lead to
 * read, whose order matters: parsing comes first, so a malformed file costs no texture, and the
 * UVs come last because they divide by the texture sizes. Parse faults travel as an exception that
 * read turns into null and an error text. Regions point at pages and the name map views the region
 * names, so neither vector may change once read has filled them.
 */
#include "extensions/spine/spAtlas.h"

#include <charconv>
#include <climits>
#include <utility>

#include "engine/base/GxLog.h"
#include "engine/files/GxFileUtils.h"

namespace spine {
namespace {

// Texture sides stop here, so sums of two coordinates stay far inside an int.
constexpr int kMaxPixel = 65535;

// Thrown by the parser's fail and caught in spAtlas::read, so it does not leave this file.
struct AtlasError {
    std::string message;
};

// Strips carriage returns as well as spaces and tabs, so a file with CRLF line ends parses like
// one with LF: "size: 4, 8\r" loses its last character. The result still views the caller's text.
std::string_view trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Matches the whole name, case included, by linear search; *out keeps its old value when nothing
// matches.
template <typename Enum, size_t N>
bool lookUp(std::string_view name, const std::pair<const char*, Enum> (&table)[N], Enum* out) {
    for (const auto& [text, value] : table) {
        if (name == text) {
            *out = value;
            return true;
        }
    }
    return false;
}

constexpr std::pair<const char*, spAtlasFormat> kFormats[] = {
    {"Alpha", spAtlasFormat::Alpha},
    {"Intensity", spAtlasFormat::Intensity},
    {"LuminanceAlpha", spAtlasFormat::LuminanceAlpha},
    {"RGB565", spAtlasFormat::RGB565},
    {"RGBA4444", spAtlasFormat::RGBA4444},
    {"RGB888", spAtlasFormat::RGB888},
    {"RGBA8888", spAtlasFormat::RGBA8888},
};

constexpr std::pair<const char*, spAtlasFilter> kFilters[] = {
    {"Nearest", spAtlasFilter::Nearest},
    {"Linear", spAtlasFilter::Linear},
    {"MipMap", spAtlasFilter::MipMap},
    {"MipMapNearestNearest", spAtlasFilter::MipMapNearestNearest},
    {"MipMapLinearNearest", spAtlasFilter::MipMapLinearNearest},
    {"MipMapNearestLinear", spAtlasFilter::MipMapNearestLinear},
    {"MipMapLinearLinear", spAtlasFilter::MipMapLinearLinear},
};

// Reads the lines of an atlas into pages and regions, checking every value; throws AtlasError with the
// line number on the first fault.
class AtlasParser {
public:
    // Both vectors must start empty: the parser's own per-page and per-region lists are matched to
    // them by index.
    AtlasParser(std::vector<spAtlasPage>& pages, std::vector<spAtlasRegion>& regions)
        : m_pages(pages), m_regions(regions) {}

    // Works line by line: a blank line closes the section, the first line after it names a page,
    // and from then on a line without a colon starts a region while one with a colon sets a
    // property of whatever was begun last.
    void parse(std::string_view text) {
        // A UTF-8 byte order mark would otherwise become part of the first page's name.
        if (text.substr(0, 3) == "\xEF\xBB\xBF") {
            text.remove_prefix(3);
        }
        bool expectPage = true;
        while (!text.empty()) {
            const size_t end = text.find('\n');
            const std::string_view line = trim(text.substr(0, end));
            // The last line may lack a newline; npos + 1 would wrap to 0, remove nothing and loop
            // forever.
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            ++m_line;
            if (line.empty()) {
                // Must come before the target is reset, since finishRegion checks a region only
                // while it is the target. Further blank lines find no target and change nothing.
                finishRegion();
                m_target = Target::None;
                expectPage = true;
                continue;
            }
            const size_t colon = line.find(':');
            // Tested before the colon, because a bare name is a page here and a region anywhere
            // else.
            if (expectPage) {
                beginPage(line, colon);
                expectPage = false;
            } else if (colon == std::string_view::npos) {
                beginRegion(line);
            } else {
                property(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
            }
        }
        // The text may end without a blank line, which leaves the last region still unchecked.
        finishRegion();
        // Page pointers are set only now: adding a page can reallocate m_pages and would leave
        // earlier pointers dangling.
        for (size_t i = 0; i < m_regions.size(); ++i) {
            m_regions[i].page = &m_pages[m_regionPages[i]];
        }
    }

private:
    enum class Target { None, Page, Region };
    // One bit per property, collected in m_seen. Pages and regions can share kSize because m_seen
    // is cleared whenever either begins.
    enum Key : unsigned {
        kXy = 1u << 0,
        kSize = 1u << 1,
        kOrig = 1u << 2,
        kOffset = 1u << 3,
        kRotate = 1u << 4,
        kIndex = 1u << 5,
        kSplit = 1u << 6,
        kPad = 1u << 7,
        kFormat = 1u << 8,
        kFilter = 1u << 9,
        kRepeat = 1u << 10,
    };

    // A region's missing or misfit values are noticed when it is finished, so m_line may then be a
    // later line; those messages name the region as well.
    [[noreturn]] void fail(const std::string& what) const {
        throw AtlasError{"line " + std::to_string(m_line) + ": " + what};
    }

    // No region can be open here, as a page name comes only at the start of the text or after a
    // blank line.
    void beginPage(std::string_view name, size_t colon) {
        const std::string file(name);
        if (colon != std::string_view::npos) {
            fail("expected an image name, found \"" + file + "\"");
        }
        // The name becomes a path beside the atlas: it must stay inside that folder.
        if (!gx::GxFileUtils::isSafeRelativeName(file)) {
            fail("image name \"" + file + "\" leaves the atlas's folder");
        }
        m_pages.emplace_back();
        m_pages.back().name = file;
        // Grows in step with m_pages; -1 x -1 stays if the page has no size line, which turns the
        // bounds check off.
        m_declaredSizes.emplace_back(-1, -1);
        m_target = Target::Page;
        m_seen = 0;
    }

    // Finishes the region before it first, while m_regions.back() and m_seen still describe that
    // one. The first line with text begins a page, so m_pages is not empty here.
    void beginRegion(std::string_view name) {
        finishRegion();
        m_regions.emplace_back();
        m_regions.back().name = std::string(name);
        m_regionPages.push_back(m_pages.size() - 1);
        m_target = Target::Region;
        m_seen = 0;
    }

    void property(std::string_view key, std::string_view value) {
        if (m_target == Target::None) {
            fail("property \"" + std::string(key) + "\" outside a page or region");
        }
        std::vector<std::string_view> values;
        // Splits at commas and keeps empty pieces: "2,,4" gives "2", "" and "4", and an empty
        // value gives one empty piece, so expectCount and number can refuse them. For the last
        // piece the length is cut to what remains.
        for (size_t start = 0;;) {
            const size_t comma = value.find(',', start);
            values.push_back(trim(value.substr(start, comma - start)));
            if (comma == std::string_view::npos) {
                break;
            }
            start = comma + 1;
        }
        if (m_target == Target::Page) {
            pageProperty(key, values);
        } else {
            regionProperty(key, values);
        }
    }

    // Only the drawing hints land in the page itself. The declared size is kept aside for checking
    // regions, since the page's width and height belong to the texture hook.
    void pageProperty(std::string_view key, const std::vector<std::string_view>& values) {
        spAtlasPage& page = m_pages.back();
        if (key == "size") {
            see(kSize, key);
            expectCount(key, values, 2);
            m_declaredSizes.back() = {number(values[0], 0, kMaxPixel), number(values[1], 0, kMaxPixel)};
        } else if (key == "format") {
            see(kFormat, key);
            expectCount(key, values, 1);
            if (!lookUp(values[0], kFormats, &page.format)) {
                fail("unknown format \"" + std::string(values[0]) + "\"");
            }
        } else if (key == "filter") {
            see(kFilter, key);
            expectCount(key, values, 2);
            if (!lookUp(values[0], kFilters, &page.minFilter) ||
                !lookUp(values[1], kFilters, &page.magFilter)) {
                fail("unknown filter");
            }
        } else if (key == "repeat") {
            see(kRepeat, key);
            expectCount(key, values, 1);
            const std::string_view repeat = values[0];
            // With the value held to these four words, looking for single letters is enough below:
            // "xy" repeats both ways, and "none" contains neither letter.
            if (repeat != "none" && repeat != "x" && repeat != "y" && repeat != "xy") {
                fail("unknown repeat \"" + std::string(repeat) + "\"");
            }
            page.uWrap =
                repeat.find('x') != std::string_view::npos ? spAtlasWrap::Repeat : spAtlasWrap::ClampToEdge;
            page.vWrap =
                repeat.find('y') != std::string_view::npos ? spAtlasWrap::Repeat : spAtlasWrap::ClampToEdge;
        } else {
            fail("unknown page property \"" + std::string(key) + "\"");
        }
    }

    void regionProperty(std::string_view key, const std::vector<std::string_view>& values) {
        spAtlasRegion& region = m_regions.back();
        if (key == "rotate") {
            see(kRotate, key);
            expectCount(key, values, 1);
            // Only upright and a quarter turn can be stored in the flag, so another angle such as
            // "180" is refused.
            if (values[0] == "true" || values[0] == "90") {
                region.rotate = true;
            } else if (values[0] == "false" || values[0] == "0") {
                region.rotate = false;
            } else {
                fail("unsupported rotate \"" + std::string(values[0]) + "\"");
            }
        } else if (key == "xy") {
            pair(kXy, key, values, 0, &region.x, &region.y);
        } else if (key == "size") {
            pair(kSize, key, values, 0, &region.width, &region.height);
        } else if (key == "orig") {
            // The minimum is 1 here, where the other pairs allow 0: a picture's original size has
            // to stay above 0.
            pair(kOrig, key, values, 1, &region.originalWidth, &region.originalHeight);
        } else if (key == "offset") {
            pair(kOffset, key, values, 0, &region.offsetX, &region.offsetY);
        } else if (key == "index") {
            see(kIndex, key);
            expectCount(key, values, 1);
            // -1 is accepted, as it is the region's own value for no index.
            region.index = number(values[0], -1, INT_MAX);
        } else if (key == "split" || key == "pad") {
            // Nine-patch data, of no use to skeletons; checked like any other numbers.
            see(key == "split" ? kSplit : kPad, key);
            expectCount(key, values, 4);
            for (std::string_view value : values) {
                // Called for its checks alone; the number is dropped.
                number(value, 0, kMaxPixel);
            }
        } else {
            fail("unknown region property \"" + std::string(key) + "\"");
        }
    }

    // Reads two whole numbers from min to kMaxPixel. The count is checked before values is
    // indexed.
    void pair(Key bit, std::string_view key, const std::vector<std::string_view>& values, int min, int* first,
              int* second) {
        see(bit, key);
        expectCount(key, values, 2);
        *first = number(values[0], min, kMaxPixel);
        *second = number(values[1], min, kMaxPixel);
    }

    // Checks the open region as a whole and fills in what it left out. This waits until the region
    // ends because its properties may come in any order.
    void finishRegion() {
        if (m_target != Target::Region) {
            return;
        }
        spAtlasRegion& region = m_regions.back();
        const std::string name = "region \"" + region.name + "\": ";
        if (!(m_seen & kXy) || !(m_seen & kSize)) {
            fail(name + "needs both xy and size");
        }
        // Without an orig line nothing was stripped, so the packed size is the original one. A
        // packed size of 0 is therefore accepted only together with orig.
        if (!(m_seen & kOrig)) {
            if (region.width <= 0 || region.height <= 0) {
                fail(name + "an empty region needs an orig size");
            }
            region.originalWidth = region.width;
            region.originalHeight = region.height;
        }
        const auto [pageWidth, pageHeight] = m_declaredSizes[m_regionPages.back()];
        // A rotated region swaps its sides on the page: 30 x 20 stored at 10,5 reaches 30 across
        // and 35 down. The sums stay at or below 131070.
        const int right = region.x + (region.rotate ? region.height : region.width);
        const int bottom = region.y + (region.rotate ? region.width : region.height);
        // An edge may lie exactly on the page's border. The width alone tells whether a size was
        // declared, as both values are set together.
        if (pageWidth >= 0 && (right > pageWidth || bottom > pageHeight)) {
            fail(name + "reaches outside its page");
        }
        // Keeps a second call, such as a blank line followed by the end of the text, from checking
        // the same region again.
        m_target = Target::None;
    }

    // Refuses a property repeated within one page or region instead of letting the later value
    // win.
    void see(Key bit, std::string_view key) {
        if (m_seen & bit) {
            fail("\"" + std::string(key) + "\" given twice");
        }
        m_seen |= bit;
    }

    void expectCount(std::string_view key, const std::vector<std::string_view>& values, size_t count) {
        if (values.size() != count) {
            fail("\"" + std::string(key) + "\" needs " + std::to_string(count) + " values");
        }
    }

    // The text must be a number from end to end: "12px" stops at the p and fails, as do an empty
    // text and a value too large for int. "70000" parses, but is then refused where the limit is
    // kMaxPixel.
    int number(std::string_view text, int min, int max) const {
        int value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, status] = std::from_chars(text.data(), end, value);
        if (text.empty() || status != std::errc() || stop != end) {
            fail("\"" + std::string(text) + "\" is not a whole number");
        }
        if (value < min || value > max) {
            fail(std::string(text) + " is outside " + std::to_string(min) + " to " + std::to_string(max));
        }
        return value;
    }

    std::vector<spAtlasPage>& m_pages;
    std::vector<spAtlasRegion>& m_regions;
    // Per page, the size its file declares, or -1 x -1; per region, the index of its page.
    std::vector<std::pair<int, int>> m_declaredSizes;
    std::vector<size_t> m_regionPages;
    Target m_target = Target::None;
    // The Key bits given so far for the current page or region.
    unsigned m_seen = 0;
    // Counts from 1, blank lines included, as it is raised before a line is handled.
    int m_line = 0;
};

}  // namespace

// The bytes need to live only until read returns, since the parser copies names into strings.
std::unique_ptr<spAtlas> spAtlas::createFromFile(const std::string& path, int threaded, const spHooks& hooks,
                                                 std::string* error) {
    unsigned long length = 0;
    const std::unique_ptr<unsigned char[]> bytes = spReadFile(hooks, path, &length, error);
    if (!bytes) {
        return nullptr;
    }
    const size_t slash = path.rfind('/');
    // Keeps the slash, so an image name can simply be appended: "ui/hero.atlas" gives "ui/", and a
    // path without a slash gives an empty folder.
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return read(std::string_view(reinterpret_cast<const char*>(bytes.get()), length), dir, threaded, hooks,
                path, error);
}

std::unique_ptr<spAtlas> spAtlas::create(std::string_view text, const std::string& dir, int threaded,
                                         const spHooks& hooks, std::string* error) {
    return read(text, dir, threaded, hooks, "atlas", error);
}

std::unique_ptr<spAtlas> spAtlas::read(std::string_view text, const std::string& dir, int threaded,
                                       const spHooks& hooks, const std::string& source, std::string* error) {
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<spAtlas> atlas(new spAtlas(hooks));
    try {
        AtlasParser(atlas->m_pages, atlas->m_regions).parse(text);
    } catch (const AtlasError& failure) {
        // No page has a texture yet, so destroying the half-filled atlas calls no hook.
        spReportError(source + ": " + failure.message, error);
        return nullptr;
    }
    for (size_t i = 0; i < atlas->m_regions.size(); ++i) {
        // emplace leaves an existing key alone, so the first region of a name wins. The keys are
        // views into the region names and would dangle if m_regions grew or a name changed.
        atlas->m_regionByName.emplace(atlas->m_regions[i].name, i);
    }
    atlas->createTextures(dir, threaded);
    atlas->computeUVs();
    return atlas;
}

// Pages whose texture was not made are skipped, so the release hook is not handed a page with a
// null rendererObject.
spAtlas::~spAtlas() {
    for (spAtlasPage& page : m_pages) {
        if (page.rendererObject && m_hooks.disposeTexture) {
            m_hooks.disposeTexture(&page);
        }
    }
}

const spAtlasRegion* spAtlas::findRegion(std::string_view name) const {
    const auto found = m_regionByName.find(name);
    return found == m_regionByName.end() ? nullptr : &m_regions[found->second];
}

void spAtlas::createTextures(const std::string& dir, int threaded) {
    for (spAtlasPage& page : m_pages) {
        if (m_hooks.createTexture) {
            // The hook is expected to fill in the page's width, height and rendererObject. The
            // path string lasts only for this call.
            m_hooks.createTexture(&page, (dir + page.name).c_str(), threaded);
        }
        // One unusable side zeroes both, so 64 x -1 becomes 0 x 0. A missing texture is logged but
        // does not fail the atlas.
        if (page.width <= 0 || page.height <= 0) {
            gx::GxLog("spine: atlas page \"%s\" has no texture; its regions draw nothing", page.name.c_str());
            page.width = 0;
            page.height = 0;
        }
    }
}

// On a page 256 wide, a region at x 64 with size 32 x 16 gets u 0.25 and u2 0.375; rotated, it is
// 16 across and u2 is 0.3125.
void spAtlas::computeUVs() {
    for (spAtlasRegion& region : m_regions) {
        const spAtlasPage& page = *region.page;
        // Avoids dividing by zero; these regions keep their initial coordinates of 0.
        if (page.width == 0 || page.height == 0) {
            continue;
        }
        const float width = static_cast<float>(page.width);
        const float height = static_cast<float>(page.height);
        region.u = static_cast<float>(region.x) / width;
        region.v = static_cast<float>(region.y) / height;
        region.u2 = static_cast<float>(region.x + (region.rotate ? region.height : region.width)) / width;
        region.v2 = static_cast<float>(region.y + (region.rotate ? region.width : region.height)) / height;
    }
}

}  // namespace spine
