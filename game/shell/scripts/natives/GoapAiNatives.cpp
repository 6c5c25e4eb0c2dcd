// The "goapaibase" natives that read the NPC and its world: distances, random draws, the
// script objects of the NPC and what it looks at, side and approach points, speeds, sight
// tests, the planner's replan threshold and the waypoint set followed.
#include "game/shell/scripts/natives/GoapAiNatives.h"

#include <array>
#include <initializer_list>
#include <iterator>
#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/navigation/NavMover.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/values/ScriptObject.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/controller/AiControllerComponentArray.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/script/PopulationNativeValues.h"
#include "game/npc/senses/NpcSightQuery.h"
#include "game/player/Player.h"
#include "game/shell/scripts/natives/AiRequestNatives.h"
#include "game/shell/scripts/natives/GameNativeArguments.h"

namespace {

using zyn::BuiltNative;

/// Components this near 0 count as 0 in the length natives.
constexpr float kZeroComponent = 1.0f / 16384.0f;
/// The random native draws in [0, 100].
constexpr float kRandomTop = 100.0f;
/// Radians to degrees with the sign reversed, as scripts read facing angles.
constexpr float kReversedDegreesPerRadian = -57.2957763671875f;
/// An NPC this near the point of the approach native takes its own facing as the direction.
constexpr float kOnThePoint = 0.05f;
/// Modes of the side-point native: at the NPC, half way, at the point; beyond, that many units.
constexpr int32_t kSideAtNpc = 0, kSideHalfWay = 1, kSideAtPoint = 2;

bool ReadPosition(uint32_t address, zyn::Vector3* out) {
  float v[3];
  if (!zyn::ReadFloats(address, v, 3)) return false;
  *out = {v[0], v[1], v[2], 0.0f};
  return true;
}

void StorePosition(void* result, const zyn::Vector3& p) {
  const float words[4] = {p.x, p.y, p.z, 0.0f};
  zyn::StoreFloatsResult(result, words, 4);
}

bool NearZero(const zyn::Vector3& v) {
  return std::fabs(v.x) <= kZeroComponent && std::fabs(v.y) <= kZeroComponent && std::fabs(v.z) <= kZeroComponent;
}

float Length(const zyn::Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// 3: the distance between two positions.
void Distance(void*, uint32_t n, const uint32_t* a, void* result) {
  zyn::Vector3 p, q;
  if (!ReadPosition(zyn::WordArgument(n, a, 0), &p) || !ReadPosition(zyn::WordArgument(n, a, 1), &q)) return;
  const zyn::Vector3 d = {q.x - p.x, q.y - p.y, q.z - p.z, 0.0f};
  zyn::StoreFloatResult(result, NearZero(d) ? 0.0f : Length(d));
}

// 4: a random float in [0, 100].
void RandomPercent(void*, uint32_t, const uint32_t*, void* result) {
  zyn::StoreFloatResult(result, zyn::GlobalRandom().NextFloatInRange(0.0f, kRandomTop));
}

// 8: the script object of the NPC's instance.
void NpcObject(void* self, uint32_t, const uint32_t*, void* result) {
  if (AiControllerComponent* ai = GoapAiOf(self)) StoreInstanceObject(result, ai->instance);
}

// 11: the NPC looks at the object's instance (null: at nothing); a network client's NPC
// follows its host.
void LookAt(void* self, uint32_t n, const uint32_t* a, void*) {
  NpcComponent* npc = GoapAiNpcOf(self);
  if (npc == nullptr || GetNpcNetwork().Role() == NpcNetRole::kClient) return;
  npc->SetLookAtTarget(zyn::InstanceOfObjectWord(zyn::WordArgument(n, a, 0)), 0, 0);
}

// 12: one word, of no effect.
void Ignored(void*, uint32_t, const uint32_t*, void*) {}

// 13: a point beside the line from the NPC to p.
void SidePoint(void* self, uint32_t n, const uint32_t* a, void* result) {
  const NpcComponent* npc = GoapAiNpcOf(self);
  zyn::Vector3 p;
  if (npc == nullptr || !ReadPosition(zyn::WordArgument(n, a, 0), &p)) return;
  const int32_t mode = zyn::IntArgument(n, a, 2);
  const int32_t m = mode < 0 ? -mode : mode;
  const float side = mode < 0 ? -zyn::FloatArgument(n, a, 1) : zyn::FloatArgument(n, a, 1);
  const zyn::Vector3& at = npc->instance->position;
  zyn::Vector3 d = {p.x - at.x, p.y - at.y, 0.0f, 0.0f};
  const float flat = std::sqrt(d.x * d.x + d.y * d.y);
  d = flat > 0.0f ? zyn::Vector3{d.x / flat, d.y / flat, 0.0f, 0.0f} : zyn::Vector3{};
  zyn::Vector3 base = at;
  if (m == kSideHalfWay) {
    base = {(at.x + p.x) * 0.5f, (at.y + p.y) * 0.5f, (at.z + p.z) * 0.5f, 0.0f};
  } else if (m == kSideAtPoint) {
    base = p;
  } else if (m != kSideAtNpc) {
    base = {at.x + static_cast<float>(m) * d.x, at.y + static_cast<float>(m) * d.y, at.z, 0.0f};
  }
  if (m != kSideAtNpc) {
    // The left of the way is its horizontal direction turned a quarter anticlockwise.
    base.x -= side * d.y;
    base.y += side * d.x;
  }
  StorePosition(result, base);
}

// 14: the speed of the player the object's instance carries.
void PlayerSpeed(void*, uint32_t n, const uint32_t* a, void* result) {
  const zyn::Player* player = zyn::Player::Of(zyn::InstanceOfObjectWord(zyn::WordArgument(n, a, 0)));
  zyn::StoreFloatResult(result,
                        player != nullptr ? Length(player->forceTable.GetBodyVelocity(zyn::PlayerForceTable::kFrameWorld)) : 0.0f);
}

// 15: the facing angle to the object's instance, in degrees with the sign reversed.
void FacingAngleTo(void* self, uint32_t n, const uint32_t* a, void* result) {
  const NpcComponent* npc = GoapAiNpcOf(self);
  const zyn::Instance* other = zyn::InstanceOfObjectWord(zyn::WordArgument(n, a, 0));
  const float angle = npc != nullptr && other != nullptr ? npc->GetFacingAngleTo(other->position) : 0.0f;
  zyn::StoreFloatResult(result, angle * kReversedDegreesPerRadian);
}

// 16: the speed of the NPC's navigation mover.
void MoverSpeed(void* self, uint32_t, const uint32_t*, void* result) {
  const NpcComponent* npc = GoapAiNpcOf(self);
  const zyn::NavMover* mover = npc != nullptr ? npc->locomotion.mover.get() : nullptr;
  const zyn::Vector3 v = mover != nullptr ? mover->GetVelocity() : zyn::Vector3{};
  zyn::StoreFloatResult(result, NearZero(v) ? 0.0f : Length(v));
}

// 18: the script object of the instance the NPC looks at.
void LookTargetObject(void* self, uint32_t, const uint32_t*, void* result) {
  if (const NpcComponent* npc = GoapAiNpcOf(self)) StoreInstanceObject(result, zyn::GetInstance(npc->lookAtTarget));
}

// 19: the squared distance from the position to where the NPC's navigation puts it.
void DistanceToNavigation(void* self, uint32_t n, const uint32_t* a, void* result) {
  NpcComponent* npc = GoapAiNpcOf(self);
  zyn::Vector3 p, onNavigation;
  if (npc == nullptr || !ReadPosition(zyn::WordArgument(n, a, 0), &p)) return;
  zyn::StoreFloatResult(result, npc->ProjectionDistanceSq(p, &onNavigation, 0.0f));
}

// 20: whether the NPC can walk from a to b in at most 10 walks, at most 5 % longer than the line.
constexpr int32_t kPathMostWalks = 10;
constexpr float kPathLengthFactor = 1.05f;
void PathBetween(void* self, uint32_t n, const uint32_t* a, void* result) {
  NpcComponent* npc = GoapAiNpcOf(self);
  zyn::Vector3 from, to;
  if (npc == nullptr || !ReadPosition(zyn::WordArgument(n, a, 0), &from) ||
      !ReadPosition(zyn::WordArgument(n, a, 1), &to))
    return;
  zyn::StoreBoolResult(result, npc->CanReach(from, to, kPathMostWalks, nullptr, kPathLengthFactor, 0, 0.0f));
}

// 21: sight for the NPC between two points.
void SightBetweenPoints(void* self, uint32_t n, const uint32_t* a, void* result) {
  NpcComponent* npc = GoapAiNpcOf(self);
  zyn::Vector3 from, to;
  if (npc == nullptr || !ReadPosition(zyn::WordArgument(n, a, 0), &from) ||
      !ReadPosition(zyn::WordArgument(n, a, 1), &to))
    return;
  NpcSightQuery query;
  query.Init(npc->instance, nullptr);
  query.start = from;
  query.targetPoint = to;
  query.flags |= NpcSightQuery::kExplicitStart | NpcSightQuery::kExplicitTargetPoint;
  zyn::StoreBoolResult(result, query.Test(nullptr));
}

// 22: sight from one object's instance to another's.
void SightBetweenObjects(void* self, uint32_t n, const uint32_t* a, void* result) {
  zyn::Instance* from = zyn::InstanceOfObjectWord(zyn::WordArgument(n, a, 0));
  zyn::Instance* to = zyn::InstanceOfObjectWord(zyn::WordArgument(n, a, 1));
  if (GoapAiNpcOf(self) == nullptr) return;
  if (from == nullptr || to == nullptr) {
    zyn::StoreBoolResult(result, false);
    return;
  }
  NpcSightQuery query;
  query.Init(from, to);
  zyn::StoreBoolResult(result, query.Test(nullptr));
}

// 24: a one-word result of 0.
void ZeroWord(void*, uint32_t, const uint32_t*, void* result) { zyn::StoreIntResult(result, 0); }

// 28: the point d from p towards the NPC (along its own facing when it stands on p).
void TowardNpc(void* self, uint32_t n, const uint32_t* a, void* result) {
  const NpcComponent* npc = GoapAiNpcOf(self);
  zyn::Vector3 p;
  if (npc == nullptr || !ReadPosition(zyn::WordArgument(n, a, 0), &p)) return;
  const float d = zyn::FloatArgument(n, a, 1);
  const zyn::Vector3& at = npc->instance->position;
  zyn::Vector3 w = {at.x - p.x, at.y - p.y, at.z - p.z, 0.0f};
  const float length = Length(w);
  if (length <= kOnThePoint) {
    const zyn::Matrix* frame = GetInstanceRootMatrix(*npc->instance);
    w = frame != nullptr ? zyn::Vector3{frame->m[1][0], frame->m[1][1], frame->m[1][2], 0.0f}
                         : zyn::Vector3{0.0f, 1.0f, 0.0f, 0.0f};
  } else {
    w = {w.x / length, w.y / length, w.z / length, 0.0f};
  }
  StorePosition(result, {p.x + d * w.x, p.y + d * w.y, p.z + d * w.z, 0.0f});
}

// 29: the planner replans no later than x seconds from now.
void LowerReplanTime(void* self, uint32_t n, const uint32_t* a, void*) {
  AiControllerComponent* ai = GoapAiOf(self);
  GoapAgent* agent = ai != nullptr ? ai->Agent() : nullptr;
  const float x = zyn::FloatArgument(n, a, 0);
  if (agent != nullptr && x < agent->CommitTime()) agent->SetCommitTime(x);
}

// 38 to 40: the NPC walks the waypoint set in a mode (1 by default) from a start point (0 by
// default), once, following it.
constexpr int32_t kDefaultWaypointMode = 1;
void GiveWaypointSet(void* self, uint32_t n, const uint32_t* a, int32_t mode, int32_t start) {
  NpcComponent* npc = GoapAiNpcOf(self);
  zyn::UnitMarkerRef set;
  if (npc == nullptr || !WaypointSetOfValue(zyn::WordArgument(n, a, 0), &set)) return;
  npc->SetWaypointSet(set, static_cast<float>(mode), start, false, true);
}
void WalkWaypointSet(void* self, uint32_t n, const uint32_t* a, void*) {
  GiveWaypointSet(self, n, a, kDefaultWaypointMode, 0);
}
void WalkWaypointSetFrom(void* self, uint32_t n, const uint32_t* a, void*) {
  GiveWaypointSet(self, n, a, kDefaultWaypointMode, zyn::IntArgument(n, a, 1));
}
void WalkWaypointSetInMode(void* self, uint32_t n, const uint32_t* a, void*) {
  GiveWaypointSet(self, n, a, zyn::IntArgument(n, a, 1), zyn::IntArgument(n, a, 2));
}

// 41: whether the NPC follows the waypoint set (an empty value while it follows none).
void FollowsWaypointSet(void* self, uint32_t n, const uint32_t* a, void* result) {
  const NpcComponent* npc = GoapAiNpcOf(self);
  zyn::UnitMarkerRef set;
  if (npc == nullptr || !WaypointSetOfValue(zyn::WordArgument(n, a, 0), &set)) return;
  const zyn::UnitMarkerRef followed = npc->GetWaypointSet();
  zyn::StoreBoolResult(result, followed.unitId == set.unitId && followed.index == set.index);
}

constexpr BuiltNative kWorldNatives[] = {
    {3, &Distance},        {4, &RandomPercent},        {8, &NpcObject},
    {11, &LookAt},         {12, &Ignored},             {13, &SidePoint},
    {14, &PlayerSpeed},
    {15, &FacingAngleTo},  {16, &MoverSpeed},          {18, &LookTargetObject},
    {19, &DistanceToNavigation}, {20, &PathBetween},
    {21, &SightBetweenPoints}, {22, &SightBetweenObjects}, {24, &ZeroWord},
    {28, &TowardNpc},      {29, &LowerReplanTime},     {38, &WalkWaypointSet},
    {39, &WalkWaypointSetFrom}, {40, &WalkWaypointSetInMode}, {41, &FollowsWaypointSet},
};

}  // namespace

AiControllerComponent* GoapAiOf(void* self) {
  // The controller's own "goapaibase" object is a game object, bound to no instance.
  if (AiControllerComponent* bound = GetInstanceAiController(zyn::BoundInstance(self))) return bound;
  return self != nullptr ? AiControllerOfScriptObject(static_cast<zyn::ScriptObject*>(self)) : nullptr;
}

NpcComponent* GoapAiNpcOf(void* self) {
  AiControllerComponent* ai = GoapAiOf(self);
  return ai != nullptr && ai->npc != nullptr && ai->npc->instance != nullptr ? ai->npc : nullptr;
}

GoapActionParams* GoapAiBehaviourSlot(AiControllerComponent& ai, int32_t index) {
  GoapAgent* agent = ai.Agent();
  if (agent == nullptr) return nullptr;
  if (index == -1) return agent->CurrentParams();
  GoapPlan* plan = agent->Plan();
  const bool inPlan = plan != nullptr && index >= 0 && index < static_cast<int32_t>(kGoapMaxSteps);
  return inPlan ? plan->StepParams(static_cast<uint8_t>(index)) : nullptr;
}

std::span<const BuiltNative> GoapAiNatives() {
  static const auto natives = [] {
    std::array<BuiltNative, std::size(kWorldNatives) + kGoapAiSteeringNativeCount + kGoapAiRequestNativeCount +
                                kGoapAiSlotNativeCount>
        all{};
    size_t used = 0;
    for (const BuiltNative& native : kWorldNatives) all[used++] = native;
    for (std::span<const BuiltNative> part : {GoapAiSteeringNatives(), GoapAiRequestNatives(), GoapAiSlotNatives()})
      for (const BuiltNative& native : part)
        if (used < all.size()) all[used++] = native;
    return all;
  }();
  return natives;
}
