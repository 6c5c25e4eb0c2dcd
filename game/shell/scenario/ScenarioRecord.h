#pragma once
// A scenario: the native data of a script object of type NsScenario. It names level
// units that are streamed in as overlays of units already loaded, and keeps the flags
// its natives set, read and clear. A native that gets true from Start or Stop raises the
// scenario's script event.
//
//   scenario.Prepare();        // overlays requested early (optional)
//   if (scenario.Start()) ...  // the requests are released; started
//   scenario.Stop(0);          // or Reset(): ready to prepare again

#include <cstdint>

namespace zyn {

/// A unit of the scenario and the unit it overlays.
struct ScenarioUnitRef {
  const char* unitName = nullptr;
  uint16_t word = 0;
  uint16_t baseUnitId = 0;  // the loaded unit whose slot gives the overlay its origin
};

struct ScenarioRecord {
  /// Requests every overlay unit over each loaded slot of its base unit; nothing when started.
  void Prepare();
  /// Prepares when needed, releases the requests of this scenario's slots; false when started.
  bool Start();
  /// False when not started; otherwise clears started and prepared. `flag` has no effect.
  bool Stop(int flag);
  /// Clears started and prepared.
  void Reset();
  /// Sets flag A to 1 (the natives read and clear it).
  void SetFlagA() { flagA = 1; }
  /// Sets flag B to 1.
  void SetFlagB() { flagB = 1; }

  uint32_t unitCount = 0;
  const ScenarioUnitRef* units = nullptr;
  uint32_t ownerWord = 0;  // stored in every slot the scenario requests
  uint8_t started = 0;
  uint8_t prepared = 0;
  uint8_t flagA = 0;
  uint8_t flagB = 0;
};

}  // namespace zyn
