/*
 * Builds engine strings around a std::string and converts them to numbers and flags. The create
 * functions hand out autoreleased objects, so a caller that keeps one must retain it, whereas a
 * zone copy belongs to its caller. File contents pass through the byte-data path, and the integer
 * getters share one clamping parser that gives 0 where no number is found.
 */
#include "engine/base/GxString.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/GxDataVisitor.h"
#include "engine/files/GxFileUtils.h"

namespace gx {

GxString* GxString::create(const std::string& text) {
    auto* string = new GxString(text);
    string->autorelease();
    return string;
}

GxString* GxString::createWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    // Formatting twice needs two lists: the measuring call uses up its own, leaving args fresh for
    // the writing call.
    va_copy(measure, args);
    const int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);

    auto* string = new GxString();
    if (needed > 0) {
        // One byte is kept back for the terminator, so long text is cut to kMaxFormatLength - 1
        // bytes.
        const size_t length = std::min(static_cast<size_t>(needed), kMaxFormatLength - 1);
        std::vector<char> buffer(length + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        string->m_string.assign(buffer.data(), length);
    }
    va_end(args);
    string->autorelease();
    return string;
}

GxString* GxString::createWithData(const unsigned char* bytes, unsigned long length) {
    if (!bytes) {
        return nullptr;
    }
    // Text ends at the first zero byte: the five bytes a, b, 0, c, d give ab.
    const void* nul = std::memchr(bytes, '\0', length);
    const size_t textLength = nul ? static_cast<const unsigned char*>(nul) - bytes : length;
    return create(std::string(reinterpret_cast<const char*>(bytes), textLength));
}

GxString* GxString::createWithContentsOfFile(const char* path) {
    unsigned long length = 0;
    std::unique_ptr<unsigned char[]> bytes(
        path ? GxFileUtils::sharedFileUtils()->getFileData(path, "rb", &length) : nullptr);
    if (!bytes || length == 0) {
        return nullptr;
    }
    return createWithData(bytes.get(), length);
}

GxObject* GxString::copyWithZone(GxZone*) {
    return new GxString(m_string.c_str());
}

bool GxString::isEqual(const GxObject* other) {
    auto* string = dynamic_cast<const GxString*>(other);
    return string && string->m_string == m_string;
}

void GxString::acceptVisitor(GxDataVisitor& visitor) {
    visitor.visit(this);
}

int GxString::intValue() const {
    return intFromText(m_string.c_str());
}

int GxString::intFromText(const char* text) {
    if (!text) {
        return 0;
    }
    // strtoll saturates at its own limits, so the clamp below sees every out-of-range number.
    const long long value = std::strtoll(text, nullptr, 10);
    // 3000000000 becomes 2147483647 rather than wrapping.
    return static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

unsigned int GxString::uintValue() const {
    // Negative text wraps: -1 gives 4294967295.
    return static_cast<unsigned int>(intValue());
}

float GxString::floatValue() const {
    return static_cast<float>(doubleValue());
}

double GxString::doubleValue() const {
    return m_string.empty() ? 0.0 : std::atof(m_string.c_str());
}

bool GxString::boolValue() const {
    const char* text = m_string.c_str();
    // Only empty text and these exact spellings are false; 00 and False count as true.
    return !(m_string.empty() || std::strcmp(text, "0") == 0 || std::strcmp(text, "false") == 0);
}

// Takes either case, so b and B both give 1 + 10 = 11; -1 marks a character that is no hex digit.
int GxString::hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace gx
