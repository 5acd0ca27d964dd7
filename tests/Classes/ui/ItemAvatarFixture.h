#pragma once

#include <string>
#include <vector>

#include "Classes/base/GlobalConfig.h"
#include "Classes/data/ItemTable.h"
#include "Classes/shell/GameScene.h"
#include "engine/GxScheduler.h"
#include "engine/files/GxFileUtils.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "tests/support/GameFixture.h"

namespace gx::test {

// The game's scene running over the sample pack with the game's search paths (a downloaded update first),
// for the item icons, their tooltip and the windows that show them.
class ItemAvatarFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GxFileUtils::sharedFileUtils()->setSearchPaths(
            {writable() + "Update/", "Data", "Animation", "Uncompressed"});
        director()->runWithScene(GameScene::getInstance());
        refresh(2);
    }

    // Scheduler time, in steps of at most a frame.
    void step(float seconds) {
        director()->getScheduler()->update(0.0f);
        while (seconds > 1e-6f) {
            const float dt = seconds < 1.0f / 30.0f ? seconds : 1.0f / 30.0f;
            director()->getScheduler()->update(dt);
            seconds -= dt;
        }
    }

    // Replaces the item table by these rows, as a downloaded update would.
    void useItems(const std::string& rows) {
        m_temp.write("writable/Update/t_iteminfo.xml", "<items>" + rows + "</items>");
        ItemTable::destroyInstance();
    }
    // The same for the global settings.
    void useConfig(const std::string& rows) {
        m_temp.write("writable/Update/globalConfig.xml", "<config>" + rows + "</config>");
        GlobalConfig::destroyInstance();
    }

    // Every label under node, depth first.
    static std::vector<GxLabelTTF*> labelsUnder(GxNode* node) {
        std::vector<GxLabelTTF*> found;
        for (auto* child : GxArrayOf<GxNode>(node->getChildren())) {
            if (auto* label = dynamic_cast<GxLabelTTF*>(child)) {
                found.push_back(label);
            }
            for (GxLabelTTF* deeper : labelsUnder(child)) {
                found.push_back(deeper);
            }
        }
        return found;
    }
    // The first label under node showing text, or null.
    static GxLabelTTF* labelShowing(GxNode* node, const std::string& text) {
        for (GxLabelTTF* label : labelsUnder(node)) {
            if (text == label->getString()) {
                return label;
            }
        }
        return nullptr;
    }
    // Whether the sprite draws the picture of that name (a frame of a sheet or a whole image).
    static bool shows(GxSprite* sprite, const std::string& picture) {
        return sprite && sprite->getTexture() == GxSprite::create(picture.c_str())->getTexture();
    }
};

}  // namespace gx::test
