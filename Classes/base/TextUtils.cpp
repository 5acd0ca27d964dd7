/*
 * Reads separated text into fields and numbers, and writes numbers, times and amounts as text.
 * splitString and splitToInts walk the text through forEachField, counting the fields first so
 * that the vector is reserved once. The integer readers share the parseLeading template, and the
 * stringTo forms wrap the readers so that a failed reading leaves their starting 0. The saturating
 * functions stop at the limits of their type instead of overflowing.
 */
#include "Classes/base/TextUtils.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <type_traits>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view skipBlanks(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    return text.substr(i);
}

// The leading decimal number of text, saturated at the limits of Number.
template <class Number>
bool parseLeading(std::string_view text, Number& value) {
    text = skipBlanks(text);
    bool negative = false;
    // The sign is taken here because from_chars refuses a plus and, for an unsigned target, a
    // minus too. Digits must follow it directly, so "--5" and "- 5" do not read.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    unsigned long long magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (end == text.data()) {
        return false;
    }
    // On overflow from_chars leaves magnitude at 0 but has moved end past the digits; the largest
    // value makes the clamps below pick the limit.
    if (error == std::errc::result_out_of_range) {
        magnitude = ULLONG_MAX;
    }
    using Limits = std::numeric_limits<Number>;
    if (!negative) {
        value = magnitude > static_cast<unsigned long long>(Limits::max()) ? Limits::max()
                                                                           : static_cast<Number>(magnitude);
    } else if constexpr (std::is_unsigned_v<Number>) {
        value = 0;
    } else {
        // The minimum's magnitude does not fit Number, so 1 is added before negating: for int,
        // -(-2147483648 + 1) is 2147483647, and 1 more in the wider type gives 2147483648. A
        // magnitude equal to limit takes the minimum directly, since the cast could not hold it.
        const unsigned long long limit = static_cast<unsigned long long>(-(Limits::min() + 1)) + 1;
        value = magnitude >= limit ? Limits::min() : -static_cast<Number>(magnitude);
    }
    return true;
}

locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

template <class Number>
std::string decimal(Number value) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters. to_chars writes no
    // terminating zero, so the string is built from the range.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::vector<std::string> splitString(std::string_view text, std::string_view separator) {
    std::vector<std::string> fields;
    fields.reserve(countFields(text, separator));
    forEachField(text, separator, [&fields](std::string_view field) { fields.emplace_back(field); });
    return fields;
}

std::vector<int> splitToInts(std::string_view text, std::string_view separator) {
    std::vector<int> numbers;
    numbers.reserve(countFields(text, separator));
    forEachField(text, separator,
                 [&numbers](std::string_view field) { numbers.push_back(stringToInt(field)); });
    return numbers;
}

size_t countFields(std::string_view text, std::string_view separator) {
    size_t count = 0;
    forEachField(text, separator, [&count](std::string_view) { ++count; });
    return count;
}

std::vector<std::string> splitTrimmed(std::string_view text, std::string_view separators) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(separators, start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (end > start) {
            pieces.emplace_back(text.substr(start, end - start));
        }
        // With "a,,b" the pieces start at 0, 2 and 3, and the one at 2 is empty and dropped. After
        // the last piece start lies past the size, which ends the loop.
        start = end + 1;
    }
    return pieces;
}

std::string joinInts(const std::vector<int>& numbers, std::string_view separator) {
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            text += separator;
        }
        text += intToString(numbers[i]);
    }
    return text;
}

std::string intToString(int value) {
    return decimal(value);
}

std::string int64ToString(int64_t value) {
    return decimal(value);
}

std::string oneDecimalToString(double value) {
    char buffer[64];
    // A value too long for the buffer, such as 1e70 with its 71 digits before the point, gives
    // "0.0".
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 1);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0.0");
}

bool parseLeadingInt(std::string_view text, int& value) {
    return parseLeading(text, value);
}

bool parseLeadingUInt(std::string_view text, unsigned int& value) {
    return parseLeading(text, value);
}

bool parseLeadingInt64(std::string_view text, int64_t& value) {
    return parseLeading(text, value);
}

bool parseWholeInt(std::string_view text, int& value) {
    const size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // The digits are checked before parseLeading runs, which by itself would skip blanks and stop
    // at a letter; a lone sign fails on the size.
    return text.size() > sign &&
           std::all_of(text.begin() + sign, text.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           parseLeading(text, value);
}

bool parseLeadingDouble(std::string_view text, double& value) {
    // strtod needs the terminating zero; in the C locale it never reads a comma as the decimal point.
    const std::string terminated(text);
    char* end = nullptr;
    const double parsed = strtod_l(terminated.c_str(), &end, cLocale());
    if (end == terminated.c_str()) {
        return false;
    }
    value = parsed;
    return true;
}

int stringToInt(std::string_view text) {
    int value = 0;
    parseLeadingInt(text, value);
    return value;
}

unsigned int stringToUInt(std::string_view text) {
    unsigned int value = 0;
    parseLeadingUInt(text, value);
    return value;
}

int64_t stringToInt64(std::string_view text) {
    int64_t value = 0;
    parseLeadingInt64(text, value);
    return value;
}

double stringToDouble(std::string_view text) {
    double value = 0.0;
    parseLeadingDouble(text, value);
    return value;
}

int saturatingInt(double value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

int saturatingSum(int a, int b) {
    // A double holds the sum of two ints exactly: INT_MAX + 1 becomes 2147483648.0 and comes back
    // as INT_MAX.
    return saturatingInt(static_cast<double>(a) + b);
}

int64_t saturatingSum64(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // A sum overflows only when both numbers have the same sign, so the sign of b tells which
        // end was passed.
        return b > 0 ? INT64_MAX : INT64_MIN;
    }
    return sum;
}

int64_t saturatingDifference64(int64_t a, int64_t b) {
    int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) {
        // A difference overflows upward only when b is negative: 0 - INT64_MIN gives INT64_MAX.
        return b < 0 ? INT64_MAX : INT64_MIN;
    }
    return difference;
}

int64_t saturatingProduct64(int64_t a, int64_t b) {
    int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        // Neither factor is 0 after an overflow, so equal signs mean the upper end: INT64_MIN
        // times -1 gives INT64_MAX.
        return (a < 0) == (b < 0) ? INT64_MAX : INT64_MIN;
    }
    return product;
}

std::string formatSecondsHMS(int seconds) {
    const int s = seconds % 86400;
    const int rest = s % 3600;
    // The remainder keeps the sign of seconds, so the parts of a negative count are 0 or below and
    // are raised to 0.
    const auto nonNegative = [](int n) { return n < 0 ? 0 : n; };
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%02d:%02d:%02d", nonNegative(s / 3600), nonNegative(rest / 60),
                  nonNegative(rest % 60));
    return buffer;
}

std::string formatCountdown(int seconds) {
    const int left = seconds < 0 ? 0 : seconds;
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%02d:%02d:%02d", left / 3600, left / 60 % 60, left % 60);
    return buffer;
}

std::string formatWan(int64_t amount) {
    if (amount <= 0) {
        return "0";
    }
    if (amount < 10000) {
        return int64ToString(amount);
    }
    return int64ToString(amount / 10000) + "万";
}

bool troopCounters(int ownType, int otherType) {
    // The wins form a ring, 11 over 13 over 12 over 11, so of two different types in it exactly
    // one counters the other, and equal types match no pair.
    return (ownType == 11 && otherType == 13) || (ownType == 12 && otherType == 11) ||
           (ownType == 13 && otherType == 12);
}
