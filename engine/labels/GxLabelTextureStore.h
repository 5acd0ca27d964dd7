#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/textures/GxTexture2D.h"

namespace gx {

// The textures of system-font labels by what they show: the text and everything that changes its bitmap
// (the prepared font definition and the pixel format images are converted to). The rasteriser's output
// for one input is always the same, so labels showing the same text with the same look hold one texture
// and their quads join one draw. The store does not retain what it maps: an entry dies with its texture
// (GxTexture2D tells the store), so the store never outgrows the labels' textures.
//
// A texture the store maps may be held by several labels and must keep its pixels; only a texture its
// label alone holds, taken out of the store first (takeTexture), may be drawn again in place. So that a
// table's reused cells, whose labels part and meet again on equal texts, allocate nothing once warm, a
// texture its label leaves for an equal one already mapped is kept as a spare (a few at most) and drawn
// with the next new text, and map entries are moved from text to text rather than made anew.
// Main thread only, like the labels and GL textures.
class GxLabelTextureStore {
public:
    static GxLabelTextureStore& shared();

    // The texture showing text with definition, or null. The store remembers the question for add.
    GxTexture2D* find(const char* text, const gxFontDefinition& definition);
    // Maps texture under the last question asked (the caller has just drawn it so). A texture already
    // mapped is left as it is.
    void add(GxTexture2D* texture);
    // Stops mapping a texture its holder alone holds, so it may be drawn again in place; false when the
    // store did not map it.
    bool takeTexture(GxTexture2D* texture);
    // Keeps a texture only its caller holds, which it is about to let go of, for a later new text: out
    // of the map, retained by the store. False when the store keeps enough spares already or the
    // texture is larger than a caption's.
    bool keepSpare(GxTexture2D* texture);
    // A spare texture handed to the caller (retained for it), or null.
    GxTexture2D* takeSpare();
    // Lets the spares go (they are GL textures of the current context).
    void dropSpares();

    size_t mappedCount() const { return m_textures.size(); }

private:
    struct Key {
        std::string text;
        gxFontDefinition definition;
        GxTexture2DPixelFormat pixelFormat = kGxTexture2DPixelFormatRGBA8888;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    // Bit for bit, floats included: the same bits are the same input to the rasteriser.
    struct KeyEqual {
        bool operator()(const Key& a, const Key& b) const;
    };
    using Map = std::unordered_map<Key, GxTexture2D*, KeyHash, KeyEqual>;

    GxLabelTextureStore();
    static void forget(const void* entry);
    // Takes an entry out of the map, keeping it for a later text while there is room.
    void retire(Map::iterator entry);

    Map m_textures;
    Key m_question;
    std::vector<Map::node_type> m_spareEntries;
    std::vector<GxTexture2D*> m_spares;
};

}  // namespace gx
