#pragma once
// What the scenario and unit natives ask of the game flow and the world: the engine scenario
// record a scenario object is bound to and the loads, holds and releases of its units; the
// scenario manager object; a unit's hold, birth pass and the fog of render view 0. The least
// host binds no scenario and does nothing.
//
//   zyn::ScopedService<zyn::ScenarioUnitHost> use(zyn::ScenarioUnitHostSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class ScriptObject;

/// An engine scenario record as the natives use it.
struct ScriptScenarioRecord {
  uint32_t id = 0;
  uint8_t active = 0;
  uint8_t prepared = 0;
  uint8_t completed = 0;
  uint8_t failed = 0;
};

class ScenarioUnitHost {
 public:
  virtual ~ScenarioUnitHost() = default;
  /// The record a scenario object is bound to, or null.
  virtual ScriptScenarioRecord* ScenarioOf(ScriptObject& scenario) = 0;
  /// Asks the world to load the scenario's part of each of its loaded units (not the current one).
  virtual void LoadScenarioUnits(ScriptScenarioRecord& scenario) = 0;
  /// Clears the hold of every unit slot of the scenario that is loading or loaded.
  virtual void ReleaseScenarioHolds(ScriptScenarioRecord& scenario) = 0;
  /// The per-unit release step of a stop or abort.
  virtual void ReleaseScenarioUnits(ScriptScenarioRecord& scenario, bool flag) = 0;
  /// The scenario manager object, or null.
  virtual ScriptObject* ScenarioManagerObject() = 0;
  /// Sets or clears a loaded unit's hold byte.
  virtual void SetUnitHold(int32_t unitId, bool hold) = 0;
  /// Runs the birth pass of a loaded unit's placed objects.
  virtual void RunUnitBirthPass(int32_t unitId) = 0;
  /// The fog of render view 0: colour 0-255 and range (the end raised to the view's minimum far).
  virtual void SetViewFog(const uint8_t colour[3], float start, float end) = 0;
};

ServiceSlot<ScenarioUnitHost>& ScenarioUnitHostSlot();
/// ScenarioUnitHostSlot().Get(): never null.
ScenarioUnitHost& GetScenarioUnitHost();

}  // namespace zyn
