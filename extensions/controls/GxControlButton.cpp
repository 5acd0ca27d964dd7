/*
 * Shows a button whose look depends on its state: four dictionaries hold titles, colours, labels
 * and backgrounds keyed by state, and needsLayout picks the entries for the current state, sizes
 * the background and then fits the button around both. The per-state setters write to a dictionary
 * and lay out again only when their state is the one on show. Touch callbacks turn presses into
 * highlight changes, which switch the state, and then send the matching control event. The
 * dictionaries must exist before a per-state setter runs, so the init method creates them first.
 */
#include "extensions/controls/GxControlButton.h"

#include "engine/GxDirector.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/base/GxDictionary.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxString.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelProtocol.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxRGBAProtocol.h"
#include "engine/services/GxClock.h"
#include "extensions/controls/GxColor3bObject.h"
#include "extensions/controls/GxControlUtils.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace gx::extension {

namespace {

constexpr float kZoomDuration = 0.05f;
constexpr float kZoomedScale = 1.1f;
// The hit box reaches this far past the left and bottom edges.
constexpr float kTouchSlop = 2.0f;

const GxPoint kCentreAnchor(0.5f, 0.5f);

// Press and release are both read from this one clock, so their difference is meaningful.
gxTimeval now() {
    return GxDirector::sharedDirector()->getClock()->now();
}

GxPoint centreOf(const GxSize& size) {
    return GxPoint(size.width / 2.0f, size.height / 2.0f);
}

// Compares by pointer over every state's entry. putStateNode asks this after removing one key, to
// learn whether another state still uses the same node.
bool holds(GxDictionary* table, GxObject* object) {
    for (GxDictElement* element : *table) {
        if (element->getObject() == object) {
            return true;
        }
    }
    return false;
}

// What a node covers in its parent's space; an absent node covers the empty rectangle at the origin.
GxRect boxOf(GxNode* node) {
    return node ? node->boundingBox() : GxRectZero;
}

}  // namespace

GxControlButton* GxControlButton::create(GxNode* label, GxScale9Sprite* backgroundSprite) {
    auto* button = new GxControlButton();
    return gxAutoreleaseIfInit(button, button->initWithLabelAndBackgroundSprite(label, backgroundSprite));
}

GxControlButton* GxControlButton::create(GxScale9Sprite* backgroundSprite) {
    auto* button = new GxControlButton();
    return gxAutoreleaseIfInit(button, button->initWithBackgroundSprite(backgroundSprite));
}

GxControlButton::~GxControlButton() {
    gxReleaseNull(m_currentTitle);
    gxReleaseNull(m_titleLabel);
    gxReleaseNull(m_titleDispatchTable);
    gxReleaseNull(m_titleColorDispatchTable);
    gxReleaseNull(m_titleLabelDispatchTable);
    gxReleaseNull(m_backgroundSpriteDispatchTable);
    gxReleaseNull(m_backgroundSprite);
}

bool GxControlButton::init() {
    return initWithLabelAndBackgroundSprite(GxLabelTTF::create("", "Helvetica", 12.0f),
                                            GxScale9Sprite::create());
}

bool GxControlButton::initWithTitleAndFontNameAndFontSize(const char* title, const char* fontName,
                                                          float fontSize) {
    return initWithLabelAndBackgroundSprite(GxLabelTTF::create(title, fontName, fontSize),
                                            GxScale9Sprite::create());
}

bool GxControlButton::initWithBackgroundSprite(GxScale9Sprite* sprite) {
    return initWithLabelAndBackgroundSprite(GxLabelTTF::create("", "Arial", 30.0f), sprite);
}

