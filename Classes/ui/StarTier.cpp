#include "Classes/ui/StarTier.h"

#include <algorithm>

namespace CommonControls {

namespace {

// By tier: the star, and the star of the tier below standing in an empty slot.
constexpr const char* kStars[] = {"huo_d_zhu_xing_5.png", "huo_d_zhu_xing_4.png", "huo_d_zhu_xing_3.png",
                                  "huo_d_zhu_xing_2.png", "huo_d_zhu_xing_1.png"};
constexpr const char* kSocket = "wu_jiang_xin_xing_xing_di.png";

}  // namespace

StarTier StarTier::forLevel(int level) {
    const int clamped = std::clamp(level, 0, kHighestLevel);
    // Levels 0-6 are tier 0 (a full tier of six); 7-12 tier 1, and so on.
    const int tier = clamped == 0 ? 0 : (clamped - 1) / kSlots;
    return StarTier{kStars[tier], tier == 0 ? kSocket : kStars[tier - 1], clamped - tier * kSlots, tier == 0};
}

}  // namespace CommonControls
