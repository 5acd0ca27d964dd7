#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace spine {

class spAtlas;
class spSkeletonData;

// Reads skeleton files (the JSON of the 2.1 editors) against an atlas, at scale 1. Everything a file
// names is checked before it is used: references resolve, indices and counts stay in range, every
// attachment fits a renderer's scratch buffer (kSpMaxAttachmentVertices), keys are in time order; a
// file that fails any check gives no data at all. Reading shares no state and makes no GL call, so it
// may run on a worker thread.
class spSkeletonJson {
public:
    explicit spSkeletonJson(const spAtlas& atlas) : m_atlas(atlas) {}

    // Reads path through the atlas's file hook. Null, logged and with the reason in getError, on failure.
    std::unique_ptr<spSkeletonData> readSkeletonDataFile(const std::string& path);
    std::unique_ptr<spSkeletonData> readSkeletonData(std::string_view json);

    // Why the last read failed; empty after a success.
    const std::string& getError() const { return m_error; }

private:
    // source names the file in errors.
    std::unique_ptr<spSkeletonData> read(std::string_view json, const std::string& source);

    const spAtlas& m_atlas;
    std::string m_error;
};

}  // namespace spine
