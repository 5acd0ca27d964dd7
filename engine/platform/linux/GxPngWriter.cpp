#include "engine/platform/linux/GxPngWriter.h"

#include <png.h>

#include <cstring>

namespace gx {

bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, bool bottomUp) {
    if (!rgba || width <= 0 || height <= 0) {
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // libpng's simplified writer reads the rows in reverse order when the stride is negative.
    const png_int_32 stride = static_cast<png_int_32>(width) * 4 * (bottomUp ? -1 : 1);
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgba, stride, nullptr) != 0;
    png_image_free(&image);
    return written;
}

}  // namespace gx
