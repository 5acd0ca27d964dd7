#pragma once

// The stamina tick's countdown, for the screens that show it: the game flow runs the tick and defines this
// (pages/GameManage.cpp), so that the shared interface asks no composition for it.
namespace StaminaClock {

// Seconds to the next recovery announcement.
float secondsToNextRecovery();

}  // namespace StaminaClock
