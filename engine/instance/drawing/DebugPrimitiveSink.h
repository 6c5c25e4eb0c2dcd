#pragma once
// The one sink that game code, the camera and script natives hand debug shapes to
// (spheres, boxes, lines and arrows with a colour and a display time). This build draws no
// debug shapes: every submission is accepted and ignored, and answers null. The sink is
// made by whichever caller needs it first.
//
//   zyn::GetDebugPrimitiveSink().SubmitSphere(position, 0.5f, colour, 2.0f, 0, 0);
//   if (zyn::IsInstanceDebugOptionA()) ...              // the instance debug switch

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/instance/lifecycle/CheckpointRecord.h"

namespace zyn {

class DebugPrimitiveSink {
 public:
  /// A shape at one point (sphere, cross ...); ignored.
  const void* SubmitSphere(const Vector3& position, float size, const Vector4& colour, float seconds, uint32_t a,
                           uint32_t b);
  /// A marker at one point; ignored.
  const void* SubmitMarker(const Vector3& position, float size, const Vector4& colour, float seconds, uint32_t a,
                           uint32_t b);
  /// A shape with an extent (box, arrow ...); ignored.
  const void* SubmitExtent(const Vector3& position, float size, float doubleSize, const Vector3& extent,
                           const Vector4& colour, float seconds, uint32_t a, uint32_t b);
  /// A three-point shape; ignored.
  const void* SubmitTriangle(const Vector3& p0, const Vector3& p1, const Vector3& p2, bool flag);
  /// A four-point shape; ignored.
  const void* SubmitQuad(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, bool flag);

  /// An arrow from one point to another in a colour (0xAARRGGBB) until released; ignored.
  const void* SubmitArrow(const Vector3& from, const Vector3& to, uint32_t colour);
  /// Lets go of a shape a submission answered (null: nothing).
  void Release(const void* primitive);
  /// The sink's check-point record.
  const DP_Checkpts& CheckPoints() const { return checkPoints_; }

 private:
  DP_Checkpts checkPoints_;
};

/// The sink, made on first use.
DebugPrimitiveSink& GetDebugPrimitiveSink();
/// The instance system's debug option word (0 unless the debug tools set it).
void SetInstanceDebugOptions(uint32_t options);
uint32_t GetInstanceDebugOptions();
/// Bit 0 (the instance debug switch: per-frame traces such as the spline's) and bit 1.
bool IsInstanceDebugOptionA();
bool IsInstanceDebugOptionB();

}  // namespace zyn
