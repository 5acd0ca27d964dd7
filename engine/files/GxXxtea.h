#pragma once

#include <cstddef>
#include <cstdint>

namespace gx {

// Corrected block TEA (XXTEA) encryption of count >= 2 words in place, with the published number of
// mixing passes (6 + 52 / count) and delta 0x9E3779B9.
void gxXxteaEncrypt(uint32_t* words, size_t count, const uint32_t key[4]);

}  // namespace gx
