/*
 * Encrypts an array of 32-bit words in place under a four-word key. Each pass walks the array in
 * order and changes every word using both neighbours, with z carrying the word just changed into
 * the next step.
 */
#include "engine/files/GxXxtea.h"

namespace gx {

namespace {
constexpr uint32_t kDelta = 0x9E3779B9u;

uint32_t mix(uint32_t y, uint32_t z, uint32_t sum, size_t index, uint32_t selector, const uint32_t key[4]) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(index & 3) ^ selector] ^ z));
}
}  // namespace

void gxXxteaEncrypt(uint32_t* words, size_t count, const uint32_t key[4]) {
    // This also keeps a count of 0 from the division and from count - 1.
    if (count < 2) {
        return;
    }
    // Short arrays get more passes: 2 words take 32, 1024 words take 6.
    size_t passes = 6 + 52 / count;
    uint32_t sum = 0;
    uint32_t z = words[count - 1];
    while (passes-- > 0) {
        sum += kDelta;
        const uint32_t selector = (sum >> 2) & 3;
        size_t index = 0;
        for (; index < count - 1; ++index) {
            const uint32_t y = words[index + 1];
            z = words[index] += mix(y, z, sum, index, selector, key);
        }
        // The last word's right-hand neighbour is the first word, already changed in this pass.
        const uint32_t y = words[0];
        z = words[count - 1] += mix(y, z, sum, index, selector, key);
    }
}

}  // namespace gx
