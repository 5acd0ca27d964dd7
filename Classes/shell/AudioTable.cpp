/*
 * load fills a map from sound names to files, and getFile looks names up in it.
 */
#include "Classes/shell/AudioTable.h"

#include "Classes/base/TableRow.h"

void AudioTable::load() {
    TableRow::forEach("audio.xml", [this](const TableRow& row) {
        const std::string name = row.getText("name");
        if (!name.empty()) {
            // With duplicate names the last row wins.
            m_files[name] = row.getText("url");
        }
    });
}

std::string AudioTable::getFile(const std::string& name) const {
    // Looking up with find adds no entry for an unknown name.
    const auto entry = m_files.find(name);
    return entry == m_files.end() ? std::string() : entry->second;
}
