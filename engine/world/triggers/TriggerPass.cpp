/*
 * Runs the trigger pass, which finds the instances that crossed trigger planes or entered and left
 * trigger volumes, and tells scripts and listeners. UpdateWorldInstances first samples the
 * movement of players and activators, then builds the groups, since plane and volume tests read
 * both. Plane crossings are raised the moment they are found, while volume results collect in the
 * shared PassState as queued events, team occupancy records and a memo of results per listener
 * key. The two delivery steps empty those collections at the end. Each pass also ages the test
 * bits in the trigger flags, so the next pass can compare its tests with this one's.
 */
#include "engine/world/triggers/TriggerPass.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/triggers/TriggerFrameSets.h"
#include "engine/world/triggers/TriggerGroups.h"
#include "engine/world/triggers/TriggerLinks.h"
#include "engine/world/triggers/TriggerObjects.h"
#include "engine/world/triggers/TriggerRegistry.h"
#include "engine/world/triggers/TriggerVolumeTest.h"
#include "engine/world/triggers/TriggerWorld.h"

namespace zyn {
namespace {

/// Team occupancy is recorded for at most this many players, over team indices 0 to 12.
constexpr uint32_t kMaxOccupancyPlayers = 8;
// Sizes the arrays that are indexed by team, so a team number must be below 13 before it is used
// as an index.
constexpr int32_t kTeamSlots = 13;
/// Volume script events of kinds 8 and 9 and of kinds 6 and 7.
constexpr uint32_t kGroupInEvent = 7;
constexpr uint32_t kGroupOutEvent = 8;
constexpr uint32_t kOutOfPlayEnteredEvent = 9;
constexpr uint32_t kOutOfPlayLeftEvent = 10;
/// Reasons an event carries.
constexpr uint32_t kReasonForced = 1;
constexpr uint32_t kReasonTeleported = 2;
// A determinant smaller than this means the segment runs parallel to the triangle. A segment of
// zero length gives 0 and is caught here too, before the division.
constexpr float kParallelEpsilon = 1e-12f;

// A queued trigger event: holds a reference on each handle it names while it lives.
class QueuedTriggerEvent {
 public:
  QueuedTriggerEvent(uint32_t kind, uint32_t volumeHandle, uint32_t otherHandle, uint32_t otherId, uint32_t value,
                     const TriggerListenerList* listeners)
      : kind_(kind), volume_(volumeHandle), other_(otherHandle), otherId_(otherId), value_(value),
        listeners_(listeners) {
    Retain();
  }
  // Copies take references of their own. With a copy constructor and a destructor declared there
  // is no implicit move, so a growing event vector copies its elements and then destroys the old
  // ones, which keeps the counts balanced.
  QueuedTriggerEvent(const QueuedTriggerEvent& from) { CopyFrom(from); }
  QueuedTriggerEvent& operator=(const QueuedTriggerEvent& from) {
    // On self-assignment, Release could drop the last reference to a handle that CopyFrom is about
    // to retain. Between two different events this cannot happen, because the source holds its own
    // references throughout.
    if (this != &from) {
      Release();
      CopyFrom(from);
    }
    return *this;
  }
  ~QueuedTriggerEvent() { Release(); }

  uint32_t kind_ = 0, volume_ = 0, other_ = 0;
  uint32_t otherId_ = 0;  // the other instance's unique id, for the listeners of kinds 8 and 9
  uint32_t value_ = 0;
  // Not owned and not counted: the list is read again at delivery, so it has to stay in place
  // until the end of the pass.
  const TriggerListenerList* listeners_ = nullptr;

