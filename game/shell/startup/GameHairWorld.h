#pragma once
// The game's answers to what the hair simulation asks of the world: the instance whose drawable
// holds the hair's model instance gives the wind at the root and the capsules of its first
// collision set, and the playing cinematic resets the hair at its camera cuts. The scene keeps
// no reset request of its own, so it never asks for one. Installed with the process's render
// device.
//
//   zyn::HairWorldServicesSlot().Install(zyn::GetGameHairWorld());

#include <cstdint>

#include "engine/render/dx11/hair/HairWorldServices.h"

namespace zyn {

class Instance;
struct CollisionSet;

/// The hair capsules of a collision set's primitives in their order: a capsule (kind 10) gives
/// its two axis ends and its radius, a sphere (kind 1) a capsule whose ends meet at its centre;
/// other kinds are passed over. At most kMaxHairCapsules; how many were written.
uint32_t HairCapsulesOfSet(const CollisionSet& set, HairCapsule out[kMaxHairCapsules]);

class GameHairWorld final : public HairWorldServices {
 public:
  Vector3 WindAtRoot(const RenderModelInstance* model, const Vector3& root) override;
  uint32_t CollisionCapsules(const RenderModelInstance* model, HairCapsule out[kMaxHairCapsules]) override;
  bool IsSceneResetting() override { return false; }
  bool IsCinematicActive() override;
  bool CinematicRequestsReset() override;

  /// The live instance whose drawable draws `model` (its models or its extra models); null when
  /// none does. The last owner found is asked first.
  Instance* OwnerOf(const RenderModelInstance* model);

 private:
  const RenderModelInstance* lastModel_ = nullptr;
  /// The drawable slot and owner id where lastModel_ was found.
  uint32_t lastSlot_ = 0;
  uint32_t lastId_ = 0;
};

GameHairWorld& GetGameHairWorld();

}  // namespace zyn
