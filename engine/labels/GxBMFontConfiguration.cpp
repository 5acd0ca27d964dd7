/*
 * Reads a text bitmap font description line by line into padding, line height, an atlas path,
 * character definitions and kerning amounts, and answers look-ups from them. FNTConfigLoadFile is
 * the cached way in: on a miss it goes through create, which reads the file and hands its text to
 * the line parser. Values are cut out of a line as views and converted by small helpers that turn
 * missing or malformed numbers into 0 or none, so a bad number doesn't fail the load; a missing or
 * refused page does.
 */
#include "engine/labels/GxBMFontConfiguration.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/base/GxDictionary.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxString.h"
#include "engine/files/GxFileUtils.h"

namespace gx {

namespace {

GxDictionary* s_configurations = nullptr;

// Character ids stay within 16 bits so that two of them fit side by side in one 32-bit kerning
// key.
constexpr std::uint32_t kMaxUnit = 0xFFFF;

bool startsWith(std::string_view line, std::string_view prefix) {
    return line.substr(0, prefix.size()) == prefix;
}

// The text after the first occurrence of key (which ends in "=") up to the next space; empty when the
// line lacks the key.
std::string_view valueOf(std::string_view line, std::string_view key) {
    const size_t at = line.find(key);
    if (at == std::string_view::npos) {
        return {};
    }
    std::string_view value = line.substr(at + key.size());
    // Without a following space the value runs to the end of the line, including any trailing
    // carriage return; the number parsers stop before it.
    return value.substr(0, value.find(' '));
}

// The leading integer of text, clamped into [low, high]; none when text does not start with one.
std::optional<long long> integerOf(std::string_view text, long long low, long long high) {
    // from_chars accepts a leading minus but not a plus, so the plus is dropped first.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars leaves value untouched on overflow, so the sign of the text decides which bound
    // applies.
    if (error == std::errc::result_out_of_range) {
        return text.front() == '-' ? low : high;
    }
    if (error != std::errc()) {
        return std::nullopt;
    }
    return std::clamp(value, low, high);
}

// A 16-bit unit, or none for a value that is missing or out of that range.
std::optional<std::uint32_t> unitOf(std::string_view text) {
    // The bounds lie one step outside the valid range, so clamping can't turn a bad value into a
    // good one: 70000 becomes 65536 and is still rejected, and -5 becomes -1.
    const std::optional<long long> value = integerOf(text, -1, kMaxUnit + 1LL);
    if (!value || *value < 0 || *value > kMaxUnit) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*value);
}

int intOf(std::string_view text) {
    return static_cast<int>(
        integerOf(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()).value_or(0));
}

std::int16_t shortOf(std::string_view text) {
    return static_cast<std::int16_t>(
        integerOf(text, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max())
            .value_or(0));
}

// The leading number of text; 0 when there is none or it is not finite.
float floatOf(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", hence the finiteness test.
    return error == std::errc() && std::isfinite(value) ? value : 0.0f;
}

}  // namespace

GxBMFontConfiguration* GxBMFontConfiguration::create(const char* fntFile) {
    auto* configuration = new GxBMFontConfiguration();
    return gxAutoreleaseIfInit(configuration, configuration->parseConfigFile(fntFile));
}

bool GxBMFontConfiguration::parseConfigFile(const char* fntFile) {
    if (!fntFile || !*fntFile) {
        return false;
    }
    const std::string fullPath = GxFileUtils::sharedFileUtils()->fullPathForFilename(fntFile);
    GxString* contents = GxString::createWithContentsOfFile(fullPath.c_str());
    if (!contents) {
        GxLog("GxBMFontConfiguration: cannot read %s", fntFile);
        return false;
    }
    // The full path goes along because page names are resolved relative to the font file.
    if (!parseConfigText(contents->getString(), fullPath)) {
        GxLog("GxBMFontConfiguration: %s names no usable page", fntFile);
        return false;
    }
    return true;
}

bool GxBMFontConfiguration::parseConfigText(const std::string& text, const std::string& fntFullPath) {
    bool pageRefused = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline is still parsed; start then passes the end of the text and
        // the loop stops.
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string_view line = std::string_view(text).substr(start, end - start);
        start = end + 1;

        if (startsWith(line, "info face")) {
            // padding=top,right,bottom,left
            std::string_view values = valueOf(line, "padding=");
            int* const fields[] = {&m_padding.top, &m_padding.right, &m_padding.bottom, &m_padding.left};
            // Each pass reads the number before the next comma: "1,2,3,4" gives top 1, then leaves
            // "2,3,4" for right. When the list runs out, the remaining fields become 0.
            for (int* field : fields) {
                *field = intOf(values);
                const size_t comma = values.find(',');
                values = comma == std::string_view::npos ? std::string_view() : values.substr(comma + 1);
            }
        } else if (startsWith(line, "common lineHeight")) {
            m_commonHeight = intOf(valueOf(line, "lineHeight="));
        } else if (startsWith(line, "page id")) {
            // The parse stands on the left of the || so that it runs for every page line, even
            // after a refusal. One refusal is remembered to the end; among accepted pages the last
            // one sets the atlas.
            pageRefused = !parseImageFileName(line, fntFullPath) || pageRefused;
        } else if (startsWith(line, "chars c")) {
            // The character count: the definitions themselves say it.
        } else if (startsWith(line, "char")) {
            parseCharacterDefinition(line);
        } else if (startsWith(line, "kerning first")) {
            parseKerningEntry(line);
        }
    }
    // Only the page decides success: a text without any character or kerning lines still loads.
    return !pageRefused && !m_atlasName.empty();
}

