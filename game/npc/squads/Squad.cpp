/*
 * Keeps a squad's member array in step with the NPCs it names, elects a leader, answers queries
 * about where the members are, and runs the frame step that calls on targeting, spawning, movement
 * and merging. Members are stored as handles and resolved again when needed, so one that is gone
 * is skipped by the queries and swept out by Update. The constructor sets the squad up without a
 * data record, and AttachData then redoes the parts a record changes. AddMember appends an entry
 * and calls Spread, whose orders pass through OrderMemberAround and OrderMember to each NPC's goal
 * point. Removal fills the hole with the last entry, so member indices, `leader` included, do not
 * stay stable. Update writes the members' centre into the owner's position, which FrontMember and
 * NearestMemberNpc read back as the squad's own place.
 */
#include "game/npc/squads/Squad.h"

#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/components/KillUnlessQueued.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/markers/WaypointServices.h"
#include "game/npc/squads/SquadDataRecord.h"
#include "game/npc/squads/SquadNavigation.h"
#include "game/npc/squads/SquadScript.h"
#include "platform/processor/PortableMath.h"

namespace {

// The use values' third entry starts between these.
constexpr float kUseValueBase = 1.5f;
// A width added to the base, not an upper end: a draw of 0 gives 1.5 and a draw of 1 gives 1.5 +
// 2.5 = 4.0.
constexpr float kUseValueSpread = 2.5f;
// The first bark comes within this many milliseconds.
constexpr float kFirstBarkSpreadMs = 750.0f;
// The first merge check comes within this many milliseconds.
constexpr float kFirstMergeCheckSpreadMs = 750.0f;
// Members gather this far from the point they spread around, unless a marker gives a radius.
constexpr float kSpreadRadius = 150.0f;
// An order around a point turns its angle by up to this share of the step either way.
constexpr float kSpreadJitter = 0.15f;
constexpr float kFullTurn = 6.28318531f;
constexpr uint32_t kFewestToSpread = 3;

zyn::Vector3 NoVector() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

// Where a member stands: its mover's position when it has one.
zyn::Vector3 MemberPosition(const NpcComponent& npc) {
  return npc.locomotion.mover != nullptr ? npc.locomotion.mover->GetPosition() : npc.instance->position;
}

zyn::Vector3 SquadMarkerPosition(const zyn::SquadMarker& marker) {
  // Elements 12 to 14 are the first three of the last row in the row-major layout SquadMarkerFrame
  // copies, where the frame keeps its translation.
  return {marker.frame[12], marker.frame[13], marker.frame[14], 0.0f};
}

zyn::Matrix SquadMarkerFrame(const zyn::SquadMarker& marker) {
  zyn::Matrix frame;
  for (uint32_t row = 0; row < 4; ++row)
    for (uint32_t column = 0; column < 4; ++column) frame.m[row][column] = marker.frame[row * 4 + column];
  return frame;
}

}  // namespace

// The initializers read the `settings` parameter, not `settings_`: that member is declared after
// the fields set here, so it is constructed later and would still be uninitialised. The four kept
// points all start at the squad object, so distances to them mean something before the first
// order.
Squad::Squad(zyn::Instance& squadObject, const SquadSettings& settings)
    : owner(&squadObject),
      emptyLifetime(settings.Float(squad_settings::kEmptyLifetime)),
      boostTimer(settings.Float(squad_settings::kBoostPeriod)),
      memberSpeed(settings.Float(squad_settings::kMemberSpeed)),
      settings20(settings.Float(squad_settings::kSettings20)),
      ringRadiusMin(settings.Float(squad_settings::kRingRadiusMin)),
      ringRadiusMax(settings.Float(squad_settings::kRingRadiusMax)),
      sideBit((settings.Byte(squad_settings::kSideFlags) & 0x1) != 0),
      engagesOnSight(settings.Byte(squad_settings::kEngageOnSight) != 0),
      homePoint(squadObject.position),
      lastPoint(squadObject.position),
      calmPoint(squadObject.position),
      shiftPoint(squadObject.position),
      settings_(settings) {
  threat.settings = settings.ThreatSettings();
  // No record is attached yet, so this takes the default list size; AttachData runs it again.
  InitUseList();
  const uint32_t now = NpcNow();
  useValues[2] = kUseValueBase + kUseValueSpread * zyn::RandomFloatInRange(0.0f, 1.0f);
  // The start times are random so that squads made in the same frame do not act, bark and check
  // for merging in step.
  firstActionTime = now + NpcMsOf(settings.Float(squad_settings::kMaxInitialDelay) *
                                  zyn::RandomFloatInRange(0.0f, 1.0f));
  nextBarkTime = now + static_cast<uint32_t>(zyn::RandomFloatInRange(0.0f, 1.0f) * kFirstBarkSpreadMs);
  nextMergeCheck = now + static_cast<uint32_t>(zyn::RandomFloatInRange(0.0f, 1.0f) * kFirstMergeCheckSpreadMs);
  ResetSpawnList();
  BattleConductor::Get().AddSquad(&squadObject);
}

