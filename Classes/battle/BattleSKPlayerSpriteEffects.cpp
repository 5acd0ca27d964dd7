/*
 * Turns rows of the effect table into sprites around a battle unit and decides when each one
 * reports its hit and when it goes. A cast effect is made, placed by its row's type, entered among
 * the pending hits if the row asks for a hit, given its lifetime and only then added to a layer.
 * The pending map is shared by all figures, and its entries let several triggers compete for one
 * report. Effects go by being hidden first and removed a moment later, so a hidden effect counts
 * as gone. Delayed steps run on the host's clock and hold the sprites they touch.
 */
#include "Classes/battle/BattleSKPlayerSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/base/GameRandom.h"
#include "Classes/base/TextUtils.h"
#include "Classes/battle/EffectItemTable.h"
#include "Classes/battle/NewSKEffectSprite.h"
#include "Classes/shell/SkeletonRefAnimation.h"
#include "engine/actions/GxBezierTo.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeTo.h"
#include "engine/actions/GxMoveTo.h"
#include "engine/actions/GxRemoveSelf.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxObject.h"
#include "engine/nodes/GxLayerColor.h"
#include "extensions/spine/spBone.h"
#include "extensions/spine/spSkeleton.h"
#include "extensions/spine/spTrackEntry.h"

namespace {

// The placement kind that shades the whole screen instead of showing a sprite.
constexpr int kScreenShade = 100;

// Effects whose hit is still to be reported, held until they go; the flag says it has been reported.
std::map<gx::GxObject*, std::pair<gx::GxRetainRef, bool>>& pendingHitEffects() {
    // The key is the bare address. The reference beside it keeps the object alive, so the address
    // cannot pass to a new effect while the entry exists.
    static std::map<gx::GxObject*, std::pair<gx::GxRetainRef, bool>> pending;
    return pending;
}

// The numbers of text split at ",", as many as asked; a missing one reads 0.
std::vector<float> numbersOf(const std::string& text, size_t count) {
    const std::vector<std::string> parts = splitString(text, ",");
    std::vector<float> numbers(count, 0.0f);
    // Stops at the shorter of the two lengths: "5,7" with a count of 4 gives 5, 7, 0, 0, and parts
    // beyond the count are ignored.
    for (size_t i = 0; i < count && i < parts.size(); ++i) {
        numbers[i] = static_cast<float>(stringToDouble(parts[i]));
    }
    return numbers;
}

gx::GxPoint pointOf(const std::string& text) {
    const std::vector<float> xy = numbersOf(text, 2);
    return gx::GxPoint(xy[0], xy[1]);
}

// A whole number from 0 to the size, a negative size counting 0.
float drawWithin(float size) {
    // The fraction is cut off, so a size of 30.9 draws like 30. The clamp keeps the range handed
    // to draw at 1 or more.
    const int whole = std::max(static_cast<int>(size), 0);
    return static_cast<float>(GameRandom::draw(whole + 1) - 1);
}

// How long a shown effect lasts: its row's duration, or below 0.01 s its animation's length.
float lifeOf(NewSKBaseSprite* effect, const EffectItemRecord& row) {
    const spine::spTrackEntry* entry = effect->getSkeleton()->getCurrent(NewSKBaseSprite::kTrack);
    return row.duration >= 0.01f ? row.duration : (entry ? entry->endTime : 0.0f);
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Text of nothing but blanks has to leave here, as the length below is worked out from a first
    // character that exists.
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The text is a rectangle "x,y,width,height": "10,20,30,0" gives an x from 10 to 40 and a y of 20.
gx::GxPoint randomPointOf(const std::string& text) {
    const std::vector<float> rect = numbersOf(text, 4);
    return gx::GxPoint(rect[0] + drawWithin(rect[2]), rect[1] + drawWithin(rect[3]));
}

}  // namespace
void BattleSKPlayerSprite::dropPendingHitEffects() {
    // Only the references and flags go. Timers and callbacks still to come then find no entry, so
    // effectHit reports nothing for them.
    pendingHitEffects().clear();
}

bool BattleSKPlayerSprite::isHitPending(NewSKBaseSprite* effect) {
    // An entry outlives its report: this stays true after the hit was reported, until removeEffect
    // or dropPendingHitEffects takes the entry out.
    return pendingHitEffects().count(effect) != 0;
}

NewSKBaseSprite* BattleSKPlayerSprite::createEffect(int effectId) {
    const EffectItemRecord& row = EffectItemTable::getInstance()->getById(effectId);
    if (row.effectName.empty()) {
        return nullptr;
    }
    if (row.characterState == 0) {
        return NewSKEffectSprite::createPlaced(effectId);
    }
    // The copy is made without body effects, so the figure shown as an effect does not clear such
    // effects at each animation start.
    BattleSKPlayerSprite* copy = BattleSKPlayerSprite::create(m_unitId, m_battlePosition, false);
    if (!copy) {
        return nullptr;
    }
    copy->m_updating = false;
    copy->m_host = m_host;
    // The action has to be playing before the copy is returned: lifeOf and keepEffect read the
    // length and the looping from the current track.
    copy->playAction(row.characterState, row.loop);
    copy->setRotation(EffectItemTable::rotationOf(row));
    copy->setScaleX(row.scaleX);
    copy->setScaleY(row.scaleY);
    if (row.hue != 0) {
        copy->getSkeleton()->setHueShift(static_cast<float>(row.hue));
        copy->getSkeleton()->setColorShiftEnabled(true);
    }
    return copy;
}

gx::GxNode* BattleSKPlayerSprite::effectLayerOf(int zOrder) const {
    if (!m_host) {
        return nullptr;
    }
    BattleFigureHost::Layer layer = BattleFigureHost::Layer::kUnits;
    if (zOrder == 1) {
        layer = BattleFigureHost::Layer::kGroundHits;
    } else if (zOrder == 3) {
        layer = BattleFigureHost::Layer::kReactions;
    }
    return m_host->layer(layer);
}

gx::GxPoint BattleSKPlayerSprite::placeAgainst(const gx::GxPoint& p, const gx::GxPoint& body, int facing,
                                               bool relative) {
    if (facing == 1) {
        // Facing 1 mirrors the row's x offset and leaves y alone. With the body at (300, 200), the
        // relative point (100, 50) lands at (200, 250) for facing 1 and at (400, 250) otherwise.
        return relative ? gx::GxPoint(body.x - p.x, body.y + p.y)
                        : gx::GxPoint(kScreenWidth * 0.5f - p.x, p.y);
    }
    return relative ? gx::GxPoint(body.x + p.x, body.y + p.y) : p;
}

void BattleSKPlayerSprite::effectHit(NewSKBaseSprite* effect, unsigned signalId) {
    auto pending = pendingHitEffects().find(effect);
    // One report per effect: the screen counts one per effect it launched.
    if (pending == pendingHitEffects().end() || pending->second.second) {
        return;
    }
    // The flag is set and the entry kept, because finishEffectHelper still needs to find the
    // effect in the map to end its flight after an early hit.
    pending->second.second = true;
    signal(signalId, SIGNAL_EFFECT_DONE);
}

void BattleSKPlayerSprite::removeEffect(NewSKBaseSprite* effect, BattleFigureHost* host) {
    // doRemoveEffect hides the effect at once, so being invisible marks one already on its way
    // out. This lets the timer and the end callback both ask for the removal.
    if (!effect || !effect->isVisible()) {
        return;
    }
    // Erasing the entry below may drop the last other reference, so this one keeps the effect
    // alive until doRemoveEffect has taken its own hold.
    const gx::GxRetainRef held(effect);
    pendingHitEffects().erase(effect);
    doRemoveEffect(effect, host);
}

void BattleSKPlayerSprite::finishEffectHelper(gx::GxObject* object) {
    auto* effect = dynamic_cast<NewSKBaseSprite*>(object);
    if (!effect) {
        return;
    }
    const gx::GxRetainRef held(effect);
    later(kSignalDelay, [held] {
        auto* finished = static_cast<NewSKBaseSprite*>(held.get());
        // Checked after the delay and not before, since the effect may have been removed or the
        // pending hits dropped in between.
        if (isHitPending(finished)) {
            finished->getSkeleton()->clearTracks();
        }
    });
}

// The lifetime every shown effect shares: stopped after its life when it loops or outlasts its
// animation, removed at its end otherwise, reporting its hit at its end when asked.
void BattleSKPlayerSprite::keepEffect(NewSKBaseSprite* effect, const EffectItemRecord& row, gx::GxNode* layer,
                                      unsigned signalId, bool reportsHit, bool mayLoop) {
    const spine::spTrackEntry* entry = effect->getSkeleton()->getCurrent(kTrack);
    const float endTime = entry ? entry->endTime : 0.0f;
    const float life = lifeOf(effect, row);
    // Decides who removes the effect. With a duration of 2 s and an animation of 0.5 s the timer
    // does, at 2 s; otherwise the end callback does. A duration shorter than a non-looping
    // animation does not cut it off.
    const bool longer = row.duration > endTime;
    // The timers may fire after the field has let go of these nodes. Holding the layer too keeps
    // its address valid for the parent comparison below.
    const gx::GxRetainRef heldEffect(effect);
    const gx::GxRetainRef heldLayer(layer);
    const gx::GxRetainRef attacker(this);
    BattleFigureHost* host = m_host;
    if (!entry) {
        // Nothing plays to end it: it goes after its duration, reporting its hit then.
        later(life, [heldEffect, attacker, signalId, reportsHit, host] {
            auto* shown = static_cast<NewSKBaseSprite*>(heldEffect.get());
            if (reportsHit) {
                static_cast<BattleSKPlayerSprite*>(attacker.get())->effectHit(shown, signalId);
            }
            removeEffect(shown, host);
        });
        return;
    }
    if ((entry->loop && mayLoop) || longer) {
        // A loop with duration 0 and an animation of 0.5 s has a life of 0.5 s, so it is stopped
        // after one round. One with a duration of 0.3 s is stopped at 0.3 s.
        later(life, [heldEffect, heldLayer, longer, host] {
            auto* shown = static_cast<NewSKBaseSprite*>(heldEffect.get());
            // It may have gone already: its end came first, or the screen was left.
            if (shown->getParent() != heldLayer.get() || !shown->isVisible()) {
                return;
            }
            shown->stopAllActions();
            // Clearing the track ends the animation, which brings the end callback and with it a
            // hit not reported yet. When the effect is not longer than its animation, that
            // callback also removes it.
            shown->getSkeleton()->clearTracks();
            if (longer) {
                removeEffect(shown, host);
            }
        });
    }
    // The callback takes the effect from its argument and does not capture a reference: an effect
    // holding itself through its own callback would never be freed.
    effect->addAnimationEventCallback(
        kEventEnd,
        [attacker, signalId, reportsHit, longer, host](NewSKBaseSprite* ended) {
            if (reportsHit) {
                static_cast<BattleSKPlayerSprite*>(attacker.get())->effectHit(ended, signalId);
            }
            if (!longer) {
                removeEffect(ended, host);
            }
        },
        false);
}

void BattleSKPlayerSprite::fly(NewSKBaseSprite* effect, gx::GxArray* steps, float rest) {
    // The rest is the life left after the flight: a life of 1 s with a flight of 0.6 s stays 0.4 s
    // at its goal. A flight that uses up its life, or exceeds it, goes straight to the final call.
    if (rest > 0.01f) {
        steps->addObject(gx::GxDelayTime::create(rest));
    }
    steps->addObject(
        gx::GxCallFuncO::create(this, gxSelector(&BattleSKPlayerSprite::finishEffectHelper), effect));
    effect->runAction(gx::GxSequence::create(steps));
}

void BattleSKPlayerSprite::actionEffect(unsigned signalId, BattleSKPlayerSprite* target, int effectId) {
    const EffectItemRecord row = EffectItemTable::getInstance()->getById(effectId);
    if (row.effectName.empty()) {
        // Nothing to show; a hit the row asks for still comes, or the screen would wait for it.
        if (row.needInj) {
            signal(signalId, SIGNAL_EFFECT_DONE);
        }
        return;
    }
    gx::GxNode* layer = effectLayerOf(row.zOrder);
    // Without a host there is no layer, and nobody to take a signal either, so even a row that
    // asks for a hit leaves silently.
    if (!layer) {
        return;
    }
    if (row.type == kScreenShade) {
        // The param reads "fade,opacity,hold". "0.3,150,1" darkens to 150 within 0.3 s, holds for
        // 1 s, clears within 0.3 s and then removes itself, 1.6 s in all.
        const std::vector<float> shade = numbersOf(row.param, 3);
        gx::GxLayerColor* cover = gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 0}, 960.0f, 640.0f);
        gx::GxArray* steps = gx::GxArray::create();
        steps->addObject(
            gx::GxFadeTo::create(shade[0], static_cast<std::uint8_t>(std::clamp(shade[1], 0.0f, 255.0f))));
        steps->addObject(gx::GxDelayTime::create(shade[2]));
        steps->addObject(gx::GxFadeTo::create(shade[0], 0));
        steps->addObject(gx::GxRemoveSelf::create(true));
        cover->runAction(gx::GxSequence::create(steps));
        layer->addChild(cover);
        // The hit is reported as the shade starts, not when it has cleared.
        if (row.needInj) {
            signal(signalId, SIGNAL_EFFECT_DONE);
        }
        return;
    }
    // Types outside 1 to 6 have no placement below, so they share the path of a sprite that could
    // not be made.
    NewSKBaseSprite* effect = row.type >= 1 && row.type <= 6 ? createEffect(effectId) : nullptr;
    if (!effect) {
        if (row.needInj) {
            signal(signalId, SIGNAL_EFFECT_DONE);
        }
        return;
    }
    BattleSKPlayerSprite* other = target ? target : this;
    const int facing = getFacing();
    gx::GxPoint from;
    gx::GxPoint to;
    // A copy of the figure is placed from the units' positions, a sprite from their body points.
    // For a row that is not relative, placeAgainst ignores both points.
    if (row.characterState != 0) {
        from = getPosition();
        to = other->getPosition();
    } else if (row.relative) {
        from = getActionPoint();
        to = other->getHitPoint();
    }
    const float life = lifeOf(effect, row);
    const std::vector<std::string> parts = splitString(row.param, "#");
    // Reads a missing part as empty text, so a short param does not index past the vector.
    const auto part = [&parts](size_t i) { return i < parts.size() ? parts[i] : std::string(); };
    // Types 1 to 4 stand still: 1 and 2 at a fixed point, 3 and 4 at a random one, the odd types
    // at the caster and the even ones at the target. Type 5 flies straight and type 6 along a
    // curve.
    switch (row.type) {
        case 1:
        case 2:
            effect->setPosition(
                placeAgainst(pointOf(row.param), row.type == 1 ? from : to, facing, row.relative));
            break;
        case 3:
        case 4:
            effect->setPosition(
                placeAgainst(randomPointOf(row.param), row.type == 3 ? from : to, facing, row.relative));
            break;
        case 5: {
            // The param reads "start#end#flight#delay". A relative "50,80#0,0#0.6#0.2" starts 50
            // ahead of and 80 above the caster's point, waits 0.2 s, then takes 0.6 s to the
            // target's point.
            const float flight = static_cast<float>(stringToDouble(part(2)));
            const float delay = static_cast<float>(stringToDouble(part(3)));
            effect->setPosition(placeAgainst(pointOf(part(0)), from, facing, row.relative));
            gx::GxArray* steps = gx::GxArray::create();
            if (delay > 0.01f) {
                steps->addObject(gx::GxDelayTime::create(delay));
            }
            steps->addObject(
                gx::GxMoveTo::create(flight, placeAgainst(pointOf(part(1)), to, facing, row.relative)));
            fly(effect, steps, life - flight);
            break;
        }
        default: {
            // A curve keys no delay of its own: its fourth part is a control point, not seconds.
            const float flight = static_cast<float>(stringToDouble(part(4)));
            effect->setPosition(placeAgainst(pointOf(part(0)), from, facing, row.relative));
            // The param reads "start#end#control1#control2#flight". The start and first control
            // point are placed against the caster, the end and second against the target, so the
            // curve stretches with the distance between them.
            gx::gxBezierConfig curve;
            curve.endPosition = placeAgainst(pointOf(part(1)), to, facing, row.relative);
            curve.controlPoint1 = placeAgainst(pointOf(part(2)), from, facing, row.relative);
            curve.controlPoint2 = placeAgainst(pointOf(part(3)), to, facing, row.relative);
            gx::GxArray* steps = gx::GxArray::create();
            steps->addObject(gx::GxBezierTo::create(flight, curve));
            fly(effect, steps, life - flight);
            break;
        }
    }
    if (row.needInj) {
        // Entered before any trigger is set up, since effectHit ignores an effect without an
        // entry. The event, the delay and the end all go through effectHit, and the first to come
        // wins.
        pendingHitEffects()[effect] = {gx::GxRetainRef(effect), false};
        const gx::GxRetainRef attacker(this);
        effect->addAnimationEventCallback(
            kEventShouji,
            [attacker, signalId](NewSKBaseSprite* hit) {
                static_cast<BattleSKPlayerSprite*>(attacker.get())->effectHit(hit, signalId);
            },
            false);
        if (row.injDelay > 0.01f) {
            const gx::GxRetainRef held(effect);
            later(row.injDelay, [attacker, held, signalId] {
                static_cast<BattleSKPlayerSprite*>(attacker.get())
                    ->effectHit(static_cast<NewSKBaseSprite*>(held.get()), signalId);
            });
        }
    }
    // Flights pass false for mayLoop: a looping animation must not be cut by its length in
    // mid-air, as fly ends it on arrival.
    keepEffect(effect, row, layer, signalId, row.needInj, row.type <= 4);
    int z = 0;
    // Layer number 2 stands for the units' layer here. Only there does the effect have to be
    // sorted among figures; elsewhere z stays 0.
    if (layer == effectLayerOf(2)) {
        if (facing == 2) {
            z = row.type == 1 || row.type == 3 ? getZOrder() : other->getZOrder();
        } else {
            // At least 2, or the caster's own order when that is higher: 0 gives 2 and 5 gives 5.
            z = std::max(getZOrder(), 2);
        }
    }
    layer->addChild(effect, z);
    effect->setFacing(facing);
    if (facing == 1) {
        // A mirrored effect has to lean the other way, so a row's turn of 30 becomes -30.
        effect->setRotation(-effect->getRotation());
    }
    // Multiplied, not set, so the row's scale counts relative to the unit's: 1.5 on a unit scaled
    // 0.8 gives 1.2.
    effect->setScaleX(effect->getScaleX() * getScaleX());
    effect->setScaleY(effect->getScaleY() * getScaleY());
}

