#pragma once
// The weapons' replicated twins while the network manager lives: the host creates and
// publishes a NetWeaponComponent with the weapon's loadout and ammunition key, and the weapon's
// heat, selections and shots reach the other stations through it.
//
//   zyn::NetWeaponNetwork network;
//   zyn::ScopedService<zyn::NetWeaponNeighbour> use(zyn::NetWeaponNeighbourSlot(), network);

#include <cstdint>

#include "game/components/neighbours/NetWeaponNeighbour.h"

namespace zyn {

class NetWeaponComponent;

class NetWeaponNetwork final : public NetWeaponNeighbour {
 public:
  /// The weapon twin of a handle, or null.
  static NetWeaponComponent* Resolve(uint32_t handle);

  uint32_t CreateNetWeapon(uint32_t instanceNetHandle, int32_t loadout, int32_t ammoKey) override;
  bool IsMaster(uint32_t handle) override;
  void SetHeatLevel(uint32_t handle, float heat) override;
  void SendSelectLoadout(uint32_t handle, int32_t loadout) override;
  void SetAmmoType(uint32_t handle, int32_t ammoKey) override;
  void SignalErrorCode(uint32_t code) override;
  void FireAtPoint(uint32_t handle, const Vector3& aim) override;
  /// The NPC's shot from `from` at the target's position (its own when it does not resolve).
  void FireAtTarget(uint32_t handle, const Vector3& from, uint32_t targetNetHandle, uint32_t seed, float speed) override;
  void FireWithHits(uint32_t handle, const NetFireRecord& record) override;
};

}  // namespace zyn
