#pragma once

#include <cstdint>
#include <vector>

// Conversions between the engine's UTF-8 text and the one-unit-per-character 16-bit text that the
// bitmap-font labels lay out. Every `max` below is a limit in input units (bytes or 16-bit units); a negative
// max means the input runs to its terminator. No function reads past the terminator or past max.
//
// Buffers returned as pointers are allocated with new[] and belong to the caller, who frees them with
// delete[]. They are null only where stated, or when memory runs out.
namespace gx {

// Number of units before the 0 terminator; 0 for null.
int gxUtf16Length(const unsigned short* units);

// Number of characters in text, each taking the bytes its lead byte announces (1 to 6). A character cut
// short by a NUL counts as one and ends the text; with max > 0 a character that would run past max bytes is
// not counted. Null text gives 0.
int gxUtf8Length(const char* text, int max);

// New 0-terminated 16-bit text with exactly one unit per character of text (as counted by gxUtf8Length),
// so label layout can index characters directly. Malformed characters (stray continuation bytes, bad or
// missing continuation bytes, overlong forms, surrogate code points, values beyond U+10FFFF) become 0xFFFF.
// A well-formed character above U+FFFF has no single-unit form and becomes 0xFFFD, the replacement
// character. When count is given it receives the number of characters.
unsigned short* gxUtf8ToUtf16(const char* text, int max, int* count);

// The code points of text, one per character as gxUtf8Length counts them, for text drawn with outline
// fonts, which have glyphs above U+FFFF too. Malformed characters become 0xFFFF as above.
std::vector<std::uint32_t> gxUtf8ToCodePoints(const char* text, int max);
// The same into out, whose storage is kept: decoding a text no longer than the last allocates nothing.
void gxUtf8ToCodePoints(const char* text, int max, std::vector<std::uint32_t>& out);

// How many UTF-16 units text takes (two for a character above U+FFFF): the length a platform text field
// measures. Characters are counted as gxUtf8Length counts them.
int gxUtf8Utf16Length(const char* text, int max);

// The byte offset where the last character of the first length bytes of text begins (0 for an empty text):
// where deleting one character backwards cuts.
int gxUtf8LastCharacterStart(const char* text, int length);

// New NUL-terminated UTF-8 text, or null when units is null or holds an unpaired surrogate. A high
// surrogate left pending at the end is an error unless read is asked for: the input then counts as cut
// short, the surrogate is left out and read excludes it, so a caller can resume from there. read receives
// the number of units consumed (on an error, the index of the offending unit); written the number of bytes
// written, without the NUL (0 on an error).
char* gxUtf16ToUtf8(const unsigned short* units, int max, int* read, int* written);

// The units of a 0-terminated 16-bit text, without the terminator; empty for null.
std::vector<unsigned short> gxUtf16ToVector(const unsigned short* units);
// Decodes UTF-8 text as gxUtf8ToUtf16 does into out (NUL not included), reusing its storage.
void gxUtf8ToUtf16(const char* text, std::vector<unsigned short>* out);

bool gxIsUnicodeSpace(unsigned short unit);

// Erases the run of whitespace units at the end; a vector of whitespace only becomes empty.
void gxUtf16TrimTrailingSpace(std::vector<unsigned short>& units);

// Index of the last element different from unit; -1 when there is none.
int gxUtf16FindLastNotChar(const std::vector<unsigned short>& units, unsigned short unit);

}  // namespace gx
