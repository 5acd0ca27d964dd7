#pragma once

#include <map>
#include <string>
#include <vector>

#include "Classes/battle/BattleSignal.h"

// The course of a battle as the signal machine takes it, one line a signal: the state it finds, the signal,
// the key of the payload (an attack's serial, a reply type or a position), the position of the figure that
// sent it, and the counters as the earlier signals left them, so each line shows what the one before it
// decided.
//
// Attacks of one side overlap, and how the steps of two attacks in flight fall against each other depends
// on when their figures' pictures are ready, which the loader's threads decide. So the steps of an attack
// (its signals in the playback state) are kept together, with its own counters, and its whole course
// stands where it began; everything else stands in the order it came, with the machine's own counters.
// Game time and addresses stay out: two runs of the same battle give the same text, and a change to the
// course of a battle shows as a changed line.
class BattleTranscript {
public:
    // The figure field of a signal that no figure sent.
    static constexpr int kNoSender = 9999;
    // A counter of the machine is a signal, or a signal times kCounterStride plus the key of the attack it
    // counts for.
    static constexpr int kCounterStride = 65536;

    void record(int state, BattleSignal signal, int key, int sender, const std::map<int, int>& counters);
    void clear();
    // The course, each attack's steps indented under the line where it began.
    std::vector<std::string> lines() const;
    // The lines, each ended by a newline.
    std::string text() const;

    // The signal's name without its prefix ("REPLY"), or its number for one the machine does not know.
    static std::string signalName(BattleSignal signal);

private:
    // A line of the course, or (attack above 0) the place of that attack's steps.
    struct Entry {
        std::string line;
        int attack = 0;
    };
    std::vector<Entry> m_course;
    std::map<int, std::vector<std::string>> m_attacks;
};
