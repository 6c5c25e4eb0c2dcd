#pragma once
// The effects' impact sounds played on sound owners: each hit starts its sound resource on a
// new owner without fade-in, at the hit, with the owner's object in variable 2 and the hit
// material in variable 0, then lets the owner run on by itself.
//
//   zyn::InstallImpactSoundPlayer();   // once, at start-up

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/fx/process/ImpactSounds.h"

namespace zyn {

/// The sound variables an impact sound is told.
inline constexpr uint32_t kImpactMaterialVariable = 0;
inline constexpr uint32_t kImpactObjectVariable = 2;

class ImpactSoundPlayer final : public ImpactSounds {
 public:
  void Play(uint32_t sound, const Vector3& position, int32_t material, uint32_t ownerObject) override;
  uint64_t Started() const { return started_; }

 private:
  uint64_t started_ = 0;
};

ImpactSoundPlayer& GetImpactSoundPlayer();
/// Puts the player in the effects' impact-sound slot.
void InstallImpactSoundPlayer();

}  // namespace zyn
