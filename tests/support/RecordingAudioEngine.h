#pragma once

#include <string>
#include <vector>

#include "audio/GxSimpleAudioEngine.h"

namespace gx::test {

// Writes down what the game asks of the audio engine: "effect <file>", "effect <file> loop", "stop <id>",
// "music <file>", "stop music", "resume music". Effect ids count from 1.
class RecordingEngine : public GxSimpleAudioEngine {
public:
    unsigned int playEffect(const char* file, bool loop, float, float, float) override {
        calls.push_back(std::string("effect ") + file + (loop ? " loop" : ""));
        return ++lastId;
    }
    void stopEffect(unsigned int id) override { calls.push_back("stop " + std::to_string(id)); }
    void playBackgroundMusic(const char* file, bool loop) override {
        calls.push_back(std::string("music ") + file + (loop ? "" : " once"));
        playing = true;
    }
    void stopBackgroundMusic(bool) override {
        calls.push_back("stop music");
        playing = false;
    }
    void resumeBackgroundMusic() override {
        calls.push_back("resume music");
        playing = resumable;
    }
    bool isBackgroundMusicPlaying() override { return playing; }

    // What was asked since the last look.
    std::vector<std::string> take() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }
    // The sound names asked for since the last look ("click_normal" for "effect click_normal.wav").
    std::vector<std::string> takeSoundNames() {
        std::vector<std::string> names;
        for (const std::string& call : take()) {
            const std::string file = call.substr(call.find(' ') + 1);
            names.push_back(file.substr(0, file.rfind('.')));
        }
        return names;
    }

    std::vector<std::string> calls;
    unsigned int lastId = 0;
    bool playing = false;
    bool resumable = true;
};

}  // namespace gx::test