bool GxControlButton::initWithLabelAndBackgroundSprite(GxNode* label, GxScale9Sprite* backgroundSprite) {
    // dynamic_cast gives null for a null label as well as for one without the interface, so one
    // test covers both. GxControl::init() comes last in that test: bad arguments return before the
    // base is set up.
    auto* labelText = dynamic_cast<GxLabelProtocol*>(label);
    auto* labelColor = dynamic_cast<GxRGBAProtocol*>(label);
    if (!labelText || !labelColor || !backgroundSprite || !GxControl::init()) {
        return false;
    }
    // Opens the gate in needsLayout, which returns at once until the base has been initialised.
    m_parentInited = true;
    // These come before every per-state call below, because setters such as setTitleForState use
    // their table without a null check.
    gxAssignRetained(m_titleDispatchTable, GxDictionary::create());
    gxAssignRetained(m_titleColorDispatchTable, GxDictionary::create());
    gxAssignRetained(m_titleLabelDispatchTable, GxDictionary::create());
    gxAssignRetained(m_backgroundSpriteDispatchTable, GxDictionary::create());

    setTouchEnabled(true);
    m_isPushed = false;
    gxReleaseNull(m_currentTitle);
    m_doesAdjustBackgroundImage = true;
    needsLayout();
    setPreferredSize(GxSizeZero);
    m_zoomOnTouchDown = true;

    ignoreAnchorPointForPosition(false);
    setAnchorPoint(kCentreAnchor);
    setTitleLabel(label);
    setBackgroundSprite(backgroundSprite);

    setColor(gxColor3B{255, 255, 255});
    setOpacity(255);
    setOpacityModifyRGB(true);

    // Title and colour are taken from the label itself. Layout later writes the stored title and
    // colour back into the label, so the values it came with survive.
    GxString* title = new GxString(labelText->getString());
    setTitleForState(title, GxControlStateNormal);
    title->release();
    setTitleColorForState(labelColor->getColor(), GxControlStateNormal);
    setTitleLabelForState(label, GxControlStateNormal);
    setBackgroundSpriteForState(backgroundSprite, GxControlStateNormal);

    setLabelAnchorPoint(kCentreAnchor);
    needsLayout();
    return true;
}

// Colours

std::uint8_t GxControlButton::getOpacity() const {
    return GxControl::getOpacity();
}

void GxControlButton::setOpacity(std::uint8_t opacity) {
    GxControl::setOpacity(opacity);
    // The table is null until the init method creates it; a call before then reaches only the base
    // control.
    if (!m_backgroundSpriteDispatchTable) {
        return;
    }
    // Goes to the backgrounds of all states, hidden ones too, so a later change of state needs no
    // extra pass.
    for (GxDictElement* element : *m_backgroundSpriteDispatchTable) {
        static_cast<GxScale9Sprite*>(element->getObject())->setOpacity(opacity);
    }
}

const gxColor3B& GxControlButton::getColor() const {
    return GxControl::getColor();
}

void GxControlButton::setColor(const gxColor3B& color) {
    GxControl::setColor(color);
    if (!m_backgroundSpriteDispatchTable) {
        return;
    }
    for (GxDictElement* element : *m_backgroundSpriteDispatchTable) {
        static_cast<GxScale9Sprite*>(element->getObject())->setColor(color);
    }
}

// States

void GxControlButton::setEnabled(bool enabled) {
    GxControl::setEnabled(enabled);
    needsLayout();
}

void GxControlButton::setSelected(bool selected) {
    GxControl::setSelected(selected);
    needsLayout();
}

void GxControlButton::setHighlighted(bool highlighted) {
    // A button disabled while pressed goes back to its disabled look, not to the normal one.
    if (highlighted) {
        setState(GxControlStateHighlighted);
    } else {
        setState(isEnabled() ? GxControlStateNormal : GxControlStateDisabled);
    }
    // The state was chosen above, so it is already in place for the needsLayout call below, which
    // picks its entries by getState().
    GxControl::setHighlighted(highlighted);
    // The tag finds a zoom still running from the previous change. Without the stop, a quick tap
    // would leave the growing and the shrinking action both setting the scale.
    if (GxAction* zoom = getActionByTag(kGxZoomActionTag)) {
        stopAction(zoom);
    }
    needsLayout();
    if (m_zoomOnTouchDown) {
        // A disabled or selected button aims for 1.0 even when highlighted. With zoom off no new
        // action starts, so the scale stays where it is.
        const float scale = highlighted && isEnabled() && !isSelected() ? kZoomedScale : 1.0f;
        GxAction* zoom = GxScaleTo::create(kZoomDuration, scale);
        zoom->setTag(kGxZoomActionTag);
        runAction(zoom);
    }
}

bool GxControlButton::isTouchInside(GxTouch* touch) {
    // Touch and box are both in the parent's space. The size grows by as much as the origin moves,
    // which leaves the right and top edges in place: a box at (10, 20) of 100 by 40 becomes (8,
    // 18) of 102 by 42, still ending at 110 and 60.
    const GxPoint location = touchLocationInParent(touch);
    GxRect box = boundingBox();
    box.origin.x -= kTouchSlop;
    box.origin.y -= kTouchSlop;
    box.size.width += kTouchSlop;
    box.size.height += kTouchSlop;
    return box.containsPoint(location);
}

// Layout

