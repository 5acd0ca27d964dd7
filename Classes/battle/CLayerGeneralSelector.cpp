/*
 * Builds the window that lists the bag's generals for one slot of a position, those matching the
 * slot code first and the others after them. Data runs from BagManager through the troop type and
 * suit filters into m_matching and m_others, is sorted there, and is joined into the id and flag
 * lists from which showList builds a new list view. A filter answer or a general event starts
 * again from the bag through refresh, while a sort answer only reorders the lists at hand. The
 * popups send back an option index, which the tables here turn into a code or a sort key.
 */
#include "Classes/battle/CLayerGeneralSelector.h"

#include <algorithm>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/CLayerLegionGeneralList.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/ScreenDoors.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CLayerFilterProperty.h"
#include "Classes/ui/CLayerFilterToopType.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

// An option's place in its array is the index a popup answers with; code is what the filter
// compares, with 0 letting everything through.
struct FilterOption {
    int code;
    const char* text;
};

// Reordering these entries changes what a popup's answer means: index 2, for instance, stands for
// code 12.
constexpr FilterOption kTroopTypes[] = {
    {0, "全部"}, {11, "枪兵"}, {12, "步兵"}, {13, "骑兵"}, {14, "特种兵"}};
constexpr FilterOption kSuits[] = {{0, "全部"}, {21, "红桃"}, {22, "方片"}, {23, "梅花"}, {24, "黑桃"}};
// The sort popup's options by index: each key first from the high end, then from the low end.
constexpr int kSortKeys[] = {CLayerGeneralSelector::kByAcquisition, CLayerGeneralSelector::kByAcquisition,
                             CLayerGeneralSelector::kByRarity,      CLayerGeneralSelector::kByRarity,
                             CLayerGeneralSelector::kByLevel,       CLayerGeneralSelector::kByLevel,
                             CLayerGeneralSelector::kByRating,      CLayerGeneralSelector::kByRating};

const gx::GxPoint kListPosition(70.0f, 30.0f);
constexpr float kOptionX = 867.5f;
constexpr gx::gxColor3B kLabelColour{241, 213, 186};
constexpr gx::gxColor3B kShadowColour{0, 0, 0};

// Gives -1 for a null or non-integer answer, an index that the handlers' range tests turn down.
int optionIndex(gx::GxObject* option) {
    auto* index = dynamic_cast<gx::GxInteger*>(option);
    return index ? index->getValue() : -1;
}

template <size_t N>
const FilterOption* findOption(const FilterOption (&options)[N], int index) {
    // The sign is tested before the cast, since a negative index would become a huge unsigned
    // number.
    return index >= 0 && static_cast<size_t>(index) < N ? &options[index] : nullptr;
}

// Acquisition has no case of its own and falls to the default, as it does in sortValue.
const char* sortText(int key, bool descending) {
    switch (key) {
        case CLayerGeneralSelector::kByRating:
            return descending ? "战力较高" : "战力较低";
        case CLayerGeneralSelector::kByRarity:
            return descending ? "高稀有度" : "低稀有度";
        case CLayerGeneralSelector::kByLevel:
            return descending ? "等级较高" : "等级较低";
        default:
            return descending ? "最近获得" : "较早获得";
    }
}

gx::extension::GxControlButton* makeButton(const char* normal, const char* pressed, const gx::GxSize& size,
                                           int priority) {
    gx::extension::GxScale9Sprite* background = gx::extension::GxScale9Sprite::create(normal);
    gx::extension::GxScale9Sprite* highlighted = gx::extension::GxScale9Sprite::create(pressed);
    // Null when either picture is missing, so callers must test the result before they place the
    // button.
    if (!background || !highlighted) {
        return nullptr;
    }
    gx::extension::GxControlButton* button = gx::extension::GxControlButton::create(background);
    button->setBackgroundSpriteForState(highlighted, gx::extension::GxControlStateHighlighted);
    button->setZoomOnTouchDown(false);
    button->setPreferredSize(size);
    button->setTouchPriority(priority);
    return button;
}

