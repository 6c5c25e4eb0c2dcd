#pragma once
// What the hair simulation asks of the world around the render back end: the wind at a hair
// object's root and whether the frame starts the hair afresh (a scene reset, or a cinematic's
// reset request). The effects and game subsystems install the real answers; until they do,
// the least services answer no wind, no scene reset and no cinematic.
//
//   const zyn::Vector3 wind = zyn::HairWorldServicesSlot().Get().WindAtRoot(root);
//   zyn::ScopedService<zyn::HairWorldServices> use(zyn::HairWorldServicesSlot(), fake);  // tests

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class HairWorldServices {
 public:
  virtual ~HairWorldServices() = default;
  /// The wind force at a world point; zero when wind is off.
  virtual Vector3 WindAtRoot(const Vector3& root) = 0;
  /// The current scene asks for every simulation to start afresh.
  virtual bool IsSceneResetting() = 0;
  /// A cinematic is playing.
  virtual bool IsCinematicActive() = 0;
  /// The playing cinematic asks for the hair to be reset (read only while one plays).
  virtual bool CinematicRequestsReset() = 0;
};

ServiceSlot<HairWorldServices>& HairWorldServicesSlot();

}  // namespace zyn
