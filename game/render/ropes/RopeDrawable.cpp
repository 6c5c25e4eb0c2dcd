/*
 * Keeps a rope's ends, optional points and fade, and turns them into tube draws each time it is
 * drawn. The setters copy the parameters and derive the centre and length that the bounds and the
 * minimum-length test use. DrawOn then advances the fade and takes the segment or the polyline
 * path, both of which end in DrawTube, once per stretch of rope. All positions are in world space,
 * so the draws carry an identity matrix.
 */
#include "game/render/ropes/RopeDrawable.h"

#include <cmath>
#include <cstring>

#include "engine/core/math/Matrix.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/params/DrawParams.h"
#include "engine/render/params/VertexDecl.h"
#include "game/render/vision/VisionMode.h"
#include "platform/processor/PortableMath.h"

namespace zyn {
namespace {

// Frame memory of the tube vertices: each segment's draw keeps its own copy until the frame
// is rendered.
constexpr uint32_t kVertexFrameTag = 0;
// A strip of 18 vertices makes 16 triangles, two for each of the eight sides.
constexpr uint32_t kTubeTriangles = kRopeTubeVertices - 2;

VertexDeclElement Element(const char* semantic, uint8_t type) {
  return {VertexDecl::SemanticId(semantic), VertexDeclElement::kAutoOffset, type, 0};
}

Vector3 Difference(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }

}  // namespace

RopeHighlight& GetRopeHighlight() {
  static RopeHighlight highlight;
  return highlight;
}

const VertexDecl* RopeVertexDecl() {
  static const VertexDecl* const decl = [] {
    // Offsets are automatic, so the order and types here must match the fields of RopeVertex: 12 +
    // 8 + 12 + 12 + 12 = 56 bytes.
    const VertexDeclElement elements[] = {
        Element("Position", VertexDeclElement::kTypeThreeFloats), Element("Texcoord1", VertexDeclElement::kTypeTwoFloats),
        Element("Normal", VertexDeclElement::kTypeThreeFloats), Element("Tangent", VertexDeclElement::kTypeThreeFloats),
        Element("Binormal", VertexDeclElement::kTypeThreeFloats)};
    return VertexDecl::Create(elements, 5, sizeof(RopeVertex));
  }();
  return decl;
}

void RopeDrawable::TakeParams(const RopeParams& params) { params_ = params; }

// The length is the straight distance between the ends, not the way along the points. The factor
// `half` comes to about 0.5, within the error of the estimate: ends at x = 2 and x = 10 give
// length 8 and a centre near x = 6. When the ends do not differ, the previous centre and length
// stay.
void RopeDrawable::UpdateCentre() {
  const Vector3 d = Difference(endB_, endA_);
  if (d.IsZero()) return;
  length_ = d.Length();
  const float half = InverseSqrtEstimate(d.LengthSquared()) * length_ * 0.5f;
  centre_ = {endA_.x + d.x * half, endA_.y + d.y * half, endA_.z + d.z * half, endA_.w + d.w * half};
}

void RopeDrawable::SetEndPoints(const Vector3& a, const Vector3& b, const RopeParams& params) {
  endA_ = a;
  endB_ = b;
  TakeParams(params);
  points_.clear();
  UpdateCentre();
}

void RopeDrawable::SetPoints(const RopeParams& params, uint32_t count, const Vector3* points) {
  // B is the last point: without one there is nothing to read.
  if (count == 0 || points == nullptr) return;
  TakeParams(params);
  endA_ = points[0];
  endB_ = points[count - 1];
  points_.assign(points, points + count);
  UpdateCentre();
  // Rounding keeps the first and last point, so the ends and centre set above still hold.
  if (params_.smooth && count > 2) points_ = SmoothRopePoints(points_);
}

// The blend moves only when DrawOn advances it, so a rope that is not drawn does not fade.
void RopeDrawable::FadeOut(float seconds) { opacity_.SetTarget(0.0f, seconds, kBlendLinear); }

void RopeDrawable::GetBoundingVolume(BoundingVolume& out) {
  out.kind = BoundingVolume::kBox;
  out.centre = centre_;
  out.minimum = {centre_.x - length_, centre_.y - length_, centre_.z - length_, 0.0f};
  out.maximum = {centre_.x + length_, centre_.y + length_, centre_.z + length_, 0.0f};
}

// Every stored position has to move together, since drawing applies no matrix that could make up
// for it; the length does not change.
void RopeDrawable::ShiftOrigin(const Vector3& offset) {
  endA_ += offset;
  endB_ += offset;
  centre_ += offset;
  for (Vector3& point : points_) point += offset;
}

void RopeDrawable::Draw(const Matrix&, const DrawFrame&) {
  if (g_renderDevice == nullptr) return;
  DrawOn(*g_renderDevice, GetFrameTimeScale().Get() * FrameTimeScale::kSecondsPerFrame);
}

void RopeDrawable::DrawOn(CommonRenderDevice& device, float seconds) {
  if (length_ < kMinDrawnLength) return;
  opacity_.Advance(seconds);
  if (points_.empty())
    DrawSegment(device);
  else
    DrawPolyline(device);
}

void RopeDrawable::DrawSegment(CommonRenderDevice& device) {
  RopeFrame frame;
  if (!BuildRopeFrame(endA_, endB_, RopeSideFor(Difference(endB_, endA_)), &frame)) return;
  float vSums[kRopeSides] = {};
  DrawTube(device, frame.At(endA_), frame.At(endB_), vSums);
}

// Walks the points and gives neighbouring tubes the same ring at their shared joint, so no gap
// opens at a bend. The side is chosen once, from the first segment, because a change of side
// midway would twist the tube.
void RopeDrawable::DrawPolyline(CommonRenderDevice& device) {
  const size_t n = points_.size();
  if (n < 2) return;
  const bool side = RopeSideFor(Difference(points_[1], points_[0]));
  // Shared by all segments, so the texture runs on across joints instead of starting again at each
  // one.
  float vSums[kRopeSides] = {};
  RopeFrame previous;
  if (!BuildRopeFrame(points_[0], points_[1], side, &previous)) previous = RopeFrame{};
  previous.translation = points_[0];
  for (size_t i = 1; i < n; ++i) {
    RopeFrame joint;
    if (!BuildRopeFrame(points_[i - 1], points_[i], side, &joint)) continue;  // a repeated point adds no segment
    RopeFrame next;
    // The last point, or one followed by a repeat of itself, has no next frame and keeps that of
    // its own segment.
    if (i + 1 < n && BuildRopeFrame(points_[i], points_[i + 1], side, &next)) joint = AverageRopeFrames(joint, next);
    joint.translation = points_[i];
    DrawTube(device, previous, joint, vSums);
    previous = joint;
  }
}

void RopeDrawable::DrawTube(CommonRenderDevice& device, const RopeFrame& a, const RopeFrame& b,
                            float vSums[kRopeSides]) {
  auto* vertices = static_cast<RopeVertex*>(device.AllocFrame(sizeof(RopeVertex) * kRopeTubeVertices, kVertexFrameTag));
  if (vertices == nullptr) return;
  BuildRopeTube(a, b, params_.thickness, params_.textureLength, vSums, vertices);
  QueueTube(device, vertices, params_.material, kSortValue, nullptr);
  const RopeHighlight& highlight = GetRopeHighlight();
  if (!params_.highlightInVisionMode || highlight.material == nullptr) return;
  float weight = 0.0f;
  VisionMode& vision = GetVisionMode();
  // End B is asked only when end A has no weight. Both are the ends of the whole rope, so every
  // segment of a polyline gets the same answer.
  if (!vision.GetHighlightWeight(endA_, &weight) && !vision.GetHighlightWeight(endB_, &weight)) return;
  const Vector4 intensity = {weight, 0.0f, 0.0f, 0.0f};
  // Uses the same frame-memory vertices again, so the second tube matches the first exactly.
  QueueTube(device, vertices, highlight.material, highlight.sortValue, &intensity);
}

void RopeDrawable::QueueTube(CommonRenderDevice& device, const RopeVertex* vertices, Material* material,
                             float sortValue, const Vector4* highlight) {
  DrawParams* params = device.CreateDrawParams(true);
  if (params == nullptr) return;
  params->passMask = kPassMask;
  params->SetMaterial(material);
  params->SetFlags(kDrawFlags);
  params->SetVertexDecl(RopeVertexDecl());
  Matrix identity;
  identity.SetIdentity();
  params->SetMatrix(identity);
  const float opacity = opacity_.GetValue();
  params->SetVector(kOpacityParameter, {opacity, opacity, opacity, opacity});
  if (highlight != nullptr) params->SetVector(kHighlightParameter, *highlight);
  device.DrawVertices(params, vertices, RopeVertexDecl(), kRopeTubeVertices, nullptr, kTubeTriangles, sortValue);
  // Reached only when draw parameters were available, so skipped draws are not counted.
  ++RopeTubesDrawn();
}

uint64_t& RopeTubesDrawn() {
  static uint64_t drawn = 0;  // main thread only
  return drawn;
}

}  // namespace zyn
