// The buff and unit skeleton tables, each read from the same bytes. Whatever they hold, every record sits
// under its own id, a skeleton keeps the default offset and scale unless the cell holds exactly two values
// once empty pieces are dropped, and skeleton names stay resource names.
#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/AvatarAnimationTable.h"
#include "Classes/data/BuffConfigTable.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzScratch.h"
#include "fuzz/support/GxFuzzTables.h"

namespace {

bool holdsTwoValues(const std::string& cell) {
    return splitTrimmed(cell, ",").size() == 2;
}

// The cells of the last row of each animation id, as the table keeps the later row.
struct Cells {
    std::string positionFix;
    std::string scaleFix;
};

std::map<int, Cells> lastCells(const uint8_t* data, size_t size) {
    std::map<int, Cells> cells;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(reinterpret_cast<const char*>(data), size) != tinyxml2::XML_SUCCESS) {
        return cells;
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    for (const tinyxml2::XMLElement* element = root ? root->FirstChildElement() : nullptr; element;
         element = element->NextSiblingElement()) {
        const TableRow row(*element);
        cells[row.getInt("animationID")] = {row.getText("positionFix"), row.getText("scaleFix")};
    }
    return cells;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gx::GxResourceRoot::setPath(gx::fuzz::GxFuzzScratch::folder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gx::fuzz::writeTables({"buff_config.xml", "animation.xml"}, data, size);
    BuffConfigTable::destroyInstance();
    AvatarAnimationTable::destroyInstance();

    for (const auto& [id, buff] : BuffConfigTable::getInstance()->records()) {
        GX_FUZZ_CHECK(buff->getId() == id);
    }
    const std::map<int, Cells> cells = lastCells(data, size);
    GX_FUZZ_CHECK(AvatarAnimationTable::getInstance()->records().size() == cells.size());
    for (const auto& [id, animation] : AvatarAnimationTable::getInstance()->records()) {
        GX_FUZZ_CHECK(animation->getId() == id);
        GX_FUZZ_CHECK(gx::fuzz::isResourceNameOrEmpty(animation->getAvatarName()));
        const Cells& cell = cells.at(id);
        const gx::GxPoint position = animation->getPositionFix();
        const gx::GxPoint scale = animation->getScaleFix();
        GX_FUZZ_CHECK(holdsTwoValues(cell.positionFix) || (position.x == 0.0f && position.y == 0.0f));
        GX_FUZZ_CHECK(holdsTwoValues(cell.scaleFix) || (scale.x == 1.0f && scale.y == 1.0f));
    }
    return 0;
}
