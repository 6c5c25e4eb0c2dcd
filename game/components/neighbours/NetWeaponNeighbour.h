#pragma once
// What a weapon asks of its replicated object (`NetWeaponComponent`) in a session: creating
// and publishing one with the weapon's selected loadout and ammunition key (`NetWeaponAmmo`),
// whether this station masters it, the heat level it mirrors (`NetWeaponHeatLevel`), the
// loadout and ammunition type it is told, and the error codes the network layer records.
// The least form is offline: nothing is created and no handle is mastered here.
//
//   zyn::NetWeaponNeighbour& net = zyn::GetNetWeaponNeighbour();
//   if (weapon.netHandle != 0 && net.IsMaster(weapon.netHandle)) net.SetHeatLevel(weapon.netHandle, heat);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

struct NetFireRecord;

class NetWeaponNeighbour {
 public:
  virtual ~NetWeaponNeighbour() = default;
  /// Creates a `NetWeaponComponent` for the weapon instance's replicated object, copies the
  /// loadout and the ammunition key into its ammunition dataset and publishes it; its id (the
  /// caller checks the serial part).
  virtual uint32_t CreateNetWeapon(uint32_t instanceNetHandle, int32_t loadout, int32_t ammoKey) = 0;
  /// True when this station holds the object's master copy with no operation pending.
  virtual bool IsMaster(uint32_t handle) = 0;
  /// Writes the heat level dataset.
  virtual void SetHeatLevel(uint32_t handle, float heat) = 0;
  /// Tells the object the newly selected loadout.
  virtual void SendSelectLoadout(uint32_t handle, int32_t loadout) = 0;
  /// Tells the object the newly selected ammunition type (key).
  virtual void SetAmmoType(uint32_t handle, int32_t ammoKey) = 0;
  /// Records a network error code.
  virtual void SignalErrorCode(uint32_t code) = 0;
  /// The shot of this station, sent through the object: at a point, at a target (from the
  /// holder's position with the shot's seed and speed), or with the hits it recorded.
  virtual void FireAtPoint(uint32_t handle, const Vector3& aim) = 0;
  virtual void FireAtTarget(uint32_t handle, const Vector3& from, uint32_t targetNetHandle, uint32_t seed,
                            float speed) = 0;
  virtual void FireWithHits(uint32_t handle, const NetFireRecord& record) = 0;
};

/// Offline: nothing is created, nothing is mastered, nothing is sent.
class LeastNetWeaponNeighbour final : public NetWeaponNeighbour {
 public:
  uint32_t CreateNetWeapon(uint32_t, int32_t, int32_t) override { return 0; }
  bool IsMaster(uint32_t) override { return false; }
  void SetHeatLevel(uint32_t, float) override {}
  void SendSelectLoadout(uint32_t, int32_t) override {}
  void SetAmmoType(uint32_t, int32_t) override {}
  void SignalErrorCode(uint32_t) override {}
  void FireAtPoint(uint32_t, const Vector3&) override {}
  void FireAtTarget(uint32_t, const Vector3&, uint32_t, uint32_t, float) override {}
  void FireWithHits(uint32_t, const NetFireRecord&) override {}
};

ServiceSlot<NetWeaponNeighbour>& NetWeaponNeighbourSlot();
inline NetWeaponNeighbour& GetNetWeaponNeighbour() { return NetWeaponNeighbourSlot().Get(); }

}  // namespace zyn