void BattleSKPlayerSprite::injuredEffect(int effectId) {
    const EffectItemRecord row = EffectItemTable::getInstance()->getById(effectId);
    if (row.effectName.empty() || (row.type != 1 && row.type != 3)) {
        return;
    }
    NewSKBaseSprite* effect = createEffect(effectId);
    if (!effect) {
        return;
    }
    const int facing = getFacing();
    gx::GxNode* layer = effectLayerOf(row.zOrder);
    if (!layer) {
        return;
    }
    const gx::GxPoint body = row.relative ? getHitPoint() : gx::GxPoint();
    effect->setPosition(placeAgainst(row.type == 3 ? randomPointOf(row.param) : pointOf(row.param), body,
                                     facing, row.relative));
    // Key 0 goes unused because no hit is reported, and the effect does not enter the pending map.
    // Looping is allowed since types 1 and 3 both stand still.
    keepEffect(effect, row, layer, 0, false, true);
    layer->addChild(effect, layer == effectLayerOf(2) ? getZOrder() : 0);
    effect->setFacing(facing);
    effect->setScaleX(effect->getScaleX() * getScaleX());
    effect->setScaleY(effect->getScaleY() * getScaleY());
}

void BattleSKPlayerSprite::attachBodyEffect(const std::string& text) {
    const std::string name = trimmed(text);
    spine::spSkeleton* skeleton = getSkeleton()->getSkeleton();
    std::vector<const spine::spBone*> bones;
    if (const spine::spBone* bone = skeleton->findBone(name)) {
        bones.push_back(bone);
    } else {
        // The numbers must run on from 1 without a gap: with name_1, name_2 and name_4 the search
        // stops after the second, and name_4 gets no effect.
        for (int n = 1;; ++n) {
            const spine::spBone* numbered = skeleton->findBone(name + "_" + intToString(n));
            if (!numbered) {
                break;
            }
            bones.push_back(numbered);
        }
    }
    const auto attach = [this, &name](const gx::GxPoint& at, float rotation) {
        NewSKEffectSprite* effect = NewSKEffectSprite::create(name);
        if (!effect) {
            return false;
        }
        effect->setPosition(at);
        effect->setRotation(rotation);
        effect->addAnimationEventCallback(kEventEnd, removerFor(m_host), false);
        m_bodyEffectLayer->addChild(effect);
        return true;
    };
    if (bones.empty()) {
        attach(gx::GxPoint(), 0.0f);
        return;
    }
    for (const spine::spBone* bone : bones) {
        // A skeleton not posed yet has no world places: the bone's own stand in.
        const bool posed = std::fabs(bone->worldX) >= 0.001f || std::fabs(bone->worldY) >= 0.001f;
        const bool made = posed ? attach(gx::GxPoint(bone->worldX, bone->worldY), -bone->worldRotation)
                                : attach(gx::GxPoint(bone->x, bone->y), -bone->rotation);
        // Each bone gets an effect of the same name, so once one cannot be made the others are not
        // tried.
        if (!made) {
            return;
        }
    }
}
