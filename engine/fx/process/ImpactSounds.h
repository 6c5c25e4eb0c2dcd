#pragma once
// The sound a surface hit makes: the impact sound its emitter's data names, at the hit, told
// the hit material and the object of the emitter's owner. The sound library installs the
// player; the least one plays nothing.
//
//   zyn::PlayImpactSound(hit);   // after a counted particle hit or a probe hit

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

struct SurfaceHit;

class ImpactSounds {
 public:
  virtual ~ImpactSounds() = default;
  /// Starts sound resource `sound` at `position`, with the hit material and the owner's
  /// object id (0 without an owner) as its parameters.
  virtual void Play(uint32_t sound, const Vector3& position, int32_t material, uint32_t ownerObject) = 0;
};

class LeastImpactSounds final : public ImpactSounds {
 public:
  void Play(uint32_t, const Vector3&, int32_t, uint32_t) override {}
};

ServiceSlot<ImpactSounds>& ImpactSoundsSlot();

/// Plays the hit's impact sound; false (nothing asked) when it names none.
bool PlayImpactSound(const SurfaceHit& hit);

}  // namespace zyn
