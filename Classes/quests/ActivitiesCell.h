#pragma once

#include <vector>

#include "Classes/data/ItemCount.h"
#include "engine/nodes/GxLayer.h"

// One stage of the pursuit event in the difficulty rewards: its name and difficulty stars, the rewards of
// the first clear and of every clear with their icons. A stage the stage table lacks shows its id and no
// icons. Main thread only.
class ActivitiesCell : public gx::GxLayer {
public:
    // The row of stage battleIds[index], from the dialog's copy of the event's stages; null past its end.
    static ActivitiesCell* create(const std::vector<int>& battleIds, unsigned int index);

    const std::vector<ItemCount>& getFirstClearLoot() const { return m_firstClearLoot; }
    const std::vector<ItemCount>& getEveryClearLoot() const { return m_everyClearLoot; }
    const std::vector<gx::GxNode*>& getFirstClearIcons() const { return m_firstClearIcons; }
    const std::vector<gx::GxNode*>& getEveryClearIcons() const { return m_everyClearIcons; }

private:
    ActivitiesCell() = default;
    bool init(const std::vector<int>& battleIds, unsigned int index);
    void addLoot(const std::vector<ItemCount>& loot, float firstX, std::vector<gx::GxNode*>& icons);

    std::vector<int> m_battleIds;
    std::vector<ItemCount> m_firstClearLoot;
    std::vector<ItemCount> m_everyClearLoot;
    std::vector<gx::GxNode*> m_firstClearIcons;
    std::vector<gx::GxNode*> m_everyClearIcons;
};
