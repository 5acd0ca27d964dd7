#pragma once

#include <cstdint>

#include "engine/base/GxTypes.h"
#include "engine/services/GxTime.h"
#include "extensions/controls/GxControl.h"

namespace gx {
class GxDictionary;
class GxSpriteFrame;
class GxString;
}  // namespace gx

namespace gx::extension {

class GxScale9Sprite;

// The tag of the zoom a button runs on itself while pressed.
constexpr int kGxZoomActionTag = static_cast<int>(0xCCCB0001u);

// A press shorter than this counts as a tap on the button wherever the finger is lifted.
constexpr double kGxShortPressMilliseconds = 500.0;

// A button: per state a title, a title colour, a title label and a nine-slice background, each falling
// back on the normal state's. The background is sized from the title plus margins, or takes a preferred
// size; the button is as large as both together. While pressed it is highlighted and, with zoom on,
// grows to 1.1. It sends touch down, the four drags, touch up inside or outside and cancel; a release
// counts as inside when the finger is inside or the press lasted less than 500 ms (the time comes from
// the director's clock). Main thread only.
class GxControlButton : public GxControl {
public:
    // Null when the label lacks the label or the colour interface, or either argument is null.
    static GxControlButton* create(GxNode* label, GxScale9Sprite* backgroundSprite);
    // An empty title in "Arial" at 30 over the sprite.
    static GxControlButton* create(GxScale9Sprite* backgroundSprite);

    ~GxControlButton() override;

    // An empty title in "Helvetica" at 12 over an empty background.
    bool init() override;
    virtual bool initWithLabelAndBackgroundSprite(GxNode* label, GxScale9Sprite* backgroundSprite);
    virtual bool initWithTitleAndFontNameAndFontSize(const char* title, const char* fontName, float fontSize);
    virtual bool initWithBackgroundSprite(GxScale9Sprite* sprite);

    // The background sprites in the table follow the button's own colour and opacity.
    std::uint8_t getOpacity() const override;
    void setOpacity(std::uint8_t opacity) override;
    const gxColor3B& getColor() const override;
    void setColor(const gxColor3B& color) override;

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    // Highlighted shows the highlighted state; otherwise the normal one, or the disabled one while the
    // button is disabled. With zoom on, scales to 1.1 (pressed, enabled, not selected) or back to 1.0.
    void setHighlighted(bool highlighted) override;
    // Shows the current state's title and background and sizes the button around them.
    void needsLayout() override;
    // The bounding box reaches 2 points further left and down than the button's.
    bool isTouchInside(GxTouch* touch) override;

    bool touchBegan(GxTouch* touch, GxEvent* event) override;
    void touchMoved(GxTouch* touch, GxEvent* event) override;
    void touchEnded(GxTouch* touch, GxEvent* event) override;
    void touchCancelled(GxTouch* touch, GxEvent* event) override;

    virtual GxString* getCurrentTitle() const { return m_currentTitle; }
    virtual const gxColor3B& getCurrentTitleColor() const { return m_currentTitleColor; }
    virtual GxNode* getTitleLabel() const { return m_titleLabel; }
    virtual void setTitleLabel(GxNode* label);
    virtual GxScale9Sprite* getBackgroundSprite() const { return m_backgroundSprite; }
    virtual void setBackgroundSprite(GxScale9Sprite* sprite);
    virtual const GxSize& getPreferredSize() const { return m_preferredSize; }
    // (0, 0) sizes the background from the title; any other size goes to every background.
    virtual void setPreferredSize(const GxSize& size);
    virtual bool getZoomOnTouchDown() const { return m_zoomOnTouchDown; }
    virtual void setZoomOnTouchDown(bool zoom) { m_zoomOnTouchDown = zoom; }
    virtual const GxPoint& getLabelAnchorPoint() const { return m_labelAnchorPoint; }
    // Given to every title label.
    virtual void setLabelAnchorPoint(const GxPoint& anchorPoint);
    virtual GxDictionary* getTitleDispatchTable() const { return m_titleDispatchTable; }
    virtual void setTitleDispatchTable(GxDictionary* table);
    virtual GxDictionary* getTitleColorDispatchTable() const { return m_titleColorDispatchTable; }
    virtual void setTitleColorDispatchTable(GxDictionary* table);
    virtual GxDictionary* getTitleLabelDispatchTable() const { return m_titleLabelDispatchTable; }
    virtual void setTitleLabelDispatchTable(GxDictionary* table);
    virtual GxDictionary* getBackgroundSpriteDispatchTable() const { return m_backgroundSpriteDispatchTable; }
    virtual void setBackgroundSpriteDispatchTable(GxDictionary* table);
    virtual int getVerticalMargin() const { return m_marginV; }
    virtual int getHorizontalMargin() const { return m_marginH; }
    virtual void setMargins(int marginH, int marginV);