// Keeps a pointer to the record, not a copy, so the record must stay in memory as long as the
// squad uses it. `data_` has to be set before the two calls at the end, because InitUseList sizes
// the list from it. A negative waypoint set in the record leaves the current one alone.
void Squad::AttachData(const SquadDataRecord& record, uint16_t unitId) {
  data_ = &record;
  dataUnit_ = unitId;
  introId = record.introId;
  sparesPlayers = (record.playerFlags & SquadDataRecord::kSparesPlayers) != 0;
  engagementMode = record.mode;
  if (record.waypointSet >= 0) waypointSet = {static_cast<int16_t>(unitId), record.waypointSet};
  InitUseList();
  ResetSpawnList();
}

void Squad::Update(float dt) {
  // After a merge the members belong to another squad and this squad object is being removed, so
  // nothing more of the frame may run on it.
  if (TryMerge()) return;
  AgeThreat(dt);
  LapseAlert();
  UpdateTarget(dt);
  // While not engaged the calm point follows the squad object. Once engaged it stops being
  // updated, so it keeps the last place the squad stood before the fight.
  if (engaged)
    UpdateAttackMode();
  else
    calmPoint = owner->position;
  // Spawning comes before the empty check, so a member that joins in this frame already stops the
  // countdown below.
  SpawnPending();
  for (int32_t i = 0; i < memberCount;) {
    const NpcComponent* npc = MemberNpcAt(i);
    if (npc == nullptr || npc->locomotion.mover == nullptr)
      RemoveMemberAt(i);  // the last member moves into place i: look at it next
    else
      ++i;
  }
  if (memberCount == 0) {
    // Counts down only in frames that find no members; frames with members leave the rest of the
    // time as it was.
    emptyLifetime -= dt;
    if (emptyLifetime <= 0.0f) zyn::KillUnlessQueued(*owner);
    return;
  }
  // Runs before the owner is moved, so stragglers are measured from the centre found in the
  // previous frame.
  DropStraggler(dt);
  // The centre leaves detached members out unless they are the only live ones, so a member
  // switched off by script does not drag the squad object towards it.
  owner->position = Centroid(false);
  ElectLeader();
  StepMovement(dt);
  VarySpeeds(dt);
  CheckLayerAreas();
}

void Squad::InitUseList() {
  useCycle = 0;
  choiceCounter = 0;
  if (data_ == nullptr) {
    useListSize = kDefaultUseListSize;
    return;
  }
  useList = SquadUseListOf(*data_);
  // A size given by the record wins over the list's own count, and 0 means take that count, or 0
  // without a list. The cap comes before the narrowing to eight bits, so a large count is cut to
  // the limit.
  const uint32_t size = data_->useListSize != 0 ? data_->useListSize : (useList != nullptr ? useList->count : 0);
  useListSize = static_cast<uint8_t>(size < kSquadUseListMost ? size : kSquadUseListMost);
}

bool Squad::IsBusy() const { return holdsMarkerReservation || (engaged && engagementMode == 0); }

// --- Members ---

NpcComponent* Squad::MemberNpc(const SquadMember& member) const {
  // A handle whose instance is gone or dying gives null here, and the loops over members rely on
  // that to skip it.
  zyn::Instance* instance = zyn::GetInstance(member.handle);
  if (instance == nullptr || instance->IsDying()) return nullptr;
  return GetInstanceNpcComponent(instance);
}