void GxControlButton::needsLayout() {
    // Setters that end in a layout can be called while the base is being set up; there is nothing
    // to arrange yet.
    if (!m_parentInited) {
        return;
    }
    // Hides the pair shown so far, since the new state may use other nodes. The end of the method
    // shows whichever pair was chosen, even if it is the same one.
    if (m_titleLabel) {
        m_titleLabel->setVisible(false);
    }
    if (m_backgroundSprite) {
        m_backgroundSprite->setVisible(false);
    }
    // putStateNode gives each new label a centred anchor; this puts the chosen anchor back on all
    // labels before they are measured.
    setLabelAnchorPoint(m_labelAnchorPoint);

    const int state = getState();
    gxAssignRetained(m_currentTitle, getTitleForState(state));
    m_currentTitleColor = getTitleColorForState(state);

    setTitleLabel(getTitleLabelForState(state));
    // With no title for the state or for normal, the label keeps the text it already has.
    if (auto* text = dynamic_cast<GxLabelProtocol*>(m_titleLabel); text && m_currentTitle) {
        text->setString(m_currentTitle->getCString());
    }
    if (auto* colored = dynamic_cast<GxRGBAProtocol*>(m_titleLabel)) {
        colored->setColor(m_currentTitleColor);
    }
    // Provisional, based on the old content size. Label and background must sit on the same point
    // before their boxes are joined below, or the distance between them would widen the button.
    if (m_titleLabel) {
        m_titleLabel->setPosition(centreOf(getContentSize()));
    }

    setBackgroundSprite(getBackgroundSpriteForState(state));
    if (m_backgroundSprite) {
        m_backgroundSprite->setPosition(centreOf(getContentSize()));
    }

    // Measured only now, because the text set above decides how large the label is.
    const GxSize titleSize = boxOf(m_titleLabel).size;
    if (m_backgroundSprite) {
        if (m_doesAdjustBackgroundImage) {
            // Margins count twice, once per side: a title of 60 by 20 with the default margins of
            // 8 and 2 gives a background of 76 by 24.
            m_backgroundSprite->setContentSize(
                GxSize(titleSize.width + 2.0f * static_cast<float>(m_marginH),
                       titleSize.height + 2.0f * static_cast<float>(m_marginV)));
        } else {
            // Each axis is settled by itself, and margins play no part: a sprite preferring 120 by
            // 0 under a title of 60 by 20 becomes 120 by 20.
            GxSize preferred = m_backgroundSprite->getPreferredSize();
            if (preferred.width <= 0.0f) {
                preferred.width = titleSize.width;
            }
            if (preferred.height <= 0.0f) {
                preferred.height = titleSize.height;
            }
            m_backgroundSprite->setContentSize(preferred);
        }
    }

    // Only the size of the union is used. With centred anchors it is the larger width and the
    // larger height, so a label bigger than its background enlarges the button.
    const GxRect both = GxControlUtils::GxRectUnion(boxOf(m_titleLabel), boxOf(m_backgroundSprite));
    setContentSize(both.size);
    // The content size has just changed, so the centre is worked out again and both nodes move to
    // it.
    const GxPoint centre = centreOf(getContentSize());
    if (m_titleLabel) {
        m_titleLabel->setPosition(centre);
        m_titleLabel->setVisible(true);
    }
    if (m_backgroundSprite) {
        m_backgroundSprite->setPosition(centre);
        m_backgroundSprite->setVisible(true);
    }
}

void GxControlButton::relayoutIfCurrent(int state) {
    // An edit to a state that is not on show waits in its table until a later layout picks it up.
    if (state == getState()) {
        needsLayout();
    }
}

// Touches

bool GxControlButton::touchBegan(GxTouch* touch, GxEvent*) {
    // Returning false declines the touch. Visibility is checked up through the parents, since a
    // button can be visible itself inside a hidden one.
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) {
        return false;
    }
    m_isPushed = true;
    setHighlighted(true);
    // The time and the highlight are set before the event goes out, so an action that runs on
    // touch down already sees the pressed button.
    m_touchDownTime = now();
    sendActionsForControlEvents(GxControlEventTouchDown);
    return true;
}

void GxControlButton::touchMoved(GxTouch* touch, GxEvent*) {
    // A button disabled or selected in mid-press drops its highlight and sends no drag events.
    if (!isEnabled() || !m_isPushed || isSelected()) {
        if (isHighlighted()) {
            setHighlighted(false);
        }
        return;
    }
    // The highlight doubles as the memory of where the finger was last. Inside now but not
    // highlighted means it has just entered; outside but still highlighted means it has just left;
    // otherwise it stayed on its side.
    const bool inside = isTouchInside(touch);
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(GxControlEventTouchDragEnter);
    } else if (inside) {
        sendActionsForControlEvents(GxControlEventTouchDragInside);
    } else if (isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(GxControlEventTouchDragExit);
    } else {
        sendActionsForControlEvents(GxControlEventTouchDragOutside);
    }
}

