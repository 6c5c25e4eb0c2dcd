#pragma once
// The player's root-motion blend: a correction of one bone (a roll and a sideways shift)
// that its bone-controller callback blends in and out. The player starts it, weights it and
// holds it; the callback's own step (the blend of the correction) belongs to the ground
// contact code.
//
//   player.rootBlend.SetWeight(*player.instance, 0.4f);   // starts it when needed
//   player.rootBlend.Hold(*player.instance);              // lets the sideways shift run

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

class RootBlend {
 public:
  /// The bone-controller kind the blend's callback is registered under.
  static constexpr uint32_t kControllerKind = 128;

  /// Nothing while started; with force the hold clears; unless held, the blend state resets,
  /// the blend is marked started and the bone's controller is made active.
  void Start(Instance& owner, bool force);
  /// Starts the blend when it is not started and w is not 0, then stores w.
  void SetWeight(Instance& owner, float w);
  /// Starts the blend when needed and sets the hold.
  void Hold(Instance& owner);

  uint8_t started = 0;
  uint8_t held = 0;
  int32_t bone = 0;     ///< the bone the correction applies to
  float weight = 0.0f;  ///< the weight SetWeight stores
  float blend = 0.0f;   ///< the callback's blend weight (0 to 1)
  float side = 0.0f;    ///< the sideways amount
  Vector3 lastOffset = {};
  Vector3 correctedOffset = {};
  Quaternion correctedRotation = {0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace zyn
