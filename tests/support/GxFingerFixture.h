#pragma once

#include <GLES2/gl2.h>

#include "engine/platform/linux/GxDevice.h"
#include "tests/support/GxFingers.h"
#include "tests/support/GxSpriteFixture.h"

namespace gx::test {

// For widgets driven by touches: the sprite fixture's scene and frames, fingers on the screen, and the
// phone's density (163 dots per inch) for whatever measures drags in inches. The density setting and the
// scissor test are put back afterwards.
class GxFingerFixture : public GxSpriteFixture {
protected:
    void SetUp() override {
        GxSpriteFixture::SetUp();
        GxDevice::setDPI(163);
    }

    void TearDown() override {
        m_fingers.clear();
        glDisable(GL_SCISSOR_TEST);
        GxDevice::setDPI(0);
        GxSpriteFixture::TearDown();
    }

    GxFingers m_fingers;
};

}  // namespace gx::test
