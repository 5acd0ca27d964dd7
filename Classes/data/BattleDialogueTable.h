#pragma once

#include <map>
#include <memory>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/data/BattleDialogueRecord.h"
#include "Classes/data/DialogueRecord.h"

// The battles' conversations ("t_battledialogue.xml") and their lines ("t_dialogue.xml"), both loaded on
// the first getInstance. In each file reading stops at the first row without any attribute; a later row
// with the same key replaces the earlier one; a file that cannot be read leaves only its own map empty.
// Main thread only.
class BattleDialogueTable : public ConfigSingleton<BattleDialogueTable> {
public:
    BattleDialogueTable() { load(); }

    // The conversation of stage battleID and wave waveID (from 1) under battleID + 10 x waveID; null when
    // there is none. Keys of different stages can coincide: the row read later holds the key.
    const BattleDialogueRecord* findBattleDialogue(const int& key) const;
    const DialogueRecord* findDialogue(const int& dialogueId) const;

private:
    void load();

    std::map<int, std::unique_ptr<BattleDialogueRecord>> m_conversations;
    std::map<int, std::unique_ptr<DialogueRecord>> m_lines;
};
