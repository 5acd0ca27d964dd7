/*
 * Encodes text byte by byte, reverses that, and parses a whole form on top of the decoder.
 * parseForm cuts at the raw "&" and "=" first and decodes the parts afterwards, so a separator
 * encoded inside a value survives the cut.
 */
#include "Classes/net/WebForm.h"

#include <cctype>

#include "engine/base/GxString.h"

std::string formEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // isalnum is undefined for a negative char, and the shifts below need a value from 0 to
        // 255.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string formDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Without two more characters high stays -1 and text[i + 2] is not read, so a trailing
        // "%2" is copied as it is.
        const int high = c == '%' && i + 2 < text.size() ? gx::GxString::hexDigitValue(text[i + 1]) : -1;
        const int low = high >= 0 ? gx::GxString::hexDigitValue(text[i + 2]) : -1;
        if (low >= 0) {
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += c == '+' ? ' ' : c;
        }
    }
    return decoded;
}

std::map<std::string, std::string> parseForm(std::string_view text) {
    std::map<std::string, std::string> pairs;
    size_t start = 0;
    // A start equal to the size is still valid for substr: "a=1&" gives an empty piece at 4, then
    // start 5 ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view piece = text.substr(start, end - start);
        if (!piece.empty()) {
            // Only the first "=" splits: "a=b=c" is the key "a" with the value "b=c".
            const size_t equals = piece.find('=');
            const std::string key = formDecode(piece.substr(0, equals));
            pairs[key] =
                equals == std::string_view::npos ? std::string() : formDecode(piece.substr(equals + 1));
        }
        start = end + 1;
    }
    return pairs;
}
