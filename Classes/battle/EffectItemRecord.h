#pragma once

#include <string>

#include "Classes/base/RxmlDoc.h"
#include "engine/base/GxGeometry.h"

// One battle effect of "effect_item.xml": the skeleton animation to play (the effect name, whose
// parenthesised part names the skeleton that holds it) and how it is placed, scaled, turned, tinted,
// blended and heard. Fields the battle's units read when they launch attack effects (type, z order, the
// injury fields, duration, relative, multi-target, character state) are kept as they are. A plain value.
struct EffectItemRecord {
    bool loop = false;
    std::string effectName;
    int type = 1;
    // Integers separated by ",": the effect's place (getPosition).
    std::string param = "0,0";
    int zOrder = 2;
    bool needInj = false;
    float injDelay = 0.0f;
    // Seconds; below 0.01 the animation's own length.
    float duration = 0.0f;
    bool relative = true;
    bool isMultiTarget = false;
    // Degrees; outside 0 to 360 a random whole angle for each effect made from the table.
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // Degrees of hue shift; 0 for none.
    int hue = 0;
    int characterState = 0;
    // 1: drawn additively.
    int blendMode = 0;
    // "" or "0" for no sound.
    std::string audioName;
    float audioDuration = 0.0f;
    float audioDelay = 0.0f;
    bool audioLoop = false;

    // The record of a row: an attribute the row lacks keeps the value above; numbers are the leading
    // number of the text (0 for none, an empty text included); booleans are that number not being 0.
    static EffectItemRecord read(const RxmlDoc::Node* row);

    // The numbers of param, leading and trailing and doubled separators left out: (first, last); a single
    // number n gives (n, n), a param without any (0, 0).
    gx::GxPoint getPosition() const;
};
