/*
 * Turns one row of the effect file into a plain record and, on request, reads a place out of its
 * text. The typed helpers all go through one template that tests for the attribute first, so a
 * freshly built record keeps its initial values wherever the row says nothing. The place is parsed
 * only when asked for, and the raw text stays in the record.
 */
#include "Classes/battle/EffectItemRecord.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "Classes/base/TextUtils.h"

namespace {

// The attribute read by read into field, which keeps its value when the row has no such attribute.
template <class Field, class Read>
void readIfPresent(const RxmlDoc::Node* row, const char* name, Field& field, Read read) {
    if (RxmlDoc::getAttribute(row, name)) {
        // Runs for a present attribute even when its text is empty, so an empty scaleX yields 0,
        // not the default 1.
        field = static_cast<Field>(read(row, name));
    }
}

void readInt(const RxmlDoc::Node* row, const char* name, int& field) {
    readIfPresent(row, name, field, RxmlDoc::getIntAttribute);
}

void readBool(const RxmlDoc::Node* row, const char* name, bool& field) {
    readIfPresent(row, name, field, [](const RxmlDoc::Node* node, const char* attribute) {
        return RxmlDoc::getIntAttribute(node, attribute) != 0;
    });
}

// Held to the range of float: a file's "1e300" is no reason for an undefined conversion.
void readFloat(const RxmlDoc::Node* row, const char* name, float& field) {
    readIfPresent(row, name, field, [](const RxmlDoc::Node* node, const char* attribute) {
        const double value = RxmlDoc::getDoubleAttribute(node, attribute);
        // NaN is tested first because clamp would hand it back unchanged; 1e300 becomes FLT_MAX.
        return std::isnan(value) ? 0.0 : std::clamp(value, -double(FLT_MAX), double(FLT_MAX));
    });
}

void readText(const RxmlDoc::Node* row, const char* name, std::string& field) {
    readIfPresent(row, name, field, RxmlDoc::getTextAttribute);
}

}  // namespace

EffectItemRecord EffectItemRecord::read(const RxmlDoc::Node* row) {
    // Attribute names are matched as text, so a misspelt one below would leave the default in
    // place without any error.
    EffectItemRecord record;
    readBool(row, "loop", record.loop);
    readText(row, "effectName", record.effectName);
    readInt(row, "type", record.type);
    readText(row, "param", record.param);
    readInt(row, "zOrder", record.zOrder);
    readBool(row, "needInj", record.needInj);
    readFloat(row, "injDelay", record.injDelay);
    readFloat(row, "duration", record.duration);
    readBool(row, "relative", record.relative);
    readBool(row, "isMultiTarget", record.isMultiTarget);
    readFloat(row, "rotation", record.rotation);
    readFloat(row, "scaleX", record.scaleX);
    readFloat(row, "scaleY", record.scaleY);
    readInt(row, "hue", record.hue);
    readInt(row, "characterState", record.characterState);
    readInt(row, "blendMode", record.blendMode);
    readText(row, "audioName", record.audioName);
    readFloat(row, "audioDuration", record.audioDuration);
    readFloat(row, "audioDelay", record.audioDelay);
    readBool(row, "audioLoop", record.audioLoop);
    return record;
}

gx::GxPoint EffectItemRecord::getPosition() const {
    const std::vector<std::string> numbers = splitTrimmed(param, ",");
    if (numbers.empty()) {
        return gx::GxPoint(0.0f, 0.0f);
    }
    // With "5,6,7" the middle number is ignored and the point is (5, 7); both parts pass through
    // int, so fractions are lost.
    return gx::GxPoint(static_cast<float>(stringToInt(numbers.front())),
                       static_cast<float>(stringToInt(numbers.back())));
}
