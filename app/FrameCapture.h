#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Watches the frames the view presents: ends the director after a given number of them, and keeps a
// copy of the last one for a screenshot. Main thread, with the GL context current.
class FrameCapture {
public:
    // frameLimit 0: no limit. keepFrames: read the frame back for writePng (the last one when there is a
    // limit, else every one: a read of the whole frame each time).
    FrameCapture(int frameLimit, bool keepFrames);

    // Called with a finished frame in the back buffer of a width x height pixel surface.
    void frameDrawn(int width, int height);

    int framesDrawn() const { return m_framesDrawn; }
    // The last frame kept, as a PNG of opaque pixels, as the window shows it; false when none was kept or
    // the file cannot be written.
    bool writePng(const std::string& path) const;

private:
    int m_frameLimit;
    bool m_keepFrames;
    int m_framesDrawn = 0;
    int m_width = 0;
    int m_height = 0;
    // Reused from frame to frame: reading back allocates only when the surface grows.
    std::vector<std::uint8_t> m_pixels;
};
