#pragma once

#include <string>

namespace gx {
class GxFiniteTimeAction;
class GxSprite;
}  // namespace gx

// A frame animation that removes itself when it ends: the frames of the sheet name + ".plist" (loaded into
// the frame cache), name + separator + k + ".png" for k from 0 to frameCount - 1 (those the sheet lacks
// left out), each shown delay seconds, loops times; then the completion runs, when one is given, and the
// sprite leaves its parent. The sprite shows the first frame found; null when the sheet has none of them.
// Main thread only.
gx::GxSprite* createFrameAnimationSprite(const std::string& name, int frameCount, unsigned int loops,
                                         gx::GxFiniteTimeAction* completion, const std::string& separator,
                                         float delay);