NpcComponent* Squad::MemberNpcAt(int32_t index) const {
  if (index < 0 || index >= memberCount) return nullptr;
  return MemberNpc(members[index]);
}

// Only live members are found: a dying one gives -1 even while its entry is still in the array.
int32_t Squad::MemberIndex(const zyn::Instance* instance) const {
  if (instance == nullptr) return -1;
  for (int32_t i = 0; i < memberCount; ++i) {
    const NpcComponent* npc = MemberNpcAt(i);
    if (npc != nullptr && npc->instance == instance) return i;
  }
  return -1;
}

SquadMember* Squad::MemberEntry(const zyn::Instance* instance) {
  const int32_t index = MemberIndex(instance);
  return index >= 0 ? &members[index] : nullptr;
}

bool Squad::IsActiveMember(const zyn::Instance* instance) const {
  const int32_t index = MemberIndex(instance);
  return index >= 0 && (members[index].flags & SquadMember::kDetached) == 0;
}

// Tries the places in order: current waypoint, held squad marker, stored point, squad object. A
// waypoint set or marker that does not resolve falls through to the next choice.
zyn::Vector3 Squad::GatheringPoint() const {
  if (waypointIndex >= 0)
    if (const zyn::WaypointSet* set = zyn::ResolveWaypointSet(waypointSet))
      return zyn::WaypointSetPoint(*set, waypointIndex);
  if (holdsMarkerReservation)
    if (const zyn::SquadMarker* marker = zyn::ResolveSquadMarker(useReservation, useReservationDynamicId))
      return SquadMarkerPosition(*marker);
  if (storedPointValid) return storedPoint;
  return owner->position;
}

bool Squad::AddMember(zyn::Instance* npcInstance, bool detached) {
  // Adding a member twice only changes its detached bit: no second entry, no new spread and no
  // script call.
  if (SquadMember* existing = MemberEntry(npcInstance)) {
    existing->flags = detached ? existing->flags | SquadMember::kDetached : existing->flags & ~SquadMember::kDetached;
    return true;
  }
  if (memberCount >= static_cast<int32_t>(kMaxMembers) || GetInstanceNpcComponent(npcInstance) == nullptr)
    return false;
  SquadMember& entry = members[memberCount++];
  const uint8_t kept = entry.flags & SquadMember::kKeptOnAdd;
  entry = SquadMember{};
  entry.handle = npcInstance->handle;
  entry.flags = static_cast<uint8_t>(kept | (detached ? SquadMember::kDetached : 0));
  UpdateMixedKinds();
  // The entry is complete by now, so the newcomer is counted and gets a place in the formation
  // along with the others.
  Spread(GatheringPoint());
  // A reinforcement the squad makes itself is told as a join only (Squad::SpawnPending).
  if (!quietJoins && !spawning) GetSquadScript().MemberAdded(*owner);
  memberSpeed = settings_.Float(squad_settings::kMemberSpeed);
  return true;
}

// The at-leader mark is cleared first and set again only if this order really sends the member to
// the leader, so it always describes the latest order. The leader's position is read once, so a
// later move of the leader needs a new order. Without a live leader the member goes to `point`
// even with `followLeader`.
void Squad::OrderMember(int32_t index, const zyn::Vector3& point, int32_t slot, bool followLeader) {
  NpcComponent* npc = MemberNpcAt(index);
  if (npc == nullptr) return;
  SquadMember& member = members[index];
  member.flags &= ~SquadMember::kAtLeader;
  member.slot = slot;
  zyn::Vector3 goal = point;
  const bool isLeader = (member.flags & SquadMember::kLeader) != 0;
  if (followLeader && !isLeader)
    if (const zyn::Instance* leaderInstance = LeaderInstance()) {
      goal = leaderInstance->position;
      member.flags |= SquadMember::kAtLeader;
    }
  npc->SetGoalPoint(goal, slot, isLeader && followLeader);
}

