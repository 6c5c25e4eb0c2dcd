#pragma once
// What health components tell the subsystems around them: events on the owner, its named
// values, its script's hooks, the game rules' regeneration hook, the owner's segment mask and
// player marker. The owners install theirs; the least host sends events through the event
// manager, reads and writes named values in the owner's named-value table and does nothing
// else.
//
//   zyn::HealthHostSlot().Get().WriteNamedValue(owner, "health_state", zyn::VariableSlot::Int(2));

#include <cstdint>

#include "engine/core/events/EventId.h"
#include "engine/core/statics/Service.h"
#include "engine/core/variables/VariableSlot.h"

namespace zyn {

class Instance;
struct DamageInfo;

class HealthHost {
 public:
  virtual ~HealthHost() = default;
  /// Sends an event to the owner with a payload (null: none).
  virtual void SendEvent(Instance& owner, EventId id, const void* payload, uint32_t size) = 0;
  /// Writes a named value of the owner, making its table when needed.
  virtual void WriteNamedValue(Instance& owner, const char* name, const VariableSlot& value) = 0;
  /// The owner's named value; integer 0 when it has none.
  virtual VariableSlot ReadNamedValue(Instance& owner, const char* name) = 0;
  /// Calls the owner script's health hook.
  virtual void ScriptHealthHook(Instance& owner, int32_t delta) = 0;
  /// Calls the owner script's armour hook (a cell was hit; `destroyed` when it broke).
  virtual void ScriptArmourHook(Instance& owner, bool destroyed) = 0;
  /// Calls the script damage hook on the attacker's script (when it has one), then on the
  /// victim's, when the victim has a script.
  virtual void ScriptDamageHook(Instance* attacker, Instance& victim, int32_t amount, int32_t damageType) = 0;
  /// Calls the owner script's death hook.
  virtual void ScriptDeathHook(Instance& owner) = 0;
  /// The game rules' regeneration-start hooks for a player.
  virtual void OnRegenerationStart(Instance& player, const DamageInfo& lastDamage) = 0;
  /// Sets or clears a bit of the owner's attached-segment mask (1-based segment id).
  virtual void SetAttachedSegmentBit(Instance& owner, int32_t segment, bool on) = 0;
  /// Shows the owner's player marker in a state.
  virtual void ShowPlayerMarker(Instance& owner, int32_t state) = 0;
};

/// The host in force.
ServiceSlot<HealthHost>& HealthHostSlot();

}  // namespace zyn
