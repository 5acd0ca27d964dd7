#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace gx {

// The faces one font name draws with: the face the name resolves to, and a face holding Chinese
// characters for those the first lacks (often the same face).
struct GxFontFaces {
    FT_Face primary = nullptr;
    FT_Face fallback = nullptr;
};

// Turns the phone platform's font names ("Helvetica", "Arial-BoldMT", "FZDaHei-B02S", ...) into loaded
// FreeType faces. Known names go through a small table to a family and weight, other names to their
// own family (with the weight their style names); fontconfig picks the installed file, falling back to
// the default sans face the way the platform falls back to its system font. A character neither face
// of a name holds comes from the face fontconfig finds for it by its character set, as the platform
// draws any character some installed font has. Each name and character is resolved once and each file
// opened once: texts drawn later reuse the faces. Main thread only.
class GxFontResolver {
public:
    static GxFontResolver& sharedResolver();

    // Null primary when no font at all can be loaded; null fallback when no installed font holds Chinese.
    GxFontFaces facesFor(const std::string& fontName);
    // An outline face holding the character; null when no installed font has it.
    FT_Face faceForCharacter(uint32_t codePoint);
    // Reads the fonts through the fontconfig configuration file instead of the system's (empty: the
    // system's again) and forgets every name and character resolved so far.
    void setConfigurationFile(const std::string& file);

    GxFontResolver(const GxFontResolver&) = delete;
    GxFontResolver& operator=(const GxFontResolver&) = delete;

private:
    struct Request {
        std::string family;
        int weight;  // as fontconfig numbers it
        bool chinese;
    };
    struct FaceCloser {
        void operator()(FT_Face face) const { FT_Done_Face(face); }
    };
    struct LibraryCloser {
        void operator()(FT_Library library) const { FT_Done_FreeType(library); }
    };
    struct ConfigCloser {
        void operator()(void* config) const;
    };

    GxFontResolver();
    ~GxFontResolver();

    static Request requestFor(const std::string& fontName);
    FT_Face faceFor(const Request& request);
    FT_Face chineseFace();
    FT_Face faceForFile(const std::string& file, int index);

    // Faces belong to the library: declared first, it is destroyed after them.
    std::unique_ptr<FT_LibraryRec_, LibraryCloser> m_library;
    std::unique_ptr<void, ConfigCloser> m_config;
    std::map<std::pair<std::string, int>, std::unique_ptr<FT_FaceRec_, FaceCloser>> m_facesByFile;
    std::map<std::string, GxFontFaces> m_facesByName;
    std::map<uint32_t, FT_Face> m_facesByCharacter;
    bool m_chineseLookedUp = false;
    FT_Face m_chineseFace = nullptr;
};

}  // namespace gx
