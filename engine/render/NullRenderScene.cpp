/*
 * Computes a scene's matrices once, in the constructor, from its own copy of the view description;
 * later calls change only the child list, the counters and the pass mask. Children are linked
 * through their own sibling pointers, so a scene can be in one parent's list at a time.
 */
#include "engine/render/NullRenderScene.h"

#include <cstring>

#include "engine/core/math/MatrixInverse.h"

namespace zyn {

namespace {
constexpr float kDefaultNear = 5.0f;
constexpr float kDefaultFar = 316455.0f;

SceneViewDesc DefaultView() {
  SceneViewDesc desc;
  // Zeroing leaves fieldOfView at 0, so a scene opened without a view gets the identity
  // projection.
  memset(&desc, 0, sizeof(desc));
  desc.nearDistance = kDefaultNear;
  desc.farDistance = kDefaultFar;
  desc.aspect = 1.0f;
  desc.camera.SetIdentity();
  return desc;
}
}  // namespace

NullRenderScene::NullRenderScene(const SceneViewDesc* view, const RenderStateBlock& state,
                                 IRenderSurface* colorTarget, IRenderSurface* depthTarget, IRenderScene* parent,
                                 uint32_t flags)
    : desc_(view != nullptr ? *view : DefaultView()), state_(state), colorTarget_(colorTarget),
      depthTarget_(depthTarget), parent_(parent), flags_(flags) {
  MatrixOrthoInverse(&view_, desc_.camera);
  if (desc_.fieldOfView > 0.0f)
    BuildPerspectiveMatrix(&projection_, desc_.fieldOfView, desc_.aspect, desc_.nearDistance, desc_.farDistance);
  else
    projection_.SetIdentity();
  // Points go through the view first.
  MatrixMultiply(&viewProjection_, projection_, view_);
}

// Row 3 of the camera matrix holds the position, row 2 the z axis.
void NullRenderScene::GetCameraPosition(Vector4* out) const {
  *out = Vector4{desc_.camera.m[3][0], desc_.camera.m[3][1], desc_.camera.m[3][2], desc_.camera.m[3][3]};
}

void NullRenderScene::GetCameraZAxis(Vector4* out) const {
  *out = Vector4{desc_.camera.m[2][0], desc_.camera.m[2][1], desc_.camera.m[2][2], desc_.camera.m[2][3]};
}

// The range test comes first because shifting a 32-bit value by 32 or more is undefined. With mask
// 5, passes 0 and 2 are in use and pass 1 is empty.
bool NullRenderScene::IsPassEmpty(uint32_t passId) const { return passId >= 32 || (usedPassMask_ >> passId & 1u) == 0; }

void NullRenderScene::LinkChildScene(IRenderScene* child) {
  // The least back end opens only its own scenes.
  auto* scene = static_cast<NullRenderScene*>(child);
  // Pushes at the front, so children come out newest first: link A, then B, and
  // TakeFirstChildScene returns B, then A.
  scene->nextSibling_ = firstChild_;
  firstChild_ = scene;
}

IRenderScene* NullRenderScene::TakeFirstChildScene() {
  NullRenderScene* child = firstChild_;
  if (child != nullptr) {
    firstChild_ = child->nextSibling_;
    child->nextSibling_ = nullptr;
  }
  return child;
}

void NullRenderScene::AddDrawable(IRenderDrawable*, uint32_t passMask, bool toFirstChild) {
  // The first child is the one linked last; without a child the drawable falls back to this scene.
  // Only the target's count and mask change, so a parent's IsPassEmpty does not reflect its
  // child's drawables.
  NullRenderScene* target = toFirstChild && firstChild_ != nullptr ? firstChild_ : this;
  ++target->drawableCount_;
  target->usedPassMask_ |= passMask;
}

}  // namespace zyn
