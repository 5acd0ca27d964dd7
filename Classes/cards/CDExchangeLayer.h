#pragma once

#include <array>
#include <cstddef>

#include "engine/base/GxGeometry.h"
#include "engine/nodes/GxLayer.h"

class ExchangeRecord;

namespace gx {
class GxLabelTTF;
class GxNode;
class GxSprite;
namespace extension {
class GxControlButton;
}
}  // namespace gx

// The training side menu's "合成装备": the item to make (name, icon with its tooltip) over the materials of
// its recipe, each with the count owned (red while short, else green) and the count needed; a tap on a
// material opens where it can be won. The "合成" button glows while the bag makes at least one exchange
// and asks for one. Room for three cells: a recipe of more shows the first three and "+n" for the rest,
// all of them counting for the glow and the rule. Built whole at creation: the side menu builds a new one
// after an exchange. It takes no touch itself; its buttons do at the dialog's priority - 100, its icons at
// the avatars' own. Main thread only.
class CDExchangeLayer : public gx::GxLayer {
public:
    static constexpr int kMaterialCells = 3;

    // Null (logged) for an item the item table lacks. An item whose recipe is missing gets no cells and no
    // glow; its press is refused.
    static CDExchangeLayer* create(int itemId, int touchPriority);
    bool init(int itemId, int touchPriority);

    // Takes one touch lock for the request, then the rules of GeneralInfoManager::requestExchange, whose
    // refusal gives it back; a sent request keeps it until the side menu's result popup or the failure.
    void onExchange(gx::GxObject* sender, unsigned int controlEvent);
    // Opens where the material (the sender's tag) can be won.
    void onMaterialTouched(gx::GxObject* sender, unsigned int controlEvent);

    // The recipe that makes the item, by its exchange id; null for an item or recipe the tables lack.
    static const ExchangeRecord* recipeOf(int itemId);
    // Where the first of count material cells stands and how far apart they are: two share the plate
    // of two, any other count the plate of three.
    static gx::GxPoint firstMaterialAt(size_t count);
    static float materialStep(size_t count);
    // A node at the position on parent holding the material's icon at its cell's scale.
    static gx::GxNode* addMaterialIcon(gx::GxNode* parent, int itemId, const gx::GxPoint& position);

    gx::extension::GxControlButton* getButton() const { return m_button; }
    // Null unless the bag makes one exchange, or when the glow's sheet has no frame.
    gx::GxSprite* getGlow() const { return m_glow; }
    // The count labels of cell i; null past the cells shown.
    gx::GxLabelTTF* getOwnedLabel(int cell) const { return m_ownedLabels[cell]; }
    gx::GxLabelTTF* getNeededLabel(int cell) const { return m_neededLabels[cell]; }

private:
    void addMaterial(int owned, int needed, int itemId, int cell);

    int m_touchPriority = 0;
    gx::GxPoint m_materialAnchor;
    float m_materialStep = 0.0f;
    std::array<gx::GxLabelTTF*, kMaterialCells> m_ownedLabels{};
    std::array<gx::GxLabelTTF*, kMaterialCells> m_neededLabels{};
    int m_itemId = 0;
    gx::extension::GxControlButton* m_button = nullptr;
    gx::GxSprite* m_glow = nullptr;
};
