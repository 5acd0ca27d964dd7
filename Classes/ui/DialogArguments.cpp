/*
 * Splits a pop-up's single text argument into message and title, and makes its wrapped labels.
 */
#include "Classes/ui/DialogArguments.h"

#include "engine/labels/GxLabelTTF.h"

namespace {

constexpr const char* kDefaultTitle = "测试使用";
constexpr const char* kFont = "FZDaHei-B02S";

}  // namespace

DialogText DialogText::parse(const std::string& whole) {
    const size_t hash = whole.find('#');
    if (hash == std::string::npos) {
        return DialogText{whole, kDefaultTitle};
    }
    // "a#b#c" gives "a" and "b": the second "#", at 3, makes the length 3 - 1 - 1 = 1. Without a
    // second "#" the length is huge and substr stops at the end of the string.
    return DialogText{whole.substr(0, hash), whole.substr(hash + 1, whole.find('#', hash + 1) - hash - 1)};
}

gx::GxLabelTTF* makeDialogLabel(const std::string& text, float size, float width, gx::gxColor3B colour) {
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text.c_str(), kFont, size, gx::GxSize(width, 0.0f),
                                                   gx::kGxTextAlignmentCenter);
    label->setColor(colour);
    return label;
}
