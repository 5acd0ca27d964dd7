/*
 * Picks a random row of a tips file, parsing the file afresh on each call.
 */
#include "Classes/base/RandomTip.h"

#include "Classes/base/GameRandom.h"
#include "Classes/base/RxmlDoc.h"

std::string RandomTip::draw(const std::string& table) {
    const RxmlDoc tips(table.c_str());
    const RxmlDoc::Node* root = tips.getRoot();
    // rapidxml's last_node requires a first one.
    const RxmlDoc::Node* last = root && root->first_node() ? root->last_node() : nullptr;
    if (!last) {
        return "";
    }
    const int drawn = GameRandom::draw(RxmlDoc::getIntAttribute(last, "text_id"));
    if (drawn < 1) {
        return "";
    }
    // Draws start at 1 and child positions at 0, so a draw of 3 takes the child at index 2,
    // whatever text_id that row carries.
    const RxmlDoc::Node* row = RxmlDoc::getChildAt(root, static_cast<unsigned int>(drawn - 1));
    return RxmlDoc::getTextAttribute(row ? row : last, "text");
}
