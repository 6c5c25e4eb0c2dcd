/*
 * Keeps a fixed table of wind sources, each with a chain of nodes from a shared pool, and answers
 * what wind blows at a point. Advance turns ticks into clock steps, on which the gusts move and
 * the slot masks are rebuilt. A query picks sources as a mask with one bit per slot, filters it
 * and adds up their winds; for an instance the mask is cached and found again when it moves or
 * recompute is set. Gust state is written into the caller's node records, so these must outlive
 * the source.
 */
#include "engine/fx/WindSystem.h"

#include <cmath>
#include <limits>

#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/ComponentTable.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kWindDegreesToRadians = kPi / 180.0f;
/// Wind clock steps per gust-interval second.
constexpr float kStepsPerIntervalUnit = 30.0f;
/// A gust's strength is eight times its limits.
constexpr float kStrengthScale = 8.0f;
/// The most nodes a chain walk visits (a damaged chain cannot hang a query).
constexpr int kMostChainSteps = 126;
/// The ripple's constants as the single-precision values it was tuned with.
constexpr double kRippleTwoPi = 6.2831854820251465;
constexpr double kRippleClockScale = 0.032999999821186066;
constexpr float kSmallestLengthSquared = 1.1754944e-38f;
// A source packs three values: its first node below bit 8, its kind in bits 8 to 10 and its node
// count from bit 11. First node 5, kind 2 and 3 nodes give 5 + 512 + 6144 = 6661.
constexpr uint16_t kNodeCountShift = 11;
constexpr uint16_t kKindShift = 8;

WindSystem g_wind;

/// The cached source mask of the instance in each slot, with the id it was made for.
struct CachedWindMask {
  uint32_t ownerId;
  uint64_t mask;
};
CachedWindMask g_instanceMasks[kInstanceSlotCount];

// The sine favours b: a draw of 0 or 1 gives a, 0.5 gives b, and 1/6 is already halfway.
float SineRandom(float a, float b) { return a + (b - a) * zyn::Sin(kPi * RandomFloatLcg(0.0f, 1.0f)); }

