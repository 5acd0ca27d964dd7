#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace gx::test {

// Runs step (a frame, a scheduler tick) until done holds, for work that other threads do in real time and
// no manual clock can hurry; false when the real-time bound passes first. The bound only keeps a broken
// test from hanging: a passing run ends as soon as done holds.
inline bool gxPollUntil(const std::function<bool()>& done, const std::function<void()>& step,
                        std::chrono::steady_clock::duration bound = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        step();
        std::this_thread::yield();
    }
    return true;
}

}  // namespace gx::test