void Squad::OrderMemberAround(int32_t index, float angle, float step, const zyn::Matrix& frame, float radius) {
  // With four members the step is 6.283 / 5 = 1.257, so the angle shifts by at most 0.189 either
  // way. Two neighbours can close in by 0.3 of a step at most, so they never swap places.
  const float jitter = kSpreadJitter * step;
  const float turned = angle + zyn::RandomFloatInRange(-jitter, jitter);
  const zyn::Vector3 local = {zyn::Cos(turned) * radius, zyn::Sin(turned) * radius, 0.0f, 1.0f};
  // Slot -1 overwrites any surround slot the member had, since a place on the gathering circle is
  // not a ring slot.
  OrderMember(index, zyn::TransformPoint(local, frame), -1, false);
}

void Squad::Spread(const zyn::Vector3& point, bool ignoreReservation) {
  const zyn::SquadMarker* marker =
      ignoreReservation ? nullptr : zyn::ResolveSquadMarker(useReservation, useReservationDynamicId);
  if (memberCount < static_cast<int32_t>(kFewestToSpread) || (marker != nullptr && marker->memberCapacity != 0)) {
    // Too few to spread, or a marker that places its members itself: the squad moves there.
    MoveTo(point);
    return;
  }
  // A dynamic point gathers the members around the instance it was made for, as it stands now.
  const zyn::Instance* born = marker != nullptr && useReservationDynamicId != 0
                                  ? zyn::FindInstanceByIntroID(static_cast<uint32_t>(useReservationDynamicId))
                                  : nullptr;
  zyn::Matrix frame;
  // The frame is the circle's centre and orientation. `point` is used only without a marker; with
  // one, the members gather around the marker or its instance wherever `point` lies.
  if (marker == nullptr)
    AreaFrameAtPoint(&frame, point, static_cast<uint32_t>(settings_.Int(squad_settings::kGatherLayer)));
  else if (born != nullptr)
    born->GetWorldMatrix(frame);
  else
    frame = SquadMarkerFrame(*marker);
  const float radius = marker != nullptr ? marker->gatherRadius : kSpreadRadius;
  // The circle has one place more than there are members, and the gap is drawn from all but the
  // last place. With four members there are places 0 to 4; a gap of 2 sends them to 0, 1, 3 and 4.
  gapIndex = static_cast<uint8_t>(zyn::RandomBelow(static_cast<uint32_t>(memberCount)));
  const float step = kFullTurn / static_cast<float>(memberCount + 1);
  uint32_t position = 0;
  for (int32_t i = 0; i < memberCount; ++i) {
    // A skipped member does not use up a place, so the others close ranks and the unused places
    // are left at the end of the circle.
    if (MemberNpcAt(i) == nullptr || (members[i].flags & SquadMember::kDetached) != 0) continue;
    if (position == gapIndex) ++position;
    OrderMemberAround(i, static_cast<float>(position) * step, step, frame, radius);
    ++position;
  }
}

// Cheap refusals come first, then family and definition are compared with the first live member,
// which alone decides. An empty squad, or one without a data record, refuses everyone.
bool Squad::CanJoin(uint32_t kind, const zyn::Instance* npcInstance) const {
  if (joiningLocked || npcInstance == nullptr || memberCount == 0 || data_ == nullptr) return false;
  if ((data_->flags & SquadDataRecord::kJoinable) == 0) return false;
  // `kind` is added to the member count as a number. With a limit of 6 and 5 members, 1 passes
  // because 6 < 6 is false, and 2 is refused because 6 < 7.
  if (settings_.Byte(squad_settings::kMostMembers) < kind + static_cast<uint32_t>(memberCount)) return false;
  const NpcComponent* joining = GetInstanceNpcComponent(npcInstance);
  if ((data_->flags & SquadDataRecord::kSameSpawnTag) != 0 && (joining == nullptr || joining->spawnTag != spawnTag))
    return false;
  for (int32_t i = 0; i < memberCount; ++i) {
    const NpcComponent* member = MemberNpcAt(i);
    if (member == nullptr) continue;
    const zyn::ObjectComponent* mine = zyn::GetObjectComponent(member->instance);
    const zyn::ObjectComponent* theirs = zyn::GetObjectComponent(npcInstance);
    const uint32_t myFamily = mine != nullptr ? mine->familyId : 0, theirFamily = theirs != nullptr ? theirs->familyId : 0;
    if (myFamily != theirFamily) return false;
    // NPCs of one squad share a definition, unless the squad spawned them mixed.
    return joining == nullptr || joining->npcData == member->npcData;
  }
  return true;
}

