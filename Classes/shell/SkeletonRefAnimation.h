#pragma once

#include <string>

#include "extensions/spine/SkeletonAnimation.h"

namespace spine {

class spSkeletonData;

// A skeleton node over data that the game's skeleton cache shares among all its users (SkeletonRefCache):
// it holds one of the cache's references to the data, and gives it back when it goes.
class SkeletonRefAnimation : public SkeletonAnimation {
public:
    // A node over data, which must be the cache's data of the pair (the node neither owns nor frees it);
    // autoreleased, or null.
    static SkeletonRefAnimation* createWithData(const spSkeletonData& data, const std::string& skeletonFile,
                                                const std::string& atlasFile);

    ~SkeletonRefAnimation() override;

    const std::string& getSkeletonFile() const { return m_skeletonFile; }
    const std::string& getAtlasFile() const { return m_atlasFile; }

private:
    SkeletonRefAnimation() = default;

    std::string m_skeletonFile;
    std::string m_atlasFile;
};

}  // namespace spine
