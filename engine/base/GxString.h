#pragma once

#include <string>

#include "engine/base/GxObject.h"

namespace gx {

// Text boxed for the containers. Property-list data arrives as GxStrings, turned into numbers by the
// conversions below.
class GxString : public GxObject {
public:
    static constexpr size_t kMaxFormatLength = 100 * 1024;

    GxString() = default;
    explicit GxString(const char* text) : m_string(text ? text : "") {}
    explicit GxString(std::string text) : m_string(std::move(text)) {}

    static GxString* create(const std::string& text);
    // printf-style; output beyond kMaxFormatLength - 1 bytes is cut.
    static GxString* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The text ends at the first NUL among the bytes; null for null bytes.
    static GxString* createWithData(const unsigned char* bytes, unsigned long length);
    // The whole file as text, read through the file utilities (so a resource name is resolved first);
    // null when nothing could be read.
    static GxString* createWithContentsOfFile(const char* path);

    GxObject* copyWithZone(GxZone* zone) override;
    bool isEqual(const GxObject* other) override;
    void acceptVisitor(GxDataVisitor& visitor) override;

    const char* getCString() const { return m_string.c_str(); }
    const std::string& getString() const { return m_string; }
    unsigned int length() const { return static_cast<unsigned int>(m_string.size()); }

    // The decimal number the text starts with, as far as it reads (0 when it starts with none), held to
    // the range of int: "4294967297" is INT_MAX, not 1.
    int intValue() const;
    // intValue, as unsigned.
    unsigned int uintValue() const;
    float floatValue() const;
    double doubleValue() const;
    // False for "", "0" and "false" only ("False" is true).
    bool boolValue() const;

    // What intValue answers for text; 0 for null. Every reader of decimal numbers in outside data uses it.
    static int intFromText(const char* text);
    // The value of a hexadecimal digit of either case; -1 for any other character.
    static int hexDigitValue(char c);

private:
    std::string m_string;
};

}  // namespace gx
