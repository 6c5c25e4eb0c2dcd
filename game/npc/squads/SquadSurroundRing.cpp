// The surround ring: when a squad closes in on its target its members spread over a ring of
// slots around it instead of all running to one point. Members keep slots they still stand
// near, the others take the cheapest reachable free slots nearest first, overflow members
// stand behind occupied slots, and whoever is left goes to the point itself.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/math/AnglesToPoint.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadCombatSettings.h"
#include "game/npc/squads/SquadNavigation.h"
#include "platform/processor/PortableMath.h"

namespace {

using namespace squad_settings;

constexpr float kRingQuarterTurn = 0.5f * zyn::kPi;
// The squad's step takes seconds: a 30 Hz frame counts as this many.
constexpr float kRingSecondsPerFrame = 0.033f;
// The ring's centre is off the mesh when the nearest navigable point is farther than this (squared).
constexpr float kCentreOffMeshSq = 400.0f * 400.0f;
// Members farther than the ring's radius plus this are sent straight at the point.
constexpr float kNearMargin = 100.0f;
// A candidate farther than this (squared) still counts as far: the ring does not turn.
constexpr float kFarCandidateSq = 800.0f * 800.0f;
constexpr int32_t kLeastBaseSlots = 4;
constexpr int32_t kMostBaseSlots = 32;
constexpr float kLeastSpacing = 0.25f;
// Slots are staggered over four depths between the ring's smallest and largest radius.
constexpr int32_t kDepths = 4;
constexpr float kDepthStep = 0.33f;
// The ground ray under a slot.
constexpr float kRayAbove = 150.0f;
constexpr float kRayBelow = 300.0f;
// A member keeps its slot while it stands within this share of the ring radius of it.
constexpr float kKeepShare = 0.66f;
// Overflow members stand this far outward of and to the left of their anchor's goal.
constexpr float kOverflowOutward = 150.0f;
constexpr float kOverflowLeft = 300.0f;
constexpr int8_t kLastPass = 5;
// Reachability: a goal farther than this (squared) from where the member can stand is
// unreachable; one more than this above or below the centre is taken as it is; a walk may be
// 5 % longer than the straight line.
constexpr float kUnreachableSq = 150.0f * 150.0f;
constexpr float kOtherFloor = 150.0f;
// A slot's cached area still holds while the slot lies this near it.
constexpr float kSlotAreaNearSq = 400.0f;
constexpr float kSlotAreaHeight = 200.0f;

/// One member that will use the ring (on the stack).
struct SurroundCandidate {
  zyn::Vector3 position;  ///< the goal finally given
  NpcComponent* npc;
  float distanceSq;  ///< 3D squared distance from the member to the point
  int8_t orderPass;  ///< pass in which it got its order; -1 none
  int8_t member;     ///< index in the squad's members
  bool usedAsAnchor;
};

zyn::Vector3 RingPlus(const zyn::Vector3& a, float x, float y, float z) { return {a.x + x, a.y + y, a.z + z, a.w}; }

float RingHorizontalSq(const zyn::Vector3& a, const zyn::Vector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// The unit horizontal direction from `from` to `to`; +X when they stand on one spot.
zyn::Vector3 RingDirection(const zyn::Vector3& from, const zyn::Vector3& to) {
  return zyn::UnitOr({to.x - from.x, to.y - from.y, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f});
}

// What one call of Surround shares between its steps.
class SurroundCall {
 public:
  SurroundCall(Squad& squad, const zyn::Vector3& point) : squad_(squad), nav_(GetSquadNavigation()), point_(point) {}

  void Run();

 private:
  const SquadSettings& Settings() const { return squad_.Settings(); }
  void Gather();
  bool FliesHigher(const NpcComponent& npc) const { return fliersRise_ && npc.locomotion.canFly; }
  float FlierOffset() const {
    const float lo = Settings().Float(kRingFlierLow), hi = Settings().Float(kRingFlierHigh);
    return lo + zyn::RandomFloatInRange(0.0f, 1.0f) * (hi - lo);
  }
  void BuildRing();
  void KeepSlots();
  void AssignFreeSlots();
  void GiveOrders();
  void Order(SurroundCandidate& candidate, const zyn::Vector3& goal, int32_t slot, int8_t pass);
  int32_t SlotHeldBy(int32_t member) const;
  float SlotCost(const SurroundCandidate& candidate, const SurroundSlot& slot) const;
  bool Reachable(const SurroundCandidate& candidate, zyn::Vector3* goal, int32_t slot);
  bfx::AreaHandle CentreArea(uint32_t layer);

  Squad& squad_;
  SquadNavigation& nav_;
  const zyn::Vector3 point_;
  zyn::Vector3 centre_ = {};
  zyn::Instance* target_ = nullptr;
  float ringRadius_ = 0.0f;
  bool offMesh_ = false;
  bool fliersRise_ = false;
  int32_t far_ = 0;
  SurroundCandidate candidates_[Squad::kMaxMembers] = {};
  int32_t count_ = 0;
  bfx::AreaHandle centreAreas_[SurroundSlot::kNavLayers];
  bool centreAreaFound_[SurroundSlot::kNavLayers] = {};
};

void SurroundCall::Run() {
  for (SurroundSlot& slot : squad_.slots) {
    slot.blocked = true;
    std::fill(std::begin(slot.layerAreaValid), std::end(slot.layerAreaValid), false);
  }
  ringRadius_ = Settings().Float(kSurroundRadius) + (squad_.wideFormation ? Settings().Float(kWideRadiusExtra) : 0.0f);
  NpcComponent* reference = nullptr;
  for (int32_t i = 0; i < squad_.memberCount && reference == nullptr; ++i) {
    NpcComponent* npc = squad_.MemberNpcAt(i);
    if (npc != nullptr && npc->active) reference = npc;
  }
  target_ = squad_.Target();
  centre_ = point_;
  if (target_ != nullptr) {
    centre_ = target_->position;
    if (reference != nullptr) {
      centre_ = nav_.ProjectOnLayer(*reference, target_->position);
      offMesh_ = zyn::DistanceSquared3(centre_, target_->position) > kCentreOffMeshSq;
    }
  }
  Gather();
  if (count_ == 0 || target_ == nullptr) return;
  if (count_ == 1 && Settings().Byte(kRingForLoneMember) == 0) {
    // A lone member walks straight in, to the ring's inner edge on its own side.
    SurroundCandidate& lone = candidates_[0];
    const zyn::Vector3 side = RingDirection(centre_, lone.npc->instance->position);
    const float r = squad_.ringRadiusMin;
    Order(lone, RingPlus(centre_, side.x * r, side.y * r, 0.0f), -1, 0);
    return;
  }
  BuildRing();
  KeepSlots();
  AssignFreeSlots();
  GiveOrders();
}

void SurroundCall::Gather() {
  const float near = ringRadius_ + kNearMargin;
  const bool flierCheck = Settings().Float(kRingFlierHigh) > 0.0f;
  bool flierChecked = false;
  for (int32_t i = 0; i < squad_.memberCount; ++i) {
    NpcComponent* npc = squad_.MemberNpcAt(i);
    if (npc == nullptr || !npc->active) continue;
    const zyn::Vector3& at = npc->instance->position;
    if (offMesh_ || !(RingHorizontalSq(at, point_) <= near * near)) {
      squad_.OrderMember(i, point_, -1, false);
      ++far_;
      continue;
    }
    const float distanceSq = zyn::DistanceSquared3(at, point_);
    // A distance that is no number sorts last, so the sort keeps a strict order.
    candidates_[count_++] = {point_, npc, distanceSq >= 0.0f ? distanceSq : std::numeric_limits<float>::max(), -1,
                             static_cast<int8_t>(i), false};
    if (!(distanceSq <= kFarCandidateSq)) ++far_;
    if (!flierChecked && flierCheck && npc->locomotion.canFly) {
      flierChecked = true;
      fliersRise_ = nav_.CanFlyNear(*npc, point_);
    }
  }
}

void SurroundCall::BuildRing() {
  int32_t count = std::clamp(Settings().Int(kRingBaseSlots), kLeastBaseSlots, kMostBaseSlots) + squad_.memberCount;
  count -= count & 1;
  const float step = zyn::kTwoPi / static_cast<float>(count);
  float spacing = Settings().Float(kRingSpacing) + (squad_.wideFormation ? Settings().Float(kRingSpacingWide) : 0.0f);
  if (!(spacing >= kLeastSpacing)) spacing = kLeastSpacing;
  if (far_ == 0) squad_.surroundPhase += zyn::GetShellNeighbour().FrameTime() * kRingSecondsPerFrame;
  const float turns = std::fmod(std::trunc(squad_.surroundPhase / spacing), static_cast<float>(count));
  const int32_t start = std::isfinite(turns) ? static_cast<int32_t>(turns) : 0;
  const float depth = squad_.ringRadiusMax - squad_.ringRadiusMin;
  const float wideExtra = squad_.wideFormation ? Settings().Float(kWideRadiusExtra) : 0.0f;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t index = ((((k & 1) == 0 ? start + k : -start - k) % count) + count) % count;
    const float angle = static_cast<float>(index) * step;
    const float radius = squad_.ringRadiusMin + static_cast<float>(k % kDepths) * depth * kDepthStep + wideExtra;
    SurroundSlot& slot = squad_.slots[k];
    slot.position = RingPlus(centre_, zyn::Cos(angle) * radius, zyn::Sin(angle) * radius, 0.0f);
    zyn::Vector3 ground;
    slot.blocked = !nav_.GroundBelow(RingPlus(slot.position, 0.0f, 0.0f, kRayAbove),
                                     RingPlus(slot.position, 0.0f, 0.0f, -kRayBelow), &ground);
    if (!slot.blocked) slot.position.z = ground.z;
    slot.holder = -1;
  }
  squad_.slotCount = count;
}

void SurroundCall::KeepSlots() {
  const float keepSq = kKeepShare * ringRadius_ * kKeepShare * ringRadius_;
  for (int32_t s = 0; s < squad_.slotCount; ++s) {
    SurroundSlot& slot = squad_.slots[s];
    if (slot.blocked) continue;
    SurroundCandidate* nearest = nullptr;
    float nearestSq = 0.0f;
    for (int32_t c = 0; c < count_; ++c) {
      SurroundCandidate& candidate = candidates_[c];
      if (squad_.members[candidate.member].slot != s) continue;
      const float sq = zyn::DistanceSquared3(candidate.npc->instance->position, slot.position);
      if (nearest == nullptr || sq < nearestSq) {
        nearest = &candidate;
        nearestSq = sq;
      }
    }
    if (nearest == nullptr || !(nearestSq < keepSq)) continue;
    zyn::Vector3 goal = slot.position;
    if (Reachable(*nearest, &goal, s)) slot.holder = nearest->member;
  }
}

int32_t SurroundCall::SlotHeldBy(int32_t member) const {
  for (int32_t s = 0; s < squad_.slotCount; ++s)
    if (squad_.slots[s].holder == member) return s;
  return -1;
}

float SurroundCall::SlotCost(const SurroundCandidate& candidate, const SurroundSlot& slot) const {
  const float distance = zyn::Distance(candidate.npc->instance->position, slot.position);
  if (Settings().Byte(kRingFarFlanks) != 0 && distance > squad_.ringRadiusMax) {
    // Far members flank: slots beside the target are cheapest, those behind it cost double.
    const float yaw =
        std::fabs(zyn::YawDifferenceToPoint(target_->position, GetInstanceForward(*target_), slot.position));
    const float beside = kRingQuarterTurn - yaw;
    return beside >= 0.0f ? beside : 2.0f * (yaw - kRingQuarterTurn);
  }
  const float weight = Settings().Float(kRingFacingWeight);
  if (weight != 0.0f) return distance * (1.0f + weight * std::fabs(candidate.npc->GetFacingAngleTo(slot.position)));
  return distance;
}

void SurroundCall::AssignFreeSlots() {
  int32_t kept = 0;
  for (int32_t c = 0; c < count_; ++c)
    if (SlotHeldBy(candidates_[c].member) >= 0) ++kept;
  if (kept >= count_) return;
  std::sort(candidates_, candidates_ + count_,
            [](const SurroundCandidate& a, const SurroundCandidate& b) { return a.distanceSq < b.distanceSq; });
  for (int32_t c = 0; c < count_; ++c) {
    SurroundCandidate& candidate = candidates_[c];
    int32_t best = -1;
    float bestCost = 0.0f;
    bool keeps = false;
    for (int32_t s = 0; s < squad_.slotCount && !keeps; ++s) {
      SurroundSlot& slot = squad_.slots[s];
      if (slot.blocked) continue;
      if (slot.holder == candidate.member) {
        keeps = true;
        continue;
      }
      if (slot.holder >= 0) continue;
      const float cost = SlotCost(candidate, slot);
      if (best >= 0 && !(cost < bestCost)) continue;
      zyn::Vector3 goal = slot.position;
      if (Reachable(candidate, &goal, s)) {
        best = s;
        bestCost = cost;
      }
    }
    if (!keeps && best >= 0) squad_.slots[best].holder = candidate.member;
  }
}

void SurroundCall::Order(SurroundCandidate& candidate, const zyn::Vector3& goal, int32_t slot, int8_t pass) {
  squad_.OrderMember(candidate.member, goal, slot, false);
  candidate.position = goal;
  candidate.orderPass = pass;
}

void SurroundCall::GiveOrders() {
  int32_t ordered = 0;
  for (int8_t pass = 0; pass <= kLastPass && ordered < count_; ++pass) {
    int32_t given = 0;
    for (int32_t c = 0; c < count_; ++c) {
      SurroundCandidate& candidate = candidates_[c];
      if (candidate.orderPass >= 0) continue;
      if (pass == 0) {
        const int32_t s = SlotHeldBy(candidate.member);
        if (s < 0) continue;
        zyn::Vector3 goal = squad_.slots[s].position;
        if (FliesHigher(*candidate.npc)) goal.z += FlierOffset();
        Order(candidate, goal, s, pass);
        ++given;
        continue;
      }
      SurroundCandidate* anchor = nullptr;
      for (int32_t a = 0; a < count_ && anchor == nullptr; ++a)
        if (candidates_[a].orderPass == pass - 1 && !candidates_[a].usedAsAnchor) anchor = &candidates_[a];
      if (anchor == nullptr) continue;
      const zyn::Vector3 out = RingDirection(point_, anchor->position);
      zyn::Vector3 goal = RingPlus(anchor->position, kOverflowOutward * out.x - kOverflowLeft * out.y,
                               kOverflowOutward * out.y + kOverflowLeft * out.x, 0.0f);
      if (!Reachable(candidate, &goal, -1)) continue;
      anchor->usedAsAnchor = true;
      Order(candidate, goal, -1, pass);
      ++given;
    }
    ordered += given;
    if (given == 0) break;
  }
  for (int32_t c = 0; c < count_; ++c) {
    SurroundCandidate& candidate = candidates_[c];
    if (candidate.orderPass >= 0) continue;
    zyn::Vector3 goal = point_;
    if (FliesHigher(*candidate.npc)) goal.z += FlierOffset();
    Order(candidate, goal, -1, -1);
  }
}

bfx::AreaHandle SurroundCall::CentreArea(uint32_t layer) {
  if (!centreAreaFound_[layer]) {
    centreAreas_[layer] = nav_.AreaAt(centre_, layer);
    centreAreaFound_[layer] = true;
  }
  return centreAreas_[layer];
}

bool SurroundCall::Reachable(const SurroundCandidate& candidate, zyn::Vector3* goal, int32_t slot) {
  NpcComponent& npc = *candidate.npc;
  if (npc.instance->IsDying()) return true;
  const uint32_t layer = npc.navLayer > 0 ? static_cast<uint32_t>(npc.navLayer) : 0u;
  const bool cached = layer < SurroundSlot::kNavLayers;  // the squad caches areas of its first layers only
  const bfx::AreaHandle goalArea = slot >= 0 && cached ? squad_.SlotArea(slot, layer) : nav_.AreaAt(*goal, layer);
  zyn::Vector3 projected = *goal;
  const float sq = nav_.ProjectionDistanceSq(npc, goalArea, *goal, &projected, Settings().Float(kRingClearance));
  if (!(sq <= kUnreachableSq)) return false;
  *goal = projected;
  if (slot >= 0) squad_.slots[slot].position = projected;
  if (std::fabs(goal->z - centre_.z) > kOtherFloor) return true;
  return nav_.CanWalkBetween(npc, goalArea, *goal, cached ? CentreArea(layer) : nav_.AreaAt(centre_, layer), centre_);
}

}  // namespace

