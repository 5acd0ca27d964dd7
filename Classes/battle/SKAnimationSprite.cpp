/*
 * Times start and end events around a plain picture. playAnimation notes the request, shows the
 * node and, if the skeleton file exists, dispatches the start and schedules onAnimationEnd, which
 * dispatches the end. Hiding at the end is itself a callback, registered during init and therefore
 * run ahead of those added later.
 */
#include "Classes/battle/SKAnimationSprite.h"

#include <algorithm>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "engine/base/GxRetainRef.h"
#include "engine/files/GxFileUtils.h"
#include "engine/sprites/GxSprite.h"

SKAnimationSprite* SKAnimationSprite::create(const std::string& skeletonName, const std::string& atlasName) {
    auto* sprite = new SKAnimationSprite();
    return gx::gxAutoreleaseIfInit(sprite, sprite->initWithNames(skeletonName, atlasName));
}

bool SKAnimationSprite::initWithNames(const std::string& skeletonName, const std::string& atlasName) {
    if (skeletonName.empty() || atlasName.empty() || !GxNode::init()) {
        return false;
    }
    m_skeletonName = skeletonName;
    m_atlasName = atlasName;
    // The picture is optional: without it the node still plays and reports events.
    m_picture = gx::GxSprite::create((skeletonName + ".png").c_str());
    if (m_picture) {
        addChild(m_picture);
    }
    setVisible(false);
    addAnimationEventCallback(
        kEventEnd,
        [](SKAnimationSprite* sprite) {
            // The flag is read when the end arrives, so it can be changed mid-animation. A later
            // end callback that starts another animation shows the sprite again.
            if (sprite->m_hideOnEnd) {
                sprite->setVisible(false);
            }
        },
        true);
    return true;
}

bool SKAnimationSprite::playAnimation(const std::string& name, bool loop) {
    m_animation = name;
    m_loop = loop;
    setVisible(true);
    // Drops the end still pending from the previous animation, which would otherwise cut the new
    // one short. This also happens when the call goes on to answer false.
    unschedule(gx::gxSelector(&SKAnimationSprite::onAnimationEnd));
    gx::GxFileUtils* files = gx::GxFileUtils::sharedFileUtils();
    if (!files->isFileExist(files->fullPathForFilename("Skeleton/" + m_skeletonName + ".json"))) {
        return false;
    }
    dispatchAnimationEvent(kEventStart);
    if (!loop) {
        scheduleOnce(gx::gxSelector(&SKAnimationSprite::onAnimationEnd), kStandInDuration);
    }
    return true;
}

bool SKAnimationSprite::playAnimationNumber(int n, bool loop) {
    return playAnimation("animation_" + intToString(n), loop);
}

void SKAnimationSprite::setFacing(int facing) {
    m_facing = facing;
    if (m_picture) {
        m_picture->setFlipX(facing != 2);
    }
}

void SKAnimationSprite::onAnimationEnd(float) {
    dispatchAnimationEvent(kEventEnd);
}

int SKAnimationSprite::addAnimationEventCallback(int eventId, AnimationEventCallback callback, bool repeat) {
    const int id = m_nextCallbackId++;
    m_callbacks[eventId].push_back(Registration{id, std::move(callback), repeat});
    return id;
}

void SKAnimationSprite::dispatchAnimationEvent(int eventId) {
    auto found = m_callbacks.find(eventId);
    if (found == m_callbacks.end()) {
        return;
    }
    // Holds the sprite until the dispatch is over, since a callback may drop the last other
    // reference to it.
    gx::GxRetainRef self(this);
    // Callbacks may register others, which could reallocate the list during the loop; the copy
    // keeps the iteration valid.
    const std::vector<Registration> snapshot = found->second;
    std::vector<int> spent;
    for (const Registration& registration : snapshot) {
        registration.function(this);
        if (!registration.repeat) {
            spent.push_back(registration.id);
        }
    }
    if (spent.empty()) {
        return;
    }
    std::vector<Registration>& list = m_callbacks[eventId];
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&spent](const Registration& registration) {
                                  // Matching by id, which is not reused within a sprite, leaves
                                  // registrations added during the dispatch in place.
                                  return std::find(spent.begin(), spent.end(), registration.id) !=
                                         spent.end();
                              }),
               list.end());
}
