/*
 * Builds depth-of-field and point-override records and supplies the arithmetic for blending them:
 * scale each record by its share, then add the results. The weights travel through the same
 * arithmetic as the other floats. Strengths and percents are clamped only when a record is built,
 * so shares that sum to more than 1 can carry them past their range.
 */
#include "engine/camera/CameraOverrides.h"

#include "engine/instance/InstanceArray.h"

namespace zyn {

namespace {

// Scales w as well, because pointB keeps its percent there; an x, y, z scale would leave that
// percent unweighted in a blend.
Vector3 ScaleLanes(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
Vector3 AddLanes(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

// The six values go by position: near strength, distance and depth of field, then the same three
// for far. Both makers must list them in this order, since the array gives no check against a
// swap.
DepthOfFieldParams MakeRecord(InstanceHandle instance, int32_t bone, float targetDistance, const float (&values)[6],
                              float enable) {
  DepthOfFieldParams record;
  record.instance = instance;
  record.bone = bone;
  record.targetDistance = targetDistance;
  record.nearBlurStrength = ClampPercent(values[0]);
  record.nearBlurDistance = values[1];
  record.nearDepthOfField = values[2];
  record.farBlurStrength = ClampPercent(values[3]);
  record.farBlurDistance = values[4];
  record.farDepthOfField = values[5];
  record.enable = enable;
  return record;
}

}  // namespace

float ClampPercent(float value) {
  // A NaN fails the first comparison and so ends at 0; 130 gives 100 and -5 gives 0.
  return value > 0.0f ? (value < DepthOfFieldParams::kMaxBlurStrength ? value : DepthOfFieldParams::kMaxBlurStrength)
                      : 0.0f;
}

DepthOfFieldParams DepthOfFieldParams::MakeForInstance(const Instance* instance, int32_t bone, float nearBlurStrength,
                                                       float nearBlurDistance, float nearDepthOfField,
                                                       float farBlurStrength, float farBlurDistance,
                                                       float farDepthOfField, float enable) {
  return MakeRecord(HandleOf(instance), bone, kInstanceFocusDistance,
                    {nearBlurStrength, nearBlurDistance, nearDepthOfField, farBlurStrength, farBlurDistance,
                     farDepthOfField},
                    enable);
}

DepthOfFieldParams DepthOfFieldParams::MakeForDistance(float targetDistance, float nearBlurStrength,
                                                       float nearBlurDistance, float nearDepthOfField,
                                                       float farBlurStrength, float farBlurDistance,
                                                       float farDepthOfField, float enable) {
  return MakeRecord({0, 0}, 0, targetDistance,
                    {nearBlurStrength, nearBlurDistance, nearDepthOfField, farBlurStrength, farBlurDistance,
                     farDepthOfField},
                    enable);
}

DepthOfFieldParams DepthOfFieldParams::Combine(const DepthOfFieldParams& a, const DepthOfFieldParams& b) {
  // The enables compared here are already weighted, so the larger share decides whose instance and
  // bone survive. With both enables at 1 and shares of 0.25 and 0.75, b wins; target distances of
  // 400 and 200 then sum as 100 + 150 = 250.
  DepthOfFieldParams out = a.enable > b.enable ? a : b;
  out.targetDistance = a.targetDistance + b.targetDistance;
  out.nearBlurStrength = a.nearBlurStrength + b.nearBlurStrength;
  out.nearBlurDistance = a.nearBlurDistance + b.nearBlurDistance;
  out.nearDepthOfField = a.nearDepthOfField + b.nearDepthOfField;
  out.farBlurStrength = a.farBlurStrength + b.farBlurStrength;
  out.farBlurDistance = a.farBlurDistance + b.farBlurDistance;
  out.farDepthOfField = a.farDepthOfField + b.farDepthOfField;
  out.enable = a.enable + b.enable;
  return out;
}

// Enable must be scaled with the rest, because Combine uses it to pick the instance to focus on.
DepthOfFieldParams DepthOfFieldParams::Scaled(float factor) const {
  DepthOfFieldParams out = *this;
  out.targetDistance *= factor;
  out.nearBlurStrength *= factor;
  out.nearBlurDistance *= factor;
  out.nearDepthOfField *= factor;
  out.farBlurStrength *= factor;
  out.farBlurDistance *= factor;
  out.farDepthOfField *= factor;
  out.enable *= factor;
  return out;
}

PointOverride PointOverride::Make(float valueA, float valueB, const Vector3& screenPoint, const Vector3& pointA,
                                  const Vector3& pointB, float weight) {
  // Follows the field order of the struct, not the parameter order; moving a field there without
  // changing this list would mix up the points or the values.
  return {pointA, pointB, screenPoint, valueA, valueB, weight};
}

PointOverride PointOverride::MakeForPoint(float valueA, float valueB, float percent, const Vector3& point,
                                          float weight) {
  constexpr float kPercentScale = 0.01f;
  // Only pointB carries the percent in w: 40 becomes 0.4, and 150 is clamped first and becomes 1.
  return {{point.x, point.y, point.z, 0.0f},
          {point.x, point.y, point.z, ClampPercent(percent) * kPercentScale},
          {0.5f, 0.5f, 0.0f, 0.0f},
          valueA,
          valueB,
          weight};
}

// A scaled record is a partial sum, not a usable framing: at a factor of 0.5 the screen centre
// becomes (0.25, 0.25) and is back at (0.5, 0.5) only once the other half is added.
PointOverride PointOverride::Scale(const PointOverride& record, float factor) {
  return {ScaleLanes(record.pointA, factor), ScaleLanes(record.pointB, factor),
          ScaleLanes(record.screenPoint, factor), record.valueA * factor,
          record.valueB * factor,            record.weight * factor};
}

PointOverride PointOverride::Add(const PointOverride& a, const PointOverride& b) {
  return {AddLanes(a.pointA, b.pointA), AddLanes(a.pointB, b.pointB), AddLanes(a.screenPoint, b.screenPoint),
          a.valueA + b.valueA,          a.valueB + b.valueB,          a.weight + b.weight};
}

}  // namespace zyn
