#pragma once
// What the shared-set conditions and activities ask of an NPC beyond its melee fields: its
// sense memory of another character, the extra instance its component names, the angle it
// faces to a point, its movement requests and hold, its held weapon's shot and its weapon
// selection, and its component's flag byte. The least NPC side knows no NPC: nothing is remembered, nothing moves or fires.
//
//   uint32_t seenMs = 0;
//   if (zyn::GetSharedSetNpcs().SenseEntryTime(*npc, *player, &seenMs)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class SharedSetNpcs {
 public:
  virtual ~SharedSetNpcs() = default;
  /// The game time (ms) of the NPC's sense-memory entry of kind 1 about `about`; false when
  /// it has none.
  virtual bool SenseEntryTime(Instance& npc, Instance& about, uint32_t* timeMs) = 0;
  /// The live instance of the component's extra handle (the one after its melee-hit records).
  virtual Instance* ExtraInstance(Instance& npc) = 0;
  /// The signed horizontal angle (radians) from the NPC's facing to the point.
  virtual float FacingAngleTo(Instance& npc, const Vector3& point) = 0;
  /// Asks the NPC's movement controller to go to the point in `mode` (nothing on a client).
  virtual void RequestMoveTo(Instance& npc, const Vector3& point, int32_t mode) = 0;
  /// Releases the NPC's movement hold (state flag 1 off at the game time), for `reason`.
  virtual void ReleaseMovementHold(Instance& npc, uint32_t nowMs, const char* reason) = 0;
  /// Zeroes the NPC's fire timer and fires its held item at the target (null: none).
  virtual void FireHeldWeapon(Instance& npc, Instance* target) = 0;
  /// The NPC's current weapon id; selects one; returns to its default weapon.
  virtual int32_t CurrentWeaponId(Instance& npc) = 0;
  virtual void SelectWeapon(Instance& npc, int32_t weaponId) = 0;
  virtual void RestoreDefaultWeapon(Instance& npc) = 0;
  /// Sets or clears bits of its NPC component's flag byte.
  virtual void SetComponentFlag(Instance& npc, uint8_t bits, bool on) = 0;
};

/// No NPC: no memory, no extra instance, angle 0, nothing moves, fires or changes weapon.
class LeastSharedSetNpcs final : public SharedSetNpcs {
 public:
  bool SenseEntryTime(Instance&, Instance&, uint32_t*) override { return false; }
  Instance* ExtraInstance(Instance&) override { return nullptr; }
  float FacingAngleTo(Instance&, const Vector3&) override { return 0.0f; }
  void RequestMoveTo(Instance&, const Vector3&, int32_t) override {}
  void ReleaseMovementHold(Instance&, uint32_t, const char*) override {}
  void FireHeldWeapon(Instance&, Instance*) override {}
  int32_t CurrentWeaponId(Instance&) override { return 0; }
  void SelectWeapon(Instance&, int32_t) override {}
  void RestoreDefaultWeapon(Instance&) override {}
  void SetComponentFlag(Instance&, uint8_t, bool) override {}
};

ServiceSlot<SharedSetNpcs>& SharedSetNpcsSlot();
/// The NPC side in force; never null.
inline SharedSetNpcs& GetSharedSetNpcs() { return SharedSetNpcsSlot().Get(); }

}  // namespace zyn