 private:
  void CopyFrom(const QueuedTriggerEvent& from) {
    kind_ = from.kind_;
    volume_ = from.volume_;
    other_ = from.other_;
    otherId_ = from.otherId_;
    value_ = from.value_;
    listeners_ = from.listeners_;
    Retain();
  }
  // A handle of 0 names nothing and is not counted. Release skips it in the same way, so the two
  // stay paired as long as the handle fields do not change in between.
  void Retain() const {
    TriggerScriptRefs& refs = TriggerScriptRefsSlot().Get();
    if (volume_ != 0) refs.RetainHandle(volume_);
    if (other_ != 0) refs.RetainHandle(other_);
  }
  void Release() const {
    TriggerScriptRefs& refs = TriggerScriptRefsSlot().Get();
    if (volume_ != 0) refs.ReleaseHandle(volume_);
    if (other_ != 0) refs.ReleaseHandle(other_);
  }
};

// One team's standing in one volume. The volume is named by handle rather than by pointer, so
// delivery can check that it is still live.
struct OccupancyRecord {
  uint32_t volumeHandle;
  uint32_t team;
  uint8_t allInside;
};

// What one instance did during the pass across the volumes that share a listener key. There is one
// entry for each pair of instance id and key, and its marks add up until DeliverMemo reads them.
struct MemoEntry {
  uint32_t uniqueId;
  uint32_t key;
  uint8_t left, entered, inside;
};

// Main thread only.
struct PassState {
  std::vector<QueuedTriggerEvent> events;
  std::vector<OccupancyRecord> occupancy;
  std::vector<MemoEntry> memo;
  // Indexed by the world's player index, as is the excluded list below. Both are refilled at the
  // start of each pass, and the plane and volume passes rely on the player order staying the same
  // until they finish.
  std::vector<TriggerSubjectSample> players;
  std::vector<uint8_t> excluded;
  // Starts true so that the first pass records occupancy even where nobody has entered or left.
  bool forceRefresh = true;
  TriggerPassCounts counts;
};

PassState& TriggerPassState() {
  static PassState state;
  return state;
}

Vector3 TriggerSub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
Vector3 TriggerAdd(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
Vector3 TriggerMidpoint(const Vector3& a, const Vector3& b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f, 0.0f}; }
float TriggerDot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
bool TriggerSamePlace(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool TriggerSameTurn(const Euler& a, const Euler& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Compares squares, which avoids a square root. Touching spheres count as overlapping: radii 1 and
// 2 at distance 3 give 9 <= 9.
bool SpheresOverlap(const Vector3& a, float ra, const Vector3& b, float rb) {
  const Vector3 d = TriggerSub(a, b);
  return TriggerDot(d, d) <= (ra + rb) * (ra + rb);
}

Matrix TriggerPlacement(const Euler& rotation, const Vector3& position) {
  Matrix m;
  m.FromEuler(rotation);
  m.SetTranslation(position);
  return m;
}

// The sphere round the mid-point of an instance's position and previous position.
void MovementSphere(const Instance& instance, Vector3* centre, float* radius) {
  *centre = TriggerMidpoint(instance.position, instance.previousPosition);
  *radius = Distance(instance.position, instance.previousPosition) * 0.5f + instance.objectTuning;
}

// Two-sided: whether segment p-q meets triangle a-b-c.
bool SegmentHitsTriangle(const Vector3& p, const Vector3& q, const Vector3& a, const Vector3& b, const Vector3& c) {
  // Solves for the point where the segment's line meets the triangle's plane, as weights u and v
  // along the two edges and a fraction t along the segment. The point lies in the triangle when u
  // and v are not negative and add up to at most 1, and on the segment when t is from 0 to 1.
  const Vector3 dir = TriggerSub(q, p), e1 = TriggerSub(b, a), e2 = TriggerSub(c, a);
  const Vector3 h = Cross(dir, e2);
  const float det = TriggerDot(e1, h);
  // The sign of the determinant depends on the side the segment comes from. Testing its size alone
  // is what makes the test two-sided.
  if (std::fabs(det) < kParallelEpsilon) return false;
  const float inverse = 1.0f / det;
  const Vector3 s = TriggerSub(p, a);
  const float u = inverse * TriggerDot(s, h);
  if (u < 0.0f || u > 1.0f) return false;
  const Vector3 qv = Cross(s, e1);
  const float v = inverse * TriggerDot(dir, qv);
  if (v < 0.0f || u + v > 1.0f) return false;
  const float t = inverse * TriggerDot(e2, qv);
  return t >= 0.0f && t <= 1.0f;
}

// Forced is checked first, so an instance that is both forced and teleported reports forced. The
// order matters because callers report an instance that stayed inside as entering again for the
// forced reason, but not for the teleported one.
uint32_t ReasonOf(const Instance& instance) {
  if (IsTriggerReevaluationForced(instance.uniqueId)) return kReasonForced;
  if (FindTeleport(instance.uniqueId) != nullptr) return kReasonTeleported;
  return 0;
}

// Forcing the owner re-announces the instances that the volume's tests find inside, without each
// of them having to be forced.
bool OwnerForced(const TriggerVolume& volume) {
  return volume.owner != nullptr && IsTriggerReevaluationForced(volume.owner->uniqueId);
}

// Returns -1 when no player currently has this instance. An instance of a player class can give
// that result, so callers check the index before they use it.
int32_t PlayerIndexOf(TriggerWorld& world, const Instance& instance) {
  for (uint32_t i = 0; i < world.PlayerCount(); ++i) {
    if (world.PlayerInstance(i) == &instance) return static_cast<int32_t>(i);
  }
  return -1;
}

// Stores handles and the unique id instead of pointers, because the event is delivered only after
// all volumes are tested and the volume or the instance may be gone by then. The reason is worked
// out by the caller at test time and travels as the event's value.
void QueueTriggerEvent(uint32_t kind, const TriggerVolume& volume, Instance& other, uint32_t reason,
           const TriggerListenerList* listeners = nullptr) {
  TriggerPassState().events.emplace_back(kind, volume.handle, TriggerWorldSlot().Get().ScriptHandle(other), other.uniqueId,
                              reason, listeners);
}

// A test flag pair (bit `current`, bit `previous`), with the foreign-instance rule.
struct FlagPair {
  bool current, previous;
};
// Each half of the pair uses the acceptance bit of its own pass. For an instance owned elsewhere,
// a volume that tested members in both passes but has only just begun to accept foreign instances
// gives current true and previous false.
FlagPair FlagsFor(const TriggerVolume& volume, Instance& instance, uint32_t current, uint32_t previous) {
  FlagPair pair{(volume.flags & current) != 0, (volume.flags & previous) != 0};
  if (!TriggerWorldSlot().Get().IsOwnedHere(instance)) {
    pair.current = pair.current && (volume.flags & TriggerVolume::kAcceptsForeign) != 0;
    pair.previous = pair.previous && (volume.flags & TriggerVolume::kAcceptedForeign) != 0;
  }
  return pair;
}

// Reuses the points measured at the start of the pass when the caller has a sample, and otherwise
// leaves the points out of the call.
TriggerResult TestWith(Instance& instance, TriggerVolume& volume, const FlagPair& flags,
                       const TriggerSubjectSample* sample) {
  if (sample == nullptr) return TestTriggerVolume(instance, volume, flags.current, flags.previous);
  return TestTriggerVolume(instance, volume, flags.current, flags.previous, &sample->previousPoint,
                           &sample->currentPoint);
}

// Tests one instance as a member, for links, for activators that are not players and for listener
// groups. With memo set, the result is gathered under the volume's listener key and no script
// event is queued, so listeners get one combined answer per pass.
void MemberTest(TriggerVolume& volume, Instance& instance, const TriggerSubjectSample* sample, bool memo) {
  const FlagPair flags = FlagsFor(volume, instance, TriggerVolume::kTestsMembers, TriggerVolume::kTestedMembers);
  const TriggerResult result = TestWith(instance, volume, flags, sample);
  const uint32_t reason = ReasonOf(instance);
  // An instance that stayed inside is reported as entering again when it or the volume's owner was
  // forced. The reason describes the instance alone, so a forced owner does not make it
  // kReasonForced.
  const bool again = result == kTriggerInside && (reason == kReasonForced || OwnerForced(volume));
  if (memo) {
    RecordTriggerMemo(instance, volume.listenerKey, again ? kTriggerEntered : result);
    return;
  }
  if (result == kTriggerEntered || again) QueueTriggerEvent(kMemberEntered, volume, instance, reason);
  else if (result == kTriggerLeft) QueueTriggerEvent(kMemberLeft, volume, instance, reason);
}

// Queues 13 records, one per team index, each saying whether the team has players and all of them
// are inside. With two players on team 1 and one of them inside, team 1 gets 0; a team without
// players gets 0 as well. The inside list must cover every player index.
void RecordOccupancy(TriggerWorld& world, const TriggerVolume& volume, const std::vector<uint8_t>& inside) {
  const uint32_t players = world.PlayerCount();
  // Above the limit nothing is queued, so scripts hear no occupancy at all rather than a partial
  // one.
  if (players > kMaxOccupancyPlayers) return;
  bool present[kTeamSlots] = {}, allInside[kTeamSlots];
  for (bool& all : allInside) all = true;
  for (uint32_t i = 0; i < players; ++i) {
    const int32_t team = world.PlayerTeam(i);
    // Players without a positive team number are left out, so slot 0 is never marked present and
    // its record is always 0.
    if (team <= 0) continue;
    if (team >= kTeamSlots) break;
    present[team] = true;
    if (inside[i] == 0) allInside[team] = false;
  }
  for (int32_t team = 0; team < kTeamSlots; ++team) {
    TriggerPassState().occupancy.push_back(
        {volume.handle, static_cast<uint32_t>(team), static_cast<uint8_t>(present[team] && allInside[team])});
  }
}

void RaiseCountedPlaneEvent(TriggerWorld& world, TriggerPlane& plane, uint32_t event, Instance& other) {
  ++TriggerPassState().counts.crossings;
  world.RaisePlaneEvent(plane, event, other);
}

// Tests linked instances, activators, players and group members in that order. One instance can be
// reached by more than one route, and each route raises its own event. The caller has checked that
// the plane has an owner.
void PlanePass(TriggerPlane& plane, TriggerWorld& world) {
  const Instance& owner = *plane.owner;
  const Vector3 centre = TriggerMidpoint(owner.position, owner.previousPosition);
  // Half the owner's travel plus the extra radius, so the sphere spans the whole movement. An
  // owner that moved 4 units with an extra radius of 1 gives a radius of 3 about the middle of the
  // path.
  const float radius = Distance(owner.position, owner.previousPosition) * 0.5f + plane.extraRadius;
  const bool testsPlayers = (plane.flags & TriggerPlane::kTestsPlayers) != 0;
  const bool acceptsReplicas = (plane.flags & TriggerPlane::kAcceptsReplicas) != 0;
  // Filled in by the crossing test and captured by reference, so event() has a meaning only
  // straight after a test that returned true. For example, event(2) gives 2 for blue and 3 for
  // orange.
  uint32_t side = 0;
  // Blue events are even, orange ones odd.
  const auto event = [&side](uint32_t blue) { return side == kPlaneBlue ? blue : blue + 1; };
  for (TriggerLink* link = plane.links.first; link != nullptr; link = link->nextInVolume) {
    // Links have had no sphere check yet, so the crossing test does its own. The activator and
    // player loops below check first and tell it to skip that step.
    if (TestTriggerPlaneCrossing(*link->tracked, plane, &side, centre, radius, false)) {
      RaiseCountedPlaneEvent(world, plane, event(2), *link->tracked);
    }
  }
  for (uint32_t i = 0; i < GetTriggerActivatorCount(); ++i) {
    const TriggerActivator& activator = GetTriggerActivator(i);
    Instance& instance = *activator.instance;
    if (!SpheresOverlap(centre, radius, activator.centre, activator.radius)) continue;
    if (world.IsPlayerClass(instance)) {
      const int32_t player = PlayerIndexOf(world, instance);
      // The index check must come first, since an instance of a player class may belong to no
      // current player. Such an instance is still tested if the plane tests players.
      if ((player >= 0 && world.PlayerOutOfPlay(static_cast<uint32_t>(player))) || !testsPlayers) continue;
      if (TestTriggerPlaneCrossing(instance, plane, &side, centre, radius, true) &&
          (!world.IsReplicaCopy(instance) || acceptsReplicas)) {
        RaiseCountedPlaneEvent(world, plane, event(0), instance);
      }
    } else if (TestTriggerPlaneCrossing(instance, plane, &side, centre, radius, true)) {
      RaiseCountedPlaneEvent(world, plane, event(2), instance);
    }
  }
  if (testsPlayers) {
    PassState& state = TriggerPassState();
    for (uint32_t i = 0; i < state.players.size(); ++i) {
      Instance* instance = world.PlayerInstance(i);
      // An empty player slot has only a default sample, so the instance is checked before the
      // sample is read.
      if (instance == nullptr || state.excluded[i] != 0) continue;
      if (!SpheresOverlap(centre, radius, state.players[i].centre, state.players[i].radius)) continue;
      if (TestTriggerPlaneCrossing(*instance, plane, &side, centre, radius, true) &&
          (!world.IsReplicaCopy(*instance) || acceptsReplicas)) {
        RaiseCountedPlaneEvent(world, plane, event(4), *instance);
      }
    }
  }
  for (uint32_t g = 0; g < plane.groupCount; ++g) {
    const TriggerGroupEntry& entry = plane.groups[g];
    TriggerGroup* group = FindTriggerGroup(entry.groupKey);
    if (group == nullptr) continue;
    // Pruned before the walk, yet each handle is still resolved and checked below, because the
    // events raised inside the loop may remove instances.
    PruneTriggerGroup(*group);
    for (const InstanceHandle handle : group->members) {
      Instance* instance = GetInstance(handle);
      if (instance == nullptr || !TestTriggerPlaneCrossing(*instance, plane, &side, centre, radius, false)) continue;
      RaiseCountedPlaneEvent(world, plane, event(2), *instance);
      if (entry.listeners == nullptr) continue;
      for (const TriggerListenerPair& pair : entry.listeners->pairs) {
        world.SendListenerEvent(pair.listener, side == kPlaneBlue ? "OnInstanceBlue" : "OnInstanceOrange",
                                instance->uniqueId);
      }
    }
  }
}

// Activators of a player class are tested with the activator bits, and all others go through
// MemberTest with the member bits. The sampled sphere rejects distant ones before the costlier
// shape test.
void VolumeActivators(TriggerVolume& volume, TriggerWorld& world, const Vector3& centre, float radius) {
  const uint32_t flags = volume.flags;
  for (uint32_t i = 0; i < GetTriggerActivatorCount(); ++i) {
    const TriggerActivator& activator = GetTriggerActivator(i);
    Instance& instance = *activator.instance;
    // With neither acceptance bit set, FlagsFor would turn both halves off for a foreign instance,
    // so the work is skipped early.
    if (!world.IsOwnedHere(instance) &&
        (flags & (TriggerVolume::kAcceptsForeign | TriggerVolume::kAcceptedForeign)) == 0) {
      continue;
    }
    if (!SpheresOverlap(centre, radius, activator.centre, activator.radius)) continue;
    const TriggerSubjectSample sample{activator.centre, activator.radius, activator.previousPoint,
                                      activator.currentPoint};
    if (!world.IsPlayerClass(instance)) {
      if ((flags & (TriggerVolume::kTestsMembers | TriggerVolume::kTestedMembers)) != 0) {
        MemberTest(volume, instance, &sample, false);
      }
      continue;
    }
    const int32_t player = PlayerIndexOf(world, instance);
    const bool outOfPlay = player >= 0 && world.PlayerOutOfPlay(static_cast<uint32_t>(player));
    if (outOfPlay && (flags & TriggerVolume::kCountsOutOfPlay) == 0) continue;
    if ((flags & (TriggerVolume::kTestsActivators | TriggerVolume::kTestedActivators)) == 0 && !outOfPlay) continue;
    const FlagPair pair =
        FlagsFor(volume, instance, TriggerVolume::kTestsActivators, TriggerVolume::kTestedActivators);
    const TriggerResult result = TestWith(instance, volume, pair, &sample);
    const uint32_t reason = ReasonOf(instance);
    if (result == kTriggerEntered || (result == kTriggerInside && (reason == kReasonForced || OwnerForced(volume)))) {
      QueueTriggerEvent(kActivatorEntered, volume, instance, reason);
    } else if (result == kTriggerLeft) {
      QueueTriggerEvent(kActivatorLeft, volume, instance, reason);
    }
  }
}

void VolumePlayers(TriggerVolume& volume, TriggerWorld& world, const Vector3& centre, float radius) {
  PassState& state = TriggerPassState();
  const bool countsOutOfPlay = (volume.flags & TriggerVolume::kCountsOutOfPlay) != 0;
  // Starts at 0 for everyone, so a player who is skipped below, for distance or any other reason,
  // counts as not inside when occupancy is recorded.
  std::vector<uint8_t> inside(state.players.size(), 0);
  bool changed = false;
  for (uint32_t i = 0; i < state.players.size(); ++i) {
    Instance* instance = world.PlayerInstance(i);
    if (instance == nullptr || !SpheresOverlap(centre, radius, state.players[i].centre, state.players[i].radius)) {
      continue;
    }
    // The excluded mark also covers players hidden in a network game. When the volume counts
    // players out of play, a hidden player who is in play is tested too and reported with the
    // ordinary player kinds.
    if (state.excluded[i] != 0 && !countsOutOfPlay) continue;
    if (!world.IsOwnedHere(*instance) &&
        (volume.flags & (TriggerVolume::kAcceptsForeign | TriggerVolume::kAcceptedForeign)) == 0) {
      continue;
    }
    const FlagPair pair =
        FlagsFor(volume, *instance, TriggerVolume::kTestsActivators, TriggerVolume::kTestedActivators);
    const TriggerResult result = TestWith(*instance, volume, pair, &state.players[i]);
    const bool outOfPlay = world.PlayerOutOfPlay(i) && countsOutOfPlay;
    const uint32_t reason = ReasonOf(*instance);
    if (result == kTriggerEntered ||
        (result == kTriggerInside && (reason == kReasonForced || OwnerForced(volume)))) {
      QueueTriggerEvent(outOfPlay ? kOutOfPlayEntered : kPlayerEntered, volume, *instance, reason);
      RecordTriggerMemo(*instance, volume.listenerKey, kTriggerEntered);
      // A forced repeat is announced but is no change: the player was already inside, so the
      // team's occupancy stays as it was.
      changed = changed || result == kTriggerEntered;
    } else if (result == kTriggerLeft) {
      QueueTriggerEvent(outOfPlay ? kOutOfPlayLeft : kPlayerLeft, volume, *instance, reason);
      RecordTriggerMemo(*instance, volume.listenerKey, kTriggerLeft);
      changed = true;
    } else if (result == kTriggerInside) {
      RecordTriggerMemo(*instance, volume.listenerKey, kTriggerInside);
    }
    inside[i] = result == kTriggerInside || result == kTriggerEntered;
  }
  // Occupancy is recorded only on a real entry or exit, or when a refresh was requested. A player
  // who merely changes team does not cause a new record.
  if (changed || state.forceRefresh) RecordOccupancy(world, volume, inside);
}

// Whether a group member is worth testing: something moved or was forced, and its movement
// sphere meets the volume's (a teleported instance always does).
bool MemberWorthTesting(const Instance& instance, bool volumeMoved, const Vector3& centre, float radius) {
  const bool forced = IsTriggerReevaluationForced(instance.uniqueId);
  // With the volume still, the instance in the same place and nothing forced, the test is skipped
  // to save work.
  if (!volumeMoved && !forced && TriggerSamePlace(instance.position, instance.previousPosition)) return false;
  if (FindTeleport(instance.uniqueId) != nullptr) return true;
  Vector3 around;
  float reach;
  MovementSphere(instance, &around, &reach);
  return SpheresOverlap(centre, radius, around, reach);
}

void VolumeGroups(TriggerVolume& volume, bool moved, const Vector3& centre, float radius) {
  for (uint32_t g = 0; g < volume.groupCount; ++g) {
    const TriggerGroupEntry& entry = volume.groups[g];
    TriggerGroup* group = FindTriggerGroup(entry.groupKey);
    if (group == nullptr) continue;
    PruneTriggerGroup(*group);
    for (const InstanceHandle handle : group->members) {
      Instance* instance = GetInstance(handle);
      if (instance == nullptr || !MemberWorthTesting(*instance, moved, centre, radius)) continue;
      const FlagPair flags{(volume.flags & TriggerVolume::kTestsMembers) != 0,
                           (volume.flags & TriggerVolume::kTestedMembers) != 0};
      const TriggerResult result = TestWith(*instance, volume, flags, nullptr);
      const uint32_t reason = ReasonOf(*instance);
      if (result == kTriggerEntered ||
          (result == kTriggerInside && (reason == kReasonForced || OwnerForced(volume)))) {
        // The listeners of this group entry travel with the event, so at delivery only they and
        // the volume's script hear of it.
        QueueTriggerEvent(kGroupIn, volume, *instance, reason, entry.listeners);
      } else if (result == kTriggerLeft) {
        QueueTriggerEvent(kGroupOut, volume, *instance, reason, entry.listeners);
      }
    }
  }
}

void VolumeListeners(TriggerVolume& volume, bool moved, const Vector3& centre, float radius) {
  // The default key 0xFFFFFFFF shifts down to 0xFFFF and stops here, while a key such as
  // 0x00120003 gives 0x12 and is looked up.
  if ((volume.listenerKey >> 16) == TriggerVolume::kNoListenerHalf) return;
  TriggerListenerList* list = FindTriggerListenerList(volume.listenerKey);
  if (list == nullptr) return;
  for (const TriggerListenerPair& pair : list->pairs) {
    TriggerGroup* group = FindTriggerGroup(pair.groupKey);
    if (group == nullptr) continue;
    PruneTriggerGroup(*group);
    for (const InstanceHandle handle : group->members) {
      Instance* instance = GetInstance(handle);
      if (instance != nullptr && MemberWorthTesting(*instance, moved, centre, radius)) {
        // An instance that belongs to several listed groups is tested once for each, but the
        // results fall into the same memo entry, so listeners are not told twice.
        MemberTest(volume, *instance, nullptr, true);
      }
    }
  }
}

// Tests links first, then activators, players, groups and listeners. The previous-pass bits are
// checked beside the current ones, so a volume that has just stopped testing is still visited once
// more and exits can be noticed. The caller has checked the owner.
void VolumePass(TriggerVolume& volume, TriggerWorld& world) {
  const Instance& owner = *volume.owner;
  const Vector3 centre = TriggerMidpoint(owner.position, owner.previousPosition);
  const float radius = Distance(owner.position, owner.previousPosition) * 0.5f + volume.radius;
  const bool moved = !TriggerSamePlace(owner.position, owner.previousPosition) || !TriggerSameTurn(owner.rotation, owner.previousRotation);
  // The cached inverse rotations belong to the remembered rotation, so they are marked stale
  // before any test can read them.
  if (!TriggerSameTurn(volume.rememberedRotation, owner.rotation)) volume.flags &= ~TriggerVolume::kInverseRotationsValid;
  for (TriggerLink* link = volume.links.first; link != nullptr; link = link->nextInVolume) {
    MemberTest(volume, *link->tracked, nullptr, false);
  }
  VolumeActivators(volume, world, centre, radius);
  if ((volume.flags & (TriggerVolume::kTestsActivators | TriggerVolume::kTestedActivators)) != 0) {
    VolumePlayers(volume, world, centre, radius);
  }
  if ((volume.flags & (TriggerVolume::kTestsMembers | TriggerVolume::kTestedMembers)) != 0) {
    VolumeGroups(volume, moved, centre, radius);
  }
  VolumeListeners(volume, moved, centre, radius);
  // This pass's test bits become the previous pass's.
  constexpr uint32_t kPrevious = TriggerVolume::kTestedActivators | TriggerVolume::kTestedMembers |
                                 TriggerVolume::kAcceptedForeign;
  // Must follow all the tests, which still need the old bits. Moving down by 3 takes bits 31, 30
  // and 29 to 28, 27 and 26: 0xA0000000 becomes 0xB4000000. The mask keeps old bit 28 from landing
  // on the inverse-rotation bit.
  volume.flags = (volume.flags & ~kPrevious) | ((volume.flags >> 3) & kPrevious);
}

// Sends the events in the order they were queued, then the occupancy records, so a script hears
// who came and went before it hears how the teams stand.
void DeliverTriggerEvents(TriggerWorld& world) {
  PassState& state = TriggerPassState();
  for (const QueuedTriggerEvent& event : state.events) {
    if (!world.IsHandleLive(event.volume_)) continue;  // its trigger went since the test
    // Kinds pair up: an even kind comes in, the odd one after it goes out.
    ++((event.kind_ & 1) == 0 ? state.counts.entered : state.counts.left);
    // Out-of-play and group kinds are translated to their own script event numbers; the remaining
    // kinds are themselves the event number.
    switch (event.kind_) {
      case kOutOfPlayEntered:
        world.RaiseVolumeEvent(event.volume_, kOutOfPlayEnteredEvent, event.other_, event.value_);
        break;
      case kOutOfPlayLeft: world.RaiseVolumeEvent(event.volume_, kOutOfPlayLeftEvent, event.other_, event.value_); break;
      case kGroupIn:
      case kGroupOut: {
        const bool in = event.kind_ == kGroupIn;
        if (event.listeners_ != nullptr) {
          for (const TriggerListenerPair& pair : event.listeners_->pairs) {
            world.SendListenerEvent(pair.listener, in ? "OnInstanceIn" : "OnInstanceOut", event.otherId_);
          }
        }
        world.RaiseVolumeEvent(event.volume_, in ? kGroupInEvent : kGroupOutEvent, event.other_, event.value_);
        break;
      }
      default: world.RaiseVolumeEvent(event.volume_, event.kind_, event.other_, event.value_); break;
    }
  }
  for (const OccupancyRecord& record : state.occupancy) {
    if (world.IsHandleLive(record.volumeHandle)) {
      // The team index takes the place of the other handle, and the all-inside mark is the value.
      world.RaiseVolumeEvent(record.volumeHandle, kTeamOccupancyEvent, record.team, record.allInside);
    }
  }
  // Destroying the events releases the handle references they held. Both vectors keep their
  // capacity, so an earlier occupancy reservation still holds for later passes.
  state.events.clear();
  state.occupancy.clear();
}

// Tells the listeners of each key the net result for an instance. If two volumes share a key and
// an instance leaves one and enters the other in the same pass, both marks are set and nothing is
// sent.
void DeliverMemo(TriggerWorld& world) {
  PassState& state = TriggerPassState();
  for (const MemoEntry& entry : state.memo) {
    // Looked up by id because the instance may have gone since it was tested, for instance through
    // a script event delivered just before.
    Instance* instance = FindInstanceByIntroID(entry.uniqueId);
    if (instance == nullptr) continue;
    const bool playerClass = world.IsPlayerClass(*instance);
    uint32_t kind;
    if (entry.entered != 0 && entry.left == 0) kind = playerClass ? kPlayerEntered : kGroupIn;
    else if (entry.left != 0 && entry.entered == 0) kind = playerClass ? kPlayerLeft : kGroupOut;
    else continue;
    const TriggerListenerList* list = FindTriggerListenerList(entry.key);
    if (list == nullptr) continue;
    for (const TriggerListenerPair& pair : list->pairs) {
      // An instance of a player class goes to every listener in the list. Any other goes only to
      // those whose group key matches its script type.
      if (playerClass || world.ScriptTypeMatches(*instance, pair.groupKey)) {
        // The cast is unchecked, so whatever is registered in these lists must really be a
        // TriggerGroupListener.
        static_cast<TriggerGroupListener*>(pair.listener)->OnGroupEvent(instance->uniqueId, kind);
      }
    }
  }
  state.memo.clear();
}

}  // namespace

TriggerSubjectSample SampleTriggerSubject(const Instance& instance) {
  // The tracked point sits objectTuning up the instance's own z axis, so it swings as the instance
  // turns. With objectTuning 1 and no rotation, a move from (0,0,0) to (4,0,0) gives points
  // (0,0,1) and (4,0,1), centre (2,0,1) and radius 2.
  const Vector3 probe = {0.0f, 0.0f, instance.objectTuning, 0.0f};
  const Vector3* teleported = FindTeleport(instance.uniqueId);
  TriggerSubjectSample sample;
  // For a teleported instance the stored point is taken as it is, in place of one worked out from
  // the previous position and rotation.
  sample.previousPoint = teleported != nullptr
                             ? *teleported
                             : TransformPoint(probe, TriggerPlacement(instance.previousRotation, instance.previousPosition));
  sample.previousPoint.w = 0.0f;
  sample.currentPoint = TransformPoint(probe, TriggerPlacement(instance.rotation, instance.position));
  sample.currentPoint.w = 0.0f;
  sample.centre = TriggerMidpoint(sample.previousPoint, sample.currentPoint);
  sample.radius = Distance(sample.currentPoint, sample.previousPoint) * 0.5f;
  return sample;
}

bool TestTriggerPlaneCrossing(const Instance& instance, const TriggerPlane& plane, uint32_t* side,
                              const Vector3& centre, float radius, bool skipSphereTest) {
  // A teleport is a jump, not travel through the space between, so it crosses no plane. On this
  // return, and on a failed sphere check, side is left unwritten.
  if (FindTeleport(instance.uniqueId) != nullptr || plane.owner == nullptr) return false;
  if (!skipSphereTest) {
    Vector3 around;
    float reach;
    MovementSphere(instance, &around, &reach);
    if (!SpheresOverlap(around, reach, centre, radius)) return false;
  }
  const Instance& owner = *plane.owner;
  Matrix turn;
  MatrixFromEulerZYX(&turn, owner.rotation);
  const float w = plane.halfWidth, h = plane.halfHeight;
  // The corners run round the rectangle in the owner's x-z plane, so triangles 0-1-2 and 0-2-3
  // share a diagonal and together cover it.
  const Vector3 local[4] = {{-w, 0, -h, 0}, {w, 0, -h, 0}, {w, 0, h, 0}, {-w, 0, h, 0}};
  Vector3 corner[4];
  for (int i = 0; i < 4; ++i) corner[i] = TriggerAdd(TransformVector(local[i], turn), owner.position);
  const TriggerSubjectSample sample = SampleTriggerSubject(instance);
  const Vector3 planeMotion = TriggerSub(owner.position, owner.previousPosition);
  // Movement relative to the plane. If the owner and the instance both shift by the same amount,
  // this is zero and no crossing is found.
  const Vector3 motion = TriggerSub(TriggerSub(sample.currentPoint, planeMotion), sample.previousPoint);
  const Vector3 normal = Cross(TriggerSub(corner[1], corner[0]), TriggerSub(corner[2], corner[0]));
  Vector3 from = sample.previousPoint, to = TriggerAdd(sample.previousPoint, motion);
  // The normal points along the owner's negative y: a half width of 2 and half height of 1 give
  // (0,-8,0) before rotation. Movement with the normal is orange, and movement against it or along
  // the plane is blue. Side is set even when no triangle is hit.
  if (TriggerDot(normal, motion) > 0.0f) {
    *side = kPlaneOrange;
    std::swap(from, to);
  } else {
    *side = kPlaneBlue;
  }
  return SegmentHitsTriangle(from, to, corner[0], corner[1], corner[2]) ||
         SegmentHitsTriangle(from, to, corner[0], corner[2], corner[3]);
}

// Adds a mark to the entry for this instance and key, creating it on first use. Marks are only
// ever added, so one volume's result cannot erase another's. A result that is none of the three
// leaves an entry without marks, which delivery passes over.
void RecordTriggerMemo(const Instance& instance, uint32_t listenerKey, uint32_t result) {
  if ((listenerKey >> 16) == TriggerVolume::kNoListenerHalf) return;
  std::vector<MemoEntry>& memo = TriggerPassState().memo;
  MemoEntry* entry = nullptr;
  for (MemoEntry& candidate : memo) {
    if (candidate.uniqueId == instance.uniqueId && candidate.key == listenerKey) entry = &candidate;
  }
  if (entry == nullptr) {
    memo.push_back({instance.uniqueId, listenerKey, 0, 0, 0});
    // Taken after the push, since growing the vector may move its elements.
    entry = &memo.back();
  }
  if (result == kTriggerInside) entry->inside = 1;
  else if (result == kTriggerEntered) entry->entered = 1;
  else if (result == kTriggerLeft) entry->left = 1;
}

// Only grows the queue, so a smaller count than the present capacity changes nothing.
void ReserveTeamOccupancyQueue(uint32_t count) {
  if (TriggerPassState().occupancy.capacity() < count) TriggerPassState().occupancy.reserve(count);
}

// Records nothing by itself. The next pass will queue occupancy for each owned volume that tests
// activators and players, even if nobody moved.
void RequestTriggerRefresh() { TriggerPassState().forceRefresh = true; }

const TriggerPassCounts& GetTriggerPassCounts() { return TriggerPassState().counts; }

// The counts add up over passes until this is called.
void ResetTriggerPassCounts() { TriggerPassState().counts = TriggerPassCounts{}; }

void UpdateWorldInstances() {
  TriggerWorld& world = TriggerWorldSlot().Get();
  PassState& state = TriggerPassState();
  const bool network = world.IsNetworkGame();
  const uint32_t players = world.PlayerCount();
  // Reset in full each pass, so no sample or mark from a former player remains when the number of
  // players changes.
  state.players.assign(players, TriggerSubjectSample{});
  state.excluded.assign(players, 0);
  for (uint32_t i = 0; i < players; ++i) {
    if (const Instance* instance = world.PlayerInstance(i)) state.players[i] = SampleTriggerSubject(*instance);
    // Hidden players are left out only in a network game; players out of play are marked in either
    // case.
    state.excluded[i] = world.PlayerOutOfPlay(i) || (world.PlayerHidden(i) && network);
  }
  for (uint32_t i = 0; i < GetTriggerActivatorCount(); ++i) {
    TriggerActivator& activator = GetTriggerActivator(i);
    const TriggerSubjectSample sample = SampleTriggerSubject(*activator.instance);
    activator.centre = sample.centre;
    activator.radius = sample.radius;
    activator.previousPoint = sample.previousPoint;
    activator.currentPoint = sample.currentPoint;
  }
  // Must come before the planes and volumes, which look the groups up by key.
  BuildTriggerGroups();
  for (uint32_t i = 0; i < GetTriggerPlaneCount(); ++i) {
    TriggerPlane& plane = *GetTriggerPlane(i);
    if ((plane.flags & TriggerPlane::kEnabled) != 0 && plane.owner != nullptr) PlanePass(plane, world);
    constexpr uint32_t kPrevious = TriggerPlane::kWasEnabled | TriggerPlane::kTestedPlayers |
                                   TriggerPlane::kAcceptedReplicas;
    // Done for disabled and ownerless planes too, so a plane that is switched off loses its
    // previous-pass bit after one pass.
    plane.flags = (plane.flags & ~kPrevious) | ((plane.flags >> 3) & kPrevious);
  }
  for (uint32_t i = 0; i < GetTriggerVolumeCount(); ++i) {
    TriggerVolume& volume = *GetTriggerVolume(i);
    if (volume.owner != nullptr) VolumePass(volume, world);
  }
  // Cleared before delivery, so a refresh requested by a script or listener during delivery lasts
  // until the next pass.
  state.forceRefresh = false;
  ++state.counts.passes;
  // Delivery no longer needs the frame sets, because each event already carries its reason.
  // Clearing them first means that entries added by handlers during delivery are not wiped here.
  ClearTriggerFrameSets();
  DeliverTriggerEvents(world);
  DeliverMemo(world);
}

}  // namespace zyn
