#pragma once

#include <string>
#include <vector>

#include "engine/base/GxObject.h"

// The analytics records kept across a stay in the background and a restart: save writes them as one JSON
// object into the user default "AnalyticsDataSave" ({"<id>":"<value>",...}, in list order), load reads
// them back and empties the key, so the key holds something only while the game is in the background.
// Nothing in the game adds records yet; this is where an analytics service plugs in. Main thread only.
class AnalyticsManager : public gx::GxObject {
public:
    struct Record {
        int id = 0;
        std::string value;
        bool operator==(const Record& other) const { return id == other.id && value == other.value; }
    };

    static constexpr const char* kStoreKey = "AnalyticsDataSave";

    static AnalyticsManager* getInstance();

    // Writes the list when it has records; an empty list leaves the key as it was. The list is kept.
    void save();
    // Replaces the list with the stored one when that parses, keeps it otherwise; the key is emptied
    // either way. Only a flat object of string members gives records: a nested object or a member whose
    // value is not a string fails the whole text. Ids are read by their leading number (0 without one).
    void load();

    const std::vector<Record>& getRecords() const { return m_records; }

private:
    AnalyticsManager() = default;

    std::vector<Record> m_records;
};
