#include "Classes/shell/SkeletonRefAnimation.h"

#include "Classes/shell/SkeletonRefCache.h"
#include "engine/base/GxObject.h"

namespace spine {

SkeletonRefAnimation* SkeletonRefAnimation::createWithData(const spSkeletonData& data,
                                                           const std::string& skeletonFile,
                                                           const std::string& atlasFile) {
    auto* animation = new SkeletonRefAnimation();
    animation->m_skeletonFile = skeletonFile;
    animation->m_atlasFile = atlasFile;
    return gx::gxAutoreleaseIfInit(animation, animation->initWithData(data));
}

// The runtime's node only keeps its own skeleton instance and animation state, which it lets go without
// reading the data again, so the data may go first.
SkeletonRefAnimation::~SkeletonRefAnimation() {
    SkeletonRefCache::getInstance()->release(m_skeletonFile, m_atlasFile);
}

}  // namespace spine