float WindDistance(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float DistanceSquaredXY(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

float WindFalloff(float r, float inner, float outer) {
  // Testing the outer radius first also protects the division: a distance between the two implies
  // outer > inner. With inner 2 and outer 6, r = 3 gives 0.75.
  if (r >= outer) return 0.0f;
  if (r > inner) return 1.0f - (r - inner) / (outer - inner);
  return 1.0f;
}

Vector4 Times(const Vector4& v, float s) { return {v.x * s, v.y * s, 0.0f, 0.0f}; }

void MoveTowards(float& current, float target, float by) {
  if (current < target) current = current + by > target ? target : current + by;
  else if (current > target) current = current - by < target ? target : current - by;
}

int32_t TicksToGust(float a, float b) {
  // Written negated so that NaN limits also end here; equal limits give 1 as well.
  if (!(a < b)) return 1;
  const float ticks = kStepsPerIntervalUnit * SineRandom(a, b);
  // The rates divide by the count: a gust lasts at least one tick.
  if (!(ticks >= 1.0f)) return 1;
  // Casting a float beyond the int32 range is undefined, so large counts are capped.
  return ticks >= static_cast<float>(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                            : static_cast<int32_t>(ticks);
}

bool IsActive(const WindNode& node) {
  return (node.flags & (WindNode::kInUse | WindNode::kActive)) == (WindNode::kInUse | WindNode::kActive);
}

uint64_t Bit(int slot) { return 1ull << slot; }

}  // namespace

ServiceSlot<WindWorld>& WindWorldSlot() {
  static LeastWindWorld least;
  static ServiceSlot<WindWorld> slot(least);
  return slot;
}

WindSystem& GetWindSystem() { return g_wind; }

void WindSystem::Reset() { *this = WindSystem{}; }

int WindSystem::AllocateNodes(uint32_t count) {
  if (count > WindSourceData::kMostNodes) return -1;
  // Nodes are picked first and linked only once enough are found, so a failure changes nothing.
  // Free nodes 3, 7 and 8 become the chain 3, 7, 8, ended by -1. The caller has to set kInUse
  // before the next allocation, or the same nodes would be picked again.
  int picked[WindSourceData::kMostNodes];
  uint32_t found = 0;
  for (int n = 0; n < kNodeCount && found < count; ++n)
    if ((nodes_[n].flags & WindNode::kInUse) == 0) picked[found++] = n;
  if (found < count) return -1;
  for (uint32_t i = 0; i < count; ++i) nodes_[picked[i]].next = static_cast<int16_t>(i + 1 < count ? picked[i + 1] : -1);
  return count == 0 ? -1 : picked[0];
}

// Returns the slot, or -1 with nothing changed when there is no data, no free slot or too few
// nodes. Node positions come from the shape points, else the part, else the given position;
// unit-wide winds need none, since SourceWind gives them no falloff.
int WindSystem::AddSource(int32_t ownerKey, WindKind kind, WindSourceData* data, const Vector3* position,
                          const void* partObject, const Vector3* shapePoints) {
  if (data == nullptr || data->nodeCount == 0 || data->nodes.Get() == nullptr) return -1;
  int slot = -1;
  for (int s = 0; s < kSlotCount && slot < 0; ++s)
    if (sources_[s].data == nullptr) slot = s;
  if (slot < 0) return -1;
  WindNodeRecord* const records = data->nodes.Get();
  const uint32_t count = data->nodeCount;
  const int first = AllocateNodes(count);
  if (first < 0) return -1;

  WindSource& source = sources_[slot];
  // One before the first clock value, so the UpdateSource call below runs even at clock 0.
  source.lastClock = -1;
  source.packed = static_cast<uint16_t>(first | (static_cast<uint16_t>(kind) << kKindShift));
  source.ownerKey = ownerKey;
  source.data = data;
  source.partObject = partObject;
  source.nodes = records;
  source.nodeCount = count;
  int n = first;
  int previous = -1;
  for (uint32_t i = 0; i < count && n >= 0; ++i) {
    WindNodeRecord& r = records[i];
    // The state fields are working copies of the authored limits: AddEffectWind can switch a node
    // on without altering the authored flag.
    r.stateIntervalB = r.intervalB;
    r.stateIntervalA = r.intervalA;
    r.stateStrengthB = r.strengthB;
    r.stateStrengthA = r.strengthA;
    r.stateAngleB = r.angleB;
    r.stateAngleA = r.angleA;
    r.stateRippleSpeed = r.rippleSpeed;
    r.stateActive = r.active;
    r.stateOptions = r.options;
    r.stateOuter = r.outerRadius;
    r.stateInner = r.innerRadius;
    WindNode& node = nodes_[n];
    node.gustCeiling = r.strength;
    node.directionX = zyn::Cos(r.angle);
    node.directionY = zyn::Sin(r.angle);
    node.ripplePeriod = r.currentRipplePeriod;
    node.rippleSpeed = r.currentRippleSpeed;
    node.flags = static_cast<uint16_t>(WindNode::kInUse | ((r.options & 1) != 0 ? WindNode::kReverse : 0));
    node.outerRadius = r.outerRadius;
    node.innerRadius = r.innerRadius;
    node.boundingRadiusSquared = r.outerRadius * r.outerRadius;
    if (shapePoints != nullptr) {
      node.position = shapePoints[i];
      // A segment belongs to the node it starts from, so it can be filled only once the following
      // node has its position.
      if (kind == WindKind::kPath && previous >= 0) {
        WindNode& from = nodes_[previous];
        Vector3 d = {node.position.x - from.position.x, node.position.y - from.position.y,
                     node.position.z - from.position.z, 0.0f};
        const float length = WindDistance(node.position, from.position);
        from.segmentLength = length;
        from.segmentDirection = length > 0.0f ? Vector3{d.x / length, d.y / length, d.z / length, 0.0f} : Vector3{};
        from.segmentMidpoint = {(node.position.x + from.position.x) * 0.5f, (node.position.y + from.position.y) * 0.5f,
                                (node.position.z + from.position.z) * 0.5f, 0.0f};
        // A circle round the midpoint that covers the segment with its wider end: length 10 and
        // radii 2 and 3 give 5 + 3 = 8, stored as 64.
        const float reach = length * 0.5f + std::fmax(from.outerRadius, node.outerRadius);
        from.boundingRadiusSquared = reach * reach;
      }
      if (kind == WindKind::kRing && r.innerRadius > 0.0f) {
        const float half = (r.outerRadius - r.innerRadius) * 0.5f;
        node.boundingRadiusSquared = half * half;
      }
    } else if (partObject != nullptr) {
      node.position = WindWorldSlot().Get().PartPosition(partObject);
    } else if (position != nullptr) {
      node.position = *position;
    }
    previous = n;
    n = node.next;
  }
  ++usedSlots;
  nodesInUse += static_cast<int32_t>(count);
  ++kindCounts[static_cast<int>(kind)];
  // Brings the new source to the current clock at once, so its masks and node values do not wait
  // for the next step.
  UpdateSource(slot, clock);
  return slot;
}

void WindSystem::RemoveSources(int32_t ownerKey, const WindSourceData* data) {
  for (WindSource& source : sources_) {
    if (source.ownerKey != ownerKey || source.data == nullptr || (data != nullptr && source.data != data)) continue;
    int n = source.FirstNode();
    for (uint32_t i = 0; i < source.nodeCount && n >= 0 && n < kNodeCount; ++i) {
      // Only the in-use bit is cleared; next stays readable, which lets the walk go on, and the
      // pool can reuse the node.
      nodes_[n].flags &= static_cast<uint16_t>(~WindNode::kInUse);
      if (nodesInUse > 0) --nodesInUse;
      n = nodes_[n].next;
    }
    const int kind = static_cast<int>(source.Kind());
    source.data = nullptr;
    source.ownerKey = 0;
    if (usedSlots > 0) --usedSlots;
    if (kindCounts[kind] > 0) --kindCounts[kind];
  }
  // Slots may be reused by other sources, so masks cached per instance have to be found again.
  recompute = 1;
}

void WindSystem::Advance(int32_t ticks) {
  // The remainder carries over: if a step were 4 ticks, two calls with 3 ticks would give no step,
  // then one step with 2 left.
  tickRemainder_ += ticks;
  const int32_t step = tickRemainder_ / kTicksPerStep;
  tickRemainder_ %= kTicksPerStep;
  // A zero step must not reach Update: it would clear the masks, and sources already at this clock
  // could be passed over without setting their bits again. While disabled, whole steps are
  // discarded, so the clock does not leap when wind is enabled again.
  if (enabled == 0 || step <= 0) return;
  clock += step;
  Update(clock);
}

void WindSystem::Update(int32_t now) {
  // UpdateSource only adds bits, so stale ones have to go first.
  for (uint64_t& mask : masks_) mask = 0;
  int32_t seen = 0;
  for (int slot = 0; slot < kSlotCount && seen < usedSlots; ++slot) {
    if (sources_[slot].data == nullptr) continue;
    ++seen;
    UpdateSource(slot, now);
  }
}

void WindSystem::UpdateSource(int slot, int32_t now) {
  WindSource& source = sources_[slot];
  if (source.data == nullptr || now <= static_cast<int32_t>(source.lastClock)) return;
  const uint32_t count = source.nodeCount;
  source.packed = static_cast<uint16_t>((source.packed & 0x7FF) | (count << kNodeCountShift));
  // The kind bit is set for inactive sources too; FilterMask removes those through the active
  // mask.
  masks_[kMaskKind0 + static_cast<int>(source.Kind())] |= Bit(slot);
  bool anyActive = false;
  int n = source.FirstNode();
  int previous = n;
  for (uint32_t i = 0; i < count && n >= 0 && n < kNodeCount; ++i) {
    if ((nodes_[n].flags & WindNode::kInUse) != 0) UpdateGust(n, previous, now, source.nodes[i], source.Kind());
    anyActive = anyActive || (nodes_[n].flags & WindNode::kActive) != 0;
    previous = n;
    n = nodes_[n].next;
  }
  source.lastClock = static_cast<int16_t>(now);
  if (!anyActive) return;
  masks_[kMaskActive] |= Bit(slot);
  if (source.ownerKey == kWindEffectKey) masks_[kMaskEffect] |= Bit(slot);
  if (source.data->overridesUnitWide != 0) masks_[kMaskOverridesAttached] |= Bit(slot);
  if (source.data->overridesUnitPart != 0) masks_[kMaskOverridesPart] |= Bit(slot);
}

// Advances one node's gust by the time since its record was last updated, then copies the outcome
// into the node that queries read. The record is the lasting state: strength and angle creep
// towards targets drawn anew whenever the countdown runs out.
void WindSystem::UpdateGust(int index, int previousIndex, int32_t now, WindNodeRecord& r, WindKind kind) {
  WindNode& node = nodes_[index];
  // The record's clock comes from loaded data: any value must give a sane step.
  const int64_t elapsed = static_cast<int64_t>(now) - r.lastClock;
  const int32_t d = elapsed > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                                   : static_cast<int32_t>(elapsed);
  if (r.stateActive == 0) {
    // A zero countdown makes a node that is switched on start a gust at its next step.
    r.ticksToGust = 0;
    r.strength = 0.0f;
    r.targetStrength = 0.0f;
  } else if (d > 0) {
    r.ticks = static_cast<int32_t>(static_cast<uint32_t>(r.ticks) + static_cast<uint32_t>(d));
    // With 5 steps to go, a step of 3 leaves 2; another 3 gives -1 and starts a new gust.
    const int64_t left = static_cast<int64_t>(r.ticksToGust) - d;
    const bool gust = left < 0;
    r.ticksToGust = gust ? TicksToGust(r.stateIntervalA, r.stateIntervalB) : static_cast<int32_t>(left);
    if (gust) {
      r.targetStrength = kStrengthScale * SineRandom(r.stateStrengthA, r.stateStrengthB);
      // The rate spreads the change over the whole countdown: from 2 to 8 in 60 steps is 0.1 per
      // step.
      r.strengthRate = std::fabs(r.targetStrength - r.strength) / static_cast<float>(r.ticksToGust);
    }
    // Spheres and rings take their direction from the queried point, so they have no angle to
    // turn.
    const bool turns = kind != WindKind::kSphere && kind != WindKind::kRing;
    if (turns && gust) {
      float base = 0.0f;
      if (kind == WindKind::kPath && r.stateOptions != 0) {
        // The last node has no segment ahead and uses the one leading to it; a path of a single
        // node gives zero length and keeps base 0.
        const WindNode& from = node.next >= 0 ? node : nodes_[previousIndex];
        const WindNode& to = node.next >= 0 ? nodes_[node.next] : node;
        const float dx = to.position.x - from.position.x, dy = to.position.y - from.position.y,
                    dz = to.position.z - from.position.z;
        const float lengthSquared = dx * dx + dy * dy + dz * dz;
        if (std::isfinite(lengthSquared) && lengthSquared > kSmallestLengthSquared) {
          const float length = std::sqrt(lengthSquared);
          base = std::atan2(dy / length, dx / length);
        }
      }
      // Limits are in degrees and, when a base was found, relative to the segment's heading: 30 on
      // a segment along positive y aims at 120 degrees.
      r.targetAngle = SineRandom(r.stateAngleA, r.stateAngleB) * kWindDegreesToRadians + base;
      r.angleRate = std::fabs(r.targetAngle - r.angle) / static_cast<float>(r.ticksToGust);
    }
    // The ripple changes only when a gust starts; a change partway would make its phase jump.
    if (gust) {
      r.currentRipplePeriod = r.ripplePeriod;
      r.currentRippleSpeed = r.stateRippleSpeed;
    }
    MoveTowards(r.strength, r.targetStrength, static_cast<float>(d) * r.strengthRate);
    if (turns) MoveTowards(r.angle, r.targetAngle, static_cast<float>(d) * r.angleRate);
  }
  // Also stored for an inactive node, so switching it on later does not count the idle time.
  r.lastClock = now;
  node.gustCeiling = r.strength;
  node.gustFloor = kStrengthScale * r.stateStrengthA;
  node.directionX = zyn::Cos(r.angle);
  node.directionY = zyn::Sin(r.angle);
  node.ripplePeriod = r.currentRipplePeriod;
  node.rippleSpeed = r.currentRippleSpeed;
  node.outerRadius = r.stateOuter;
  node.innerRadius = r.stateInner;
  node.flags = static_cast<uint16_t>((node.flags & ~WindNode::kActive) | ((r.stateActive & 1) != 0 ? WindNode::kActive : 0));
}

Vector4 WindSystem::NodeWind(const WindNode& node, float directionX, float directionY, const Vector3& p) const {
  if (!IsActive(node)) return {};
  // The ripple swings between floor and ceiling: with 8 and 16 the half range is 4, s runs from 0
  // to 8 and the strength from 8 to 16. With no ripple period the floor cancels out and the
  // strength is the ceiling.
  const float range = node.gustCeiling - node.gustFloor;
  float s = range;
  if (node.ripplePeriod > 0.0f) {
    const double half = static_cast<double>(range) / 2.0;
    const double phase = (std::fabs(static_cast<double>(p.x) + static_cast<double>(p.y)) +
                          static_cast<double>(clock) * static_cast<double>(node.rippleSpeed) * kRippleClockScale);
    // The phase is reduced to one period in double precision first, so the portable float sine
    // sees a small angle however long the level has run.
    const double periods = phase / static_cast<double>(node.ripplePeriod);
    const double withinPeriod = periods - std::floor(periods);
    s = static_cast<float>(half + half * static_cast<double>(zyn::Sin(static_cast<float>(kRippleTwoPi * withinPeriod))));
  }
  const float strength = s + node.gustFloor;
  return {strength * directionX, strength * directionY, 0.0f, 0.0f};
}

Vector4 WindSystem::SourceWind(const WindSource& source, const Vector3& p) const {
  const WindNode& first = nodes_[source.FirstNode()];
  switch (source.Kind()) {
    case WindKind::kUnitWide:
    case WindKind::kUnitPart: {
      Vector4 sum = {};
      int n = source.FirstNode();
      for (int step = 0; step < kMostChainSteps && n >= 0 && n < kNodeCount; ++step) {
        const Vector4 w = NodeWind(nodes_[n], nodes_[n].directionX, nodes_[n].directionY, p);
        sum = {sum.x + w.x, sum.y + w.y, 0.0f, 0.0f};
        n = nodes_[n].next;
      }
      return sum;
    }
    case WindKind::kSphere: {
      const float r = WindDistance(p, first.position);
      const float f = WindFalloff(r, first.innerRadius, first.outerRadius);
      if (f <= 0.0f) return {};
      const float dx = r > 0.0f ? (p.x - first.position.x) / r : 0.0f;
      // The centre has no outward direction, so positive y is taken there and a division by zero
      // avoided.
      const float dy = r > 0.0f ? (p.y - first.position.y) / r : 1.0f;
      return Times(NodeWind(first, dx, dy, p), f);
    }
    case WindKind::kRing: {
      const float r = WindDistance(p, first.position);
      if (!(first.innerRadius <= r && r < first.outerRadius)) return {};
      // The weight peaks midway through the band: inner 2 and outer 6 give m = 4 and h = 2, so r =
      // 5 weighs 0.5.
      const float m = (first.innerRadius + first.outerRadius) * 0.5f;
      const float h = first.outerRadius - m;
      const float weight = h > 0.0f ? 1.0f - std::fabs(r - m) / h : 1.0f;
      float ux = r > 0.0f ? (p.x - first.position.x) / r : 0.0f;
      float uy = r > 0.0f ? (p.y - first.position.y) / r : 1.0f;
      if ((first.flags & WindNode::kReverse) != 0) {
        ux = -ux;
        uy = -uy;
      }
      // Turning the outward vector by a quarter makes the wind circle the centre: at positive x it
      // blows towards positive y, or the opposite way with kReverse.
      return Times(NodeWind(first, -uy, ux, p), weight);
    }
    case WindKind::kPath:
      return PathWind(source, p);
    default:
      return {};
  }
}

// Walks the segments in order and returns the first hit inside one. A hit past a segment's end is
// only provisional, because the next segment may cover the point itself.
Vector4 WindSystem::PathWind(const WindSource& source, const Vector3& p) const {
  Vector4 result = {};
  bool lastSegment = false;
  int k = source.FirstNode();
  for (int step = 0; step < kMostChainSteps && k >= 0 && k < kNodeCount; ++step, k = nodes_[k].next) {
    const WindNode& a = nodes_[k];
    if (a.next < 0 || a.next >= kNodeCount) break;
    const WindNode& b = nodes_[a.next];
    const float length = a.segmentLength;
    // A cheap test in plan; the negated forms also turn away NaN and segments without length.
    if (!(DistanceSquaredXY(p, a.segmentMidpoint) < a.boundingRadiusSquared) || !(length > 0.0f)) continue;
    const bool stopAfter = lastSegment;
    const Vector3 rel = {p.x - a.position.x, p.y - a.position.y, p.z - a.position.z, 0.0f};
    const float t = a.segmentDirection.x * rel.x + a.segmentDirection.y * rel.y + a.segmentDirection.z * rel.z;
    if (t >= -a.outerRadius && t <= length + b.outerRadius) {
      const float along = t / length;
      if (along <= 0.0f) {
        // Only the first segment answers for points before its start; later starts are covered by
        // the end of the segment before.
        if (step == 0) {
          const float f = WindFalloff(WindDistance(p, a.position), a.innerRadius, a.outerRadius);
          if (f > 0.0f) return Times(NodeWind(a, a.directionX, a.directionY, p), f);
        }
      } else if (along >= 1.0f) {
        const float f = WindFalloff(WindDistance(p, b.position), b.innerRadius, b.outerRadius);
        if (f > 0.0f) {
          result = Times(NodeWind(b, b.directionX, b.directionY, p), f);
          // Lets one more segment within reach be tried; if that gives no wind, the result found
          // here stands.
          lastSegment = true;
        }
      } else {
        const Vector3 on = {a.position.x + a.segmentDirection.x * along * length,
                            a.position.y + a.segmentDirection.y * along * length, 0.0f, 0.0f};
        // Height is left out between the nodes, unlike at the two ends.
        const float j = std::sqrt(DistanceSquaredXY(p, on));
        const float outer = a.outerRadius + (b.outerRadius - a.outerRadius) * along;
        const float inner = a.innerRadius + (b.innerRadius - a.innerRadius) * along;
        const float f = WindFalloff(j, inner, outer);
        if (f > 0.0f) return Times(NodeWind(a, a.directionX, a.directionY, p), f);
      }
    }
    if (stopAfter) break;
  }
  return result;
}

// The yes-or-no counterpart of PathWind, used by FindVolumes to choose sources. It measures in
// three dimensions along the whole segment and accepts points near the start of later segments
// too.
bool WindSystem::PathReaches(const WindSource& source, const Vector3& p) const {
  int k = source.FirstNode();
  for (int step = 0; step < kMostChainSteps && k >= 0 && k < kNodeCount; ++step, k = nodes_[k].next) {
    const WindNode& a = nodes_[k];
    if (a.next < 0 || a.next >= kNodeCount) return false;
    const WindNode& b = nodes_[a.next];
    const float length = a.segmentLength;
    if (!(DistanceSquaredXY(p, a.segmentMidpoint) < a.boundingRadiusSquared) || !(length > 0.0f)) continue;
    const float t = a.segmentDirection.x * (p.x - a.position.x) + a.segmentDirection.y * (p.y - a.position.y) +
                    a.segmentDirection.z * (p.z - a.position.z);
    if (t < -a.outerRadius || t > length + b.outerRadius) continue;
    const float along = t / length;
    if (along <= 0.0f && WindDistance(p, a.position) < a.outerRadius) return true;
    if (along >= 1.0f && WindDistance(p, b.position) < b.outerRadius) return true;
    if (along > 0.0f && along < 1.0f) {
      const Vector3 on = {a.position.x + a.segmentDirection.x * t, a.position.y + a.segmentDirection.y * t,
                          a.position.z + a.segmentDirection.z * t, 0.0f};
      if (WindDistance(p, on) < a.outerRadius + (b.outerRadius - a.outerRadius) * along) return true;
    }
  }
  return false;
}

Vector4 WindSystem::SumWind(uint64_t mask, const Vector3& p) const {
  mask &= ~kValidBit;
  if (enabled == 0 || mask == 0) return {};
  Vector4 sum = {};
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // A cached mask may still name a slot that has been emptied.
    if ((mask & Bit(slot)) == 0 || sources_[slot].data == nullptr) continue;
    const Vector4 w = SourceWind(sources_[slot], p);
    sum = {sum.x + w.x, sum.y + w.y, 0.0f, 0.0f};
  }
  return sum;
}

uint64_t WindSystem::FindAttached(int32_t key) const {
  for (int slot = 0; slot < kSlotCount; ++slot)
    if (sources_[slot].data != nullptr && sources_[slot].ownerKey == key && sources_[slot].Kind() == WindKind::kUnitWide)
      return Bit(slot);
  return 0;
}

uint64_t WindSystem::FindPartAttached(int32_t key, const Vector3& p) const {
  if (kindCounts[static_cast<int>(WindKind::kUnitPart)] == 0) return 0;
  const void* part = WindWorldSlot().Get().PartAt(static_cast<uint16_t>(key), p);
  if (part == nullptr) return 0;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const WindSource& s = sources_[slot];
    if (s.data != nullptr && s.ownerKey == key && s.Kind() == WindKind::kUnitPart && s.partObject == part) return Bit(slot);
  }
  return 0;
}

