#pragma once
// What the weapon clipping asks of the rest of the game: her current weapon's data record,
// her active camera controller's vertical field of view, and whether a collision entry belongs
// to a character. The least world has no weapon (nothing is clipped), no camera angle and no
// characters.
//
//   const uint8_t* bytes = nullptr; uint32_t size = 0;
//   if (zyn::GetPlayerAimClipWorld().CurrentWeaponData(*owner, &bytes, &size)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct CollisionGeomEntry;

class PlayerAimClipWorld {
 public:
  virtual ~PlayerAimClipWorld() = default;
  /// Her current weapon's data record and its size; false without a current weapon.
  virtual bool CurrentWeaponData(Instance& player, const uint8_t** bytes, uint32_t* size) = 0;
  /// Her active camera controller's vertical angle in degrees; false without a camera.
  virtual bool CameraVerticalAngle(Instance& player, float* degrees) = 0;
  /// True when the entry's instance is a character (its flags carry 0x400).
  virtual bool IsCharacter(const CollisionGeomEntry* entry) = 0;
};

class LeastPlayerAimClipWorld final : public PlayerAimClipWorld {
 public:
  bool CurrentWeaponData(Instance&, const uint8_t**, uint32_t*) override { return false; }
  bool CameraVerticalAngle(Instance&, float*) override { return false; }
  bool IsCharacter(const CollisionGeomEntry*) override { return false; }
};

ServiceSlot<PlayerAimClipWorld>& PlayerAimClipWorldSlot();
inline PlayerAimClipWorld& GetPlayerAimClipWorld() { return PlayerAimClipWorldSlot().Get(); }

}  // namespace zyn
