#pragma once

#include <string>
#include <utility>

namespace spine {

class spSlot;

// The kinds of attachment, numbered as renderers know them.
enum class spAttachmentType : int {
    Region = 0,
    BoundingBox = 1,
    Mesh = 2,
    SkinnedMesh = 3,
};

// The most vertices one attachment may have: its world vertices fill at most 1000 floats, the scratch
// buffer a renderer keeps. Files with larger attachments are refused when read.
constexpr int kSpMaxAttachmentVertices = 500;

// What a slot can show. Attachments belong to the skins of skeleton data and never change once read, so
// any number of skeletons may show one.
class spAttachment {
public:
    virtual ~spAttachment() = default;
    spAttachment(const spAttachment&) = delete;
    spAttachment& operator=(const spAttachment&) = delete;

    // The floats computeWorldVertices writes: x, y per vertex.
    virtual int getWorldVerticesLength() const = 0;
    // Writes getWorldVerticesLength() floats: the vertices as posed on slot, in the skeleton's space.
    virtual void computeWorldVertices(const spSlot& slot, float* worldVertices) const = 0;

    // The attachment's own name (its skin key unless the file names it otherwise).
    const std::string name;
    const spAttachmentType type;

protected:
    spAttachment(std::string attachmentName, spAttachmentType attachmentType)
        : name(std::move(attachmentName)), type(attachmentType) {}
};

}  // namespace spine
