#pragma once

#include <string>
#include <vector>

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxCallFunc;
class GxLabelTTF;
class GxLayerColor;
class GxSprite;
}  // namespace gx

// The window that plays a battle conversation: a black strip along the bottom of the screen with the
// player's speaker at the left, the other side's at the right, a name plate over the one speaking and the
// line typed out a character every 0.02 s, in two rows of 22 (characters past the 44th are not shown). A
// tap completes the line being typed, the next tap shows the next line; after the last line the window
// closes and the completion runs once. Lines the table lacks are passed over. Arguments: the line ids
// ("," separated, GxString), the player speaker's general id (GxInteger) and optionally the completion
// (GxCallFunc). It takes every touch while open. Main thread only.
class CDialogueFrame : public gx::GxLayer {
public:
    static constexpr int kRowLength = 22;
    static constexpr int kMaxCharacters = 2 * kRowLength;
    // Hundredths of a second between two characters.
    static constexpr int kTypingDelay = 2;

    // The window factory: null for arguments that are not an array.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    bool initWithArgs(gx::GxObject* args, int touchPriority);
    ~CDialogueFrame() override;

    void onEnter() override;
    void onExit() override;
    // Completes the line being typed, or shows the next one, or closes the window after the last.
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;

    // Types the next character of the line and, while some are left, asks for the one after.
    void typeNextCharacter();

    const std::vector<int>& getDialogueIds() const { return m_dialogueIds; }
    int getPlayerSpeakerId() const { return m_playerSpeakerId; }
    const std::string& getPlayerSpeakerName() const { return m_playerSpeakerName; }
    int getCurrentLine() const { return m_currentLine; }
    bool isLineComplete() const { return m_lineComplete; }
    // The characters shown of the current line, in order.
    std::vector<gx::GxLabelTTF*> getCharacterLabels() const;
    gx::GxLabelTTF* getNameLabel() const { return m_nameLabel; }
    gx::GxSprite* getNamePlate() const { return m_namePlate; }
    gx::GxSprite* getRightPortrait() const { return m_rightPortrait; }
    gx::GxLayerColor* getLeftCover() const { return m_leftCover; }
    gx::GxLayerColor* getRightCover() const { return m_rightCover; }

private:
    void buildLayout();
    // Shows the first line from index on that the table holds; false when none is left.
    bool showLineFrom(size_t index);
    void close();

    int m_touchPriority = 0;
    gx::GxLayerColor* m_strip = nullptr;
    gx::GxSprite* m_namePlate = nullptr;
    gx::GxLabelTTF* m_nameLabel = nullptr;
    gx::GxSprite* m_rightPortrait = nullptr;
    gx::GxLayerColor* m_leftCover = nullptr;
    gx::GxLayerColor* m_rightCover = nullptr;
    std::vector<int> m_dialogueIds;
    int m_playerSpeakerId = 0;
    std::string m_playerSpeakerName;
    std::vector<gx::GxLabelTTF*> m_characterLabels;
    std::vector<std::string> m_characters;
    int m_charactersToShow = 0;
    int m_nextCharacter = 0;
    int m_currentLine = 0;
    bool m_lineComplete = false;
    int m_typingDelay = kTypingDelay;
    gx::GxCallFunc* m_completion = nullptr;
    bool m_registered = false;
    bool m_closed = false;
};