    // Each per-state getter falls back on the normal state's entry.
    // An empty title when there is no title table at all.
    virtual GxString* getTitleForState(int state);
    // Null removes the state's title.
    virtual void setTitleForState(GxString* title, int state);
    // White when neither the state nor the normal state has one.
    virtual gxColor3B getTitleColorForState(int state);
    virtual void setTitleColorForState(const gxColor3B& color, int state);
    virtual GxNode* getTitleLabelForState(int state);
    // The state's previous label leaves the button; the new one joins it (hidden until shown).
    virtual void setTitleLabelForState(GxNode* label, int state);
    // A text label of the state's title in that font, at 12 points.
    virtual void setTitleTTFForState(const char* fontName, int state);
    // The font of the state's text label, or "" when its label is no text label.
    virtual const char* getTitleTTFForState(int state);
    virtual void setTitleTTFSizeForState(float size, int state);
    // 0 when the state's label is no text label.
    virtual float getTitleTTFSizeForState(int state);
    // A bitmap-font label of the state's title; nothing changes when the font cannot be loaded.
    virtual void setTitleBMFontForState(const char* fntFile, int state);
    // The font file of the state's bitmap-font label, or "".
    virtual const char* getTitleBMFontForState(int state);
    virtual GxScale9Sprite* getBackgroundSpriteForState(int state);
    // The state's previous background leaves the button; the new one joins it (hidden until shown).
    virtual void setBackgroundSpriteForState(GxScale9Sprite* sprite, int state);
    // A nine-slice sprite of the frame; a null frame is ignored.
    virtual void setBackgroundSpriteFrameForState(GxSpriteFrame* spriteFrame, int state);

protected:
    GxControlButton() = default;

private:
    void relayoutIfCurrent(int state);
    GxObject* entryForState(GxDictionary* table, int state) const;
    // Stores node as the state's entry of table, hidden, as a child of the button; the entry it replaces
    // leaves the button unless another state still shows it.
    void putStateNode(GxDictionary* table, GxNode* node, int state, int zOrder);

    GxString* m_currentTitle = nullptr;  // retained
    gxColor3B m_currentTitleColor{255, 255, 255};
    bool m_doesAdjustBackgroundImage = false;
    GxNode* m_titleLabel = nullptr;                // retained
    GxScale9Sprite* m_backgroundSprite = nullptr;  // retained
    GxSize m_preferredSize;
    bool m_zoomOnTouchDown = false;
    GxPoint m_labelAnchorPoint;
    bool m_isPushed = false;
    bool m_parentInited = false;
    GxDictionary* m_titleDispatchTable = nullptr;             // retained: state -> GxString
    GxDictionary* m_titleColorDispatchTable = nullptr;        // retained: state -> GxColor3bObject
    GxDictionary* m_titleLabelDispatchTable = nullptr;        // retained: state -> label node
    GxDictionary* m_backgroundSpriteDispatchTable = nullptr;  // retained: state -> GxScale9Sprite
    int m_marginV = 2;
    int m_marginH = 8;
    gxTimeval m_touchDownTime{0, 0};
};

}  // namespace gx::extension
