#pragma once
// What the hair simulation asks of the world around the render back end, about the model
// instance that carries the hair: the wind at its root, the collision capsules of its owner's
// first collision set, and whether the frame starts the hair afresh (a scene reset, or a
// cinematic's reset request). The game installs the real answers (GameHairWorld in the shell);
// until it does, the least services answer no wind, no capsules, no scene reset and no cinematic.
//
//   const zyn::Vector3 wind = zyn::HairWorldServicesSlot().Get().WindAtRoot(model, root);
//   zyn::ScopedService<zyn::HairWorldServices> use(zyn::HairWorldServicesSlot(), fake);  // tests

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "engine/render/dx11/hair/HairSimulationConstants.h"

namespace zyn {

class RenderModelInstance;

class HairWorldServices {
 public:
  virtual ~HairWorldServices() = default;
  /// The wind force at the root of the hair that `model` (null: none known) draws; zero when
  /// wind is off.
  virtual Vector3 WindAtRoot(const RenderModelInstance* model, const Vector3& root) = 0;
  /// Fills `out` with the capsules the hair of `model` collides with, in their set's order;
  /// how many (at most kMaxHairCapsules).
  virtual uint32_t CollisionCapsules(const RenderModelInstance* model, HairCapsule out[kMaxHairCapsules]) = 0;
  /// The current scene asks for every simulation to start afresh.
  virtual bool IsSceneResetting() = 0;
  /// A cinematic is playing.
  virtual bool IsCinematicActive() = 0;
  /// The playing cinematic asks for the hair to be reset (read only while one plays).
  virtual bool CinematicRequestsReset() = 0;
};

ServiceSlot<HairWorldServices>& HairWorldServicesSlot();

}  // namespace zyn
