/*
 * Plays a battle unit's numbered actions on the skeleton its avatar record names. The base init
 * calls prepareSkeletonFiles, which reads the record by skeleton id; after that, init starts the
 * idle loop. playAction turns an action number into an animation name, and playRandomAttack goes
 * through it with an attack the skeleton has. playAction and getBonePosition use the skeleton
 * directly, so init must have succeeded before they are called.
 */
#include "Classes/ui/NewSKPlayerSprite.h"

#include <string>
#include <vector>

#include "Classes/base/GameRandom.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/AvatarAnimationTable.h"
#include "Classes/shell/SkeletonRefAnimation.h"
#include "engine/base/GxLog.h"
#include "extensions/spine/spBone.h"
#include "extensions/spine/spSkeleton.h"
#include "extensions/spine/spSkeletonData.h"

namespace {

struct ActionRow {
    const char* animation;
    bool loops;
};

// The row index is the action number, so rows must keep the order of the kAction constants.
constexpr ActionRow kActions[] = {
    {"none", false},     {"daiji", true},   {"yidong", true},
    {"shouji_1", false}, {"siwang", false}, {"xiaoshi", false},
};
constexpr int kActionRows = static_cast<int>(sizeof(kActions) / sizeof(kActions[0]));
// The attacks a figure may have: "gongji_1" to "gongji_6".
constexpr int kAttackAnimations = 6;

}  // namespace

bool NewSKPlayerSprite::prepareSkeletonFiles() {
    const AvatarAnimationRecord* record = AvatarAnimationTable::getInstance()->find(getSkeletonId());
    // Without a record or an avatar name there is no path to build, and the false answer makes
    // init fail.
    if (!record || record->getAvatarName().empty()) {
        return false;
    }
    m_move = record->getMove();
    m_positionFix = record->getPositionFix();
    m_scaleFix = record->getScaleFix();
    m_skeletonFile = "Skeleton/" + record->getAvatarName() + ".json";
    m_atlasFile = "SkeletonAtlas/" + record->getAvatarName() + "/skeleton.atlas";
    return true;
}

bool NewSKPlayerSprite::init() {
    if (!NewSKBaseSprite::init()) {
        return false;
    }
    playAnimation(kActions[kActionIdle].animation, true);
    // Recorded by hand because playAnimation does not touch it; a later request for idle then
    // leaves the running loop alone.
    m_currentAction = kActionIdle;
    return true;
}

void NewSKPlayerSprite::playAction(int action, bool loop) {
    std::string name;
    bool loops = false;
    if (action > kActionAttack) {
        // Action 10003 gives "gongji_3".
        name = "gongji_" + intToString(action - kActionAttack);
    } else if (action >= 0 && action < kActionRows) {
        const ActionRow& row = kActions[action];
        // Only rows that loop by themselves are skipped when repeated; a hit or an attack asked
        // for again starts over.
        if (row.loops && action == m_currentAction) {
            return;
        }
        name = row.animation;
        loops = row.loops;
    } else {
        gx::GxLog("NewSKPlayerSprite: action %d is no action of a unit; nothing plays", action);
        return;
    }
    if (action == kActionIdle) {
        // An animation changes only what it has keys for, so idle could otherwise keep parts of
        // the last action's pose.
        getSkeleton()->setToSetupPose();
    }
    // Start callbacks run inside this call and still see the former action from getAction.
    playAnimation(name, loops || loop);
    m_currentAction = action;
}

void NewSKPlayerSprite::playRandomAttack() {
    spine::SkeletonRefAnimation* skeleton = getSkeleton();
    if (!skeleton) {
        return;
    }
    std::vector<int> attacks;
    for (int n = 1; n <= kAttackAnimations; ++n) {
        if (skeleton->getSkeleton()->getData().findAnimation("gongji_" + intToString(n))) {
            attacks.push_back(n);
        }
    }
    if (attacks.empty()) {
        return;
    }
    // The draw counts from 1, hence the - 1. With attacks 1, 2 and 4 present, a draw of 3 picks
    // index 2, attack 4, played as action 10004.
    const int drawn = attacks[static_cast<size_t>(GameRandom::draw(static_cast<int>(attacks.size())) - 1)];
    playAction(kActionAttack + drawn, false);
}

gx::GxPoint NewSKPlayerSprite::getBonePosition(const char* boneName) {
    const gx::GxPoint& position = getPosition();
    const spine::spBone* bone = getSkeleton()->getSkeleton()->findBone(boneName);
    if (!bone) {
        return position;
    }
    // The camera mirrors only the picture, not the bone data, so x is negated here. With worldX 30
    // and the sprite at x 200, facing 1 gives 170, otherwise 230.
    const float x = getFacing() == 1 ? -bone->worldX : bone->worldX;
    return gx::GxPoint(x + position.x, bone->worldY + position.y);
}
