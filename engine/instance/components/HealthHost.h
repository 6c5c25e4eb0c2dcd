#pragma once
// What health components tell the subsystems around them: events on the owner, its named
// values, its script's health hook, the game rules' regeneration hook and the owner's
// segment mask. The owners install theirs; the least host sends events through the event
// manager, writes named values into the owner's named-value table and does nothing else.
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
  /// Calls the owner script's health hook.
  virtual void ScriptHealthHook(Instance& owner, int32_t delta) = 0;
  /// The game rules' regeneration-start hooks for a player.
  virtual void OnRegenerationStart(Instance& player, const DamageInfo& lastDamage) = 0;
  /// Sets or clears a bit of the owner's attached-segment mask (1-based segment id).
  virtual void SetAttachedSegmentBit(Instance& owner, int32_t segment, bool on) = 0;
};

/// The host in force.
ServiceSlot<HealthHost>& HealthHostSlot();

}  // namespace zyn