// Fixes the array first and tells the NPC and the script afterwards, so whatever they call back
// into sees the member already gone. With five members, removing index 1 moves entry 4 into place
// 1, and a leader of 4 becomes 1. An index held across this call may therefore name another member
// or none.
void Squad::RemoveMemberAt(int32_t index) {
  if (index < 0 || index >= memberCount) return;
  // Copied because the swap or the reset below overwrites the entry, while its handle is still
  // needed.
  const SquadMember removed = members[index];
  if (removed.handle == boostedMember) boostedMember = {0, 0};
  if (index == leader || (removed.flags & SquadMember::kLeader) != 0) leader = -1;
  const int32_t last = memberCount - 1;
  if (index != last) {
    members[index] = members[last];
    if (leader == last) leader = index;
  }
  members[last] = SquadMember{};
  --memberCount;
  // Resolved directly rather than through MemberNpc, so a dying member still has its speed and
  // squad link reset and the script still hears that it left.
  zyn::Instance* instance = zyn::GetInstance(removed.handle);
  if (NpcComponent* npc = instance != nullptr ? GetInstanceNpcComponent(instance) : nullptr) {
    // Out of the squad it moves at its own speed again.
    npc->SetSquadSpeedMultiplier(1.0f);
    // Only a member that still names this squad is detached; one that has already joined another
    // keeps its new squad.
    if (npc->GetSquadInstance() == owner) npc->JoinSquad(nullptr);
    // A dead member's damage record goes into the squad's table, so the squad still remembers who
    // hurt it.
    if (npc->dead) threat.Merge(npc->damage);
  }
  if (instance != nullptr) GetSquadScript().MemberLeft(*owner, *instance);
  if (memberCount == 0) GetSquadScript().SquadEmptied(*owner);
  UpdateMixedKinds();
}

bool Squad::RemoveMember(const zyn::Instance* instance) {
  const int32_t index = MemberIndex(instance);
  if (index < 0) return false;
  RemoveMemberAt(index);
  return true;
}

// Starts from false each time, so removing the odd one out clears the flag again. Comparing with
// the first live member is enough: if two definitions differ, at least one differs from the first.
void Squad::UpdateMixedKinds() {
  mixedKinds = false;
  if (memberCount <= 1) return;
  const NpcData* first = nullptr;
  for (int32_t i = 0; i < memberCount; ++i) {
    const NpcComponent* npc = MemberNpcAt(i);
    if (npc == nullptr) continue;
    if (first == nullptr) {
      first = npc->npcData;
    } else if (npc->npcData != first) {
      mixedKinds = true;
      return;
    }
  }
}

void Squad::ReleaseMembers() {
  // Set before the notices, so code they trigger can already see that the squad is breaking up.
  // The entries themselves stay in the array.
  disbanded = true;
  for (int32_t i = 0; i < memberCount; ++i)
    if (NpcComponent* npc = MemberNpcAt(i)) npc->RaiseOnce(false);
}

// --- The leader ---

zyn::Instance* Squad::LeaderInstance() const {
  // With no leader the index is -1, which MemberNpcAt answers with null.
  const NpcComponent* npc = MemberNpcAt(leader);
  return npc != nullptr ? npc->instance : nullptr;
}

bool Squad::IsLeader(const zyn::Instance* instance) const {
  if (settings_.Byte(squad_settings::kLeaderElection) == 0 || instance == nullptr) return false;
  return leader >= 0 && leader < memberCount && (members[leader].flags & SquadMember::kLeader) != 0 &&
         LeaderInstance() == instance;
}

