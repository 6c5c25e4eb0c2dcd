/*
 * Weighs the loaded units around the camera by how near their portals are, and blends their fog,
 * colours, light vectors and shadow splits into one set of values for the view.
 * UpdateViewEnvironment has ComputeUnitBlendWeights write normalised weights into the stream unit
 * slots, then adds the current unit and its weighted neighbours to a local EnvironmentSums through
 * AddUnit. The two override steps rework the finished sums, and Output hands them to the installed
 * target. Post-process blocks bypass the sums: AddUnit sends them to the target unit by unit.
 */
#include "engine/world/lights/ViewEnvironment.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitEnvironment.h"
#include "engine/world/lights/ViewEnvironmentTarget.h"

namespace zyn {

namespace {

constexpr int kSplits = ShadowSplitOverride::kSplitCount;
constexpr int kVectors = ViewEnvironmentTarget::kLightVectorCount;

struct Point2 {
  float u, v;
};

// Running totals of value times weight. The unit weights add up to 1, so the finished totals are
// already averages and nothing divides them later.
struct EnvironmentSums {
  ViewFog fog;
  Vector4 ambient = {};
  Vector4 secondAmbient = {};
  Vector4 thirdColour = {};
  Vector4 thirdPair = {};
  Vector4 thirdQuad = {};
  Vector4 lightVectors[kVectors] = {};
  float splits[kSplits] = {};
  uint32_t splitCount = 0;
};

Vector4 Scaled(const Vector4& v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
Vector4 Sum(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
void AddScaled(Vector4& sum, const Vector4& v, float s) { sum = Sum(sum, Scaled(v, s)); }
Vector4 Colour(const uint8_t (&bytes)[3]) { return {float(bytes[0]), float(bytes[1]), float(bytes[2]), 0.0f}; }
Vector3 Point(const StoredVector& v) { return {v.x, v.y, v.z, 0.0f}; }
Vector3 Minus(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
float Length(const Vector3& v) { return std::sqrt(Dot3(v, v)); }

// The environment block stores its pair and quad last component first.
Vector4 ThirdPair(const float (&pair)[2]) { return {pair[1], pair[0], 0.0f, 0.0f}; }
Vector4 ThirdQuad(const float (&quad)[4]) { return {quad[3], quad[2], quad[1], quad[0]}; }

// AddUnit reads a neighbour's unitData without testing it, so a unit has to pass here first.
bool Blends(const StreamUnit* unit) {
  return unit != nullptr && unit->unitData != nullptr && unit->GetState() == StreamUnit::kLoaded &&
         (unit->flags & StreamUnit::kFlagRegistered) != 0;
}

/// The blend distance of `neighbour` from the current unit's portal blend records (the last
/// one naming it), 0 when none does.
float BlendDistance(const StreamUnit& unit, const StreamUnit& neighbour) {
  const UnitSettings* settings = unit.unitData->settings;
  // Without records the distance is 0, and PortalWeight then gives the neighbour no weight.
  if (settings == nullptr || settings->portalBlends == nullptr) return 0.0f;
  const auto* blends = reinterpret_cast<const UnitPortalBlend*>(settings->portalBlends.Get());
  float distance = 0.0f;
  for (uint32_t i = 0; i < settings->linkSettingsCount; ++i) {
    if (blends[i].unitId == static_cast<uint16_t>(neighbour.unitId)) distance = blends[i].blendDistance;
  }
  return distance;
}

/// Drops the axis along which the normal is largest.
Point2 Flatten(const Vector3& p, const Vector3& n) {
  const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  // The axis depends on n alone, so points flattened with the same normal share one 2D plane and
  // can be compared. On a tie of x and y above z, y is dropped.
  if (ax > ay && ax > az) return {p.y, p.z};
  if (ay > az) return {p.x, p.z};
  return {p.x, p.y};
}

float Cross2(const Point2& a, const Point2& b, const Point2& p) { return (b.u - a.u) * (p.v - a.v) - (b.v - a.v) * (p.u - a.u); }

/// Edges count as inside.
bool InTriangle(const Point2& p, const Point2& a, const Point2& b, const Point2& c) {
  // The signs are tested both ways round because dropping an axis can reverse the triangle's
  // winding.
  const float d0 = Cross2(a, b, p), d1 = Cross2(b, c, p), d2 = Cross2(c, a, p);
  return (d0 >= 0.0f && d1 >= 0.0f && d2 >= 0.0f) || (d0 <= 0.0f && d1 <= 0.0f && d2 <= 0.0f);
}

float DistanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
  const Vector3 ab = Minus(b, a);
  const float lengthSquared = Dot3(ab, ab);
  // t is 0 at a and 1 at b, and the clamp keeps the nearest point on the segment. Two equal
  // corners leave t at 0 instead of dividing by zero.
  float t = lengthSquared > 0.0f ? Dot3(Minus(p, a), ab) / lengthSquared : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const Vector3 nearest = {a.x + ab.x * t, a.y + ab.y * t, a.z + ab.z * t, 0.0f};
  return Length(Minus(p, nearest));
}

/// The raw weight a link's portal gives its neighbour for a camera at `p` (0: none).
float PortalWeight(const UnitLink& link, const Vector3& p, float h) {
  const float position[3] = {p.x, p.y, p.z};
  const float low[3] = {link.boxMin.x, link.boxMin.y, link.boxMin.z};
  const float high[3] = {link.boxMax.x, link.boxMax.y, link.boxMax.z};
  // Outside the link's box grown by h the weight is 0, which spares the plane and edge work below.
  for (int axis = 0; axis < 3; ++axis) {
    if (!(low[axis] - h < position[axis] && position[axis] < high[axis] + h)) return 0.0f;
  }
  const Vector3 n = Point(link.normal);
  const Vector3 c[4] = {Point(link.corners[0]), Point(link.corners[1]), Point(link.corners[2]), Point(link.corners[3])};
  // This is the signed distance from the portal's plane as long as the normal has unit length; q
  // is then p dropped onto that plane.
  const float above = Dot3(n, p) - Dot3(n, c[0]);
  const Vector3 q = {p.x - n.x * above, p.y - n.y * above, p.z - n.z * above, 0.0f};
  // The weight falls linearly from 1 on the portal to 0 at distance h: with h = 4 and the camera 1
  // away, a is 3 and the weight 0.75. With h = 0, a cannot be positive, so the next line returns
  // before the division by h.
  float a = h - Length(Minus(p, q));
  if (!(a > 0.0f)) return 0.0f;
  const Point2 q2 = Flatten(q, n);
  const Point2 c2[4] = {Flatten(c[0], n), Flatten(c[1], n), Flatten(c[2], n), Flatten(c[3], n)};
  // The quad is tested as two triangles sharing the diagonal between corners 1 and 3. Beside the
  // opening the plane distance would be too short, so the distance to the nearest edge replaces
  // it.
  if (!InTriangle(q2, c2[3], c2[1], c2[0]) && !InTriangle(q2, c2[3], c2[2], c2[1])) {
    float nearest = h + 1.0f;
    for (int e = 0; e < 4; ++e) nearest = std::min(nearest, DistanceToSegment(p, c[e], c[(e + 1) % 4]));
    a = h - nearest;
  }
  return a > 0.0f ? a / h : 0.0f;
}

// Without a header the count is 0, so callers can loop without testing the pointer.
UnitLink* LinksOf(const StreamUnit& unit, int& count) {
  const UnitHeader* header = unit.unitData->header;
  count = header != nullptr ? header->linkCount : 0;
  return header != nullptr ? header->links.Get() : nullptr;
}

void AddShadowSplits(EnvironmentSums& sums, const UnitSettings& settings, float farBase, float w) {
  float split = settings.shadowSplits[0];
  for (int i = 0; i < kSplits; ++i) {
    // A split the unit does not give repeats the one before it.
    if (static_cast<uint32_t>(i) < settings.shadowSplitCount) split = settings.shadowSplits[i];
    // Relative splits are fractions of the unit's own far base, capped at 1. Two splits of 0.1 and
    // 0.5 with a far base of 200 give 20, 100, 100 and 100 before the weight.
    const float distance = settings.shadowSplitsAbsolute != 0 ? split : std::min(split, 1.0f) * farBase;
    sums.splits[i] += distance * w;
  }
  // A count cannot be averaged, so the largest one wins. The repeated distances above keep the
  // extra entries meaningful for units that give fewer splits.
  sums.splitCount = std::max(sums.splitCount, settings.shadowSplitCount);
}

void AddUnit(EnvironmentSums& sums, const StreamUnit& unit, float w, ViewEnvironmentTarget& target) {
  const UnitFogSettings fog = GetUnitFogSettings(unit);
  sums.fog.red += fog.red * w;
  sums.fog.green += fog.green * w;
  sums.fog.blue += fog.blue * w;
  sums.fog.nearDistance += fog.nearDistance * w;
  sums.fog.farDistance += fog.farDistance * w;
  sums.fog.farBase += fog.farBase * w;
  const UnitSettings* settings = unit.unitData->settings;
  // Fog and splits come before the partSettings test, so a unit without an environment block still
  // gives its share of them.
  if (settings != nullptr) AddShadowSplits(sums, *settings, fog.farBase, w);
  if (unit.partSettings == nullptr) return;
  const auto& environment = *reinterpret_cast<const UnitEnvironment*>(unit.partSettings);
  const Vector4 ambient = Scaled(Colour(environment.ambient), environment.ambientIntensity);
  AddScaled(sums.ambient, ambient, w);
  // Without a second ambient, half the first is used: a byte of 100 at intensity 2 gives 200 for
  // the first and 100 for the second.
  const Vector4 second = environment.hasSecondAmbient != 0
                             ? Scaled(Colour(environment.secondAmbient), environment.secondAmbientIntensity)
                             : Scaled(ambient, 0.5f);
  AddScaled(sums.secondAmbient, second, w);
  AddScaled(sums.thirdColour, Colour(environment.thirdColour), w);
  AddScaled(sums.thirdPair, ThirdPair(environment.thirdPair), w);
  AddScaled(sums.thirdQuad, ThirdQuad(environment.thirdQuad), w);
  for (int i = 0; i < kVectors; ++i) {
    const float(&v)[3] = environment.lightVectors[i];
    AddScaled(sums.lightVectors[i], {v[0], v[1], v[2], 0.0f}, environment.lightVectorScale * w);
  }
  const StreamUnit& originUnit = unit.parent != nullptr ? *unit.parent : unit;
  const StoredVector* origin = GetUnitOrigin(originUnit);
  target.AddPostProcessBlock(environment.postProcess, w, origin != nullptr ? Point(*origin) : Vector3{});
}

void ApplyEnvironmentOverrides(EnvironmentSums& sums, ViewEnvironmentTarget& target) {
  int count = 0;
  ViewEnvironmentOverride* overrides = target.EnvironmentOverrides(count);
  // Record 0 is mixed in last and so has the strongest say: at v = 1 it replaces what the later
  // records left. A count of 0 skips the loop, so the array may then be null.
  for (int i = count - 1; i >= 0; --i) {
    ViewEnvironmentOverride& record = overrides[i];
    if (record.active == 0) continue;
    const float t = record.curve != 0 ? target.ApplyBlendCurve(record.progress, record.curve) : record.progress;
    // With start 0, target 1 and t = 0.25, a quarter of the record is mixed with three quarters of
    // the sums.
    const float v = (1.0f - t) * record.start + t * record.target;
    if (v > 0.0f) {
      sums.thirdColour = Sum(Scaled(Colour(record.thirdColour), v), Scaled(sums.thirdColour, 1.0f - v));
      sums.thirdPair = Sum(Scaled(ThirdPair(record.thirdPair), v), Scaled(sums.thirdPair, 1.0f - v));
      sums.thirdQuad = Sum(Scaled(ThirdQuad(record.thirdQuad), v), Scaled(sums.thirdQuad, 1.0f - v));
    } else if (record.progress == 1.0f) {
      // A fade that ended at zero is switched off in the target's own record. A fade-in also has v
      // = 0 at its start, but its progress is not 1 yet, so it stays active.
      record.active = 0;
    }
  }
}

void ApplyShadowSplitOverride(EnvironmentSums& sums, ViewEnvironmentTarget& target) {
  ShadowSplitOverride block;
  if (!target.ReadShadowSplitOverride(block)) return;
  const float f = block.factor;
  float distance = block.distances[0];
  for (int i = 0; i < kSplits; ++i) {
    if (static_cast<uint32_t>(i) < block.splitCount) distance = block.distances[i];
    // Relative distances use the blended far base, so this step has to follow the last AddUnit. A
    // split of 40 and an override of 100 at factor 0.25 give 30 + 25 = 55.
    const float value = block.absolute ? distance : std::min(distance, 1.0f) * sums.fog.farBase;
    sums.splits[i] = sums.splits[i] * (1.0f - f) + value * f;
  }
  // The override's count takes over at a factor of exactly 1; until then the larger count stays,
  // so neither side loses a split mid-blend.
  sums.splitCount = f == 1.0f ? block.splitCount : std::max(sums.splitCount, block.splitCount);
}

void Output(const EnvironmentSums& sums, ViewEnvironmentTarget& target) {
  target.SetShadowSplits(sums.splitCount, sums.splits);
  target.SetAmbientColour(sums.ambient);
  target.SetSecondAmbientColour(sums.secondAmbient);
  target.SetThirdColour(sums.thirdColour, sums.thirdPair, sums.thirdQuad);
  const ViewFog& fog = sums.fog;
  target.SetFogTint({fog.red, fog.green, fog.blue, 1.0f});
  target.SetFog(ViewEnvironmentTarget::kFogMode, {fog.red, fog.green, fog.blue, 0.0f}, fog.nearDistance, fog.farDistance);
  target.SetFarValue(fog.farBase);
  target.SetLightVectors(sums.lightVectors);
}

}  // namespace

StreamUnit* ComputeUnitBlendWeights(const Instance& instance) {
  const StreamComponent* stream = GetStreamComponent(&instance);
  StreamUnit* units = GetStreamUnits();
  StreamUnit* current = nullptr;
  for (int i = 0; i < kStreamUnitSlots && current == nullptr && stream != nullptr; ++i) {
    if (units[i].GetState() == StreamUnit::kLoaded && units[i].unitId == stream->currentUnitId) current = &units[i];
  }
  // Without the camera's unit the weights (and the view made from them) stay as they were.
  if (current == nullptr || current->unitData == nullptr) return nullptr;
  // Slots still hold the weights of the previous call, and one left over would distort the total
  // below.
  for (int i = 0; i < kStreamUnitSlots; ++i) units[i].blendWeight = 0.0f;
  current->blendWeight = 1.0f;
  int count = 0;
  const UnitLink* links = LinksOf(*current, count);
  for (int i = 0; i < count; ++i) {
    StreamUnit* neighbour = links[i].neighbour.Get();
    if (!Blends(neighbour)) continue;
    const float h = BlendDistance(*current, *neighbour);
    // A unit two links reach weighs by the nearer portal, once.
    neighbour->blendWeight = std::max(neighbour->blendWeight, PortalWeight(links[i], instance.position, h));
  }
  // The current unit holds 1, so the total is at least 1 and the division is defined. One
  // neighbour at 0.75 gives shares of about 0.57 and 0.43, and a camera right in the portal gives
  // 0.5 each.
  float total = 0.0f;
  for (int i = 0; i < kStreamUnitSlots; ++i) total += units[i].blendWeight;
  for (int i = 0; i < kStreamUnitSlots; ++i) units[i].blendWeight /= total;
  return current;
}

void UpdateViewEnvironment(const Instance& instance) {
  StreamUnit* current = ComputeUnitBlendWeights(instance);
  if (current == nullptr) return;
  ViewEnvironmentTarget& target = ViewEnvironmentTargetSlot().Get();
  EnvironmentSums sums;
  AddUnit(sums, *current, current->blendWeight, target);
  int count = 0;
  const UnitLink* links = LinksOf(*current, count);
  for (int i = 0; i < count; ++i) {
    StreamUnit* neighbour = links[i].neighbour.Get();
    if (!Blends(neighbour) || !(neighbour->blendWeight > 0.0f)) continue;
    // A unit that two links reach contributes once.
    bool seen = false;
    // The slot already holds one merged weight for both links, so a second AddUnit would lift the
    // sum of the weights above 1.
    for (int j = 0; j < i; ++j) seen = seen || links[j].neighbour.Get() == neighbour;
    if (!seen) AddUnit(sums, *neighbour, neighbour->blendWeight, target);
  }
  ApplyEnvironmentOverrides(sums, target);
  ApplyShadowSplitOverride(sums, target);
  Output(sums, target);
}

}  // namespace zyn
