#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/battle/BattleTranscript.h"

namespace gx::test {

// The stored transcripts of whole battles, tests/fixtures/battle/transcripts/<name>.txt. A battle played
// again must take the same course. When a change of course is meant, run the tests with
// GX_RECORD_TRANSCRIPTS=1 in the environment: the transcripts are written anew instead of compared, and the
// diff goes into the commit for a reviewer to read.
class BattleTranscriptFile {
public:
    static std::filesystem::path pathOf(const std::string& name) {
        return std::filesystem::path(GX_FIXTURES_DIR) / "battle" / "transcripts" / (name + ".txt");
    }

    static bool recording() {
        const char* record = std::getenv("GX_RECORD_TRANSCRIPTS");
        return record && std::string(record) == "1";
    }

    // The transcript matches the stored one; on a difference, the first line that differs, and the
    // whole text written beside the build for a diff.
    static ::testing::AssertionResult matches(const BattleTranscript& transcript, const std::string& name) {
        const std::filesystem::path stored = pathOf(name);
        if (recording()) {
            std::ofstream(stored, std::ios::binary) << transcript.text();
            return ::testing::AssertionSuccess() << "recorded " << stored;
        }
        std::ifstream in(stored, std::ios::binary);
        if (!in) {
            return ::testing::AssertionFailure()
                   << "no transcript " << stored << " (GX_RECORD_TRANSCRIPTS=1 records it)";
        }
        std::vector<std::string> expected;
        for (std::string line; std::getline(in, line);) {
            expected.push_back(line);
        }
        const std::vector<std::string> actual = transcript.lines();
        if (actual == expected) {
            return ::testing::AssertionSuccess();
        }
        size_t first = 0;
        while (first < actual.size() && first < expected.size() && actual[first] == expected[first]) {
            ++first;
        }
        const std::filesystem::path played =
            std::filesystem::temp_directory_path() / ("transcript-" + name + ".txt");
        std::ofstream(played, std::ios::binary) << transcript.text();
        std::ostringstream why;
        why << "the battle took another course from line " << first + 1 << ": expected \""
            << (first < expected.size() ? expected[first] : "(the end)") << "\", played \""
            << (first < actual.size() ? actual[first] : "(the end)") << "\" (" << actual.size()
            << " lines against " << expected.size() << "); diff -u " << stored << " " << played;
        return ::testing::AssertionFailure() << why.str();
    }
};

}  // namespace gx::test