uint64_t WindSystem::FindVolumes(const Vector3& p) const {
  uint64_t mask = 0;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const WindSource& s = sources_[slot];
    if (s.ownerKey != kWindLevelKey || s.data == nullptr) continue;
    const WindNode& first = nodes_[s.FirstNode()];
    if (!IsActive(first)) continue;
    const float r = WindDistance(p, first.position);
    bool reaches = false;
    switch (s.Kind()) {
      case WindKind::kSphere: reaches = r < first.outerRadius; break;
      case WindKind::kRing: reaches = first.innerRadius <= r && r < first.outerRadius; break;
      case WindKind::kPath: reaches = PathReaches(s, p); break;
      default: break;
    }
    if (reaches) mask |= Bit(slot);
  }
  return mask;
}

uint64_t WindSystem::FindEffectWinds(const Vector3& p) const {
  uint64_t mask = 0;
  const uint64_t effects = masks_[kMaskEffect];
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const WindSource& s = sources_[slot];
    if ((effects & Bit(slot)) == 0 || s.data == nullptr || s.NodeCount() == 0) continue;
    const WindNode& first = nodes_[s.FirstNode()];
    if (IsActive(first) && WindDistance(p, first.position) < first.outerRadius) mask |= Bit(slot);
  }
  return mask;
}

