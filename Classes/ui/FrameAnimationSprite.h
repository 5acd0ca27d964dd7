#pragma once

#include <string>

namespace gx {
class GxFiniteTimeAction;
class GxSprite;
}  // namespace gx

// The game's one frame animation: the frames of the sheet name + ".plist" (loaded into the frame cache),
// name + separator + k + ".png" for k from 0 to frameCount - 1 (those the sheet lacks left out), each shown
// delay seconds, loops times; then the completion runs, when one is given, and, with removeWhenDone, the
// sprite leaves its parent (otherwise it stays on its last frame). The sprite starts on frame 0: null when
// the sheet lacks it, and the caller leaves the animation out. Main thread only.
gx::GxSprite* createFrameAnimationSprite(const std::string& name, int frameCount, unsigned int loops,
                                         gx::GxFiniteTimeAction* completion, const std::string& separator,
                                         float delay, bool removeWhenDone = true);
