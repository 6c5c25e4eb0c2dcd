#pragma once
// What a cover search asks of the NPC's senses, the navigation, the battle conductor and the
// squads for the few candidates that reach its expensive checks, and of a squad that searches
// through its leader. The sight check is the senses' sight line from the point; projection
// and reachability ask the NPC's mover steps and its component; allies are the battle
// conductor's; a squad has no leader, preset cover or members until the squads install theirs.
//
//   if (!GetCoverSearchChecks().AllyNear(npc, point, 75.0f)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

class NpcComponent;
struct NpcCoverPose;
struct NpcCoverRef;
struct NpcCoverPathParams;

class CoverSearchChecks {
 public:
  virtual ~CoverSearchChecks() = default;
  /// Whether the NPC in `pose` (null: its standing pose) at `point` sees the threat within
  /// `range`.
  virtual bool SeesThreatFrom(NpcComponent& npc, const zyn::Vector3& point, const NpcCoverPose* pose,
                              zyn::Instance& threat, float range) = 0;
  /// Whether an ally of the NPC stands within `radius` of the point.
  virtual bool AllyNear(NpcComponent& npc, const zyn::Vector3& point, float radius) = 0;
  /// The point on the navigation graph of the NPC's layer (false when off it).
  virtual bool ProjectOntoGraph(NpcComponent& npc, const zyn::Vector3& point, zyn::Vector3* out) = 0;
  /// Whether `to` is reachable from `from` within the limits, keeping `dangerRadius` from the
  /// danger point when given.
  virtual bool Reachable(NpcComponent& npc, const zyn::Vector3& from, const zyn::Vector3& to,
                         const NpcCoverPathParams& limits, const zyn::Vector3* danger, float dangerRadius) = 0;
  /// A squad's leader (null: none), its preset cover and its member count.
  virtual NpcComponent* SquadLeader(zyn::Instance& squad) = 0;
  virtual bool SquadPresetCover(zyn::Instance& squad, NpcCoverRef* out) = 0;
  virtual int32_t SquadMemberCount(zyn::Instance& squad) = 0;
};

class DefaultCoverSearchChecks final : public CoverSearchChecks {
 public:
  /// A sight line from the point raised by each of the pose's offset heights (without a pose
  /// or offsets: by `range`) to the threat; clear from any of them sees it.
  bool SeesThreatFrom(NpcComponent& npc, const zyn::Vector3& point, const NpcCoverPose* pose, zyn::Instance& threat,
                      float range) override;
  bool AllyNear(NpcComponent& npc, const zyn::Vector3& point, float radius) override;
  bool ProjectOntoGraph(NpcComponent& npc, const zyn::Vector3& point, zyn::Vector3* out) override;
  bool Reachable(NpcComponent& npc, const zyn::Vector3& from, const zyn::Vector3& to, const NpcCoverPathParams& limits,
                 const zyn::Vector3* danger, float dangerRadius) override;
  NpcComponent* SquadLeader(zyn::Instance&) override { return nullptr; }
  bool SquadPresetCover(zyn::Instance&, NpcCoverRef*) override { return false; }
  int32_t SquadMemberCount(zyn::Instance&) override { return 0; }
};

zyn::ServiceSlot<CoverSearchChecks>& CoverSearchChecksSlot();
inline CoverSearchChecks& GetCoverSearchChecks() { return CoverSearchChecksSlot().Get(); }
