#pragma once
// What a replicated NPC reads of its NPC on the host and drives of it on a duplica: the NPC
// component's weapon slots and current weapon, its targets, script variables, mover facing,
// turn, jump time, used object, state-control transitions and cover. The default is the NPC
// component's own; tests put a recording one in its place.
//
//   zyn::NetAINpc& npc = zyn::GetNetAINpc();
//   if (npc.SetWeaponSlot(instance, slot, weapon, state)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class NetAINpc {
 public:
  virtual ~NetAINpc() = default;
  /// Master: the item's replicated handle (0: none) and the weapon id of slot `slot`; false
  /// for an instance without an NPC component.
  virtual bool ReadWeaponSlot(Instance& npc, uint32_t slot, uint32_t* weapon, int8_t* weaponId) = 0;
  /// Master: the weapon id the NPC holds.
  virtual uint32_t CurrentWeapon(Instance& npc) = 0;
  /// Duplica: the current and best targets (null: none), each only when it differs.
  virtual void SetTargets(Instance& npc, Instance* current, Instance* best) = 0;
  /// Duplica: a script variable of the NPC.
  virtual void SetVariableBool(Instance& npc, const char* name, bool value) = 0;
  virtual void SetVariableInt(Instance& npc, const char* name, int32_t value) = 0;
  virtual void SetVariableFloat(Instance& npc, const char* name, float value) = 0;
  /// Duplica: mode 2 clears the mover's orientation target; otherwise the mover faces its
  /// movement for mode 1 and not for any other.
  virtual void SetOrientMode(Instance& npc, uint32_t mode) = 0;
  /// Duplica: the mover turns to the angle.
  virtual void TurnTo(Instance& npc, float radians) = 0;
  /// Duplica: the jump's total time in the air.
  virtual void SetJumpTimeInAir(Instance& npc, float seconds) = 0;
  /// Duplica: slot `slot` holds the item of replicated handle `weapon` (0: none) with the
  /// weapon id; false when the item does not resolve or cannot be attached.
  virtual bool SetWeaponSlot(Instance& npc, uint32_t slot, uint32_t weapon, int8_t weaponId) = 0;
  virtual void SelectWeapon(Instance& npc, int32_t weaponId) = 0;
  /// Duplica: the NPC uses the object.
  virtual void UseObject(Instance& npc, Instance& object) = 0;
  /// Duplica: the NPC's state control takes transition record `index`.
  virtual void TakeTransition(Instance& npc, uint16_t index) = 0;
  /// Duplica: the NPC is at cover point (index, unit) or has left it.
  virtual void SetCoverActive(Instance& npc, uint32_t index, uint32_t unitId, bool active) = 0;
};

/// The NPC component's answers: the slot's real default.
class NpcComponentAnswers final : public NetAINpc {
 public:
  bool ReadWeaponSlot(Instance& npc, uint32_t slot, uint32_t* weapon, int8_t* weaponId) override;
  uint32_t CurrentWeapon(Instance& npc) override;
  void SetTargets(Instance& npc, Instance* current, Instance* best) override;
  void SetVariableBool(Instance& npc, const char* name, bool value) override;
  void SetVariableInt(Instance& npc, const char* name, int32_t value) override;
  void SetVariableFloat(Instance& npc, const char* name, float value) override;
  void SetOrientMode(Instance& npc, uint32_t mode) override;
  void TurnTo(Instance& npc, float radians) override;
  void SetJumpTimeInAir(Instance& npc, float seconds) override;
  bool SetWeaponSlot(Instance& npc, uint32_t slot, uint32_t weapon, int8_t weaponId) override;
  void SelectWeapon(Instance& npc, int32_t weaponId) override;
  void UseObject(Instance& npc, Instance& object) override;
  void TakeTransition(Instance& npc, uint16_t index) override;
  void SetCoverActive(Instance& npc, uint32_t index, uint32_t unitId, bool active) override;
};

ServiceSlot<NetAINpc>& NetAINpcSlot();
inline NetAINpc& GetNetAINpc() { return NetAINpcSlot().Get(); }

}  // namespace zyn
