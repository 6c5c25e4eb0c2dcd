#pragma once
// The action-graph manager as the in-game frame drives it: updated once per world frame.
// Action graphs (the level logic) are not built yet; until they are, the least manager in
// force runs the benchmark level's logic itself: it ends the benchmark run after its
// length through the call the level's benchmark node makes.
//
//   per world frame: zyn::ActionGraphManager::Get().Update();
//   while streaming:  zyn::ActionGraphManager::Get().StreamStep();

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class ActionGraphManager {
 public:
  virtual ~ActionGraphManager() = default;
  /// The manager in force (ActionGraphManagerSlot().Get()).
  static ActionGraphManager& Get();
  /// Runs the level logic of the frame.
  virtual void Update() = 0;
  /// The action graphs' part of the streaming step.
  virtual void StreamStep() = 0;
  /// Clears every action graph (a level teardown).
  virtual void ClearAll() = 0;
  /// Creates the action-graph instance of a loaded unit.
  virtual void CreateUnitInstance(int32_t unitId) = 0;
  /// Starts the action graphs of the unit that has just loaded.
  virtual void StartUnitGraphs(int32_t unitId) = 0;
};

/// The action-graph manager in force.
ServiceSlot<ActionGraphManager>& ActionGraphManagerSlot();

/// The benchmark level's end: once the measuring run has lasted its length, starts the
/// next run (which finishes the one-run benchmark). The length is real time: headless
/// frames can be shorter than a millisecond, so the world clock may stand.
class BenchmarkRunDriver {
 public:
  /// Milliseconds the benchmark level measures: sixteen of the benchmark's half-second
  /// windows, the first seven of which only warm up, so that the minimum, maximum and
  /// average come from nine windows (the program's tests run it whole, several times).
  static constexpr uint32_t kRunLengthMs = 8000;

  /// Once per world frame, with the game's millisecond clock.
  void Update(uint32_t nowMs);

 private:
  bool measuring_ = false;
  uint32_t startMs_ = 0;
};

}  // namespace zyn
