/*
 * Computes the geometry, shader constants and CPU lighting of the light types, reached through a
 * table with one row per type. From one context a row's functions build the matrices, the corners
 * where the type has a volume, the view-space vectors for the shader and the attenuation at a
 * point, so a size changed in one has to be matched in the others. World rows 0 to 2 are the
 * light's axes, which the cone and segment maths take as unit length, and row 3 is its position.
 */
#include "game/render/lights/LightShapes.h"

#include <algorithm>
#include <cmath>

#include "platform/processor/PortableMath.h"

namespace zyn {
namespace {

// The point volume model is a unit sphere's hull: its box is widened to cover the facets.
constexpr float kPointBoxScale = 1.075f;
// The spot's marking frustum reaches slightly past the far distance and opens slightly
// wider than the cone so the cone's rim stays inside it.
constexpr float kSpotFarScale = 1.025f;
constexpr float kSpotWidenedHalfAngle = 0.525f;
// Lights seen from a point are never nearer to the cone rim than this.
constexpr float kOuterAngleMargin = 0.001f;

Vector3 ShapeRow(const Matrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2], 0.0f}; }
Vector3 Position(const LightDrawContext& c) { return ShapeRow(c.world, 3); }
Vector3 Axis(const LightDrawContext& c, int row) { return ShapeRow(c.world, row); }

Vector3 ShapeSub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
Vector3 AddScaled(const Vector3& a, const Vector3& b, float s) {
  return {a.x + b.x * s, a.y + b.y * s, a.z + b.z * s, 0.0f};
}

Vector4 ViewPoint(const Vector3& p, const Matrix& view) {
  Vector4 out;
  TransformVector4(&out, view, {p.x, p.y, p.z, 1.0f});
  return out;
}
// A w of 0 leaves the view's translation out of an axis; ViewPoint's 1 takes it in.
Vector4 ViewAxis(const Vector3& v, const Matrix& view) {
  Vector4 out;
  TransformVector4(&out, view, {v.x, v.y, v.z, 0.0f});
  return out;
}
// Only the x, y and z lanes: the renderer writes w afterwards for K1 and K2.
void SetXyz(Vector4* k, const Vector4& v) {
  k->x = v.x;
  k->y = v.y;
  k->z = v.z;
}

float ShapeClamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }  // NaN gives 0

float MaxAngle(const LightParams& p) { return std::max(p.innerAngle, p.outerAngle); }

// The unit direction from p towards q (left as is when they meet) and the fraction of the
// distance between a and b.
float DistanceFraction(const Vector3& q, const Vector3& p, float a, float b, Vector3* direction) {
  const Vector3 d = ShapeSub(q, p);
  const float distance = std::sqrt(d.LengthSquared());
  if (distance > 0.0f) *direction = {d.x / distance, d.y / distance, d.z / distance, 0.0f};
  // With a = 2 and b = 10, a distance of 6 gives 0.5 and anything up to 2 gives 0. The minimum
  // span keeps the division defined when a and b coincide.
  return ShapeClamp01((distance - a) / std::max(b - a, kMinFractionSpan));
}

float Cone(const LightDrawContext& c, const Vector3& axis, const Vector3& direction) {
  const LightCone cone = GetLightCone(*c.params);
  // The direction runs from the point to the light, so the dot product is minus the cosine of the
  // angle off the axis. With cosOuter 0.5 and cosInner 0.9, a point at cosine 0.7 gives (0.5 -
  // 0.7) / (0.5 - 0.9) = 0.5; on the axis the 1.25 is clamped to 1.
  return ShapeClamp01((cone.cosOuter + Dot3(axis, direction)) / (cone.cosOuter - cone.cosInner));
}

void Finish(const LightDrawContext& c, float attenuation, Vector4* colour) {
  const LightParams& p = *c.params;
  // Only the colour carries the intensity; the evaluators return the attenuation without it.
  const float s = p.intensity * attenuation;
  *colour = {p.color.x * s, p.color.y * s, p.color.z * s, p.color.w * s};
}

