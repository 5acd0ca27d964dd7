#pragma once

#include <string>

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxSprite;
}

// One number a strategy offers: its sign and digit (blue pictures, "ji_ci_fu_hao_lan_jian" for a negative
// number, "ji_ci_fu_hao_lan_jia" otherwise) on a small frame, and a highlight shown while it is the chosen
// one. Its content size is the frame's; its origin is the frame's lower-left corner. Main thread only.
class SelectNumberCell : public gx::GxLayer {
public:
    static SelectNumberCell* create(const std::string& text);

    const std::string& getText() const { return m_text; }
    int getNumber() const;
    gx::GxSprite* getHighlight() const { return m_highlight; }
    void setHighlighted(bool shown);

private:
    SelectNumberCell() = default;
    bool initWithText(const std::string& text);

    std::string m_text;
    gx::GxSprite* m_highlight = nullptr;  // a child
};
