#pragma once
// What a fire asks of the world around it: where its flame markers are, which instances lie
// in a box, whether a line of sight is blocked, the point of an instance nearest a flame, who
// carries the burning object, whether an NPC is immune to fire, the game clock and its threat
// to NPCs. The default world answers from the collision world, the markers,
// the proxy shapes, the explosion parts and the weapon-fire neighbour; tests put their own
// in place with a ScopedService.
//
//   zyn::FireWorld& world = zyn::FireWorldSlot().Get();
//   if (!world.SightBlocked(from, to, zyn::kFireSightMaskPlayer, *player)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// Ray masks of the area damage's line-of-sight test for players and NPCs.
inline constexpr uint32_t kFireSightMaskPlayer = 0x2418C7;
inline constexpr uint32_t kFireSightMaskNpc = 0x24108B;

class FireWorld {
 public:
  virtual ~FireWorld() = default;
  /// The world position of the owner's marker (the owner's position when it has none).
  virtual Vector3 MarkerPosition(Instance& owner, int32_t marker) = 0;
  /// The instances whose bodies lie in the box, at most `capacity`, in the physics world's
  /// order; returns how many were written.
  virtual uint32_t InstancesInBox(const Vector3& low, const Vector3& high, Instance** out, uint32_t capacity) = 0;
  /// True when the ray from `from` to `to` (mask, ignoring `ignore`) hits something.
  virtual bool SightBlocked(const Vector3& from, const Vector3& to, uint32_t mask, Instance& ignore) = 0;
  /// The target's position, or the point of its proxy shape nearest `flame`.
  virtual Vector3 TestPoint(Instance& target, const Vector3& flame) = 0;
  /// The instance carrying the portable owner, or null.
  virtual Instance* Carrier(Instance& owner) = 0;
  /// True when the NPC's fire-immunity bit is set.
  virtual bool NpcFireImmune(Instance& npc) = 0;
  /// Game time in milliseconds.
  virtual uint32_t NowMs() = 0;
  /// Sends "threatenNpc" from the burning owner.
  virtual void Threaten(Instance& owner, float rangeA, float rangeB) = 0;
};

/// The world of the built subsystems.
class DefaultFireWorld final : public FireWorld {
 public:
  Vector3 MarkerPosition(Instance& owner, int32_t marker) override;
  uint32_t InstancesInBox(const Vector3& low, const Vector3& high, Instance** out, uint32_t capacity) override;
  bool SightBlocked(const Vector3& from, const Vector3& to, uint32_t mask, Instance& ignore) override;
  Vector3 TestPoint(Instance& target, const Vector3& flame) override;
  Instance* Carrier(Instance& owner) override;
  /// The NPC layer is above this one and keeps its state flags to itself: no NPC is immune.
  bool NpcFireImmune(Instance&) override { return false; }
  uint32_t NowMs() override;
  void Threaten(Instance& owner, float rangeA, float rangeB) override;
};

ServiceSlot<FireWorld>& FireWorldSlot();

}  // namespace zyn
