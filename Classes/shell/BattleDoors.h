#pragma once

// What the services floor asks of the battle (the tutorial starts the first battle and reads the wave and
// the strategy gauge), defined by the composition over the battle's model (pages/BattleDoors.cpp), so
// that the services include nothing of the battle area.
namespace BattleDoors {

// Asks the server to start the stage's battle, as the stage selection does.
void requestBattleStart(int stageId);
// Whether the running battle is at its last wave.
bool isLastWave();
// The running battle's strategy gauge.
int strategyGauge();

}  // namespace BattleDoors
