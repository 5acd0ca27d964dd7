/*
 * Maps a text and its look to the texture showing them, and recycles both map entries and
 * textures. Each mapped texture carries the address of its key in the map, by which takeTexture
 * and forget find the entry again. find leaves its question in m_question and add files a texture
 * under it, so an add belongs right after the find it answers. Mapped textures are not retained;
 * spares are retained and never mapped.
 */
#include "engine/labels/GxLabelTextureStore.h"

#include <cstring>
#include <functional>
#include <string_view>

namespace gx {

namespace {

// Enough for the labels of a screenful of reused cells meeting on equal texts in one frame; each spare is
// a label-sized GL texture.
constexpr size_t kMostSpares = 16;
// Entries of dead textures kept for new texts: as many as a table's cells change in a frame.
constexpr size_t kMostSpareEntries = 64;
// A larger texture (a page of text) is let go rather than kept for a caption.
constexpr size_t kMostSparePixels = size_t(256) * 256;

// The value's bytes in a zeroed word, so unused bytes do not disturb the hash. Floats are hashed
// by their bits to agree with sameBits.
template <class T>
size_t bitsOf(const T& value) {
    static_assert(sizeof(T) <= sizeof(size_t), "one word");
    size_t bits = 0;
    std::memcpy(&bits, &value, sizeof(T));
    return bits;
}

// Unlike ==, this finds a NaN equal to itself, so a key holding one can still be looked up and
// removed; 0.0 and -0.0 count as different. Meant for plain scalars, as padding bytes in a struct
// would be compared too.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool sameBits(const GxSize& a, const GxSize& b) {
    return sameBits(a.width, b.width) && sameBits(a.height, b.height);
}

bool sameBits(const gxColor3B& a, const gxColor3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

void mix(size_t& hash, size_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
}

}  // namespace

GxLabelTextureStore& GxLabelTextureStore::shared() {
    // Never destroyed: textures may outlive static destruction's order.
    static auto* store = new GxLabelTextureStore();
    return *store;
}

// Neither pool grows past its limit, so with the room reserved here adding to them never
// reallocates.
GxLabelTextureStore::GxLabelTextureStore() {
    m_spareEntries.reserve(kMostSpareEntries);
    m_spares.reserve(kMostSpares);
}

// Hashes only some of the fields KeyEqual compares; keys differing in the others, such as
// alignment or stroke colour, share a bucket and are told apart there. A field hashed here must
// also be compared there, or equal keys could hash differently.
size_t GxLabelTextureStore::KeyHash::operator()(const Key& key) const {
    const gxFontDefinition& d = key.definition;
    size_t hash = std::hash<std::string_view>()(key.text);
    mix(hash, std::hash<std::string_view>()(d.m_fontName));
    mix(hash, bitsOf(d.m_fontSize));
    mix(hash, bitsOf(d.m_dimensions.width));
    // One word: red, green and blue in a byte each, then the shadow flag in bit 24 and the stroke
    // flag in bit 25. White with a shadow and no stroke gives 0x1FFFFFF.
    mix(hash, bitsOf(d.m_fontFillColor.r) | bitsOf(d.m_fontFillColor.g) << 8 |
                  bitsOf(d.m_fontFillColor.b) << 16 | size_t(d.m_shadow.m_shadowEnabled) << 24 |
                  size_t(d.m_stroke.m_strokeEnabled) << 25);
    mix(hash, bitsOf(d.m_stroke.m_strokeSize));
    return hash;
}

bool GxLabelTextureStore::KeyEqual::operator()(const Key& a, const Key& b) const {
    const gxFontDefinition& x = a.definition;
    const gxFontDefinition& y = b.definition;
    return a.text == b.text && a.pixelFormat == b.pixelFormat && x.m_fontName == y.m_fontName &&
           x.m_fontSize == y.m_fontSize && x.m_alignment == y.m_alignment &&
           x.m_vertAlignment == y.m_vertAlignment && sameBits(x.m_dimensions, y.m_dimensions) &&
           sameBits(x.m_fontFillColor, y.m_fontFillColor) &&
           x.m_shadow.m_shadowEnabled == y.m_shadow.m_shadowEnabled &&
           sameBits(x.m_shadow.m_shadowOffset, y.m_shadow.m_shadowOffset) &&
           sameBits(x.m_shadow.m_shadowBlur, y.m_shadow.m_shadowBlur) &&
           sameBits(x.m_shadow.m_shadowOpacity, y.m_shadow.m_shadowOpacity) &&
           x.m_stroke.m_strokeEnabled == y.m_stroke.m_strokeEnabled &&
           sameBits(x.m_stroke.m_strokeColor, y.m_stroke.m_strokeColor) &&
           sameBits(x.m_stroke.m_strokeSize, y.m_stroke.m_strokeSize);
}

GxTexture2D* GxLabelTextureStore::find(const char* text, const gxFontDefinition& definition) {
    // Assigned, not copied: the question's strings keep their buffers from text to text.
    m_question.text.assign(text ? text : "");
    m_question.definition = definition;
    // Part of the key, so after the default format changes, textures made in the old one are no
    // longer found.
    m_question.pixelFormat = GxTexture2D::defaultAlphaPixelFormat();
    const auto found = m_textures.find(m_question);
    return found != m_textures.end() ? found->second : nullptr;
}

void GxLabelTextureStore::add(GxTexture2D* texture) {
    // One entry per texture and one texture per key: a second entry would overwrite the address
    // the texture carries, leaving the first behind when it dies.
    if (!texture || texture->getStoreEntry() || m_textures.count(m_question) != 0) {
        return;
    }
    Map::iterator entry;
    if (!m_spareEntries.empty()) {
        Map::node_type node = std::move(m_spareEntries.back());
        m_spareEntries.pop_back();
        // The entry's strings keep their buffers too.
        node.key() = m_question;
        node.mapped() = texture;
        // Cannot meet an equal key, as the count above was 0. The key was changed while the node
        // was outside the map, since changing it inside would leave it in the wrong bucket.
        entry = m_textures.insert(std::move(node)).position;
    } else {
        entry = m_textures.emplace(m_question, texture).first;
    }
    // The address of the key stays valid when the map rehashes, because unordered_map does not
    // move its elements.
    texture->setStoreEntry(&GxLabelTextureStore::forget, &entry->first);
}

bool GxLabelTextureStore::takeTexture(GxTexture2D* texture) {
    if (!texture || texture->getStoreEntry() == nullptr) {
        return false;
    }
    const auto* key = static_cast<const Key*>(texture->getStoreEntry());
    const auto entry = m_textures.find(*key);
    // Cleared before the entry is retired: the node may soon serve another text, and this
    // texture's end must not then remove that text's entry.
    texture->setStoreEntry(nullptr, nullptr);
    if (entry == m_textures.end() || entry->second != texture) {
        return false;
    }
    retire(entry);
    return true;
}

void GxLabelTextureStore::retire(Map::iterator entry) {
    if (m_spareEntries.size() < kMostSpareEntries) {
        // Extracting keeps the node and its key's strings allocated for add to refill.
        m_spareEntries.push_back(m_textures.extract(entry));
    } else {
        m_textures.erase(entry);
    }
}

bool GxLabelTextureStore::keepSpare(GxTexture2D* texture) {
    // Refusing changes nothing: the texture stays mapped and the caller's. 512 x 128 is exactly
    // 65536 pixels and is still kept.
    if (!texture || m_spares.size() >= kMostSpares ||
        size_t(texture->getPixelsWide()) * texture->getPixelsHigh() > kMostSparePixels) {
        return false;
    }
    // A spare will be drawn with another text, so no label may find it under its old one. It may
    // not have been mapped at all, hence the ignored result.
    takeTexture(texture);
    texture->retain();
    m_spares.push_back(texture);
    return true;
}

GxTexture2D* GxLabelTextureStore::takeSpare() {
    if (m_spares.empty()) {
        return nullptr;
    }
    // The store's own reference passes to the caller, who must release it; no count changes here.
    GxTexture2D* texture = m_spares.back();
    m_spares.pop_back();
    return texture;
}

void GxLabelTextureStore::dropSpares() {
    for (GxTexture2D* texture : m_spares) {
        texture->release();
    }
    m_spares.clear();
}

// Called through the hook add sets, with the key's address. Both the key and its address must
// match, so an equal key in another entry is left alone.
void GxLabelTextureStore::forget(const void* entry) {
    GxLabelTextureStore& store = shared();
    const auto found = store.m_textures.find(*static_cast<const Key*>(entry));
    if (found == store.m_textures.end() || &found->first != entry) {
        return;
    }
    store.retire(found);
}

}  // namespace gx
