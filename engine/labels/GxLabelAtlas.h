#pragma once

#include <string>

#include "engine/labels/GxLabelProtocol.h"
#include "engine/nodes/GxAtlasNode.h"

namespace gx {

class GxTexture2D;

// A text drawn from a character map: the texture holds equal tiles in rows, the first one showing the
// character startCharMap, and each byte of the text becomes the tile of (byte - startCharMap) modulo 256.
// The content size is the text's length in tiles by one tile. The director's frame statistics are three
// of these. Main thread only.
class GxLabelAtlas : public GxAtlasNode, public GxLabelProtocol {
public:
    // Null when initWithString fails.
    static GxLabelAtlas* create(const char* text, GxTexture2D* texture, unsigned int itemWidth,
                                unsigned int itemHeight, unsigned int startCharMap);

    bool initWithString(const char* text, GxTexture2D* texture, unsigned int itemWidth,
                        unsigned int itemHeight, unsigned int startCharMap);

    // The atlas grows when the text is longer than it holds; a shorter text keeps it and only draws fewer
    // quads. A text beyond what one atlas can hold is cut to that (with a log line).
    void setString(const char* text) override;
    const char* getString() const override { return m_string.c_str(); }
    void updateAtlasValues() override;

private:
    std::string m_string;
    unsigned int m_mapStartChar = 0;
};

}  // namespace gx