// The world's rows scaled by (x, y, z); row 3 kept.
Matrix ScaledWorld(const LightDrawContext& c, float x, float y, float z) {
  Matrix m = c.world;
  m.ScaleRows(x, y, z);
  return m;
}

// Four corners of one face at height z: (+x, +y), (+x, -y), (-x, +y), (-x, -y), where the
// face reaches yPlus up and yMinus down.
void FaceCorners(Vector4* f, float x, float yPlus, float yMinus, float z) {
  f[0] = {x, yPlus, z, 0.0f};
  f[1] = {x, -yMinus, z, 0.0f};
  f[2] = {-x, yPlus, z, 0.0f};
  f[3] = {-x, -yMinus, z, 0.0f};
}

// A box of half sizes x and y (both faces), from z = -zHalf to +zHalf.
void SymmetricCorners(Vector4* corners, float x, float y, float zHalf) {
  // The face order matters: LightRenderer::kCornerIndices joins corners 0 to 3 as one face and 4
  // to 7 as the opposite one.
  FaceCorners(corners, x, y, y, zHalf);
  FaceCorners(corners + 4, x, y, y, -zHalf);
}

// ---- Point

void PointTransform(Matrix* a, Matrix* b, Vector4*, const LightDrawContext& c) {
  const float r = c.range;
  Matrix m;
  // The light's rotation is dropped, since a sphere looks the same from every side.
  m.BuildScale(r, r, r);
  m.SetTranslation(Position(c));
  *a = m;
  *b = m;
}
void PointCorners(Vector4* corners, const LightDrawContext& c) {
  const float h = kPointBoxScale * c.range;
  SymmetricCorners(corners, h, h, h);
}
float PointConstants(Vector4* k, const Matrix& view, const LightDrawContext& c) {
  SetXyz(&k[1], ViewPoint(Position(c), view));
  SetXyz(&k[2], ViewAxis(Axis(c, 2), view));
  return c.range;
}
float PointEvaluate(const LightDrawContext& c, const Vector3& p, Vector4* colour, Vector3* direction) {
  const float t = DistanceFraction(Position(c), p, 0.0f, c.range, direction);
  const float a = EvaluateFalloff(c.settings->falloff, t);
  Finish(c, a, colour);
  return a;
}

// ---- Spot

struct SpotFrustum {
  float farEnd;      // l
  float nearEnd;     // near distance
  float widened;     // k'
};
SpotFrustum GetSpotFrustum(const LightParams& p) {
  // The angles are full angles, so 0.525 instead of 0.5 opens the half angle by 5 percent.
  // MaxAngle keeps the volume around the whole cone even if the inner angle is the larger one.
  return {p.farDistance * kSpotFarScale, p.nearDistance, std::tan(MaxAngle(p) * kSpotWidenedHalfAngle)};
}
void SpotTransform(Matrix* a, Matrix* b, Vector4* c0, const LightDrawContext& c) {
  const LightParams& p = *c.params;
  // The slope of the unwidened cone's side: a full angle of 90 degrees gives k = 1, so a range of
  // 20 scales the model by 20 on all three axes.
  const float k = std::tan(MaxAngle(p) * 0.5f);
  *a = ScaledWorld(c, k * c.range, k * c.range, c.range);
  *b = c.world;
  const SpotFrustum f = GetSpotFrustum(p);
  *c0 = {f.farEnd, MaxAngle(p) * kSpotWidenedHalfAngle, f.nearEnd, f.widened * f.nearEnd};
}
void SpotCorners(Vector4* corners, const LightDrawContext& c) {
  const SpotFrustum f = GetSpotFrustum(*c.params);
  // For a full angle of 60 degrees and a far distance of 10, the half angle is 31.5 degrees, the
  // far end 10.25 and its half width about 6.28. The limit below sets in at a full angle of about
  // 85.7 degrees, where the widened half angle reaches 45; the frustum then becomes a
  // straight-sided box.
  float farHalf = f.widened * f.farEnd;
  float nearHalf = f.widened * f.nearEnd;
  // Past 45 degrees the widened cone would open without bound: both ends take the far length.
  if (farHalf > f.farEnd) farHalf = nearHalf = f.farEnd;
  FaceCorners(corners, farHalf, farHalf, farHalf, f.farEnd);
  FaceCorners(corners + 4, nearHalf, nearHalf, nearHalf, f.nearEnd);
}
float SpotConstants(Vector4* k, const Matrix& view, const LightDrawContext& c) {
  SetXyz(&k[1], ViewPoint(Position(c), view));
  SetXyz(&k[2], ViewAxis(Axis(c, 2), view));
  // The same span that the falloff runs over in SpotEvaluate.
  return c.params->farDistance - c.params->nearDistance;
}
float SpotEvaluate(const LightDrawContext& c, const Vector3& p, Vector4* colour, Vector3* direction) {
  const LightParams& lp = *c.params;
  // This has to come before Cone, which reads the direction it fills in. Nearer than the near
  // distance the fraction stays 0, the start of the falloff curve.
  const float t = DistanceFraction(Position(c), p, lp.nearDistance, lp.farDistance, direction);
  const float a = EvaluateFalloff(c.settings->falloff, t) * Cone(c, Axis(c, 2), *direction);
  Finish(c, a, colour);
  return a;
}

