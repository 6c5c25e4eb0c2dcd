/*
 * Builds a scene's view and projection matrices at construction, then gathers what a frame needs
 * of it: child scenes, drawables per pass, weighted fog and trailing drawables. Fog has a fixed
 * order: ResetFog clears the sums, AddFogVolume adds to them, and FinishFog turns them into
 * constants and queues the scene with its parent or in the frame's bucket. Drawables and pass
 * callbacks are dropped while no pass lists are set. Frustum corners and planes are worked out at
 * the first request and kept.
 */
#include "engine/render/scene/CommonScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/MatrixInverse.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/params/RenderColor.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/resources/IRenderSurface.h"
#include "engine/render/scene/SceneProjections.h"
#include "engine/render/scene/TransformPointByMatrix.h"

namespace zyn {

namespace {

// The grey a back end can ask the scene colour to be.
constexpr float kGreySceneColor = 0.7f;

// Zero gives zero, so ApplyObliqueClipPlane gets a centred coordinate when a sum there cancels
// out.
float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

float Dot3(const Vector4& a, const Vector4& b) { return a.x * b.x + (a.y * b.y + a.z * b.z); }

Vector4 Minus(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

Vector4 Cross(const Vector4& a, const Vector4& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

}  // namespace

// The parent gives only the depth and the back pointer here; the scene enters a parent's child
// list through LinkChildScene.
CommonScene::CommonScene(uintptr_t word, uint32_t flags, CommonRenderDevice* device, CommonScene* parent,
                         const SceneViewDesc& view, IRenderSurface* colorTarget, IRenderSurface* depthTarget,
                         const uintptr_t callerWords[kCallerWordCount], const RenderStateBlock& state,
                         uintptr_t lastWord, const float callerFloats[kCallerFloatCount],
                         const ProjectionWindow* window)
    : viewDesc_(view),
      state_(state),
      device_(device),
      word_(word),
      flags_(flags),
      depth_(parent != nullptr ? parent->depth_ + 1 : 0),
      colorTarget_(colorTarget),
      depthTarget_(depthTarget),
      parent_(parent),
      fogOverride_(state.fog),
      nearDistance_(view.nearDistance),
      lastWord_(lastWord) {
  for (uint32_t i = 0; i < kCallerWordCount; ++i) callerWords_[i] = callerWords != nullptr ? callerWords[i] : 0;
  // Only a scene with neither target takes the device's; one with just a depth target keeps its
  // null colour target. This comes before BuildProjection, which may read the target's size.
  if (colorTarget_ == nullptr && depthTarget_ == nullptr && device_ != nullptr) {
    colorTarget_ = device_->GetSubFrameColorTarget(false);
    depthTarget_ = device_->GetSubFrameDepthTarget(false);
    // A split view's scenes share the frame's target, each in its own rectangle.
    keptViewport_ = device_->GetViewport();
  }
  MatrixOrthoInverse(&view_, viewDesc_.camera);
  viewDesc_.viewDeterminant = MatrixDeterminant3x3(view_);
  BuildProjection(window);
  // The clip plane rewrites the depth column of projection_, so it has to come before
  // viewProjection_ and screenToClip_ are derived from it.
  if (RenderMode == kRenderModeD3D11 && (flags_ & kShadowViewFlag) != 0) ApplyObliqueClipPlane();
  MatrixMultiply(&viewProjection_, projection_, view_);
  const Matrix& p = projection_;
  // For a row vector (u, v, z, 1), x becomes 2u - 1 and y becomes 1 - 2v: (0, 0) maps to (-1, 1)
  // and (1, 1) to (1, -1). The last two columns apply the projection's own depth terms to z.
  screenToClip_.SetRows({2.0f, 0.0f, 0.0f, 0.0f}, {0.0f, -2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, p.m[2][2], p.m[2][3]},
                        {-1.0f, 1.0f, p.m[3][2], p.m[3][3]});
  // Stored in reverse: callerFloats_[0] is the caller's last float.
  for (uint32_t i = 0; i < kCallerFloatCount; ++i) {
    callerFloats_[i] = callerFloats != nullptr ? callerFloats[kCallerFloatCount - 1 - i] : 0.0f;
  }
  ResetFog();
}

// A field of view of zero or less selects the orthographic form. The offsets matter only to a
// perspective view, which then needs the target's size, taken as 1 by 1 without a target. The
// window is applied last, to whichever matrix was built.
void CommonScene::BuildProjection(const ProjectionWindow* window) {
  const SceneViewDesc& v = viewDesc_;
  if (v.fieldOfView <= 0.0f) {
    BuildOrthographic(&projection_, v.orthoWidth, v.orthoHeight, v.nearDistance, v.farDistance);
  } else if (v.offsetX != 0.0f || v.offsetY != 0.0f) {
    IRenderSurface* sized = colorTarget_ != nullptr ? colorTarget_ : depthTarget_;
    const float width = sized != nullptr ? float(sized->GetWidth()) : 1.0f;
    const float height = sized != nullptr ? float(sized->GetHeight()) : 1.0f;
    BuildJitteredPerspective(&projection_, v.fieldOfView, v.aspect, v.nearDistance, v.farDistance, v.offsetX,
                             v.offsetY, width, height);
  } else {
    BuildPerspectiveMatrix(&projection_, v.fieldOfView, v.aspect, v.nearDistance, v.farDistance);
  }
  if (window != nullptr) window->Apply(&projection_);
}

// Replaces the projection's depth column with the scaled plane, so points on the plane get clip
// depth 0. An early return leaves the projection as it was built.
void CommonScene::ApplyObliqueClipPlane() {
  // The plane in camera space: plane times the transposed camera matrix.
  const Matrix& camera = viewDesc_.camera;
  const Vector4& world = viewDesc_.clipPlane;
  float c[4];
  for (int row = 0; row < 4; ++row) {
    c[row] = camera.m[row][0] * world.x + camera.m[row][1] * world.y + camera.m[row][2] * world.z +
             camera.m[row][3] * world.w;
  }
  // The distance c[3] is divided by the normal's length too, which keeps the plane where it is.
  const float length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  if (length == 0.0f) return;  // no plane to clip by
  for (float& component : c) component /= length;
  Matrix& p = projection_;
  const float q[4] = {Sign(p.m[2][0] + c[0]) / p.m[0][0], Sign(p.m[2][1] + c[1]) / p.m[1][1], 1.0f,
                      (1.0f + p.m[2][2]) / p.m[3][2]};
  // Dividing the plane by this product makes the clip depth at q exactly 1; when it is zero, no
  // such scale exists.
  const float cq = c[0] * q[0] + c[1] * q[1] + c[2] * q[2] + c[3] * q[3];
  if (cq == 0.0f) return;
  for (int row = 0; row < 4; ++row) p.m[row][2] = c[row] * (1.0f / cq);
}

// Matrices here act on row vectors, so the last row of the camera matrix holds the position and
// the row before it the z axis.
void CommonScene::GetCameraPosition(Vector4* out) const {
  const float* row = viewDesc_.camera.m[3];
  *out = {row[0], row[1], row[2], row[3]};
}

void CommonScene::GetCameraZAxis(Vector4* out) const {
  const float* row = viewDesc_.camera.m[2];
  *out = {row[0], row[1], row[2], row[3]};
}

bool CommonScene::IsPassEmpty(uint32_t passId) const {
  return lists_ == nullptr || !lists_->HasPass(passId) || lists_->BucketOf(passId).count == 0;
}

void CommonScene::SetPassCallbacks(uint32_t passId, IRenderPassCallback* callbacks) {
  // Callbacks are stored by compact slot, not by pass id, hence the lookup through compactIndex.
  if (lists_ == nullptr || !lists_->HasPass(passId)) return;  // a pass the lists do not hold has no slot
  lists_->callbacks[lists_->compactIndex[passId]] = callbacks;
}

// The lists are kept by pointer and not copied, so they must outlive their use here. Null is
// allowed and turns Draw and AddDrawable into no-ops.
void CommonScene::SetPassLists(PassDrawableLists* lists, uint32_t chainPassMask) {
  lists_ = lists;
  chainPassMask_ = chainPassMask;
}

// Children are pushed at the front: after linking A and then B, B is the first child and A its
// sibling. The child must be a CommonScene, as the cast is unchecked, and must not be in another
// list, because its sibling link is overwritten.
void CommonScene::LinkChildScene(IRenderScene* child) {
  auto* scene = static_cast<CommonScene*>(child);
  scene->nextSibling_ = firstChild_;
  scene->parent_ = this;
  firstChild_ = scene;
}

// Returns null once no child is left. The sibling link is cleared so the child can be linked
// again, while parent_ stays set for the child's FinishFog.
IRenderScene* CommonScene::TakeFirstChildScene() {
  CommonScene* child = firstChild_;
  if (child != nullptr) {
    firstChild_ = child->nextSibling_;
    child->nextSibling_ = nullptr;
  }
  return child;
}

// The first child is the one linked last. Without that child, or without lists in the chosen
// scene, the drawable is dropped silently.
void CommonScene::AddDrawable(IRenderDrawable* drawable, uint32_t passMask, bool toFirstChild) {
  CommonScene* into = toFirstChild ? firstChild_ : this;
  if (into != nullptr && into->lists_ != nullptr) into->lists_->Add(drawable, passMask);
}

// The table, kind and mask all come from the lists, so neither argument has a say in which passes
// run.
void CommonScene::Draw(uint32_t /*functionSet*/, IRenderDrawable* /*previous*/) {
  if (lists_ == nullptr) return;
  lists_->table->ExecutePasses(lists_->kind, lists_, device_, device_ != nullptr ? device_->GetHeldObjects() : nullptr,
                               lists_->mask, false, false, nullptr);
}

// Needed before each new round of AddFogVolume, which only ever adds to these sums.
void CommonScene::ResetFog() {
  fogWeight_ = 0.0f;
  hasFog_ = false;
  fogColorSum_ = 0;
  fogStartSum_ = fogEndSum_ = 0.0f;
  fogSecondStartSum_ = fogSecondEndSum_ = 0.0f;
  std::fill(std::begin(fogTableA_), std::end(fogTableA_), uint8_t{0});
  std::fill(std::begin(fogTableB_), std::end(fogTableB_), uint8_t{0});
}

// A disabled volume adds no weight, so its share stays uncovered. Weights of 0.25 and 0.5 sum to
// 0.75, and FinishFog fills the remaining 0.25.
void CommonScene::AddFogVolume(const FogVolume* volume, float weight) {
  if (volume == nullptr || volume->enabled == 0) return;
  hasFog_ = true;
  fogWeight_ += weight;
  fogColorSum_ = AddScaledColor(fogColorSum_, volume->color, weight);
  fogStartSum_ = AddScaledDistance(fogStartSum_, volume->start, weight);
  fogEndSum_ = AddScaledDistance(fogEndSum_, volume->end, weight);
  AddScaledTable(fogTableA_, volume->tableA, weight);
  fogSecondStartSum_ = AddScaledDistance(fogSecondStartSum_, volume->secondStart, weight);
  fogSecondEndSum_ = AddScaledDistance(fogSecondEndSum_, volume->secondEnd, weight);
  AddScaledTable(fogTableB_, volume->tableB, weight);
}

// Run this for children before their parent: a child drawn by its parent adds itself to the
// parent's trailing list, which the parent passes on in its own call.
void CommonScene::FinishFog(PassBucket* frameDrawables, float fogRow, bool grey) {
  const bool overridden = fogOverride_.enabled != 0;
  if (!hasFog_ && !overridden) {
    fogConstants_[0] = {0.0f, 0.0f, 0.0f, 0.0f};
    fogConstants_[1] = {0.0f, 0.0f, fogRow, 0.0f};
    viewDesc_.fogColor = {0.0f, 0.0f, 0.0f, 1.0f};
  } else {
    // Overlapping volumes can exceed a full weight: a sum of 1.4 clamps to 0 uncovered, so the
    // override's colour adds nothing.
    const float uncovered = std::clamp(1.0f - fogWeight_, 0.0f, 1.0f);
    const Vector4 summed = UnpackColorARGB(fogColorSum_);
    const float covered = 1.0f - uncovered;
    const Vector4 color = {covered * summed.x + uncovered * fogOverride_.red,
                           covered * summed.y + uncovered * fogOverride_.green,
                           covered * summed.z + uncovered * fogOverride_.blue, 0.0f};
    float start = AddScaledDistance(fogStartSum_, overridden ? fogOverride_.start : kFogDistanceLimit, uncovered);
    float end = AddScaledDistance(fogEndSum_, overridden ? fogOverride_.end : kFogDistanceLimit, uncovered);
    // This adds into the table itself, so a second FinishFog without a ResetFog would add the ramp
    // again.
    AddRampTable(fogTableA_, uncovered);
    // The override's end is a cap as well, even where volumes cover the view completely.
    if (overridden) end = std::min(end, fogOverride_.end);
    const float secondStart = fogSecondStartSum_;
    const float secondEnd = fogSecondEndSum_;
    // An empty second range gives 0, which zeroes both of its constants and avoids a division by
    // zero.
    const float h = secondEnd > secondStart ? 1.0f / (secondEnd - secondStart) : 0.0f;
    const float farDistance = viewDesc_.farDistance;
    // Fog starting past the far plane is moved to a range wholly outside the view. With a far
    // distance of 1000 the range is 2000 to 3000, and the factor at the far plane is (1000 - 2000)
    // / 1000 = -1.
    if (farDistance < start) {
      start = 2.0f * farDistance;
      end = 3.0f * farDistance;
    }
    // Keeps the range at least one unit long, also when the end lies before the start: 50 to 50.2
    // becomes 50 to 51, so k is 1 and its offset -50.
    if (end - start < 1.0f) end = start + 1.0f;
    const float k = 1.0f / (end - start);
    fogConstants_[0] = {k, h, 0.0f, 0.0f};
    fogConstants_[1] = {-start * k, -secondStart * h, fogRow, 0.0f};
    viewDesc_.fogColor = {color.x, color.y, color.z, 1.0f};
  }
  const float shade = grey ? kGreySceneColor : 0.0f;
  packedColor_ = PackColorARGB(shade, shade, shade, viewDesc_.alpha);

  if (parent_ != nullptr && (flags_ & kDrawnByParentFlags) != 0) {
    MoveTrailingTo(parent_);
    return;
  }
  // Without a bucket the constants and colour are still set, but the scene is not queued.
  if (frameDrawables == nullptr) return;
  frameDrawables->Append(this);
  for (uint32_t i = 0; i < trailingCount_; ++i) frameDrawables->Append(trailing_[i]);
}

// The list has a fixed size; a drawable that does not fit is counted in trailingRefused_ and
// reported with false.
bool CommonScene::AddTrailingDrawable(IRenderDrawable* drawable) {
  if (trailingCount_ == kMaxTrailingDrawables) {
    ++trailingRefused_;
    return false;
  }
  trailing_[trailingCount_++] = drawable;
  return true;
}

// The scene goes first so that its own trailing drawables follow it. Clearing the count keeps them
// from being queued from here as well.
void CommonScene::MoveTrailingTo(CommonScene* parent) {
  parent->AddTrailingDrawable(this);
  for (uint32_t i = 0; i < trailingCount_; ++i) parent->AddTrailingDrawable(trailing_[i]);
  trailingCount_ = 0;
}

// Table bytes A = 0x12 and B = 0x34 pack to 0x3412 for D3D11 and to 0x123400 otherwise. Call it
// after FinishFog, which completes table A.
void CommonScene::BuildFogTexels(uint32_t out[FogVolume::kTableSize]) const {
  const bool d3d11 = RenderMode == kRenderModeD3D11;
  for (uint32_t i = 0; i < FogVolume::kTableSize; ++i) {
    out[i] = d3d11 ? uint32_t{fogTableA_[i]} | uint32_t{fogTableB_[i]} << 8
                   : uint32_t{fogTableB_[i]} << 8 | uint32_t{fogTableA_[i]} << 16;
  }
}

// The returned planes belong to the scene and last as long as it does. A later change to
// viewProjection_ goes unseen while frustumReady_ is set.
const Vector4* CommonScene::GetFrustumCorners(Vector4 out[kFrustumCornerCount]) {
  if (!frustumReady_) {
    Matrix inverse;
    MatrixInverse(&inverse, viewProjection_);
    // These are the reciprocals of the w that the inverse gives at clip depths 0 and 1, with x and
    // y taken to add nothing to it. Scaling the clip points by them beforehand gives corners with
    // a w of 1.
    const float nearScale = 1.0f / inverse.m[3][3];
    const float farScale = 1.0f / (inverse.m[2][3] + inverse.m[3][3]);
    const float xy[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};
    // Corners 0 to 3 are near and 4 to 7 far; within each four, bit 0 means right and bit 1 top,
    // so corner 6 is far, top left. The plane table relies on this order.
    for (uint32_t i = 0; i < kFrustumCornerCount; ++i) {
      const bool farCorner = i >= 4;
      const float s = farCorner ? farScale : nearScale;
      const Vector4 clip = {xy[i % 4][0] * s, xy[i % 4][1] * s, farCorner ? s : 0.0f, s};
      frustumCorners_[i] = TransformPointByMatrix(inverse, clip);
    }
    // Near, left and bottom through the near (-1, -1) corner; far, right and top through
    // the far (1, 1) corner. Each normal points out of the view, which the centre tells.
    const Vector4* c = frustumCorners_;
    const uint32_t planeCorners[kFrustumPlaneCount][3] = {{0, 1, 2}, {0, 2, 4}, {0, 1, 4},
                                                          {7, 5, 6}, {7, 3, 5}, {7, 3, 6}};
    Vector4 centre = {};
    for (uint32_t i = 0; i < kFrustumCornerCount; ++i) {
      centre.x += c[i].x * 0.125f;
      centre.y += c[i].y * 0.125f;
      centre.z += c[i].z * 0.125f;
    }
    for (uint32_t p = 0; p < kFrustumPlaneCount; ++p) {
      const Vector4& origin = c[planeCorners[p][0]];
      Vector4 normal = Cross(Minus(c[planeCorners[p][1]], origin), Minus(c[planeCorners[p][2]], origin));
      const float squared = Dot3(normal, normal);
      // Corners that fall together give a zero normal, and so an all-zero plane, instead of a
      // division by zero.
      const float scale = squared > 0.0f ? 1.0f / std::sqrt(squared) : 0.0f;
      normal = {normal.x * scale, normal.y * scale, normal.z * scale, 0.0f};
      if (Dot3(normal, Minus(centre, origin)) > 0.0f) normal = {-normal.x, -normal.y, -normal.z, 0.0f};
      // The sum of normal times point plus w is positive outside and negative inside. For a near
      // plane at z = 1 with normal (0, 0, -1), w is 1: z = 0 gives 1 and z = 5 gives -4.
      frustumPlanes_[p] = {normal.x, normal.y, normal.z, -Dot3(normal, origin)};
    }
    frustumReady_ = true;
  }
  for (uint32_t i = 0; i < kFrustumCornerCount; ++i) out[i] = frustumCorners_[i];
  return frustumPlanes_;
}

}  // namespace zyn
