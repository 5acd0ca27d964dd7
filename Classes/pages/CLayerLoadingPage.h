#pragma once

#include <string>

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxLabelTTF;
class GxSprite;
}  // namespace gx

// The full-screen page shown while the game switches between its main and battle pages: a picture drawn
// at random from the global setting "imageForLoading", a random tip from "t_loadingtips.xml", the caption
// "读取中" and a row of dots that grows every 0.7 s of scheduler time once the page is on stage. It takes
// every touch at priority 0, so nothing below it sees one.
class CLayerLoadingPage : public gx::GxLayer {
public:
    static constexpr float kDotsInterval = 0.7f;
    static constexpr int kMostDots = 6;

    static CLayerLoadingPage* create();

    bool init() override;
    // The dots start with the first entry.
    void onEnter() override;

    // Shows the dots of the current step, moves to the next (1 to 6, then 1 again) and runs itself again
    // after kDotsInterval.
    void showNextDots();
    // Step k's dots: k dots separated by blanks for k from 1 to 6, else nothing.
    static std::string dotsText(int step);

    // The picture and tip drawn: "" when the setting or the table offers none.
    const std::string& getPictureName() const { return m_pictureName; }
    const std::string& getTip() const { return m_tip; }
    gx::GxLabelTTF* getDotsLabel() const { return m_dotsLabel; }

private:
    void addPicture();
    void addTexts();

    std::string m_pictureName;
    std::string m_tip;
    // A child of the layer.
    gx::GxLabelTTF* m_dotsLabel = nullptr;
    int m_dotsStep = 0;
    bool m_dotsStarted = false;
};