// ---- Directional and deferred directional

void DirectionalTransform(Matrix* a, Matrix* b, Vector4*, const LightDrawContext& c) {
  Matrix m;
  m.BuildTranslation(Position(c));
  *a = m;
  *b = m;
}
float DirectionalConstants(Vector4* k, const Matrix& view, const LightDrawContext& c) {
  // K1 carries the colour instead of a position, as the attenuation does not depend on distance.
  k[1] = c.params->color;
  const Vector3 z = Axis(c, 2);
  // The light shines along +z, so the direction towards it is -z, as in DirectionalEvaluate.
  SetXyz(&k[2], ViewAxis({-z.x, -z.y, -z.z, 0.0f}, view));
  return c.range;
}
float DirectionalEvaluate(const LightDrawContext& c, const Vector3&, Vector4* colour, Vector3* direction) {
  const Vector3 z = Axis(c, 2);
  *direction = {-z.x, -z.y, -z.z, 0.0f};
  Finish(c, 1.0f, colour);
  return 1.0f;
}

// ---- Capsule and half capsule

float CapsuleHalfLength(const LightDrawContext& c) { return c.settings->capsuleHalfLength * c.settings->rangeScale; }
// The range reaches from the centre to the tip of the cap, so the radius is what the half length
// leaves: range 5 and half length 3 give 2. A half length at or past the range leaves the minimum
// size.
float CapsuleRadius(const LightDrawContext& c) { return std::max(c.range - CapsuleHalfLength(c), kMinLightShapeSize); }
float CapsuleSegmentHalf(const LightDrawContext& c) {
  // The range is applied last, so the segment never reaches past it, even where the range is below
  // the minimum size.
  return std::min(std::max(CapsuleHalfLength(c), kMinLightShapeSize), c.range);
}
Vector3 CapsuleStart(const LightDrawContext& c) { return AddScaled(Position(c), Axis(c, 2), -CapsuleSegmentHalf(c)); }

