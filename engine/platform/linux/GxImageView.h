#pragma once

#include "engine/platform/linux/GxView.h"

namespace gx {

class GxTexture2D;

// A platform view showing one picture stretched over its frame.
class GxImageView : public GxView {
public:
    // Shows texture (retained; null shows nothing) over frame, in window points.
    GxImageView(GxTexture2D* texture, const GxRect& frame);
    ~GxImageView() override;

    // The named image file, found through the file utilities, as a texture the views can share: the
    // caller owns the one reference. Null, with a log line, when the file cannot be read or decoded.
    static GxTexture2D* loadImage(const char* name);

    GxTexture2D* getImage() const { return m_texture; }
    void draw(const GxSize& surface, float contentScale) override;

private:
    GxTexture2D* m_texture;
};

}  // namespace gx
