#include "Classes/battle/SKAnimationSprite.h"

#include <algorithm>
#include <utility>

#include "engine/base/GxRetainRef.h"
#include "engine/files/GxFileUtils.h"

namespace {

bool resourceExists(const std::string& name) {
    gx::GxFileUtils* files = gx::GxFileUtils::sharedFileUtils();
    return files->isFileExist(files->fullPathForFilename(name));
}

}  // namespace

SKAnimationSprite* SKAnimationSprite::create(const std::string& skeletonName, const std::string& atlasName) {
    auto* sprite = new SKAnimationSprite(skeletonName, atlasName);
    if (!sprite->init()) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

SKAnimationSprite::SKAnimationSprite(std::string skeletonName, std::string atlasName)
    : m_skeletonName(std::move(skeletonName)), m_atlasName(std::move(atlasName)) {}

bool SKAnimationSprite::init() {
    if (!GxNode::init() || !prepareSkeletonFiles()) {
        return false;
    }
    setVisible(false);
    addAnimationEventCallback(
        kEventStart, [](SKAnimationSprite* sprite) { sprite->setVisible(true); }, true);
    addAnimationEventCallback(
        kEventEnd,
        [](SKAnimationSprite* sprite) {
            if (sprite->m_hideOnEnd) {
                sprite->setVisible(false);
            }
        },
        true);
    return true;
}

bool SKAnimationSprite::prepareSkeletonFiles() {
    if (m_skeletonName.empty() || m_atlasName.empty()) {
        return false;
    }
    m_skeletonFile = "Skeleton/" + m_skeletonName + ".json";
    m_atlasFile = "SkeletonAtlas/" + m_atlasName + "/skeleton.atlas";
    return resourceExists(m_skeletonFile) && resourceExists(m_atlasFile);
}

bool SKAnimationSprite::playAnimationNumber(int n, bool loop) {
    if (n < 0) {
        return false;
    }
    unschedule(gx::gxSelector(&SKAnimationSprite::onAnimationEnd));
    dispatchAnimationEvent(kEventStart);
    if (!loop) {
        scheduleOnce(gx::gxSelector(&SKAnimationSprite::onAnimationEnd), kStandInDuration);
    }
    return true;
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
    gx::GxRetainRef self(this);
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
                                  return std::find(spent.begin(), spent.end(), registration.id) !=
                                         spent.end();
                              }),
               list.end());
}