gx::GxLabelTTF* optionLabel(const char* text, float fontSize, const gx::gxColor3B& colour,
                            const gx::GxPoint& position) {
    // The fixed 120 by 35 box with centred text keeps a label in the middle of its button however
    // long the chosen option's text is.
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text, CommonUtils::kDialogFont, fontSize,
                                                   gx::GxSize(120.0f, 35.0f), gx::kGxTextAlignmentCenter);
    label->setColor(colour);
    label->setPosition(position);
    return label;
}

// The popup's argument: the answer goes to the handler of this window.
gx::GxArray* answerTo(CLayerGeneralSelector* selector,
                      void (CLayerGeneralSelector::*handler)(gx::GxObject*)) {
    gx::GxArray* args = gx::GxArray::create();
    args->addObject(gx::GxCallFuncO::create(selector, gx::gxSelector(handler), nullptr));
    return args;
}

}  // namespace

gx::GxLayer* CLayerGeneralSelector::create(gx::GxObject* args, int touchPriority) {
    auto* selector = new CLayerGeneralSelector();
    return gx::gxAutoreleaseIfInit(selector, selector->init(args, touchPriority));
}

// Needs an array whose first two entries are integers: the position index, then the slot code.
// Anything else fails before a view is built.
bool CLayerGeneralSelector::init(gx::GxObject* args, int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    auto* values = dynamic_cast<gx::GxArray*>(args);
    auto* position =
        values && values->count() >= 2 ? dynamic_cast<gx::GxInteger*>(values->objectAtIndex(0)) : nullptr;
    // Stays null when the position was missing, so the one test below covers both values.
    auto* slotCode = position ? dynamic_cast<gx::GxInteger*>(values->objectAtIndex(1)) : nullptr;
    if (!slotCode) {
        return false;
    }
    m_positionIndex = position->getValue();
    m_slotCode = slotCode->getValue();
    // A touch priority of -10 gives -11 to the list and to the window's own touch handler, and -12
    // to the buttons.
    m_listPriority = touchPriority - 1;
    m_buttonPriority = touchPriority - 2;
    // Comes before the split and the sort because it resets the filters and the sort choice and
    // creates the labels that the sort writes to.
    buildView();
    m_matching.clear();
    m_others.clear();
    // Filled straight from the bag, without filterGenerals, because both filters have just been
    // set to 0.
    BagManager::getInstance()->splitGeneralsByCondition(m_matching, m_others, intToString(m_slotCode), 0);
    // Option 0 is the latest acquisition first. Going through the handler also sets the label and
    // shows the first filled list.
    onSortChosen(gx::GxInteger::create(0));
    return true;
}

void CLayerGeneralSelector::refresh() {
    // filterGenerals appends to its output, so the old ids have to go first or they would be
    // listed twice.
    m_matching.clear();
    m_others.clear();
    std::vector<int> matching;
    std::vector<int> others;
    // Read again from the bag rather than from the filtered lists, so that widening a filter
    // brings back the generals it had removed.
    BagManager::getInstance()->splitGeneralsByCondition(matching, others, intToString(m_slotCode), 0);
    filterGenerals(matching, m_matching, m_troopTypeFilter, m_suitFilter);
    filterGenerals(others, m_others, m_troopTypeFilter, m_suitFilter);
    sortAndShow();
}

