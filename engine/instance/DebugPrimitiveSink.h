#pragma once
// The one sink that game code, the camera and script natives hand debug shapes to
// (spheres, boxes, lines and arrows with a colour and a display time). This build draws no
// debug shapes: every submission is accepted and ignored, and answers null. The sink is
// made by whichever caller needs it first.
//
//   zyn::GetDebugPrimitiveSink().SubmitSphere(position, 0.5f, colour, 2.0f, 0, 0);
//   if (zyn::IsInstanceDebugOptionA()) ...              // never: the options are never set

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

/// The base of the sink's records.
class DP_Obj {
 public:
  virtual ~DP_Obj() = default;
  /// Whether the record has something to show.
  virtual bool HasContent() const = 0;
  /// Advances the record by one frame.
  virtual void Step() = 0;
};

/// The sink's check-point record: an origin, its three axes and an empty circular list of
/// nodes.
class DP_Checkpts final : public DP_Obj {
 public:
  struct Node {
    Node* next;
  };

  DP_Checkpts();
  /// Empties the node list.
  ~DP_Checkpts() override;
  bool HasContent() const override { return false; }
  void Step() override {}

  Vector3 position = {0, 0, 0, 0};
  Vector4 yAxis;
  float value = 0.0f;
  uint32_t words[5] = {};
  Node* nodes = nullptr;  ///< the circular list's last node; null while empty
  uint8_t enabled[2] = {1, 1};
  Vector4 zAxis;
  Vector4 xAxis;
};

/// The axes the check-point record starts with (w 1).
extern const Vector4 kDebugXAxis;
extern const Vector4 kDebugYAxis;
extern const Vector4 kDebugZAxis;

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

  /// The sink's check-point record.
  const DP_Checkpts& CheckPoints() const { return checkPoints_; }

 private:
  DP_Checkpts checkPoints_;
};

/// The sink, made on first use.
DebugPrimitiveSink& GetDebugPrimitiveSink();
/// Bit 0 and bit 1 of the instance system's debug option word (never set: always false).
bool IsInstanceDebugOptionA();
bool IsInstanceDebugOptionB();

}  // namespace zyn
