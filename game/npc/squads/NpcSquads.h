#pragma once
// What the NPC code asks of squads and of the squad components that squadless NPCs carry
// (SquadComponentArray): whether a squad takes an NPC, its target, the hits its members
// take, joining it, and each squad component's join data, timer and founding
// spawn. The slot's default is the squads' own (GameNpcSquads.h); tests replace it.
//
//   squadArray.updater = &SquadComponentFrameUpdater();           // the squads' subsystem
//   UpdateAllSquadComponents(dt, squadArray);                      // the frame's squad pass
//   if (zyn::Instance* squad = npc.GetSquadInstance()) GetNpcSquads().NoteMemberHit(*squad, npc, ratio);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/ComponentArrayBase.h"
#include "game/npc/markers/UnitMarkers.h"

namespace zyn {
class Instance;
}

class NpcComponent;

/// What a squad component's data says about joining and founding squads.
struct NpcSquadJoinData {
  bool joins = false;   ///< looks for a nearby squad that takes it
  bool founds = false;  ///< founds a squad of its own when none takes it
  float joinRadius = 0.0f;  ///< squads whose object is nearer than this are asked
  int32_t spawnGroup = -1;  ///< the founded squad's group; negative: the NPC's own
};

/// What a squad's settings say of its members' attack range.
struct NpcSquadAttackSettings {
  static constexpr uint32_t kRefusesHangingPlayer = 0x4;  ///< of `flags`
  static constexpr uint32_t kMembersInRange = 0x10;       ///< of `flags`: members may count as in range
  uint32_t flags = 0;
  float rangeCap = 0.0f;  ///< the most a member's attack range may be
};

class NpcSquads {
 public:
  virtual ~NpcSquads() = default;

  // --- The squad components of SquadComponentArray, by their instance slot ---
  /// The instance that carries the squad component of `slot` (null when it no longer resolves).
  virtual zyn::Instance* SquadComponentInstance(uint16_t slot) = 0;
  /// When the component may next try to join or found a squad (0 at first).
  virtual uint32_t NextJoinTime(uint16_t slot) = 0;
  virtual void SetNextJoinTime(uint16_t slot, uint32_t time) = 0;
  virtual NpcSquadJoinData JoinData(uint16_t slot) = 0;
  /// Spawns the squad object that the component's data names (resident object data) at the
  /// position and heading (radians) in the founder's unit, under the data's intro id, its squad
  /// tagged with the group (negative: none); the new instance, or null when none was made.
  virtual zyn::Instance* SpawnSquadObject(uint16_t slot, const zyn::Vector3& position, float heading, int32_t group) = 0;

  // --- Squads, named by their objects ---
  /// Whether the instance carries a squad (object family 44).
  virtual bool CarriesSquad(const zyn::Instance& instance) = 0;
  /// Whether the squad would take the NPC as a member now.
  virtual bool Accepts(zyn::Instance& squadObject, NpcComponent& npc) = 0;
  /// The NPC joins the squad (NpcComponent::JoinSquad).
  virtual void Join(NpcComponent& npc, zyn::Instance& squadObject) = 0;
  /// The squad's target, or null.
  virtual zyn::Instance* Target(zyn::Instance& squadObject) = 0;
  /// The squad's flag word (kSquadGathering, kSquadAtGatherPoint).
  virtual uint32_t Flags(zyn::Instance& squadObject) = 0;
  static constexpr uint32_t kSquadGathering = 0x8;
  static constexpr uint32_t kSquadAtGatherPoint = 0x10;
  /// A member took a hit of `ratio` of its maximum health.
  virtual void NoteMemberHit(zyn::Instance& squadObject, NpcComponent& npc, float ratio) = 0;
  /// Whether the NPC leads the squad.
  virtual bool IsLeader(zyn::Instance& squadObject, const NpcComponent& npc) = 0;
  /// The path-sharing penalty the squad's settings give its leader; negative: none.
  virtual float LeaderPathPenalty(zyn::Instance& squadObject) = 0;
  /// The waypoint set the squad walks and its current point; false when it walks none.
  virtual bool Waypoints(zyn::Instance& squadObject, zyn::UnitMarkerRef* set, int32_t* index) = 0;
  /// Whether the squad lets one more of its members engage a sighted enemy.
  virtual bool AllowsEngagingMember(zyn::Instance& squadObject) = 0;
  /// Its settings of its members' attack range.
  virtual NpcSquadAttackSettings AttackSettings(zyn::Instance& squadObject) = 0;
  /// Whether the squad engages `target` (null: its own target) now, through the conductor's
  /// engagement record of the target.
  virtual bool TryEngage(zyn::Instance& squadObject, zyn::Instance* target) = 0;
  /// Alerts the squad with `source` at game time `time` (0: now): a tuned alert keeps the
  /// source and drops the squad's target.
  virtual void Alert(zyn::Instance& squadObject, zyn::Instance& source, uint32_t time) = 0;
  /// Whether the squad takes the NPC's request to follow it (on) or to stop following it: a
  /// member the squad does not drop is switched active or inactive (Squad::SetMemberActive).
  virtual bool AcceptsFollow(zyn::Instance& squadObject, NpcComponent& npc, bool on) = 0;
  /// The squad lets the NPC go (it leaves the members).
  virtual void RemoveMember(zyn::Instance& squadObject, NpcComponent& npc) = 0;
  /// Whether the NPC may take `candidate` as its target as a squad member would
  /// (NpcComponent::IsValidSquadTarget).
  virtual bool IsValidTarget(NpcComponent& npc, zyn::Instance& candidate) = 0;
};

zyn::ServiceSlot<NpcSquads>& NpcSquadsSlot();
inline NpcSquads& GetNpcSquads() { return NpcSquadsSlot().Get(); }

/// What the squad pass has done this run.
struct NpcSquadPassCounts {
  uint32_t joined = 0;   ///< NPCs that joined a nearby squad
  uint32_t founded = 0;  ///< NPCs that founded their own
};
NpcSquadPassCounts& GetNpcSquadPassCounts();

/// The updater SquadComponentArray's update pass runs: nothing while AI is suppressed; else
/// the squad component of a slot whose time has come, when its NPC lives and is in no squad, joins the first nearby squad that
/// takes it and that its mover can reach cheaply enough, or founds one; it tries again in 3 s.
zyn::ComponentUpdater& SquadComponentFrameUpdater();
/// The frame's squad pass: the update pass of `array`, the array the frame finds under the
/// label "SquadComponentArray".
void UpdateAllSquadComponents(float dt, zyn::ComponentArrayBase* array);