void CLayerGeneralSelector::sortAndShow() {
    // Each list is sorted on its own, which keeps every matching general ahead of the others
    // whatever the sort key.
    for (std::vector<int>* list : {&m_matching, &m_others}) {
        // Each value once per sort: the rarity and the rating are worth a lookup each.
        std::vector<std::pair<int, int>> keyed;
        keyed.reserve(list->size());
        for (const int id : *list) {
            keyed.emplace_back(sortValue(id), id);
        }
        // Puts the highest value first, with equal values in their former order. Ascending order
        // is this result reversed, ties included: ids 7, 8, 9 with values 3, 5, 5 give 8, 9, 7
        // descending and 7, 9, 8 ascending.
        std::stable_sort(
            keyed.begin(), keyed.end(),
            [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first > b.first; });
        for (size_t i = 0; i < keyed.size(); ++i) {
            (*list)[i] = keyed[i].second;
        }
        if (!m_descending) {
            std::reverse(list->begin(), list->end());
        }
    }
    setLabels(m_sortLabels, sortText(m_sortKey, m_descending));
    m_listedIds = m_matching;
    m_listedIds.insert(m_listedIds.end(), m_others.begin(), m_others.end());
    // The flags run parallel to m_listedIds, 1 for a match and 0 for the rest: two matching
    // generals and three others give 1, 1, 0, 0, 0. Both lists must be built in the same order.
    m_listedFlags.assign(m_matching.size(), 1);
    m_listedFlags.insert(m_listedFlags.end(), m_others.size(), 0);
    showList();
}

// Appends to out the ids that pass both filters, in source order, and drops ids that GeneralTable
// lacks. The result is the whole size of out, including what it held before the call.
int CLayerGeneralSelector::filterGenerals(const std::vector<int>& source, std::vector<int>& out,
                                          int troopType, int suit) {
    const GeneralTable* generals = GeneralTable::getInstance();
    for (const int id : source) {
        const CGeneral* general = generals->find(id);
        if (general && (troopType == 0 || general->getType2() == troopType) &&
            (suit == 0 || general->getType3Ref() == suit)) {
            out.push_back(id);
        }
    }
    return static_cast<int>(out.size());
}

void CLayerGeneralSelector::onTroopTypeChosen(gx::GxObject* option) {
    // An unknown answer leaves the filter and its labels alone, but the list is still rebuilt
    // below.
    if (const FilterOption* chosen = findOption(kTroopTypes, optionIndex(option))) {
        m_troopTypeFilter = chosen->code;
        setLabels(m_troopLabels, chosen->text);
    }
    refresh();
}

void CLayerGeneralSelector::onSuitChosen(gx::GxObject* option) {
    if (const FilterOption* chosen = findOption(kSuits, optionIndex(option))) {
        m_suitFilter = chosen->code;
        setLabels(m_suitLabels, chosen->text);
    }
    refresh();
}

void CLayerGeneralSelector::onSortChosen(gx::GxObject* option) {
    const int index = optionIndex(option);
    if (index >= 0 && static_cast<size_t>(index) < std::size(kSortKeys)) {
        m_sortKey = kSortKeys[index];
        // Even indexes are the high-end options: index 4 sorts by level from the top, index 5 by
        // level from the bottom.
        m_descending = index % 2 == 0;
    }
    // No refresh is needed, since a new order does not change which generals pass the filters.
    sortAndShow();
}

void CLayerGeneralSelector::onBack(gx::GxObject*, unsigned int) {
    CAudio::getInstance()->playEffect("click_02");
    WindowManager::getInstance()->popWindow(nullptr);
}

void CLayerGeneralSelector::openTroopTypeFilter(gx::GxObject*, unsigned int) {
    // Only opens the popup; the filter changes when the answer reaches onTroopTypeChosen.
    WindowManager::getInstance()->pushWindow(&CLayerFilterToopType::create,
                                             answerTo(this, &CLayerGeneralSelector::onTroopTypeChosen));
}

void CLayerGeneralSelector::openSuitFilter(gx::GxObject*, unsigned int) {
    WindowManager::getInstance()->pushWindow(&CLayerFilterProperty::create,
                                             answerTo(this, &CLayerGeneralSelector::onSuitChosen));
}

void CLayerGeneralSelector::openSortChoice(gx::GxObject*, unsigned int) {
    ScreenDoors::openGeneralSortChoice(answerTo(this, &CLayerGeneralSelector::onSortChosen));
}