// Drops inactive sources, then the unit-wide or part winds that a remaining source overrides. The
// order counts: a unit-wide wind removed by the first test can no longer suppress part winds in
// the second.
uint64_t WindSystem::FilterMask(uint64_t mask) const {
  mask &= masks_[kMaskActive];
  if ((mask & masks_[kMaskOverridesAttached]) != 0) mask &= ~masks_[kMaskKind0 + static_cast<int>(WindKind::kUnitWide)];
  if ((mask & masks_[kMaskOverridesPart]) != 0) mask &= ~masks_[kMaskKind0 + static_cast<int>(WindKind::kUnitPart)];
  return mask;
}

uint64_t WindSystem::FindSources(int32_t key, const Vector3& p) const {
  // Without a unit there is nothing to search, yet the valid bit is set so that the empty answer
  // can be cached.
  if (key < 1) return kValidBit;
  uint64_t mask = 0;
  if (kindCounts[static_cast<int>(WindKind::kUnitWide)] != 0) mask |= FindAttached(key);
  if (kindCounts[static_cast<int>(WindKind::kSphere)] != 0 || kindCounts[static_cast<int>(WindKind::kPath)] != 0 ||
      kindCounts[static_cast<int>(WindKind::kRing)] != 0)
    mask |= FindVolumes(p);
  if (kindCounts[static_cast<int>(WindKind::kUnitPart)] != 0) mask |= FindPartAttached(key, p);
  return FilterMask(mask) | kValidBit;
}

