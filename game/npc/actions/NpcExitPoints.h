#pragma once
// Where an NPC can walk out of the world: the exit points of the loaded units, judged for one
// NPC by their filters, a free sub-point, the camera (unless hidden), distance and how near
// navigable ground they lie in the NPC's planner layer, whose area is cached per point.
//
//   NpcExitBlock exit;  int32_t sub = -1;
//   if (FindExitPoint(exit, &sub, npc, 45000.0f, true)) walkTo(ExitPointPosition(exit.exitPoint, sub));

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "bfx/runtime/handles/AreaHandle.h"
#include "engine/core/math/Vector.h"
#include "game/npc/actions/NpcExitAreaCache.h"

class NpcComponent;
namespace zyn {
struct ExitPoint;
}

/// An exit point: its unit and its index in the unit's exit points; a negative unit: none.
struct NpcExitRef {
  int16_t unitId = -1;
  int16_t index = -1;
};

/// The exit arguments of a wanted effect: the point, its sub-point (-1: the point itself) and
/// whether the point is valid.
struct NpcExitBlock {
  NpcExitRef exitPoint;
  int32_t exitSubPoint = -1;
  uint8_t exitValid = 0;
};

/// The record of a loaded unit's exit point; null when the unit is not loaded or the index is
/// outside its exit points.
zyn::ExitPoint* ResolveExitPoint(NpcExitRef ref);
/// The position of the point, or of its sub-point `sub` when that is one of its sub-points.
zyn::Vector3 ExitPointPosition(const zyn::ExitPoint& exit, int32_t sub);

/// Whether the candidate serves the NPC within the bound (a squared distance; negative: none):
/// enabled, not excluding its class, its alliance and spawn group filters met, a free
/// sub-point when it has sub-points, out of the camera's view unless hidden, and within 100 of
/// navigable ground. Fills the sub-point and the squared distance.
bool EvaluateExitPoint(NpcExitRef candidate, NpcComponent& npc, float boundSq, int32_t* sub, float* distSq);
/// The exit point of `exit` when it names one (with a free sub-point, else a random one); else,
/// with `useSquad`, the exit point the NPC's squad shares (Squad::TakeExitPoint); else the
/// nearest point of the loaded units that serves the NPC within `maxDistance`. The point found
/// is written into `exit`; false when none serves.
bool FindExitPoint(NpcExitBlock& exit, int32_t* sub, NpcComponent& npc, float maxDistance, bool useSquad);

/// The planner areas of exit points, per point record, planner layer and sub-slot (0 the point,
/// sub-point + 1 below 5); swept by the NPC frame.
class ExitAreaCache final : public NpcExitAreaCache {
 public:
  static constexpr uint32_t kSubSlots = 5;
  static constexpr uint32_t kHandles = 35;
  /// The area at `position`, from the node while its handle of (layer, sub-slot) is valid;
  /// otherwise looked up (vertical range 500) and kept when the slot lies within the node.
  bfx::AreaHandle GetArea(NpcExitRef point, uint32_t layer, uint32_t query, uint32_t subSlot,
                          const zyn::Vector3& position);

  uint32_t NextSweepTime() override { return nextSweep_; }
  void SetNextSweepTime(uint32_t time) override { nextSweep_ = time; }
  uint32_t ExitPointCount(const zyn::StreamUnit& unit) override;
  void EraseNodes(bool (*stale)(const NpcExitAreaKey& key)) override;
  size_t NodeCount() const { return nodes_.size(); }
  void Clear() { nodes_.clear(); }

 private:
  struct Node {
    NpcExitAreaKey key;
    bfx::AreaHandle handles[kHandles];
  };
  std::unordered_map<const zyn::ExitPoint*, std::unique_ptr<Node>> nodes_;
  uint32_t nextSweep_ = 0;
};

/// The cache the exit-point search uses (installed into the sweep's slot at start-up).
ExitAreaCache& GetExitAreaCache();