void CLayerGeneralSelector::onEnter() {
    GxLayer::onEnter();
    // onExit walks the same event list, so each listener added here is removed when the window
    // leaves the stage.
    for (const int eventId : kGeneralEvents) {
        GameListener::addListener(eventId, this);
    }
    // Registered as swallowing; together with touchBegan, which claims every touch, this keeps
    // touches from the handlers asked after the window.
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_listPriority, true);
}

void CLayerGeneralSelector::onExit() {
    for (const int eventId : kGeneralEvents) {
        GameListener::removeListener(eventId, this);
    }
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    GxLayer::onExit();
}

bool CLayerGeneralSelector::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CLayerGeneralSelector::onEvent(int eventId, std::string) {
    // Tests against the same list that was registered. The rebuild keeps the player's filters and
    // sort choice, as they are members that refresh only reads.
    if (std::find(std::begin(kGeneralEvents), std::end(kGeneralEvents), eventId) !=
        std::end(kGeneralEvents)) {
        refresh();
    }
}

std::string CLayerGeneralSelector::getTroopLabel() const {
    // The label is null until buildView has run, and the text is then empty.
    return m_troopLabels.label ? m_troopLabels.label->getString() : "";
}

std::string CLayerGeneralSelector::getSuitLabel() const {
    return m_suitLabels.label ? m_suitLabels.label->getString() : "";
}

std::string CLayerGeneralSelector::getSortLabel() const {
    return m_sortLabels.label ? m_sortLabels.label->getString() : "";
}

// The centres are functions of their own, so buildView and outside callers use the same points.
gx::GxPoint CLayerGeneralSelector::troopButtonCentre() {
    return gx::GxPoint(kOptionX, 402.5f);
}

gx::GxPoint CLayerGeneralSelector::suitButtonCentre() {
    return gx::GxPoint(kOptionX, 491.0f);
}

gx::GxPoint CLayerGeneralSelector::sortButtonCentre() {
    return gx::GxPoint(kOptionX, 314.0f);
}

gx::GxPoint CLayerGeneralSelector::backButtonCentre() {
    // Measured from the top of the visible area: a height of 640 puts the centre at y 592.
    return gx::GxPoint(82.0f, gx::GxDirector::sharedDirector()->getVisibleSize().height - 48.0f);
}

void CLayerGeneralSelector::buildView() {
    m_descending = true;
    m_sortKey = kByAcquisition;
    m_troopTypeFilter = 0;
    m_suitFilter = 0;

    gx::GxSprite* backdrop = gx::GxSprite::create("zhu_jie_mian_bei_jing.png");
    backdrop->setAnchorPoint(gx::GxPointZero);
    addChild(backdrop, -2);

    // This sprite is never added to the window; it only supplies the picture's size, which the
    // stretchable panel below needs.
    if (gx::GxSprite* frame = gx::GxSprite::create("jun_tan_bian_bei_jing.png")) {
        const gx::GxSize size = frame->getContentSize();
        // The inner rectangle leaves borders of 382 at the sides and 28 at top and bottom: an 800
        // by 80 picture has a 36 by 24 middle. Only the middle stretches both ways, so at 768 by
        // 540 it covers 4 by 484 and the corners keep their shape.
        gx::extension::GxScale9Sprite* panel = gx::extension::GxScale9Sprite::create(
            "jun_tan_bian_bei_jing.png", gx::GxRect(0.0f, 0.0f, size.width, size.height),
            gx::GxRect(382.0f, 28.0f, size.width - 764.0f, size.height - 56.0f));
        if (panel) {
            panel->setContentSize(gx::GxSize(768.0f, 540.0f));
            panel->setPosition(gx::GxPoint(438.0f, 282.0f));
            addChild(panel);
        }
    }

    if (gx::extension::GxControlButton* back =
            makeButton("zhu_jie_mian_fan_hui_an.png", "zhu_jie_mian_fan_hui_an_down.png",
                       gx::GxSize(74.0f, 74.0f), m_buttonPriority)) {
        back->setPosition(backButtonCentre());
        back->addTargetWithActionForControlEvents(this, gx::gxSelector(&CLayerGeneralSelector::onBack),
                                                  gx::extension::GxControlEventTouchUpInside);
        addChild(back);
    }
    addOptionButton(troopButtonCentre(), "兵种", 30.0f, m_troopLabels,
                    &CLayerGeneralSelector::openTroopTypeFilter);
    addOptionButton(suitButtonCentre(), "花色", 30.0f, m_suitLabels, &CLayerGeneralSelector::openSuitFilter);
    addOptionButton(sortButtonCentre(), "最近获得", 24.0f, m_sortLabels,
                    &CLayerGeneralSelector::openSortChoice);

    // The id list is still empty on this first call; the sort at the end of init replaces this
    // list view with the filled one.
    showList();
}

