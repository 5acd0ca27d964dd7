#pragma once

#include <string>

#include "engine/base/GxArray.h"
#include "engine/base/GxTypes.h"

namespace gx {
class GxLabelTTF;
}

// What the pop-ups of the shared interface read from their argument arrays, and how they write.

// The element at index when it is a T (or a subclass); null when the array is null or shorter, or the
// element is of another class.
template <class T>
T* dialogArgument(gx::GxArray* args, unsigned int index) {
    return args && index < args->count() ? dynamic_cast<T*>(args->objectAtIndex(index)) : nullptr;
}

// A pop-up's text argument: the message, "#" and the title. Without "#" the title is "测试使用"; a
// further "#" ends the title.
struct DialogText {
    std::string message;
    std::string title;

    static DialogText parse(const std::string& whole);
};

// A centred line of a pop-up in its font, wrapped at width.
gx::GxLabelTTF* makeDialogLabel(const std::string& text, float size, float width, gx::gxColor3B colour);
