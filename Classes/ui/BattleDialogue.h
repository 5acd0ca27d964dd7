#pragma once

class BattleDialogueRecord;

namespace gx {
class GxCallFunc;
}

// The conversations a stage tells before some of its waves ("t_battledialogue.xml"): the battle screen
// prepares the stage's once, which draws the general of the player's legion who speaks the player's lines,
// and asks before each wave for that wave's, which plays in a CDialogueFrame window. Kept from one battle
// to the next; main thread only.
class BattleDialogue {
public:
    static BattleDialogue* getInstance();

    // Binds the stage and draws the speaker among the selected legion's positions, each at most once in
    // random order, passing over empty positions and the generals of the stage's first conversation's boss
    // list. Answers the speaker: 0 when the stage is unknown, tells no conversation, or no position fits.
    int prepare(int battleId);
    // Opens the conversation of the wave (0 for the first) and answers true: onDone runs when its window
    // closes. Without a conversation, or one none of whose lines is known, runs onDone at once and answers
    // false. onDone may be null.
    bool showForWave(int waveIndex, gx::GxCallFunc* onDone);

    int getBattleId() const { return m_battleId; }
    int getSpeakerGeneral() const { return m_speakerGeneral; }
    const BattleDialogueRecord* getCurrentEntry() const { return m_currentEntry; }

private:
    BattleDialogue() = default;

    int drawSpeaker() const;

    int m_battleId = 0;
    const BattleDialogueRecord* m_currentEntry = nullptr;
    int m_speakerGeneral = 0;
};
