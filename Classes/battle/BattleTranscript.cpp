#include "Classes/battle/BattleTranscript.h"

#include <string>

namespace {

// The machine's states that take reports from the figures: the units walking in, and the playback, where a
// signal with a key other than 0 is a step of that attack.
constexpr int kUnitsEnteringState = 1;
constexpr int kPlaybackState = 4;

std::string counterName(int counter) {
    if (counter < BattleTranscript::kCounterStride) {
        return BattleTranscript::signalName(static_cast<BattleSignal>(counter));
    }
    return BattleTranscript::signalName(
               static_cast<BattleSignal>(counter / BattleTranscript::kCounterStride)) +
           "#" + std::to_string(counter % BattleTranscript::kCounterStride);
}

// The counters of the attack (0: the machine's own), those never set or back at 0 left out.
std::string countersOf(const std::map<int, int>& counters, int attack) {
    std::string held;
    for (const auto& [counter, value] : counters) {
        const bool ours = attack == 0 ? counter < BattleTranscript::kCounterStride
                                      : counter >= BattleTranscript::kCounterStride &&
                                            counter % BattleTranscript::kCounterStride == attack;
        if (ours && value != 0) {
            held += " " + counterName(counter) + "=" + std::to_string(value);
        }
    }
    return held.empty() ? held : " |" + held;
}

}  // namespace

void BattleTranscript::record(int state, BattleSignal signal, int key, int sender,
                              const std::map<int, int>& counters) {
    // Elsewhere the machine waits for the server or the player and takes no notice of a figure's late
    // report (a fade ending as the battle's end is asked for), which falls against the server's answer as
    // the network decides.
    if (sender != kNoSender && state != kUnitsEnteringState && state != kPlaybackState) {
        return;
    }
    std::string line =
        "state " + std::to_string(state) + " " + signalName(signal) + " key " + std::to_string(key);
    if (sender != kNoSender) {
        line += " from " + std::to_string(sender);
    }
    const int attack = state == kPlaybackState && key > 0 && isAttackStep(signal) ? key : 0;
    if (attack == 0) {
        m_course.push_back({line + countersOf(counters, 0), 0});
        return;
    }
    auto [steps, first] = m_attacks.try_emplace(attack);
    if (first) {
        m_course.push_back({"attack " + std::to_string(attack), attack});
    }
    steps->second.push_back("    " + line + countersOf(counters, attack));
}

void BattleTranscript::clear() {
    m_course.clear();
    m_attacks.clear();
}

std::vector<std::string> BattleTranscript::lines() const {
    std::vector<std::string> lines;
    for (const Entry& entry : m_course) {
        lines.push_back(entry.line);
        if (entry.attack != 0) {
            const std::vector<std::string>& steps = m_attacks.at(entry.attack);
            lines.insert(lines.end(), steps.begin(), steps.end());
        }
    }
    return lines;
}

std::string BattleTranscript::text() const {
    std::string text;
    for (const std::string& line : lines()) {
        text += line;
        text += '\n';
    }
    return text;
}

std::string BattleTranscript::signalName(BattleSignal signal) {
    switch (signal) {
        case SIGNAL_PLAYBACK_START:
            return "PLAYBACK_START";
        case SIGNAL_PLAYER_PHASE:
            return "PLAYER_PHASE";
        case SIGNAL_ENEMY_PHASE:
            return "ENEMY_PHASE";
        case SIGNAL_AFTER_PHASE:
            return "AFTER_PHASE";
        case SIGNAL_ATTACKER_MOVE:
            return "ATTACKER_MOVE";
        case SIGNAL_ATTACKER_FINISH:
            return "ATTACKER_FINISH";
        case SIGNAL_ATTACK_BEGIN:
            return "ATTACK_BEGIN";
        case SIGNAL_UNIT_PLACED:
            return "UNIT_PLACED";
        case SIGNAL_ENEMY_PHASE_BEGIN:
            return "ENEMY_PHASE_BEGIN";
        case SIGNAL_ALL_ATTACKS_DONE:
            return "ALL_ATTACKS_DONE";
        case SIGNAL_STRIKE:
            return "STRIKE";
        case SIGNAL_EFFECT_DONE:
            return "EFFECT_DONE";
        case SIGNAL_HURT_DONE:
            return "HURT_DONE";
        case SIGNAL_HEAL_DONE:
            return "HEAL_DONE";
        case SIGNAL_UNIT_DEAD:
            return "UNIT_DEAD";
        case SIGNAL_ATTACKER_HOME:
            return "ATTACKER_HOME";
        case SIGNAL_ATTACK_PRESSED:
            return "ATTACK_PRESSED";
        case SIGNAL_EXIT_PRESSED:
            return "EXIT_PRESSED";
        case SIGNAL_REPLY:
            return "REPLY";
        case SIGNAL_MOVE_DONE:
            return "MOVE_DONE";
        case SIGNAL_TARGET_SELECTED:
            return "TARGET_SELECTED";
    }
    return std::to_string(static_cast<int>(signal));
}
