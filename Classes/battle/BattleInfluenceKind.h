#pragma once

// The kinds of BattleUnitAttackInfluence: what a turn reply's effect does on the battle screen.
enum BattleInfluenceKind {
    // A buff added to the unit (value: buff id and turns joined by ";"), or taken off (value: buff id).
    INFLUENCE_ADD_BUFF = 1,
    INFLUENCE_REMOVE_BUFF = 2,
    // HP restored to or lost by the unit.
    INFLUENCE_HEAL = 3,
    INFLUENCE_DAMAGE = 4,
    // The unit's countdown set.
    INFLUENCE_COUNTDOWN = 5,
    // Strategy points gained or spent.
    INFLUENCE_POINTS_GAIN = 6,
    INFLUENCE_POINTS_COST = 7,
    // A skill's text for the unit; the screen shows nothing for it.
    INFLUENCE_NONE = 8,
    // Cards granted from the model's list dealt into the hand (value: how many).
    INFLUENCE_DEAL_CARDS = 9,
    // The hand's cards marked with a bonus kind (value: the kind, "$", the card indices).
    INFLUENCE_CARD_BONUS = 10,
    // The unit falls when it has no HP left.
    INFLUENCE_UNIT_DOWN = 11,
    // Every standing enemy struck at once.
    INFLUENCE_ALL_ENEMIES = 12,
};