void CapsuleTransform(Matrix* a, Matrix* b, Vector4*, const LightDrawContext& c) {
  const float r = CapsuleRadius(c);
  *a = ScaledWorld(c, r, r, c.range);
  *b = *a;
}
void CapsuleCorners(Vector4* corners, const LightDrawContext& c) {
  const float r = CapsuleRadius(c);
  SymmetricCorners(corners, r, r, c.range);
}
float CapsuleConstants(Vector4* k, const Matrix& view, const LightDrawContext& c) {
  const float e = CapsuleSegmentHalf(c);
  SetXyz(&k[1], ViewPoint(CapsuleStart(c), view));
  // The half capsule shares this function, and its cone opens around the y axis.
  SetXyz(&k[2], ViewAxis(Axis(c, 1), view));
  k[3] = ViewAxis(Axis(c, 2), view);
  // Set after the axis, whose assignment writes all four lanes; this is the full length of the
  // segment that starts at K1.
  k[3].w = 2.0f * e;
  return CapsuleRadius(c);
}
float CapsuleAttenuation(const LightDrawContext& c, const Vector3& p, Vector3* direction) {
  const Vector3 start = CapsuleStart(c);
  const Vector3 z = Axis(c, 2);
  // Finds the nearest point of the segment. With segment half 3 and radius 2, a point on the axis
  // 4 from the centre lies 7 from the start, is clamped to 6, and so is 1 away from the segment: a
  // fraction of 0.5.
  const float along = std::clamp(Dot3(ShapeSub(p, start), z), 0.0f, 2.0f * CapsuleSegmentHalf(c));
  const float t = DistanceFraction(AddScaled(start, z, along), p, 0.0f, CapsuleRadius(c), direction);
  return EvaluateFalloff(c.settings->falloff, t);
}
float CapsuleEvaluate(const LightDrawContext& c, const Vector3& p, Vector4* colour, Vector3* direction) {
  const float a = CapsuleAttenuation(c, p, direction);
  Finish(c, a, colour);
  return a;
}

void HalfCapsuleTransform(Matrix* a, Matrix* b, Vector4*, const LightDrawContext& c) {
  const float r = CapsuleRadius(c);
  // Half the y scale and the shift below go together: for radius 2 the box spans -1 to 1 along y
  // and then 0 to 2, the same extent as in HalfCapsuleCorners.
  Matrix m = ScaledWorld(c, r, r * 0.5f, c.range);
  // The half volume covers the +y side: its unit box moves by half its height along y.
  const Vector3 y = Axis(c, 1);
  m.m[3][0] += y.x * r * 0.5f;
  m.m[3][1] += y.y * r * 0.5f;
  m.m[3][2] += y.z * r * 0.5f;
  *a = m;
  *b = m;
}
void HalfCapsuleCorners(Vector4* corners, const LightDrawContext& c) {
  const float r = CapsuleRadius(c);
  FaceCorners(corners, r, r, 0.0f, c.range);
  FaceCorners(corners + 4, r, r, 0.0f, -c.range);
}
float HalfCapsuleEvaluate(const LightDrawContext& c, const Vector3& p, Vector4* colour, Vector3* direction) {
  // The cone around +y fades the light out towards the side that the half volume leaves uncovered.
  const float a = CapsuleAttenuation(c, p, direction) * Cone(c, Axis(c, 1), *direction);
  Finish(c, a, colour);
  return a;
}

// ---- Box

// The settings keep inner and falloff interleaved per axis.
float BoxInner(const LightDrawContext& c, int axis) { return c.settings->extents[axis * 2] * c.settings->rangeScale; }
float BoxFalloff(const LightDrawContext& c, int axis) {
  // The minimum size keeps the divisions by this value in BoxConstants and BoxEvaluate defined
  // when an axis has no falloff.
  return std::max(c.settings->extents[axis * 2 + 1] * c.settings->rangeScale, kMinLightShapeSize);
}
float BoxHalf(const LightDrawContext& c, int axis) {
  const LightSettings& s = *c.settings;
  // Inner 2 and falloff 1 at range scale 2 give a half size of 6, where the light has fully run
  // through its falloff.
  return std::max((s.extents[axis * 2] + s.extents[axis * 2 + 1]) * s.rangeScale, kMinLightShapeSize);
}
void BoxTransform(Matrix* a, Matrix* b, Vector4*, const LightDrawContext& c) {
  *a = ScaledWorld(c, BoxHalf(c, 0), BoxHalf(c, 1), BoxHalf(c, 2));
  *b = *a;
}
void BoxLightCorners(Vector4* corners, const LightDrawContext& c) {
  const float x = BoxHalf(c, 0), y = BoxHalf(c, 1), z = BoxHalf(c, 2);
  SymmetricCorners(corners, x, y, z);
}
float BoxConstants(Vector4* k, const Matrix& view, const LightDrawContext& c) {
  SetXyz(&k[1], ViewPoint(Position(c), view));
  // For a box K2 to K4 hold the x, y and z axes, so K2 is not the z axis that point and spot
  // lights put there.
  SetXyz(&k[2], ViewAxis(Axis(c, 0), view));
  k[3] = ViewAxis(Axis(c, 1), view);
  k[4] = ViewAxis(Axis(c, 2), view);
  k[5] = {BoxInner(c, 0), BoxInner(c, 1), BoxInner(c, 2), 0.0f};
  k[6] = {1.0f / BoxFalloff(c, 0), 1.0f / BoxFalloff(c, 1), 1.0f / BoxFalloff(c, 2), 0.0f};
  return c.range;
}
float BoxEvaluate(const LightDrawContext& c, const Vector3& p, Vector4* colour, Vector3* direction) {
  const Vector3 v = ShapeSub(Position(c), p);
  float t = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    // Each axis measures how far the point lies past the inner size, and the largest value wins,
    // so levels of equal light are box-shaped. With inner 2 and falloff 4 on each axis, an offset
    // of (4, 1, 0) gives 0.5 from x and negative values from the others; all negative means inside
    // and clamps to 0.
    const float f = (std::fabs(Dot3(v, Axis(c, axis))) - BoxInner(c, axis)) / BoxFalloff(c, axis);
    t = axis == 0 ? f : std::max(t, f);
  }
  t = ShapeClamp01(t);
  const float length = std::sqrt(v.LengthSquared());
  if (length > 0.0f) *direction = {v.x / length, v.y / length, v.z / length, 0.0f};
  const float a = EvaluateFalloff(c.settings->falloff, t);
  Finish(c, a, colour);
  return a;
}

