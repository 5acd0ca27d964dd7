// The battle's effect and buff-visual tables, each read from the same bytes. Whatever they hold, a row is
// found again under its id, a place and sizes are finite numbers whatever the cells say, an effect name
// names skeleton files inside the resource folders or none, and no tip is the picture "0".
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/base/RxmlDoc.h"
#include "Classes/battle/BuffEffectTable.h"
#include "Classes/battle/EffectItemTable.h"
#include "Classes/battle/NewSKEffectSprite.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzScratch.h"
#include "fuzz/support/GxFuzzTables.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gx::GxResourceRoot::setPath(gx::fuzz::GxFuzzScratch::folder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gx::fuzz::writeTables({"effect_item.xml", "buff_effect.xml"}, data, size);
    EffectItemTable::destroyInstance();
    BuffEffectTable::destroyInstance();
    const EffectItemTable* effects = EffectItemTable::getInstance();
    const BuffEffectTable* buffs = BuffEffectTable::getInstance();

    const RxmlDoc file("effect_item.xml");
    for (const RxmlDoc::Node* row = file.getRoot() ? file.getRoot()->first_node() : nullptr; row;
         row = row->next_sibling()) {
        if (row->type() != rapidxml::node_element) {
            continue;
        }
        const int id = RxmlDoc::getIntAttribute(row, "id");
        const EffectItemRecord& record = effects->getById(id);
        GX_FUZZ_CHECK(&effects->getById(id) == &record);
        const gx::GxPoint at = record.getPosition();
        GX_FUZZ_CHECK(std::isfinite(at.x) && std::isfinite(at.y));
        GX_FUZZ_CHECK(std::isfinite(record.scaleX) && std::isfinite(record.rotation));
        std::string skeleton;
        std::string atlas;
        if (NewSKEffectSprite::skeletonFilesOf(record.effectName, &skeleton, &atlas)) {
            GX_FUZZ_CHECK(gx::fuzz::isResourceNameOrEmpty(skeleton));
            GX_FUZZ_CHECK(gx::fuzz::isResourceNameOrEmpty(atlas));
        }
        const BuffEffectRecord& visual = buffs->get(RxmlDoc::getIntAttribute(row, "buff_type"));
        GX_FUZZ_CHECK(visual.tipSprite != "0");
    }
    return 0;
}