uint64_t& InstanceWindMask(const Instance& instance) {
  // An index beyond the table shares entry 0; the id check then resets it when the instance
  // changes.
  CachedWindMask& cached = g_instanceMasks[instance.handle.slotIndex < kInstanceSlotCount ? instance.handle.slotIndex : 0];
  // A slot born again holds a new id: its old mask is not valid for it.
  if (cached.ownerId != instance.handle.uniqueId) cached = {instance.handle.uniqueId, 0};
  return cached.mask;
}

Vector4 GetWindAtInstance(const Instance& instance, const Vector3* sample) {
  const WindSystem& wind = g_wind;
  if (wind.enabled == 0) return {};
  const Vector3 p = sample != nullptr ? *sample : instance.position;
  const bool moved = instance.position.x != instance.previousPosition.x ||
                     instance.position.y != instance.previousPosition.y ||
                     instance.position.z != instance.previousPosition.z;
  uint64_t& mask = InstanceWindMask(instance);
  if ((mask & WindSystem::kValidBit) == 0 || moved || wind.recompute != 0) {
    const StreamComponent* stream = GetStreamComponent(&instance);
    mask = wind.FindSources(stream != nullptr ? stream->currentUnitId : 0, p);
  }
  // Effect winds are looked up on each call and never stored, so they also reach instances that
  // stand still.
  return wind.SumWind(mask | wind.FindEffectWinds(p), p);
}

