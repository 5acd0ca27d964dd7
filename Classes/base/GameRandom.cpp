#include "Classes/base/GameRandom.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <random>
#include <utility>

namespace {

GameRandom::Source& source() {
    static GameRandom::Source installed;
    return installed;
}

// A seed from the system's random device, or from the clock when the device cannot be opened (a sandbox
// without /dev/urandom), so seeding never fails.
unsigned int seed() {
    try {
        std::random_device device("/dev/urandom");
        return device();
    } catch (const std::exception&) {
        return static_cast<unsigned int>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
}

}  // namespace

int GameRandom::draw(int n) {
    if (n < 1) {
        return 0;
    }
    if (source()) {
        return std::clamp(source()(n), 1, n);
    }
    std::mt19937 generator(seed());
    return std::uniform_int_distribution<int>(1, n)(generator);
}

void GameRandom::setSource(Source replacement) {
    source() = std::move(replacement);
}
