#pragma once
// A rope drawn as a thin eight-sided tube: one straight segment between two ends, or a
// polyline through points (rounded at the corners when asked). Its owner sets the points
// every frame and may fade it out; while the vision mode highlights the area around an end,
// the rope is drawn a second time with the highlight material.
//
//   zyn::RopeDrawable* rope = new zyn::RopeDrawable();
//   rope->SetEndPoints(a, b, params);            // or SetPoints(params, count, points)
//   rope->FadeOut(0.5f);                         // the owner releases it once faded
//   rope->Release();

#include <cstdint>
#include <vector>

#include "engine/core/math/BlendedFloat.h"
#include "engine/instance/drawing/Drawable.h"
#include "game/render/ropes/RopeGeometry.h"

namespace zyn {

class Material;
class CommonRenderDevice;
struct VertexDecl;

/// What the callers give a rope to draw with.
struct RopeParams {
  float thickness = 2.0f;      ///< cross-section width in world units
  Material* material = nullptr;  ///< not owned
  float textureLength = 1.0f;  ///< rope length per texture repeat
  bool smooth = false;         ///< round the corners of a polyline
  bool highlightInVisionMode = false;
};

/// The second draw of ropes the vision mode highlights: its material and sort value (none
/// until the render record that holds them is loaded).
struct RopeHighlight {
  Material* material = nullptr;
  float sortValue = 0.0f;
};
RopeHighlight& GetRopeHighlight();

class RopeDrawable final : public IDrawable {
 public:
  static constexpr uint32_t kKindFlags = 65;
  static constexpr uint32_t kPassMask = 4;
  static constexpr uint32_t kDrawFlags = 0x20000;
  static constexpr float kSortValue = 48827.0f;
  /// Ropes shorter than this draw nothing.
  static constexpr float kMinDrawnLength = 0.001f;
  /// The draw parameter carrying the opacity, and the one carrying the highlight intensity.
  static constexpr uint32_t kOpacityParameter = 0;
  static constexpr uint32_t kHighlightParameter = 1;

  RopeDrawable() = default;
  ~RopeDrawable() override = default;
  RopeDrawable(const RopeDrawable&) = delete;
  RopeDrawable& operator=(const RopeDrawable&) = delete;

  /// The straight segment a-b: the points are dropped.
  void SetEndPoints(const Vector3& a, const Vector3& b, const RopeParams& params);
  /// The polyline through `count` points (ends: the first and the last), rounded when the
  /// parameters ask and count > 2. Count 0 changes nothing; count 1 draws nothing.
  void SetPoints(const RopeParams& params, uint32_t count, const Vector3* points);
  /// The opacity falls to 0 over `seconds`, linearly.
  void FadeOut(float seconds);

  void Release() override { delete this; }
  /// A box of half-size `length` around the centre.
  void GetBoundingVolume(BoundingVolume& out) override;
  uint32_t GetDrawFlags() override { return kKindFlags; }
  uint32_t GetKind() override { return 0; }
  uint32_t GetLightMask() override { return kPassMask; }
  void ShiftOrigin(const Vector3& offset) override;
  bool SubmitSkinning(const Matrix&, const DrawFrame&) override { return false; }
  /// Advances the fade by the frame time and queues one tube draw per segment.
  void Draw(const Matrix& world, const DrawFrame& frame) override;
  bool GetFocusPosition(Vector3&) override { return false; }

  /// Advances the fade and queues the draws on `device`, `seconds` after the last frame.
  void DrawOn(CommonRenderDevice& device, float seconds);

  const Vector3& EndA() const { return endA_; }
  const Vector3& EndB() const { return endB_; }
  const Vector3& Centre() const { return centre_; }
  float Length() const { return length_; }
  /// Empty while drawn as the straight segment.
  const std::vector<Vector3>& Points() const { return points_; }
  float Opacity() const { return opacity_.GetValue(); }

 private:
  void TakeParams(const RopeParams& params);
  void UpdateCentre();
  void DrawSegment(CommonRenderDevice& device);
  void DrawPolyline(CommonRenderDevice& device);
  void DrawTube(CommonRenderDevice& device, const RopeFrame& a, const RopeFrame& b, float vSums[kRopeSides]);
  void QueueTube(CommonRenderDevice& device, const RopeVertex* vertices, Material* material, float sortValue,
                 const Vector4* highlight);

  Vector3 endA_ = {};
  Vector3 endB_ = {};
  RopeParams params_;
  std::vector<Vector3> points_;
  BlendedFloat opacity_ = BlendedFloat::At(1.0f);
  Vector3 centre_ = {};
  float length_ = 0.0f;
};

/// Tube draws queued by every rope since start-up (the highlight's second draws included).
uint64_t& RopeTubesDrawn();

/// The tube vertex layout shared by every rope.
const VertexDecl* RopeVertexDecl();

}  // namespace zyn