// Adds one option button with its caption and stores the two labels in the given pair, so that
// setLabels can change the text later. If the button's pictures are missing, the caption is still
// added.
void CLayerGeneralSelector::addOptionButton(const gx::GxPoint& centre, const char* text, float fontSize,
                                            LabelPair& labels,
                                            void (CLayerGeneralSelector::*open)(gx::GxObject*,
                                                                                unsigned int)) {
    if (gx::extension::GxControlButton* button =
            makeButton("jun_tan_bian_hui_an_niu_up.png", "jun_tan_bian_hui_an_niu_down.png",
                       gx::GxSize(120.0f, 75.0f), m_buttonPriority)) {
        button->setPosition(centre);
        button->addTargetWithActionForControlEvents(this, gx::gxSelector(open),
                                                    gx::extension::GxControlEventTouchUpInside);
        // The labels are siblings of the button rather than its children, so the lower order is
        // what keeps the button beneath its text.
        addChild(button, -1);
    }
    // The same text in black, 2 points lower. It is added before the coloured label, so it is
    // drawn behind it.
    labels.shadow = optionLabel(text, fontSize, kShadowColour, gx::GxPoint(centre.x, centre.y - 2.0f));
    labels.label = optionLabel(text, fontSize, kLabelColour, centre);
    addChild(labels.shadow);
    addChild(labels.label);
}

// Writes both copies, since a shadow left with the old text would show behind the new one.
void CLayerGeneralSelector::setLabels(LabelPair& labels, const std::string& text) {
    for (gx::GxLabelTTF* label : {labels.shadow, labels.label}) {
        if (label) {
            label->setString(text.c_str());
        }
    }
}

void CLayerGeneralSelector::showList() {
    // The list view is replaced as a whole on every change, so the old one must leave the window
    // first or both would be shown and touched.
    if (m_generalList) {
        m_generalList->removeFromParent();
    }
    m_generalList = CLayerLegionGeneralList::create(m_listedIds, m_listedFlags, intToString(m_positionIndex),
                                                    m_listPriority);
    m_generalList->setPosition(kListPosition);
    addChild(m_generalList);
}

// The number a general is ranked by under the current key, where higher counts as better or more
// recent. An id without the data that the key needs gets 0 for rating, rarity and acquisition, and
// so goes to the low end.
int CLayerGeneralSelector::sortValue(int generalId) const {
    const CGeneral* general = GeneralTable::getInstance()->find(generalId);
    const _ItemInfo* owned = BagManager::getInstance()->findItem(generalId);
    switch (m_sortKey) {
        case kByRating:
            return general ? general->getPower() : 0;
        case kByRarity: {
            // Rarity comes from the general's own info if it is in the bag, then from the table's
            // record, then 0. An owned general can therefore rank differently from its table
            // entry.
            const GeneralInfo* info = owned ? GeneralInfoManager::getInstance()->getInfo(generalId) : nullptr;
            return info ? info->rarity : (general ? general->getRarity() : 0);
        }
        case kByLevel:
            return GeneralStateStore::getInstance()->getLevel(generalId);
        default:
            // Acquisition order rests on the value stored with the bag item; the larger one is
            // listed first under the "最近获得" option.
            return owned ? owned->value : 0;
    }
}