void GxControlButton::touchEnded(GxTouch* touch, GxEvent*) {
    setHighlighted(false);
    const gxTimeval released = now();
    // The comparison is strict. Lifted outside after 300 ms, the press still counts as up inside;
    // after exactly 500 ms, it counts as up outside.
    const bool shortPress = GxTime::timersub(&m_touchDownTime, &released) < kGxShortPressMilliseconds;
    sendActionsForControlEvents(isTouchInside(touch) || shortPress ? GxControlEventTouchUpInside
                                                                   : GxControlEventTouchUpOutside);
    m_isPushed = false;
}

void GxControlButton::touchCancelled(GxTouch*, GxEvent*) {
    m_isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(GxControlEventTouchCancel);
}

// Current label, background and tables

void GxControlButton::setTitleLabel(GxNode* label) {
    // Changes the current pointer only. The label is not added as a child or to a table, and the
    // next layout replaces it with the state's entry.
    gxAssignRetained(m_titleLabel, label);
}

void GxControlButton::setBackgroundSprite(GxScale9Sprite* sprite) {
    // As with the title label, the next layout overrides this with the entry from the background
    // table.
    gxAssignRetained(m_backgroundSprite, sprite);
}

void GxControlButton::setPreferredSize(const GxSize& size) {
    // Exactly (0, 0) switches to sizing from the title. A size with one zero, such as (120, 0),
    // counts as preferred, and layout fills the other axis from the title.
    m_doesAdjustBackgroundImage = size.equals(GxSizeZero);
    if (!m_doesAdjustBackgroundImage && m_backgroundSpriteDispatchTable) {
        for (GxDictElement* element : *m_backgroundSpriteDispatchTable) {
            static_cast<GxScale9Sprite*>(element->getObject())->setPreferredSize(size);
        }
    }
    // Kept so that a background added later receives the same size in setBackgroundSpriteForState.
    m_preferredSize = size;
    needsLayout();
}

void GxControlButton::setLabelAnchorPoint(const GxPoint& anchorPoint) {
    // Does not lay out, because needsLayout calls this method itself and the two would call each
    // other without end.
    m_labelAnchorPoint = anchorPoint;
    if (!m_titleLabelDispatchTable) {
        return;
    }
    for (GxDictElement* element : *m_titleLabelDispatchTable) {
        static_cast<GxNode*>(element->getObject())->setAnchorPoint(anchorPoint);
    }
}

void GxControlButton::setTitleDispatchTable(GxDictionary* table) {
    gxAssignRetained(m_titleDispatchTable, table);
}

void GxControlButton::setTitleColorDispatchTable(GxDictionary* table) {
    gxAssignRetained(m_titleColorDispatchTable, table);
}

void GxControlButton::setTitleLabelDispatchTable(GxDictionary* table) {
    // Entries are read back with static_cast, so a table passed in must hold label nodes. Swapping
    // it neither adds those nodes as children nor lays the button out.
    gxAssignRetained(m_titleLabelDispatchTable, table);
}

void GxControlButton::setBackgroundSpriteDispatchTable(GxDictionary* table) {
    gxAssignRetained(m_backgroundSpriteDispatchTable, table);
}

void GxControlButton::setMargins(int marginH, int marginV) {
    m_marginV = marginV;
    m_marginH = marginH;
    // The margins only affect the size while the background is sized from the title.
    needsLayout();
}

// Per-state entries

GxObject* GxControlButton::entryForState(GxDictionary* table, int state) const {
    if (!table) {
        return nullptr;
    }
    // With entries for normal only, asking for highlighted returns the normal one. Null comes back
    // when normal has none either, so callers must check.
    GxObject* entry = table->objectForKey(state);
    return entry ? entry : table->objectForKey(static_cast<int>(GxControlStateNormal));
}

GxString* GxControlButton::getTitleForState(int state) {
    if (!m_titleDispatchTable) {
        return GxString::create("");
    }
    return static_cast<GxString*>(entryForState(m_titleDispatchTable, state));
}

void GxControlButton::setTitleForState(GxString* title, int state) {
    // Removing first lets a null title clear the state, which then falls back on the normal title.
    m_titleDispatchTable->removeObjectForKey(state);
    if (title) {
        m_titleDispatchTable->setObject(title, state);
    }
    relayoutIfCurrent(state);
}

