/*
 * Builds one conversation line from a table row, column by column; the portrait goes through
 * getFileName, the spoken texts through getText.
 */
#include "Classes/data/DialogueRecord.h"

#include "Classes/base/TableRow.h"

std::unique_ptr<DialogueRecord> DialogueRecord::create(const TableRow& row) {
    auto line = std::make_unique<DialogueRecord>();
    row.readInt("dialogueID", line->m_id);
    row.readInt("speakerType", line->m_speakerType);
    line->m_speakerPic = row.getFileName("speakerPic");
    line->m_content = row.getText("content");
    line->m_speakerName = row.getText("speakerName");
    return line;
}
