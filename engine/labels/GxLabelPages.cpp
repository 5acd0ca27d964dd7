#include "engine/labels/GxLabelPages.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/base/GxLog.h"
#include "engine/platform/linux/GxRgbaBitmap.h"
#include "engine/textures/GxTexture2D.h"

namespace gx {

namespace {

constexpr int kSide = GxLabelPages::kGxLabelPageSide;

// A slot a few pixels larger than its bitmap takes the label's next text of about the same size in place.
int slotWidth(int bitmapWidth) {
    return (bitmapWidth + 2 + 7) & ~7;
}

int slotHeight(int bitmapHeight) {
    return (bitmapHeight + 2 + 3) & ~3;
}

// A shelf takes slots no more than this much lower than itself, so short texts do not waste tall rows.
constexpr int kShelfSlack = 8;

bool shelfTakes(int shelfHeight, int height) {
    return shelfHeight >= height && shelfHeight <= height + kShelfSlack;
}

// A free span wider than a slot by this much gives the rest back.
constexpr int kLeastSplit = 16;

// The framing buffer is let go after an upload that grew it past this, as the text bitmaps are.
constexpr size_t kMostKeptBytes = size_t(1) << 20;

struct Span {
    int x;
    int y;
    int width;
    int height;
};

struct Shelf {
    int y;
    int height;
    int end;  // where the next slot of the shelf starts
};

struct Page {
    GxTexture2D* texture;  // retained
    std::vector<Shelf> shelves;
    std::vector<Span> freeSpans;
    int bottom = 0;  // where the next shelf starts
    int used = 0;
};

struct Pages {
    std::vector<Page> pages;
    bool enabled = true;
    std::unique_ptr<unsigned char[]> framed;
    size_t framedBytes = 0;
};

// Never destroyed: labels released while the process ends may still free their slots.
Pages& state() {
    static Pages* pages = new Pages;
    return *pages;
}

bool takeFromPage(Page& page, int width, int height, GxLabelSlot& slot) {
    int best = -1;
    for (size_t i = 0; i < page.freeSpans.size(); ++i) {
        const Span& span = page.freeSpans[i];
        if (shelfTakes(span.height, height) && span.width >= width &&
            (best < 0 || span.width < page.freeSpans[static_cast<size_t>(best)].width)) {
            best = static_cast<int>(i);
        }
    }
    if (best >= 0) {
        Span& span = page.freeSpans[static_cast<size_t>(best)];
        slot = GxLabelSlot{page.texture, span.x, span.y, width, span.height};
        if (span.width - width >= kLeastSplit) {
            span.x += width;
            span.width -= width;
        } else {
            slot.width = span.width;
            span = page.freeSpans.back();
            page.freeSpans.pop_back();
        }
        ++page.used;
        return true;
    }
    for (Shelf& shelf : page.shelves) {
        if (shelfTakes(shelf.height, height) && kSide - shelf.end >= width) {
            slot = GxLabelSlot{page.texture, shelf.end, shelf.y, width, shelf.height};
            shelf.end += width;
            ++page.used;
            return true;
        }
    }
    if (kSide - page.bottom < height) {
        return false;
    }
    page.shelves.push_back(Shelf{page.bottom, height, width});
    slot = GxLabelSlot{page.texture, 0, page.bottom, width, height};
    page.bottom += height;
    ++page.used;
    return true;
}

bool take(int width, int height, GxLabelSlot& slot) {
    Pages& pages = state();
    for (Page& page : pages.pages) {
        if (takeFromPage(page, width, height, slot)) {
            return true;
        }
    }
    auto* texture = new GxTexture2D();
    if (!texture->initForPremultipliedPixels(kSide, kSide)) {
        texture->release();
        return false;
    }
    pages.pages.push_back(Page{texture, {}, {}, 0, 0});
    return takeFromPage(pages.pages.back(), width, height, slot);
}

// The bitmap inside a frame of one pixel repeating its edges, into the kept buffer; null when memory runs
// out.
const unsigned char* framed(const GxRgbaBitmap& bitmap) {
    Pages& pages = state();
    const size_t width = bitmap.width;
    const size_t height = bitmap.height;
    const size_t rowBytes = (width + 2) * 4;
    const size_t bytes = rowBytes * (height + 2);
    if (!pages.framed || pages.framedBytes < bytes) {
        pages.framed.reset(new (std::nothrow) unsigned char[bytes]);
        pages.framedBytes = pages.framed ? bytes : 0;
        if (!pages.framed) {
            return nullptr;
        }
    }
    unsigned char* out = pages.framed.get();
    for (size_t row = 0; row < height + 2; ++row) {
        const size_t from = row == 0 ? 0 : (row > height ? height - 1 : row - 1);
        const unsigned char* source = bitmap.pixels.get() + from * width * 4;
        unsigned char* target = out + row * rowBytes;
        std::memcpy(target, source, 4);
        std::memcpy(target + 4, source, width * 4);
        std::memcpy(target + 4 + width * 4, source + (width - 1) * 4, 4);
    }
    return out;
}

}  // namespace

bool GxLabelPages::place(const GxRgbaBitmap& bitmap, GxLabelSlot& slot) {
    Pages& pages = state();
    const int width = slotWidth(bitmap.width);
    const int height = slotHeight(bitmap.height);
    if (!pages.enabled || !bitmap.pixels || bitmap.width == 0 || bitmap.height == 0 || width > kSide ||
        height > kSide) {
        release(slot);
        return false;
    }
    if (!slot.page || bitmap.width + 2 > slot.width || bitmap.height + 2 > slot.height) {
        // Taken before the old slot is freed, so a page whose one label grows is not let go and made again.
        GxLabelSlot fresh;
        if (!take(width, height, fresh)) {
            release(slot);
            return false;
        }
        release(slot);
        slot = fresh;
    }
    const unsigned char* pixels = framed(bitmap);
    const bool uploaded = pixels && slot.page->updateWithData(pixels, static_cast<unsigned int>(slot.x),
                                                              static_cast<unsigned int>(slot.y),
                                                              bitmap.width + 2u, bitmap.height + 2u);
    if (pages.framedBytes > kMostKeptBytes) {
        pages.framed.reset();
        pages.framedBytes = 0;
    }
    if (!uploaded) {
        GxLog("GxLabelPages: a text of %u x %u pixels could not be drawn on its page", bitmap.width,
              bitmap.height);
        release(slot);
        return false;
    }
    return true;
}

void GxLabelPages::release(GxLabelSlot& slot) {
    if (!slot.page) {
        return;
    }
    Pages& pages = state();
    for (size_t i = 0; i < pages.pages.size(); ++i) {
        Page& page = pages.pages[i];
        if (page.texture != slot.page) {
            continue;
        }
        Shelf* shelf = nullptr;
        for (Shelf& candidate : page.shelves) {
            if (candidate.y == slot.y) {
                shelf = &candidate;
            }
        }
        if (shelf && slot.x + slot.width == shelf->end) {
            // The shelf's last slot gives its room back, and so do the free spans it then ends with.
            shelf->end = slot.x;
            for (size_t s = 0; s < page.freeSpans.size();) {
                const Span& span = page.freeSpans[s];
                if (span.y == shelf->y && span.x + span.width == shelf->end) {
                    shelf->end = span.x;
                    page.freeSpans[s] = page.freeSpans.back();
                    page.freeSpans.pop_back();
                    s = 0;
                } else {
                    ++s;
                }
            }
        } else {
            page.freeSpans.push_back(Span{slot.x, slot.y, slot.width, slot.height});
        }
        if (--page.used == 0) {
            page.texture->release();
            if (i + 1 != pages.pages.size()) {
                pages.pages[i] = std::move(pages.pages.back());
            }
            pages.pages.pop_back();
        }
        break;
    }
    slot = GxLabelSlot{};
}

void GxLabelPages::setEnabled(bool enabled) {
    state().enabled = enabled;
}

bool GxLabelPages::isEnabled() {
    return state().enabled;
}

std::size_t GxLabelPages::pageCount() {
    return state().pages.size();
}

}  // namespace gx
