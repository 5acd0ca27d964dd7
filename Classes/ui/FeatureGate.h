#pragma once

namespace gx {
class GxInteger;
}

// The account-level gates of the town's features (SystemOpenTable's granary raid, generals' trial and
// pursuit battle), as every screen that leads to one asks them. Main thread only.
class FeatureGate {
public:
    // Whether the feature is open to the account's level; while it is not, the toast tells from which
    // level it opens. A feature without a row stays shut with nothing to tell the player (the table logs
    // it).
    static bool isOpen(int feature);
    // The week battle of today's weekday (the daily battlefield table's row per weekday, Monday first) as
    // the week battle window's argument; null, logged, when the table has no row for the day.
    static gx::GxInteger* todaysWeekBattle();
};
