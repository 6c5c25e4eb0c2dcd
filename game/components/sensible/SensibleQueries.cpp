/*
 * Answers questions about a sensible component from its loaded SensibleData, which is only read;
 * overrides and the optional value are kept in the component. The point searches walk the data's
 * list, filter by flag bits and turn each anchor into a world position through the SensingParts
 * service in one shared slot. Registration goes to the same service and is undone by the
 * component's destructor. The current-point functions are layered: the query asks for a position,
 * which in turn asks for the anchor. A component without data is legal and yields fallbacks such
 * as null, false or a default.
 */
#include "game/components/sensible/SensibleQueries.h"

#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/SmallGameplayComponents.h"
#include "game/components/sensible/SensingParts.h"

namespace zyn {

namespace {

// A query point with every coordinate strictly inside this is no query point.
constexpr float kAbsentPoint = 0.000061035156f;  // 2^-14
constexpr float kGroundReachRadius = 10.0f;
// The squared distance a segment search starts its best from.
constexpr float kFarAway = 1e14f;
// The byte of the data's first word that marks a grapple point.
constexpr uint32_t kGrapplePointByte = 2;

const SensibleData* SensibleDataOf(const SensibleComponent& component) {
  return static_cast<const SensibleData*>(component.definition);
}

bool AnyPointHas(const SensibleComponent& component, uint8_t kind) {
  const SensibleData* data = SensibleDataOf(component);
  if (data == nullptr) return false;
  for (const SensiblePoint& point : data->Points()) {
    if ((point.flags & kind) != 0) return true;
  }
  return false;
}

// The member pointer picks the data field, so range and second value share one order of
// precedence. The override is tested before the data and therefore works without any. With an
// override of 50 and a data range of 80, index -1 gives 50 and index 0 gives the default 160.
float SenseValue(const SensibleComponent& component, int32_t index, uint8_t flag, float override, float SensibleData::*field,
            float fallback) {
  if (index != -1) return fallback;
  if ((component.overrideFlags & flag) != 0) return override;
  const SensibleData* data = SensibleDataOf(component);
  return data != nullptr ? data->*field : fallback;
}

// Kinds 1 and 4 together give 0x05. No member asks for kind 16, and with nothing asked the mask is
// 0, which matches no point.
uint8_t KindMask(const SensibleKinds& kinds) {
  return static_cast<uint8_t>((kinds.kind2 ? kSensibleKind2 : 0) | (kinds.kind1 ? kSensibleKind1 : 0) |
                              (kinds.kind4 ? kSensibleKind4 : 0) | (kinds.kind8 ? kSensibleKind8 : 0));
}

// All three coordinates must be tiny: (0, 0, 5) is a real query point, while a position at the
// world origin counts as none.
bool IsAbsent(const Vector3& p) {
  return std::fabs(p.x) < kAbsentPoint && std::fabs(p.y) < kAbsentPoint && std::fabs(p.z) < kAbsentPoint;
}

/// The point's anchor resolved with its height offset added.
bool PointPosition(Instance* querier, const SensiblePoint& point, Vector3* out) {
  if (!SensingPartsSlot().Get().ResolveAnchor(querier, point.anchor, out)) return false;
  out->z += point.heightOffset;
  return true;
}

/// The flag a segment selection takes; 0 for "any point", -1 for a selection with none.
int32_t SelectionFlag(int32_t selection) {
  switch (selection) {
    case 1: return kSensibleKind8;
    case 2: return kSensibleKind1;
    case 3: return kSensibleKind2;
    case 4: return kSensibleKind4;
    case 5: return kSensibleKind16;
    case 6: return 0;
    default: return -1;
  }
}

}  // namespace

ServiceSlot<SensingParts>& SensingPartsSlot() {
  // Never destroyed: the component array empties itself at exit, after statics made later are
  // gone, and each component's destructor still asks the slot.
  static LeastSensingParts& least = *new LeastSensingParts();
  static ServiceSlot<SensingParts>& slot = *new ServiceSlot<SensingParts>(least);
  return slot;
}

SensibleComponent::~SensibleComponent() {
  // This runs for any component with an owner, so the service can be asked to unregister an
  // instance that RegisterSensible passed over.
  if (owner != nullptr) SensingPartsSlot().Get().Unregister(*owner);
  owner = nullptr;
}

void RegisterSensible(Instance& instance) {
  SensingParts& sensing = SensingPartsSlot().Get();
  const Instance* controlling = sensing.ControllingInstance(instance);
  // An instance that nothing controls is registered too; only a controller without the player flag
  // prevents it.
  if (controlling == nullptr || (controlling->flags & Instance::kPlayerFlag) != 0) sensing.Register(instance);
}

float SenseRange(const SensibleComponent& component, int32_t index) {
  return SenseValue(component, index, SensibleComponent::kRangeOverridden, component.rangeOverride, &SensibleData::range,
               kDefaultSenseRange);
}

float SenseSecondValue(const SensibleComponent& component, int32_t index) {
  return SenseValue(component, index, SensibleComponent::kSecondValueOverridden, component.secondValueOverride,
               &SensibleData::secondValue, kDefaultSenseSecondValue);
}

void SetSenseRange(SensibleComponent& component, int32_t index, float value) {
  if (index != -1) return;
  component.rangeOverride = value;
  component.overrideFlags |= SensibleComponent::kRangeOverridden;
}

void SetSenseSecondValue(SensibleComponent& component, int32_t index, float value) {
  if (index != -1) return;
  component.secondValueOverride = value;
  component.overrideFlags |= SensibleComponent::kSecondValueOverridden;
}

float OptionalValue(const SensibleComponent& component) {
  return component.optionalValueValid != 0 ? component.optionalValue : 0.0f;
}

void SetOptionalValue(SensibleComponent& component, float value) {
  component.optionalValue = value;
  component.optionalValueValid = 1;
}

bool SensibleHasEntryFlag1(const SensibleComponent& component) { return AnyPointHas(component, kSensibleKind1); }
bool SensibleHasEntryFlag2(const SensibleComponent& component) { return AnyPointHas(component, kSensibleKind2); }
bool SensibleHasEntryFlag8(const SensibleComponent& component) { return AnyPointHas(component, kSensibleKind8); }

const char* SensibleDataName(const SensibleComponent& component) {
  const SensibleData* data = SensibleDataOf(component);
  return data != nullptr ? data->name.Get() : nullptr;
}

bool IsGrapplePoint(const Instance& instance) {
  const SensibleComponent* sensible = FindSensibleComponent(&instance);
  if (sensible == nullptr || sensible->definition == nullptr) return false;
  // Reads the third byte in memory, not a masked word: on a little-endian machine a first word of
  // 0x00010000 marks a grapple point and 0x0000FF00 does not.
  return static_cast<const uint8_t*>(sensible->definition)[kGrapplePointByte] != 0;
}

const SensiblePoint* FindNearestSensiblePoint(const SensibleComponent& component, Instance* querier,
                                              const Vector3* queryPoint, const SensibleKinds& kinds, bool reachCheck) {
  SensingParts& sensing = SensingPartsSlot().Get();
  const bool hasQuery = queryPoint != nullptr && !IsAbsent(*queryPoint);
  if (hasQuery && reachCheck) {
    Vector3 reached = {};
    // An unreachable query point ends the whole search, whereas an unreachable sensible point
    // further down is merely skipped.
    if (!sensing.GroundReach(querier, *queryPoint, kGroundReachRadius, &reached)) return nullptr;
  }
  const SensibleData* data = SensibleDataOf(component);
  if (data == nullptr) return nullptr;
  const uint8_t asked = KindMask(kinds);
  const SensiblePoint* best = nullptr;
  float bestClearance = 0.0f;
  float bestDistance = 0.0f;
  for (const SensiblePoint& point : data->Points()) {
    Vector3 position = {};
    if ((point.flags & asked) == 0 || !PointPosition(querier, point, &position)) continue;
    // With nothing to measure from, list order decides, and the reach check plays no part.
    if (!hasQuery) return &point;
    float distance = Distance(position, *queryPoint);
    const float clearance = distance - point.radius > 0.0f ? distance - point.radius : 0.0f;
    // A point exactly at the query point needs no reach test, since the query point has already
    // passed it.
    if (reachCheck && distance > 0.0f) {
      Vector3 reached = {};
      if (!sensing.GroundReach(querier, position, kGroundReachRadius, &reached)) continue;
      // Only the distance moves to the reached spot; the clearance above stays measured from the
      // point's own position.
      distance = Distance(reached, *queryPoint);
    }
    // Distance 12 with radius 4 gives clearance 8, and distance 15 with radius 10 beats it with 5.
    // Distances 4 and 3 inside radius 6 both give 0, so the 3 wins. Equal clearances above 0 keep
    // the earlier point.
    const bool better = best == nullptr || clearance < bestClearance || (clearance == 0.0f && distance < bestDistance);
    if (!better) continue;
    best = &point;
    bestClearance = clearance;
    bestDistance = distance;
  }
  return best;
}

const SensiblePoint* FindSensiblePointKind1(const SensibleComponent& component, Instance* querier, const Vector3* queryPoint) {
  // SensibleKinds declares kind2 before kind1, so the second value asks for kind 1 here;
  // reordering its members would silently change these three wrappers.
  return FindNearestSensiblePoint(component, querier, queryPoint, {false, true, false, false}, false);
}

const SensiblePoint* FindSensiblePointKind2(const SensibleComponent& component, Instance* querier, const Vector3* queryPoint) {
  return FindNearestSensiblePoint(component, querier, queryPoint, {true, false, false, false}, false);
}

const SensiblePoint* FindSensiblePointKind4(const SensibleComponent& component, Instance* querier, const Vector3* queryPoint) {
  return FindNearestSensiblePoint(component, querier, queryPoint, {false, false, true, false}, false);
}

const SensiblePoint* FindSensiblePointNearSegment(const SensibleComponent& component, int32_t selection,
                                                  const Vector3& start, const Vector3& end) {
  const int32_t flag = SelectionFlag(selection);
  const SensibleData* data = SensibleDataOf(component);
  if (flag < 0 || data == nullptr) return nullptr;
  const Vector3 along = {end.x - start.x, end.y - start.y, end.z - start.z, 0.0f};
  const float lengthSquared = along.x * along.x + along.y * along.y + along.z * along.z;
  const SensiblePoint* best = nullptr;
  float bestSquared = kFarAway;
  for (const SensiblePoint& point : data->Points()) {
    Vector3 position = {};
    if ((flag != 0 && (point.flags & flag) == 0) || !PointPosition(component.owner, point, &position)) continue;
    // The closest point of the segment to the point.
    float t = lengthSquared > 0.0f ? ((position.x - start.x) * along.x + (position.y - start.y) * along.y +
                                      (position.z - start.z) * along.z) / lengthSquared
                                   : 0.0f;
    // Clamping keeps the closest point on the segment. From (0, 0, 0) to (10, 0, 0), a point at
    // (12, 0, 0) gives t = 1.2, cut to 1, so it is measured from the end at distance 2. A segment
    // of zero length uses its start.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const Vector3 closest = {start.x + along.x * t, start.y + along.y * t, start.z + along.z * t, 0.0f};
    const float toPoint = Distance(closest, position);
    // The comparison is strict: a segment that just touches the sphere misses it, and a radius of
    // 0 never matches.
    if (!(point.radius * point.radius > toPoint * toPoint)) continue;
    const float fromStart = Distance(closest, start);
    // Ranks by how far along the segment the closest point lies, not by where the segment enters
    // the sphere; ties keep the earlier point.
    if (fromStart * fromStart < bestSquared) {
      best = &point;
      bestSquared = fromStart * fromStart;
    }
  }
  return best;
}

bool GetCurrentSensiblePoint(const SensibleComponent& component, uint32_t* anchor) {
  const SensibleData* data = SensibleDataOf(component);
  // On a false return the anchor is left unwritten, so callers must test the result first.
  if (data == nullptr || data->firstWord == 0) return false;
  if (data->useList == 0) {
    *anchor = data->fixedPoint;
    return true;
  }
  const std::span<const SensiblePoint> points = data->Points();
  // Loaded data: an index beyond the list names no point.
  if (data->currentIndex < 0 || static_cast<uint32_t>(data->currentIndex) >= points.size()) return false;
  *anchor = points[static_cast<uint32_t>(data->currentIndex)].anchor;
  return true;
}

bool GetCurrentSensiblePointPosition(const SensibleComponent& component, Vector3* position) {
  uint32_t anchor = 0;
  if (!GetCurrentSensiblePoint(component, &anchor)) return false;
  // The anchor is resolved for the component's owner, and a failure there also means no position.
  return SensingPartsSlot().Get().ResolveAnchor(component.owner, anchor, position);
}

uintptr_t SensibleQuery(const SensibleComponent& component, uint32_t queryId) {
  Vector3 position = {};
  if (queryId != kSensibleQueryCurrentPoint || !GetCurrentSensiblePointPosition(component, &position)) return 0;
  return reinterpret_cast<uintptr_t>(QueryScratchBuffer::PushVector(position));
}

bool FlagSetIsSubset(const uint8_t* required, const uint8_t* given, uint32_t size) {
  for (uint32_t i = 0; i < size; ++i) {
    // Bytes are tested for non-zero, not compared: required {1, 0} is met by given {2, 5}. A size
    // of 0 yields true.
    if (required[i] != 0 && given[i] == 0) return false;
  }
  return true;
}

void ClearFlagSet(uint8_t* set, uint32_t size) {
  for (uint32_t i = 0; i < size; ++i) set[i] = 0;
}

}  // namespace zyn