// The page's file name is the text between the line's first two double quotes.
bool GxBMFontConfiguration::parseImageFileName(std::string_view line, const std::string& fntFullPath) {
    const size_t open = line.find('"');
    const size_t close = open == std::string::npos ? std::string::npos : line.find('"', open + 1);
    // A line without a quoted name isn't a refusal. It leaves the atlas name as it was, so the
    // load fails at the end only if no other line sets one.
    if (close == std::string::npos) {
        return true;
    }
    const std::string fileName(line.substr(open + 1, close - open - 1));
    if (!GxFileUtils::isSafeRelativeName(fileName)) {
        GxLog("GxBMFontConfiguration: refusing the page \"%s\": only names inside the font's folder are read",
              fileName.c_str());
        return false;
    }
    m_atlasName = GxFileUtils::sharedFileUtils()->fullPathFromRelativeFile(fileName, fntFullPath);
    return true;
}

// A later definition of the same character replaces an earlier one; a line without a usable id defines
// nothing.
void GxBMFontConfiguration::parseCharacterDefinition(std::string_view line) {
    const std::optional<std::uint32_t> id = unitOf(valueOf(line, "id="));
    if (!id) {
        return;
    }
    // Attributes absent from the line are stored as 0, and the 16-bit ones are clamped: an
    // xadvance of 40000 is kept as 32767.
    gxBMFontDef def;
    def.charID = *id;
    def.rect.origin.x = floatOf(valueOf(line, "x="));
    def.rect.origin.y = floatOf(valueOf(line, "y="));
    def.rect.size.width = floatOf(valueOf(line, "width="));
    def.rect.size.height = floatOf(valueOf(line, "height="));
    def.xOffset = shortOf(valueOf(line, "xoffset="));
    def.yOffset = shortOf(valueOf(line, "yoffset="));
    def.xAdvance = shortOf(valueOf(line, "xadvance="));
    m_fontDefDictionary[def.charID] = def;
}

void GxBMFontConfiguration::parseKerningEntry(std::string_view line) {
    const std::optional<std::uint32_t> first = unitOf(valueOf(line, "first="));
    const std::optional<std::uint32_t> second = unitOf(valueOf(line, "second="));
    if (!first || !second) {
        return;
    }
    // The first character takes the high 16 bits and the second the low ones: 65 and 86 give 65 *
    // 65536 + 86 = 4259926. Order matters, so 86 followed by 65 is a separate entry. A repeated
    // pair keeps its last amount.
    m_kerningDictionary[*first << 16 | *second] = intOf(valueOf(line, "amount="));
}

// The result points into the dictionary's own entry, so it mustn't outlive that entry; null means
// the font doesn't define the character.
const gxBMFontDef* GxBMFontConfiguration::definitionFor(std::uint32_t charID) const {
    const auto found = m_fontDefDictionary.find(charID);
    return found == m_fontDefDictionary.end() ? nullptr : &found->second;
}

int GxBMFontConfiguration::kerningAmount(std::uint32_t first, std::uint32_t second) const {
    // Larger ids would spill into the other half of the key and hit a wrong pair: 65 with 65622
    // would produce the same key as 65 with 86.
    if (m_kerningDictionary.empty() || first > kMaxUnit || second > kMaxUnit) {
        return 0;
    }
    const auto found = m_kerningDictionary.find(first << 16 | second);
    return found == m_kerningDictionary.end() ? 0 : found->second;
}

GxBMFontConfiguration* FNTConfigLoadFile(const char* fntFile) {
    if (!fntFile) {
        return nullptr;
    }
    if (!s_configurations) {
        s_configurations = new GxDictionary();
    }
    // The key is the name as passed in, not the resolved path, so two spellings of one file are
    // parsed and cached separately.
    auto* configuration = static_cast<GxBMFontConfiguration*>(s_configurations->objectForKey(fntFile));
    if (!configuration) {
        configuration = GxBMFontConfiguration::create(fntFile);
        // A failed load isn't cached: the next call with that name tries the file again and, on
        // another failure, returns null again.
        if (configuration) {
            s_configurations->setObject(configuration, fntFile);
        }
    }
    return configuration;
}

void FNTConfigRemoveCache() {
    if (s_configurations) {
        s_configurations->removeAllObjects();
        // Leaves the pointer null, so the next FNTConfigLoadFile call builds a new dictionary and
        // parses its file afresh.
        gxReleaseNull(s_configurations);
    }
}

}  // namespace gx
