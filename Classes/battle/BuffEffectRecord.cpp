/*
 * Turns one "buff_effect.xml" row into a plain BuffEffectRecord, attribute by attribute;
 * BuffEffectTable hands this reader to the row loader.
 */
#include "Classes/battle/BuffEffectRecord.h"

BuffEffectRecord BuffEffectRecord::read(const RxmlDoc::Node* row) {
    BuffEffectRecord record;
    // Every number's absent value is 0, which is what the reader gives a missing attribute.
    record.startEffect = RxmlDoc::getIntAttribute(row, "start_effect");
    record.loopEffect = RxmlDoc::getIntAttribute(row, "loop_effect");
    record.endEffect = RxmlDoc::getIntAttribute(row, "end_effect");
    record.reactEffect = RxmlDoc::getIntAttribute(row, "react_effect");
    record.reactType = RxmlDoc::getIntAttribute(row, "react_type");
    record.tipSprite = RxmlDoc::getTextAttribute(row, "tip_sprite");
    // A written "0" and a missing attribute both end as an empty name, so users need only one test
    // for "no tip picture".
    if (record.tipSprite == "0") {
        record.tipSprite.clear();
    }
    record.tipType = RxmlDoc::getIntAttribute(row, "tip_type");
    return record;
}
