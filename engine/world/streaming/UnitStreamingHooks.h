#pragma once
// What the streaming pass asks of the rest of the game: the scene cell holding a focus
// point, whether a cinematic holds the focus units, whether a player stands in a unit, the
// effects' notice, and the level unit's arrival notices (raw input, script dispatcher). The
// least hooks find no cell, see no cinematic and no player, and tell nobody.
//
//   zyn::UnitStreamingHooksSlot().Install(worldHooks);

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

struct StreamUnit;

class UnitStreamingHooks {
 public:
  virtual ~UnitStreamingHooks() = default;
  /// The scene cell of the unit's cell group holding `position`, or null.
  virtual const void* FindFocusCell(StreamUnit& unit, const Vector3& position) = 0;
  /// True while a cinematic runs: the focus points keep their previous units.
  virtual bool IsCinematicActive() = 0;
  /// True when the unit is the current unit of a player's instance.
  virtual bool IsPlayerUnit(const StreamUnit& unit) = 0;
  /// The effects are told that the set of units changed.
  virtual void OnEffectsUnitsChanged() = 0;
  /// A level unit arrived: the raw input state is reset before its relocation, and the script
  /// dispatcher is told it started after.
  virtual void ResetRawInput() = 0;
  virtual void OnScriptUnitStarted(StreamUnit& unit) = 0;
};

/// The hooks in force.
ServiceSlot<UnitStreamingHooks>& UnitStreamingHooksSlot();

}  // namespace zyn
