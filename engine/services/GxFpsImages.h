#pragma once

namespace gx {

// The characters of the frame statistics labels, '.', '/', '0' to '9', as an embedded PNG: 256 x 32
// pixels, 8-bit RGBA, one character per 12-pixel cell from the left edge, white on transparent.
// scripts/gen_fps_image.py draws it.
extern const unsigned char gx_fps_images_png[];
unsigned int gx_fps_images_len();

}  // namespace gx