void Squad::ElectLeader() {
  const uint32_t now = NpcNow();
  if (settings_.Byte(squad_settings::kLeaderElection) == 0 || now < nextLeaderCheck) return;
  nextLeaderCheck = now + kLeaderCheckMs;
  // Drops a leader that is no longer live before the comparison below, which uses its NPC without
  // a null check. The flag is cleared only when the index still lies inside the array.
  if (leader >= 0 && MemberNpcAt(leader) == nullptr) {
    if (leader < memberCount) members[leader].flags &= ~SquadMember::kLeader;
    leader = -1;
  }
  int32_t candidate = -1;
  float candidateSq = 0.0f;
  for (int32_t i = 0; i < memberCount; ++i) {
    const NpcComponent* npc = MemberNpcAt(i);
    // Detached members cannot be chosen, but a leader that gets detached stays until another
    // member beats it by more than the margin.
    if (npc == nullptr || (members[i].flags & SquadMember::kDetached) != 0) continue;
    const float sq = zyn::DistanceSquared3(npc->instance->position, homePoint);
    if (candidate < 0 || sq < candidateSq) {
      candidate = i;
      candidateSq = sq;
    }
  }
  if (candidate < 0 || candidate == leader) return;
  if (leader >= 0) {
    const float leaderSq = zyn::DistanceSquared3(MemberNpcAt(leader)->instance->position, homePoint);
    // The margin is a plain distance, so the roots are needed here, while squared distances were
    // enough to find the nearest. With a margin of 100, a leader at 500 gives way to a member at
    // 380 (120 > 100) but not to one at 420. This keeps the lead from flipping between members
    // about equally near.
    if (!(std::sqrt(leaderSq) - std::sqrt(candidateSq) > settings_.Float(squad_settings::kLeaderMargin))) return;
    members[leader].flags &= ~SquadMember::kLeader;
  }
  members[candidate].flags |= SquadMember::kLeader;
  leader = candidate;
}

// --- Where the members are ---

zyn::Vector3 Squad::Centroid(bool includeDetached) const {
  // Without members there is nothing to average, so the last point stands in instead of the world
  // origin.
  if (memberCount == 0) return lastPoint;
  zyn::Vector3 counted = NoVector(), detachedSum = NoVector();
  uint32_t countedN = 0, detachedN = 0;
  for (int32_t i = 0; i < memberCount; ++i) {
    const NpcComponent* npc = MemberNpcAt(i);
    if (npc == nullptr) continue;
    const zyn::Vector3& at = npc->instance->position;
    const bool isDetached = (members[i].flags & SquadMember::kDetached) != 0;
    // Detached members are summed apart, so one pass yields both the normal result and the
    // fallback when no active member is live. With `includeDetached` everyone goes into the first
    // sum.
    zyn::Vector3& sum = includeDetached || !isDetached ? counted : detachedSum;
    uint32_t& n = includeDetached || !isDetached ? countedN : detachedN;
    sum = {sum.x + at.x, sum.y + at.y, sum.z + at.z, 0.0f};
    ++n;
  }
  const zyn::Vector3& sum = countedN != 0 ? counted : detachedSum;
  const uint32_t n = countedN != 0 ? countedN : detachedN;
  if (n == 0) return NoVector();
  const float inverse = 1.0f / static_cast<float>(n);
  return {sum.x * inverse, sum.y * inverse, sum.z * inverse, 0.0f};
}

zyn::Vector3 Squad::AverageVelocity() const {
  zyn::Vector3 sum = NoVector();
  uint32_t n = 0;
  for (int32_t i = 0; i < memberCount; ++i) {
    const NpcComponent* npc = MemberNpcAt(i);
    if (npc == nullptr || (members[i].flags & SquadMember::kDetached) != 0 || npc->locomotion.mover == nullptr)
      continue;
    const zyn::Vector3 v = npc->locomotion.mover->GetVelocity();
    sum = {sum.x + v.x, sum.y + v.y, sum.z + v.z, 0.0f};
    ++n;
  }
  if (n == 0) return sum;
  const float inverse = 1.0f / static_cast<float>(n);
  return {sum.x * inverse, sum.y * inverse, sum.z * inverse, 0.0f};
}