void AddObjectWind(WindKind shape, WindSourceData* data, const Vector3* shapePoints) {
  if (shape != WindKind::kSphere && shape != WindKind::kPath && shape != WindKind::kRing) return;
  g_wind.AddSource(kWindLevelKey, shape, data, nullptr, nullptr, shapePoints);
}

void RemoveObjectWind(const WindSourceData* data) { g_wind.RemoveSources(kWindLevelKey, data); }

void AddEffectWind(WindSourceData* data, const Instance& instance) {
  const int slot = g_wind.AddSource(kWindEffectKey, WindKind::kSphere, data, &instance.position, nullptr, nullptr);
  if (slot < 0) return;
  const WindSource& source = g_wind.Slot(slot);
  // This has to follow AddSource, which overwrites stateActive from the authored flag. A node that
  // was off joins in at the next clock step.
  for (uint32_t i = 0; i < source.nodeCount; ++i) source.nodes[i].stateActive = 1;
}

void AddUnitWind(uint16_t unitId, WindSourceData* unitWind, WindSourceData* const* partWinds, const void* const* parts,
                 uint32_t partCount) {
  if (unitWind != nullptr && unitWind->nodeCount != 0)
    g_wind.AddSource(unitId, WindKind::kUnitWide, unitWind, nullptr, nullptr, nullptr);
  for (uint32_t i = 0; i < partCount; ++i) {
    if (partWinds[i] == nullptr || partWinds[i]->nodeCount == 0 || parts[i] == nullptr) continue;
    g_wind.AddSource(unitId, WindKind::kUnitPart, partWinds[i], nullptr, parts[i], nullptr);
  }
}

// Null data covers both the unit-wide wind and the part winds; volumes are registered under
// kWindLevelKey and stay.
void RemoveUnitWind(uint16_t unitId) { g_wind.RemoveSources(unitId, nullptr); }

}  // namespace zyn
