/*
 * Fills in one font definition with the shared look and makes a label from it; only the string,
 * the fill colour and the size differ between callers.
 */
#include "Classes/ui/OutlinedLabel.h"

#include "engine/labels/GxLabelTTF.h"

gx::GxLabelTTF* OutlinedLabel::create(const std::string& text, const gx::gxColor3B& fill, int size) {
    gx::gxFontDefinition font;
    font.m_fontName = "Arial-BoldMT";
    font.m_fontSize = size;
    font.m_alignment = gx::kGxTextAlignmentCenter;
    font.m_vertAlignment = gx::kGxVerticalTextAlignmentCenter;
    font.m_fontFillColor = fill;
    font.m_shadow.m_shadowEnabled = true;
    font.m_shadow.m_shadowOffset = gx::GxSize(-1.0f, -1.0f);
    font.m_shadow.m_shadowBlur = 1.0f;
    font.m_shadow.m_shadowOpacity = 1.0f;
    font.m_stroke.m_strokeEnabled = true;
    font.m_stroke.m_strokeColor = gx::gxColor3B{0, 0, 0};
    font.m_stroke.m_strokeSize = 1.0f;
    // The text is passed as a C string, so it would end early at a zero byte inside it.
    return gx::GxLabelTTF::createWithFontDefinition(text.c_str(), font);
}
