/*
 * Finds outline FreeType faces for font names and single characters through fontconfig. A name
 * becomes a Request, faceFor has fontconfig match that to a file, and faceForFile opens the file
 * or returns the face already open; faceForCharacter ends in faceForFile as well. The maps by name
 * and by character hold plain pointers to faces that m_facesByFile owns and does not drop before
 * the resolver goes. Failed lookups are remembered as null too, until setConfigurationFile clears
 * them.
 */
#include "engine/platform/linux/GxFontResolver.h"

#include <fontconfig/fontconfig.h>

#include <cstring>

#include "engine/base/GxLog.h"

namespace gx {

namespace {

// A character every Chinese font holds (U+4E2D): the test that a face can stand in for Chinese text.
constexpr FcChar32 kChineseProbe = 0x4E2D;
// A generic alias, not a real family: the fontconfig configuration decides which installed font it
// means.
const char* const kDefaultFamily = "sans-serif";

// One row maps a requested name to a family and weight. The name is compared whole and
// case-sensitively, after familyName has cut off folder and extension.
struct KnownFont {
    const char* name;
    const char* family;  // null: the installed Chinese face
    int weight;
};

// The names the game's labels ask for, and what stands in for them here.
const KnownFont kKnownFonts[] = {
    {"Helvetica", "Helvetica", FC_WEIGHT_REGULAR},
    {"HelveticaNeue-Medium", "Helvetica", FC_WEIGHT_MEDIUM},
    {"Arial", "Arial", FC_WEIGHT_REGULAR},
    {"Arial-BoldMT", "Arial", FC_WEIGHT_BOLD},
    {"TrebuchetMS-Bold", "Trebuchet MS", FC_WEIGHT_BOLD},
    {"GurmukhiMN-Bold", kDefaultFamily, FC_WEIGHT_BOLD},
    {"FZDaHei-B02S", nullptr, FC_WEIGHT_REGULAR},
    {"STHeitiJ-Medium", nullptr, FC_WEIGHT_REGULAR},
};

struct PatternCloser {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternCloser>;
struct CharSetCloser {
    void operator()(FcCharSet* charset) const { FcCharSetDestroy(charset); }
};
// Destroying the set also destroys the patterns in it, so strings read from them must be copied
// before the set goes.
struct FontSetCloser {
    void operator()(FcFontSet* fonts) const { FcFontSetDestroy(fonts); }
};

// The character set stays the pattern's own and must not be destroyed here. A pattern that lists
// none counts as not holding the character.
bool holds(const FcPattern* font, FcChar32 codePoint) {
    FcCharSet* charset = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch &&
           FcCharSetHasChar(charset, codePoint);
}

// "fonts/Marker Felt.ttf" is asked for as "Marker Felt": the platform looks names up as families.
std::string familyName(const std::string& fontName) {
    // Without a '/' the search gives npos, and npos + 1 wraps to 0, which keeps the whole name.
    std::string name = fontName.substr(fontName.find_last_of('/') + 1);
    const size_t dot = name.find_last_of('.');
    // A dot in first place starts the name rather than an extension, so cutting there would leave
    // nothing.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

// The header keeps the configuration as void* and so needs no fontconfig include; the real type
// comes back here.
void GxFontResolver::ConfigCloser::operator()(void* config) const {
    FcConfigDestroy(static_cast<FcConfig*>(config));
}

GxFontResolver& GxFontResolver::sharedResolver() {
    static GxFontResolver instance;
    return instance;
}

// A failed start leaves the member null instead of stopping the program: without the library
// faceForFile gives null, and without the configuration the lookups do.
GxFontResolver::GxFontResolver() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) {
        m_library.reset(library);
    } else {
        GxLog("FreeType could not start: no text can be drawn");
    }
    // This configuration is not made fontconfig's current one, which is why the matching calls
    // below pass it explicitly.
    m_config.reset(FcInitLoadConfigAndFonts());
}

GxFontResolver::~GxFontResolver() = default;

void GxFontResolver::setConfigurationFile(const std::string& file) {
    if (file.empty()) {
        m_config.reset(FcInitLoadConfigAndFonts());
    } else {
        // A new configuration starts empty, so just the fonts that the file names are found,
        // without the system's.
        FcConfig* config = FcConfigCreate();
        if (config &&
            (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue) ||
             !FcConfigBuildFonts(config))) {
            GxLog("fontconfig could not read %s", file.c_str());
            FcConfigDestroy(config);
            config = nullptr;
        }
        // After a failure this stores null: new lookups then find nothing, rather than quietly
        // using the system's fonts.
        m_config.reset(config);
    }
    // m_facesByFile is kept on purpose: callers may still hold its faces, and a file matched again
    // is reused.
    m_facesByName.clear();
    m_facesByCharacter.clear();
    m_chineseLookedUp = false;
    m_chineseFace = nullptr;
}

FT_Face GxFontResolver::faceForCharacter(uint32_t codePoint) {
    const auto known = m_facesByCharacter.find(codePoint);
    // Testing for the entry, not for a non-null face, lets a character that no font has skip the
    // costly sort the next time.
    if (known != m_facesByCharacter.end()) {
        return known->second;
    }
    FT_Face face = nullptr;
    auto* config = static_cast<FcConfig*>(m_config.get());
    PatternPtr pattern(FcPatternCreate());
    std::unique_ptr<FcCharSet, CharSetCloser> wanted(FcCharSetCreate());
    // The pattern keeps its own hold on the character set, so both can be released separately. If
    // a step here fails, null is remembered for the character.
    if (config && pattern && wanted && FcCharSetAddChar(wanted.get(), codePoint) &&
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get())) {
        FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
        // fontconfig expects both substitutions before a sort or match: the first applies the
        // configuration's rules, the second fills in what is still unset.
        FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        // Sorted by how well each font fits, the character set foremost; the first outline face that
        // has the character draws it (colour bitmap fonts are passed over).
        std::unique_ptr<FcFontSet, FontSetCloser> fonts(
            FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
        for (int i = 0; fonts && i < fonts->nfont && !face; ++i) {
            FcChar8* file = nullptr;
            int index = 0;
            // The character set listed in the pattern is checked first, which spares opening files
            // that cannot help.
            if (!holds(fonts->fonts[i], codePoint) ||
                FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) {
                continue;
            }
            // A collection file holds several faces, told apart by index; if the pattern has none,
            // index stays 0, the first face.
            FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
            FT_Face candidate = faceForFile(reinterpret_cast<const char*>(file), index);
            // The opened face has the last word: glyph index 0 means the character is missing, and
            // the loop goes on to the next font.
            if (candidate && FT_Get_Char_Index(candidate, codePoint) != 0) {
                face = candidate;
            }
        }
    }
    m_facesByCharacter.emplace(codePoint, face);
    return face;
}

GxFontFaces GxFontResolver::facesFor(const std::string& fontName) {
    const auto known = m_facesByName.find(fontName);
    if (known != m_facesByName.end()) {
        return known->second;
    }
    GxFontFaces faces;
    // Looked up first because it can serve three ways: as fallback, as primary for a Chinese name,
    // and as the last resort below.
    faces.fallback = chineseFace();
    const Request request = requestFor(fontName);
    faces.primary = request.chinese ? faces.fallback : faceFor(request);
    if (!faces.primary) {
        // The weight is kept, so a bold name still asks for bold. "FZDaHei-B02S" gets here when no
        // Chinese face was found, and then draws with the default sans face and a null fallback.
        faces.primary = faceFor(Request{kDefaultFamily, request.weight, false});
    }
    if (!faces.primary) {
        faces.primary = faces.fallback;
    }
    m_facesByName.emplace(fontName, faces);
    return faces;
}

// The table wins over the name's own parts. Otherwise "fonts/Foo-BoldItalic.ttf" becomes family
// "Foo" in bold; the italic is ignored.
GxFontResolver::Request GxFontResolver::requestFor(const std::string& fontName) {
    const std::string name = familyName(fontName);
    for (const KnownFont& font : kKnownFonts) {
        if (name == font.name) {
            return Request{font.family ? font.family : "", font.weight, font.family == nullptr};
        }
    }
    // PostScript-style names: the family before the first '-', the style after it.
    const size_t dash = name.find('-');
    // With no '-' dash is npos, and substr then takes the whole name as family.
    Request request{name.substr(0, dash), FC_WEIGHT_REGULAR, false};
    // The search starts at the dash, so "Bold" within the family part does not change the weight.
    if (dash != std::string::npos && name.find("Bold", dash) != std::string::npos) {
        request.weight = FC_WEIGHT_BOLD;
    }
    // Reached by an empty name or one that starts with '-', such as "-Bold".
    if (request.family.empty()) {
        request.family = kDefaultFamily;
    }
    return request;
}

FT_Face GxFontResolver::faceFor(const Request& request) {
    if (!m_config) {
        return nullptr;
    }
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) {
        return nullptr;
    }
    // Chinese is asked for by language, leaving the choice of family to fontconfig.
    if (request.chinese) {
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    } else {
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(request.family.c_str()));
    }
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, request.weight);
    // Outlines only: the stroke and the fractional pen positions need them.
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    auto* config = static_cast<FcConfig*>(m_config.get());
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(config, pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return nullptr;
    }
    // fontconfig returns the nearest font even if it lacks the language, so the result must prove
    // it has Chinese. For other requests a substitute family is accepted.
    if (request.chinese && !holds(match.get(), kChineseProbe)) {
        return nullptr;
    }
    int index = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    // The path belongs to match; faceForFile takes it as a std::string, a copy that outlives the
    // pattern.
    return faceForFile(reinterpret_cast<const char*>(file), index);
}

