#pragma once
// The game's one native record of the script type NsScenarioManager: created by game
// initialisation, cleared, with the unit id -1. It holds the manager's script object (a
// scenario native raises the manager's script event on it) and the unit that scenario
// preparation skips.
//
//   zyn::GetScenarioManagerRecord().unitId = hubUnitId;

#include <cstdint>

namespace zyn {

struct ScenarioManagerRecord {
  void* scriptObject = nullptr;  // the manager's script object
  int32_t unitId = -1;           // the unit that gets no overlay units
};

/// The game's record.
ScenarioManagerRecord& GetScenarioManagerRecord();

}  // namespace zyn