gxColor3B GxControlButton::getTitleColorForState(int state) {
    auto* color = static_cast<GxColor3bObject*>(entryForState(m_titleColorDispatchTable, state));
    return color ? color->value : gxColor3B{255, 255, 255};
}

void GxControlButton::setTitleColorForState(const gxColor3B& color, int state) {
    // The dictionary stores objects, so the plain colour struct is wrapped in one.
    m_titleColorDispatchTable->setObject(GxColor3bObject::create(color), state);
    relayoutIfCurrent(state);
}

GxNode* GxControlButton::getTitleLabelForState(int state) {
    return static_cast<GxNode*>(entryForState(m_titleLabelDispatchTable, state));
}

void GxControlButton::putStateNode(GxDictionary* table, GxNode* node, int state, int zOrder) {
    if (auto* previous = static_cast<GxNode*>(table->objectForKey(state))) {
        // Taking the entry out may drop a reference to the node; this one keeps it alive until
        // removeChild is done.
        GxRetainRef keep(previous);
        table->removeObjectForKey(state);
        // Must follow the removal, or the scan would find the very entry being replaced. If normal
        // and highlighted share a label, replacing the highlighted one leaves the shared label in
        // the button.
        if (previous != node && !holds(table, previous)) {
            removeChild(previous, true);
        }
    }
    table->setObject(node, state);
    // Stays hidden until a layout chooses it, so that labels of several states never show on top
    // of each other.
    node->setVisible(false);
    node->setAnchorPoint(kCentreAnchor);
    // A node that already serves another state is a child of the button and must not be added
    // twice.
    if (node->getParent() != this) {
        addChild(node, zOrder);
    }
}

void GxControlButton::setTitleLabelForState(GxNode* label, int state) {
    if (!label) {
        return;
    }
    // Labels are added at z-order 1, above a background at 0; backgrounds keep the z-order they
    // bring.
    putStateNode(m_titleLabelDispatchTable, label, state, 1);
    relayoutIfCurrent(state);
}

void GxControlButton::setTitleTTFForState(const char* fontName, int state) {
    GxString* title = getTitleForState(state);
    // The new label always starts at 12, so a size for this state has to be set after the font.
    setTitleLabelForState(GxLabelTTF::create(title ? title->getCString() : "", fontName, 12.0f), state);
}

const char* GxControlButton::getTitleTTFForState(int state) {
    auto* label = dynamic_cast<GxLabelTTF*>(getTitleLabelForState(state));
    return label ? label->getFontName() : "";
}

void GxControlButton::setTitleTTFSizeForState(float size, int state) {
    // The lookup falls back, so for a state without its own label this resizes the normal state's
    // label.
    if (auto* label = dynamic_cast<GxLabelTTF*>(getTitleLabelForState(state))) {
        label->setFontSize(size);
    }
}

float GxControlButton::getTitleTTFSizeForState(int state) {
    auto* label = dynamic_cast<GxLabelTTF*>(getTitleLabelForState(state));
    return label ? label->getFontSize() : 0.0f;
}

void GxControlButton::setTitleBMFontForState(const char* fntFile, int state) {
    GxString* title = getTitleForState(state);
    if (GxLabelBMFont* label = GxLabelBMFont::create(title ? title->getCString() : "", fntFile)) {
        setTitleLabelForState(label, state);
    }
}

const char* GxControlButton::getTitleBMFontForState(int state) {
    auto* label = dynamic_cast<GxLabelBMFont*>(getTitleLabelForState(state));
    return label ? label->getFntFile() : "";
}

GxScale9Sprite* GxControlButton::getBackgroundSpriteForState(int state) {
    return static_cast<GxScale9Sprite*>(entryForState(m_backgroundSpriteDispatchTable, state));
}

void GxControlButton::setBackgroundSpriteForState(GxScale9Sprite* sprite, int state) {
    if (!sprite) {
        return;
    }
    putStateNode(m_backgroundSpriteDispatchTable, sprite, state, sprite->getZOrder());
    if (!m_preferredSize.equals(GxSizeZero)) {
        // A different size first, so that the sprite lays itself out even when it had this one.
        sprite->setPreferredSize(GxSize(m_preferredSize.width + 1.0f, m_preferredSize.height + 1.0f));
        sprite->setPreferredSize(m_preferredSize);
    }
    relayoutIfCurrent(state);
}

void GxControlButton::setBackgroundSpriteFrameForState(GxSpriteFrame* spriteFrame, int state) {
    if (GxScale9Sprite* sprite = GxScale9Sprite::createWithSpriteFrame(spriteFrame)) {
        setBackgroundSpriteForState(sprite, state);
    }
}

}  // namespace gx::extension
