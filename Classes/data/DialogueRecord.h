#pragma once

#include <memory>
#include <string>

class TableRow;

// One line of a battle conversation ("t_dialogue.xml"). Read-only once made.
class DialogueRecord {
public:
    DialogueRecord() = default;

    static std::unique_ptr<DialogueRecord> create(const TableRow& row);

    int getId() const { return m_id; }
    // 1: a line of the player's side, spoken by the general chosen as speaker; otherwise the other side's,
    // under getSpeakerName.
    int getSpeakerType() const { return m_speakerType; }
    // The portrait's name prefix ("_icon.png" follows); empty when the cell is not a safe resource name.
    std::string getSpeakerPic() const { return m_speakerPic; }
    std::string getContent() const { return m_content; }
    std::string getSpeakerName() const { return m_speakerName; }

private:
    int m_id = 0;
    int m_speakerType = 0;
    std::string m_speakerPic;
    std::string m_content;
    std::string m_speakerName;
};
