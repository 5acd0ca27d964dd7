#pragma once

#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "engine/nodes/GxLayer.h"

class CLayerLegionGeneralList;

namespace gx {
class GxLabelTTF;
}

// The window in which the player picks the general of one legion position: the owned generals as a strip
// of cards, those that meet the position's condition first, with a troop-type filter, a suit filter and
// eight orders. The strip announces the pick and closes the window. The bag is read again when a filter
// changes and when the events 10065, 10067 and 10084 say the generals changed; a new order only sorts.
// Main thread only.
class CLayerGeneralSelector : public gx::GxLayer, public GameListener {
public:
    // Sort keys.
    static constexpr int kByAcquisition = 2;
    static constexpr int kByRarity = 20;
    static constexpr int kByLevel = 13;
    static constexpr int kByRating = 7;
    static constexpr int kGeneralEvents[] = {10065, 10067, 10084};

    // The window factory: args holds two GxIntegers, the position, then its slot's condition code.
    // Anything else answers null.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    bool init(gx::GxObject* args, int touchPriority);

    // Reads the owned generals again with the present filters and order.
    void refresh();
    // Sorts both lists by the present order and shows them in a new strip.
    void sortAndShow();
    // Appends to out the ids of source, in order, that the general table knows and that pass both filters
    // (0 lets every troop type or suit pass); answers out's size.
    static int filterGenerals(const std::vector<int>& source, std::vector<int>& out, int troopType, int suit);

    // The popups' answers: a GxInteger option index.
    void onTroopTypeChosen(gx::GxObject* option);
    void onSuitChosen(gx::GxObject* option);
    void onSortChosen(gx::GxObject* option);

    void onBack(gx::GxObject* sender, unsigned int controlEvent);
    void openTroopTypeFilter(gx::GxObject* sender, unsigned int controlEvent);
    void openSuitFilter(gx::GxObject* sender, unsigned int controlEvent);
    void openSortChoice(gx::GxObject* sender, unsigned int controlEvent);

    void onEnter() override;
    void onExit() override;
    // Every touch that reaches the window stays with it.
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void onEvent(int eventId, std::string payload) override;

    int getPositionIndex() const { return m_positionIndex; }
    int getSlotCode() const { return m_slotCode; }
    CLayerLegionGeneralList* getGeneralList() const { return m_generalList; }
    const std::vector<int>& getListedIds() const { return m_listedIds; }
    const std::vector<int>& getListedFlags() const { return m_listedFlags; }
    int getTroopTypeFilter() const { return m_troopTypeFilter; }
    int getSuitFilter() const { return m_suitFilter; }
    int getSortKey() const { return m_sortKey; }
    bool isDescending() const { return m_descending; }
    std::string getTroopLabel() const;
    std::string getSuitLabel() const;
    std::string getSortLabel() const;
    // The buttons' centres, in the window's space.
    static gx::GxPoint troopButtonCentre();
    static gx::GxPoint suitButtonCentre();
    static gx::GxPoint sortButtonCentre();
    static gx::GxPoint backButtonCentre();

private:
    struct LabelPair {
        gx::GxLabelTTF* label = nullptr;
        gx::GxLabelTTF* shadow = nullptr;
    };

    void buildView();
    void addOptionButton(const gx::GxPoint& centre, const char* text, float fontSize, LabelPair& labels,
                         void (CLayerGeneralSelector::*open)(gx::GxObject*, unsigned int));
    static void setLabels(LabelPair& labels, const std::string& text);
    void showList();
    int sortValue(int generalId) const;

    CLayerLegionGeneralList* m_generalList = nullptr;
    bool m_descending = true;
    int m_sortKey = kByAcquisition;
    int m_troopTypeFilter = 0;
    int m_suitFilter = 0;
    int m_slotCode = 0;
    LabelPair m_troopLabels;
    LabelPair m_suitLabels;
    LabelPair m_sortLabels;
    std::vector<int> m_matching;
    std::vector<int> m_others;
    std::vector<int> m_listedIds;
    std::vector<int> m_listedFlags;
    int m_positionIndex = 0;
    int m_listPriority = 0;
    int m_buttonPriority = 0;
};
