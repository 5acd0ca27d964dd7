#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The text and number helpers of the whole game: taking apart the server's separated payloads and the
// tables' list cells, numbers to text and back, and the display forms of times and large amounts.
// Numbers are read and written in the C locale's form whatever the process locale is. No state: any
// thread may call them.

// The separators the server's replies put between their fields, at every level of a reply: a text a player
// gives that holds one cuts every reply that carries it into other fields.
inline constexpr std::string_view kReplySeparators = "#%$,;|^";

// Every field between separators, empty ones included: "a,,b" gives a, "" and b; "a,b," gives a, b and
// ""; "" gives one empty field. An empty separator gives the whole text as the one field.
std::vector<std::string> splitString(std::string_view text, std::string_view separator);
// Calls visit(std::string_view) with every field splitString gives, in order, without copying any: for
// readers that take long lists apart field by field.
template <class Visit>
void forEachField(std::string_view text, std::string_view separator, Visit&& visit) {
    if (separator.empty()) {
        visit(text);
        return;
    }
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        visit(text.substr(start, at - start));
        start = at + separator.size();
    }
    visit(text.substr(start));
}
// The first N fields of the text, without copying any, for records of a fixed layout: false, fields
// untouched, when the text has fewer; the fields after the Nth are not read.
template <size_t N>
bool takeFields(std::string_view text, std::string_view separator, std::array<std::string_view, N>& fields) {
    std::array<std::string_view, N> taken;
    size_t count = 0;
    forEachField(text, separator, [&taken, &count](std::string_view field) {
        if (count < N) {
            taken[count] = field;
        }
        ++count;
    });
    if (count < N) {
        return false;
    }
    fields = taken;
    return true;
}
// How many fields splitString gives: one more than the separators, at least one.
size_t countFields(std::string_view text, std::string_view separator);
// splitString, then each field's leading number as stringToInt reads it (0 for an empty field or one
// that does not start with a number): "1,2," gives 1, 2 and 0.
std::vector<int> splitToInts(std::string_view text, std::string_view separator);
// The tables' trimming split: the text is cut at every character of separators, and empty pieces (at
// either end or between adjacent separators) are dropped; "" and ",," give no pieces.
std::vector<std::string> splitTrimmed(std::string_view text, std::string_view separators);

// "1,2,3" (or the numbers joined by another separator); the empty list gives "".
std::string joinInts(const std::vector<int>& numbers, std::string_view separator = ",");
std::string intToString(int value);
std::string int64ToString(int64_t value);
// The number with one decimal place, rounded, whatever the locale: 2 gives "2.0", 1.25 "1.2" or "1.3" as
// the nearest binary value falls.
std::string oneDecimalToString(double value);

// The leading decimal number of the text: blanks skipped, an optional sign, then the digits up to the
// first other character ("12abc" reads 12). False, and value untouched, when the text does not start with
// a number. Numbers beyond the type's range read as its nearest limit (a negative one, for unsigned, as
// 0).
bool parseLeadingInt(std::string_view text, int& value);
bool parseLeadingUInt(std::string_view text, unsigned int& value);
bool parseLeadingInt64(std::string_view text, int64_t& value);
// The whole text a decimal integer (an optional sign, then digits only): "12" and "-3" read, "12abc", " 12"
// and "" do not (false, value untouched). Server counts are read so.
bool parseWholeInt(std::string_view text, int& value);
// The leading real number of the text ("1.5", "-2e3", "inf"); false, value untouched, when there is none.
bool parseLeadingDouble(std::string_view text, double& value);
// The same readings, with 0 for a text that does not start with a number.
int stringToInt(std::string_view text);
unsigned int stringToUInt(std::string_view text);
int64_t stringToInt64(std::string_view text);
double stringToDouble(std::string_view text);
// The real number truncated toward zero and held to the range of int: 1e10 gives INT_MAX, -2.7 gives -2,
// NaN gives 0. Every stat formula computed in double ends through it, so no table value can overflow.
int saturatingInt(double value);
// a + b held to the range of int.
int saturatingSum(int a, int b);
// a + b, a - b and a x b held to the range of int64_t: the local server counts with the numbers a saved state
// holds through these, since a damaged state may carry any of them to either end.
int64_t saturatingSum64(int64_t a, int64_t b);
int64_t saturatingDifference64(int64_t a, int64_t b);
int64_t saturatingProduct64(int64_t a, int64_t b);

// "hh:mm:ss" of the seconds modulo one day: 3725 gives "01:02:05", 90000 "01:00:00", a negative count
// "00:00:00".
std::string formatSecondsHMS(int seconds);
// "hh:mm:ss" of a time left, the hours not wrapped at a day: 3725 gives "01:02:05", 40000 "11:06:40",
// 90000 "25:00:00"; a count below 0 (a deadline passed) gives "00:00:00".
std::string formatCountdown(int seconds);
// Large amounts in units of ten thousand (万), the remainder cut off: 9999 gives "9999", 19999 "1万",
// and 0 or less "0".
std::string formatWan(int64_t amount);

// Whether the acting troop type counters the other: spearmen (11) beat cavalry (13), infantry (12) beat
// spearmen, cavalry beat infantry; special troops (14) and no type (0) counter nothing.
bool troopCounters(int ownType, int otherType);
