#pragma once

#include "engine/nodes/GxNode.h"

namespace gx {
class GxLabelTTF;
struct gxFontDefinition;
}  // namespace gx

// The free draws left of an explore draw kind: "免费次数" ending at x 8, then "left/allowed" from x 16, in
// the explore screens' gold value style. Main thread only.
class QuestTextFreeCount : public gx::GxNode {
public:
    static QuestTextFreeCount* create();
    bool init() override;

    void setCount(int remaining, int max);

    // The value style the free-draw labels share: "Arial-BoldMT" 20, gold, left-aligned, with a shadow.
    static gx::GxLabelTTF* valueLabel(const char* text);
    // A caption of the free-draw labels, white "Arial-BoldMT" 20.
    static gx::GxLabelTTF* captionLabel(const char* text);

    gx::GxLabelTTF* getCaptionLabel() const { return m_captionLabel; }
    gx::GxLabelTTF* getValueLabel() const { return m_valueLabel; }

private:
    gx::GxLabelTTF* m_captionLabel = nullptr;
    gx::GxLabelTTF* m_valueLabel = nullptr;
};
