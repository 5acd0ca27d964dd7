#pragma once

// One step of a battle as the battle screen plays it, from the parsed replies, the unit sprites, the
// screen's buttons and its timers. A signal carries a payload whose element 0, when present, is a
// GxInteger (an attack key, a reply type or a position) and element 1 the unit sprite that sent it.
enum BattleSignal {
    SIGNAL_PLAYBACK_START = 1,
    SIGNAL_PLAYER_PHASE = 2,
    SIGNAL_ENEMY_PHASE = 3,
    SIGNAL_AFTER_PHASE = 4,
    SIGNAL_ATTACKER_MOVE = 5,
    SIGNAL_ATTACKER_FINISH = 6,
    SIGNAL_ATTACK_BEGIN = 7,
    SIGNAL_UNIT_PLACED = 8,
    SIGNAL_ENEMY_PHASE_BEGIN = 9,
    SIGNAL_ALL_ATTACKS_DONE = 10,
    SIGNAL_STRIKE = 11,
    SIGNAL_EFFECT_DONE = 12,
    SIGNAL_HURT_DONE = 13,
    SIGNAL_HEAL_DONE = 14,
    SIGNAL_UNIT_DEAD = 15,
    SIGNAL_ATTACKER_HOME = 16,
    SIGNAL_ATTACK_PRESSED = 18,
    SIGNAL_EXIT_PRESSED = 19,
    // A server reply was parsed; element 0 is its type.
    SIGNAL_REPLY = 20,
    SIGNAL_MOVE_DONE = 21,
    SIGNAL_TARGET_SELECTED = 22,
};

// The steps of one attack: their payload's element 0 is the attack's key.
inline bool isAttackStep(BattleSignal signal) {
    switch (signal) {
        case SIGNAL_ATTACKER_MOVE:
        case SIGNAL_ATTACKER_FINISH:
        case SIGNAL_ATTACK_BEGIN:
        case SIGNAL_UNIT_PLACED:
        case SIGNAL_STRIKE:
        case SIGNAL_EFFECT_DONE:
        case SIGNAL_HURT_DONE:
        case SIGNAL_HEAL_DONE:
        case SIGNAL_UNIT_DEAD:
        case SIGNAL_ATTACKER_HOME:
        case SIGNAL_MOVE_DONE:
            return true;
        default:
            return false;
    }
}