// Indexed by the type's value, so the row order must follow the type numbers. The fourth field
// picks the entry of LightShaderSet::volumeModels: point, spot or the box shared by three types.
// The directional rows have neither a model nor a corner function, so callers must allow for the
// null pointer.
constexpr LightTypeInfo kLightTypes[kLightTypeCount] = {
    {true, false, false, 0, PointTransform, PointConstants, PointCorners, PointEvaluate},
    {true, false, true, 1, SpotTransform, SpotConstants, SpotCorners, SpotEvaluate},
    {true, true, true, kNoVolumeModel, DirectionalTransform, DirectionalConstants, nullptr, DirectionalEvaluate},
    {false, false, false, 2, CapsuleTransform, CapsuleConstants, CapsuleCorners, CapsuleEvaluate},
    {false, false, false, 2, HalfCapsuleTransform, CapsuleConstants, HalfCapsuleCorners, HalfCapsuleEvaluate},
    {false, false, false, 2, BoxTransform, BoxConstants, BoxLightCorners, BoxEvaluate},
    {false, true, true, kNoVolumeModel, DirectionalTransform, DirectionalConstants, nullptr, DirectionalEvaluate},
};

}  // namespace

LightCone GetLightCone(const LightParams& params) {
  // The margin keeps the two cosines apart when the angles are equal, since Cone divides by their
  // difference.
  return {Cos(std::max(params.innerAngle + kOuterAngleMargin, params.outerAngle) * 0.5f),
          Cos(params.innerAngle * 0.5f)};
}

// A type that is not drawn gets the point light's row instead of indexing outside the table.
const LightTypeInfo& GetLightTypeInfo(int32_t type) { return kLightTypes[IsDrawnLightType(type) ? type : 0]; }

float EvaluateFalloff(const uint8_t* curve, float t) {
  constexpr float kLastEntry = static_cast<float>(LightRecord::kFalloffSteps - 1);
  constexpr float kByteScale = 1.0f / 255.0f;
  // Clamping first also turns NaN into 0, so the index stays inside the curve. A t of 0.5 scales
  // to 127.5 and yields the mean of entries 127 and 128, divided by 255.
  const float scaled = ShapeClamp01(t) * kLastEntry;
  const auto i = static_cast<uint32_t>(std::floor(scaled));
  const float f = scaled - static_cast<float>(i);
  float value = curve[i] * kByteScale;
  // At t = 1 the fraction is 0, so entry 256 is never read.
  if (f > 0.0f) value = f * curve[i + 1] * kByteScale + (1.0f - f) * value;
  return value;
}

}  // namespace zyn