FT_Face GxFontResolver::chineseFace() {
    // A separate flag is needed because null is a valid answer; it also limits the log line to
    // once per configuration.
    if (!m_chineseLookedUp) {
        m_chineseLookedUp = true;
        m_chineseFace = faceFor(Request{"", FC_WEIGHT_REGULAR, true});
        if (!m_chineseFace) {
            GxLog("no installed font holds Chinese characters: Chinese text will not show");
        }
    }
    return m_chineseFace;
}

FT_Face GxFontResolver::faceForFile(const std::string& file, int index) {
    const auto key = std::make_pair(file, index);
    const auto open = m_facesByFile.find(key);
    if (open != m_facesByFile.end()) {
        return open->second.get();
    }
    FT_Face face = nullptr;
    // Failures are not stored in this map, but the callers' maps remember the outcome for their
    // name or character.
    if (!m_library || FT_New_Face(m_library.get(), file.c_str(), index, &face) != 0) {
        return nullptr;
    }
    // Selecting the Unicode charmap is what lets FT_Get_Char_Index take code points. A face
    // refused here has no owner yet and must be closed by hand.
    if (!FT_IS_SCALABLE(face) || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    // From here the map owns the face; callers get a borrowed pointer and must not close it.
    m_facesByFile.emplace(key, std::unique_ptr<FT_FaceRec_, FaceCloser>(face));
    return face;
}

}  // namespace gx
