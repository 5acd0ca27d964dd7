#pragma once

#include <string>
#include <vector>

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxLabelBMFont;
}

// One player of today's merit ranking: rank (its own font for ranks 1 to 9, smaller for three and four
// digits), portrait (the first place's own frame), level, name and today's merit as the server wrote them.
// Row text: "id,name,merit,head,rank,level". Main thread only.
class HeroItemCell : public gx::GxLayer {
public:
    static constexpr const char* kTopRanksFont = "num_huo_dong_pai_hang_01.fnt";
    static constexpr const char* kOtherRanksFont = "new_num_zhan_gong_pai_ming.fnt";

    // Null for an empty row or one of fewer than six fields (logged).
    static HeroItemCell* create(const std::string& row);

    int getRowId() const { return m_rowId; }
    int getRank() const { return m_rank; }
    gx::GxLabelBMFont* getRankLabel() const { return m_rankLabel; }
    gx::GxNode* getPortraitFrame() const { return m_portraitFrame; }
    const char* getPortraitFramePicture() const;

private:
    HeroItemCell() = default;
    bool init(const std::string& row);

    std::vector<std::string> m_fields;
    int m_rowId = 0;
    int m_rank = 0;
    gx::GxLabelBMFont* m_rankLabel = nullptr;
    gx::GxNode* m_portraitFrame = nullptr;
};
