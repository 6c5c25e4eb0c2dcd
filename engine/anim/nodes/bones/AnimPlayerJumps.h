#pragma once
// What the game's jump node reads of an object's player record: its place, heading, motion,
// gravity and current target, whether this peer owns it, and the in-air time the owner stored
// for other peers. A service: the player records are not part of the engine; without one an
// object has no player record.
//
//   zyn::AnimPlayerJumpState state;
//   if (zyn::GetAnimPlayerJumps().Find(owner, &state)) ...

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

struct AnimPlayerJumpState {
  Vector3 position;
  float heading;
  Vector3 velocity;
  float gravity;             // vertical acceleration (negative: down)
  bool hasTarget;
  Vector3 target;
  bool ownedHere;            // no network object, or this peer is its settled master
  float storedInAirTime;     // what the owning peer stored
};

class AnimPlayerJumps {
 public:
  virtual ~AnimPlayerJumps() = default;
  /// The player record of `owner`; false when it has none.
  virtual bool Find(Instance* owner, AnimPlayerJumpState* state) = 0;
  /// Stores the in-air time in the player record (other peers read it).
  virtual void StoreInAirTime(Instance* owner, float time) = 0;
};

/// No object has a player record.
class NoAnimPlayerJumps final : public AnimPlayerJumps {
 public:
  bool Find(Instance*, AnimPlayerJumpState*) override { return false; }
  void StoreInAirTime(Instance*, float) override {}
};

ServiceSlot<AnimPlayerJumps>& AnimPlayerJumpsSlot();
inline AnimPlayerJumps& GetAnimPlayerJumps() { return AnimPlayerJumpsSlot().Get(); }

}  // namespace zyn
