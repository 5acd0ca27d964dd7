#pragma once

#include <cstddef>

namespace gx {

class GxTexture2D;
struct GxRgbaBitmap;

// Where one label's bitmap sits on a page: the slot's whole rectangle in the page's pixels, its frame
// included. The page is held by the pages while the slot is taken, not by the slot.
struct GxLabelSlot {
    GxTexture2D* page = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The shared textures TTF labels' bitmaps are packed into, so that labels drawn near one another, and the
// pictures between them, go out in one draw rather than one each. A page is kGxLabelPageSide pixels
// square, RGBA8888 and premultiplied, as a label's own texture would be; it is cut into shelves, rows of
// slots of one height. A bitmap sits in its slot inside a frame of one pixel that repeats its edge pixels,
// so linear sampling anywhere inside the bitmap's rectangle reads exactly what sampling a texture of the
// bitmap alone (clamped to its edges) reads. Slot sizes are rounded up, so a label drawn again with a text
// of about the same size keeps its slot and draws in place; a freed slot is taken again by a bitmap of its
// shelf's height that fits it. A page goes when its last slot is freed. Main thread only, with the GL
// context current.
class GxLabelPages {
public:
    static constexpr int kGxLabelPageSide = 1024;

    // Draws the bitmap (premultiplied RGBA, rows top first) into slot: in place when it fits the slot it
    // has, else into a new slot, the old one freed. False, the slot freed, for a bitmap a page cannot
    // hold, pages that are off, or a GL that refuses a page.
    static bool place(const GxRgbaBitmap& bitmap, GxLabelSlot& slot);
    // Frees the slot, if it is taken, and empties it.
    static void release(GxLabelSlot& slot);

    // With pages off every label renders into a texture of its own: the reference a page is compared
    // with. On by default; labels follow at their next rendering.
    static void setEnabled(bool enabled);
    static bool isEnabled();
    // Pages alive now.
    static std::size_t pageCount();
};

}  // namespace gx
