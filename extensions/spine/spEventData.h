#pragma once

#include <optional>
#include <string>

namespace spine {

// A named event of a skeleton with the values its keys default to.
struct spEventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    // None unless the file gives one.
    std::optional<std::string> stringValue;
};

// One key of an event timeline: the event with the values of that key.
struct spEvent {
    const spEventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::optional<std::string> stringValue;

    // The string value, or null when the event carries none.
    const char* getString() const { return stringValue ? stringValue->c_str() : nullptr; }
};

}  // namespace spine
