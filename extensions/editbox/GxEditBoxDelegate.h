#pragma once

#include <string>

namespace gx::extension {

class GxEditBox;

// Hears an edit box's editing: it begins, the text changes (by typing or deleting), it ends, and the
// return key (or anything else that ends it) was used, in that order.
class GxEditBoxDelegate {
public:
    virtual ~GxEditBoxDelegate() = default;

    virtual void editBoxEditingDidBegin(GxEditBox* editBox) {}
    virtual void editBoxEditingDidEnd(GxEditBox* editBox) {}
    virtual void editBoxTextChanged(GxEditBox* editBox, const std::string& text) {}
    virtual void editBoxReturn(GxEditBox* editBox) = 0;
};

}  // namespace gx::extension