void Squad::Surround(const zyn::Vector3& point) {
  SurroundCall call(*this, point);
  call.Run();
}

bfx::AreaHandle Squad::SlotArea(int32_t slot, uint32_t layer) {
  if (slot < 0 || slot >= static_cast<int32_t>(kMaxSlots) || layer >= SurroundSlot::kNavLayers) return {};
  SurroundSlot& ring = slots[slot];
  if (ring.layerAreaValid[layer]) return ring.layerArea[layer];
  SquadNavigation& nav = GetSquadNavigation();
  bfx::AreaHandle& cached = ring.layerArea[layer];
  if (cached.IsValid()) {
    const zyn::Vector3 closest = nav.ClosestPoint(cached, ring.position);
    if (RingHorizontalSq(closest, ring.position) < kSlotAreaNearSq && std::fabs(closest.z - ring.position.z) < kSlotAreaHeight) {
      ring.layerAreaValid[layer] = true;
      return cached;
    }
    bfx::AreaHandle reached;
    if (nav.ProbeReaches(cached, closest, ring.position, &reached)) {
      cached = reached;
      ring.layerAreaValid[layer] = true;
      return cached;
    }
  }
  cached = nav.AreaAt(ring.position, layer);
  ring.layerAreaValid[layer] = true;
  return cached;
}
