#pragma once

#include <string>
#include <vector>

#include "engine/nodes/GxLayer.h"

// One merit threshold of the accumulated merit rewards: the reward's icon and name, "需要累计战功：" and
// the threshold as written; reached (merit at least the threshold, as the event's other screens count
// it) in the reached style with a stamp. Row text: "threshold,item,count". Main thread only.
class ItemCell : public gx::GxLayer {
public:
    // The stamp's tag.
    static constexpr int kStampTag = 110;

    // Null for an empty row or one of fewer than three fields (logged). An item the table lacks shows no
    // icon and no name.
    static ItemCell* create(const std::string& row, int merit);

    bool isReached() const { return m_reached; }
    // The plate's picture: the reached one or the open one.
    const char* getPlatePicture() const;
    gx::GxNode* getIcon() const { return m_icon; }

private:
    ItemCell() = default;
    bool init(const std::string& row, int merit);

    std::vector<std::string> m_fields;
    bool m_reached = false;
    gx::GxNode* m_icon = nullptr;
};