// Projects each member's offset from the squad object onto the mean velocity and takes the
// largest. The velocity need not be normalised, since its length scales every result alike: at
// velocity (2, 0, 0), offsets (3, 5, 0) and (-1, 0, 0) give 6 and -2.
zyn::Instance* Squad::FrontMember() const {
  const zyn::Vector3 velocity = AverageVelocity();
  const float speedSq = zyn::Dot3(velocity, velocity);
  zyn::Instance* best = nullptr;
  float bestAlong = 0.0f;
  for (int32_t i = 0; i < memberCount; ++i) {
    const NpcComponent* npc = MemberNpcAt(i);
    if (npc == nullptr || (members[i].flags & SquadMember::kDetached) != 0) continue;
    // Without motion there is no direction to compare along; this is also the case when no active
    // member has a mover.
    if (speedSq == 0.0f) return npc->instance;
    const zyn::Vector3 at = MemberPosition(*npc);
    const zyn::Vector3 ahead = {at.x - owner->position.x, at.y - owner->position.y, at.z - owner->position.z, 0.0f};
    const float along = zyn::Dot3(ahead, velocity);
    // The null test lets the first candidate in even when its projection is negative, as when
    // every member is behind the squad object.
    if (best == nullptr || along > bestAlong) {
      best = npc->instance;
      bestAlong = along;
    }
  }
  return best;
}

NpcComponent* Squad::NearestMemberNpc(bool nearest) const {
  NpcComponent* best = nullptr;
  float bestSq = 0.0f;
  for (int32_t i = 0; i < memberCount; ++i) {
    NpcComponent* npc = MemberNpcAt(i);
    if (npc == nullptr || (members[i].flags & SquadMember::kDetached) != 0) continue;
    if (!nearest) return npc;
    const float sq = zyn::DistanceSquared3(npc->instance->position, owner->position);
    if (best == nullptr || sq < bestSq) {
      best = npc;
      bestSq = sq;
    }
  }
  return best;
}

bool Squad::MemberAttackFlag(const zyn::Instance* instance, bool includeCounted) const {
  const int32_t index = MemberIndex(instance);
  if (index < 0) return false;
  const SquadMember& member = members[index];
  return (member.flags & SquadMember::kAttacking) != 0 || (includeCounted && member.attackCounted);
}

// Being set to walk is not enough: the waypoint set must also resolve now, so the answer can
// change as its unit loads or unloads.
bool Squad::IsWalkingWaypoints() const {
  const bool walks = waypointMode == 1 || (data_ != nullptr && (data_->walkFlags & SquadDataRecord::kAlwaysWalks) != 0);
  return walks && zyn::ResolveWaypointSet(waypointSet) != nullptr;
}

bool Squad::CanEngage() const {
  return settings_.Byte(squad_settings::kEngageFlag) != 0 &&
         memberCount < settings_.Int(squad_settings::kEngageMemberLimit);
}

// --- The target and alerts ---

zyn::Instance* Squad::Target() const { return zyn::GetInstance(target); }

void Squad::LapseAlert() {
  if (!alerted) return;
  // The elapsed time is subtracted as unsigned milliseconds and then converted, because the tuned
  // lapse is in seconds.
  if (Target() != nullptr ||
      static_cast<float>(NpcNow() - alertTime) * kNpcMsToSeconds > settings_.Float(squad_settings::kAlertLapse))
    alerted = false;
}

// Ring slots hold world positions, which are stale after the shift, so the slot count is zeroed
// instead of moving each slot. The stored point moves even while it is not marked valid.
void Squad::Translate(const zyn::Vector3& offset) {
  for (zyn::Vector3* point : {&homePoint, &lastPoint, &calmPoint, &shiftPoint, &storedPoint})
    *point = {point->x + offset.x, point->y + offset.y, point->z + offset.z, point->w};
  slotCount = 0;
}

// Only the head of the user data is looked at, and the cast gives null when that record is not a
// squad, even on an object of the squad family.
Squad* GetSquadOfInstance(const zyn::Instance* instance) {
  if (instance == nullptr || instance->userData == nullptr) return nullptr;
  const zyn::ObjectComponent* object = zyn::GetObjectComponent(instance);
  if (object == nullptr || object->familyId != kSquadFamily) return nullptr;
  return dynamic_cast<Squad*>(instance->userData->head);
}
