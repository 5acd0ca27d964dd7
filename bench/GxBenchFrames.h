#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/platform/linux/GxApplication.h"

namespace gx::bench {

// The middle value of a run's frame figures: one slow frame (a page fault, the machine busy elsewhere)
// moves it less than it moves a mean.
inline double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The application a frame benchmark's director needs, with nothing to launch.
class GxBenchApplication : public GxApplication {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace gx::bench
