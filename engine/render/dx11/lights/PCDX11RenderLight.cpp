/*
 * Turns a light into its records for one frame and gathers what its shadow pass needs.
 * CreateDrawRecord comes first: it takes a record from the frame arena, fixes the flickered
 * colour, the animated matrix and the matrices derived from it, and registers it with the manager.
 * AddShadowCaster and AddReceiverBounds then add to that record, and CreateConstants copies it out
 * for the shaders; without a record these three do nothing or return null. The record dies with
 * the arena, so the light's pointer to it must not be used past the frame.
 */
#include "engine/render/dx11/lights/PCDX11RenderLight.h"

#include <algorithm>
#include <new>

#include "engine/core/math/MatrixInverse.h"
#include "engine/render/device/ArenaBytes.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/lights/PCDX11LightProjector.h"
#include "engine/render/dx11/lights/PCDX11LightRecords.h"
#include "engine/render/scene/CommonScene.h"
#include "engine/render/scene/TransformPointByMatrix.h"
#include "engine/render/lights/CommonLightResource.h"
#include "engine/render/lights/ReceiverClip.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

// Matrices here transform row vectors: row 2 of a light's matrix is its direction and row 3 its
// position.
constexpr uint32_t kDirectionRow = 2;
constexpr uint32_t kPositionRow = 3;
/// The nearest a light's projection starts, as a fraction of its range.
constexpr float kNearPlaneFraction = 0.00001f;
/// Receiver points nearer the light's plane than this cannot be projected.
constexpr float kNearestReceiverDepth = 1e-6f;

bool IsSpot(uint32_t type) { return type == kLightTypeSpot || type == kLightTypeSpotAngled; }
bool ShinesAlongDirection(uint32_t type) { return type == kLightTypeDirectional || type == kLightTypeProjectorWide; }

Matrix IdentityMatrix() {
  Matrix m;
  m.SetIdentity();
  return m;
}

// Adds at the head, so the tail is set by the first push and stays the oldest node. When the arena
// is full the caster is dropped and the list is unchanged.
void PushCaster(ShadowCasterList& list, IRenderDrawable* drawable, LinearArena& arena) {
  void* bytes = TakeArenaBytes(arena, sizeof(ShadowCasterList::Node));
  if (bytes == nullptr) return;
  auto* node = new (bytes) ShadowCasterList::Node{list.head, drawable};
  if (list.head == nullptr) list.tail = node;
  list.head = node;
  ++list.count;
}

}  // namespace

// For row vectors: z becomes (z - nearZ) / (farZ - nearZ) and w becomes z, so depth is linear
// before the divide. With nearZ 1 and farZ 11, a z of 6 gives 0.5. The caller must keep farZ apart
// from nearZ and fov above zero, or the divisions fail.
Matrix LightPerspectiveMatrix(float fov, float aspect, float nearZ, float farZ) {
  const float half = fov * 0.5f;
  const float tanHalf = Sin(half) / Cos(half);
  Matrix m{};
  m.m[0][0] = 1.0f / (tanHalf * aspect);
  m.m[1][1] = 1.0f / tanHalf;
  m.m[2][2] = 1.0f / (farZ - nearZ);
  m.m[2][3] = 1.0f;
  m.m[3][2] = -nearZ / (farZ - nearZ);
  return m;
}

void PCDX11RenderLight::Release() { QueueRelease(); }

// Grows the record's window by the visible part of one receiver's box. The window starts inverted
// (minimum at the largest float, maximum at its negative), so the first point sets both ends, and
// a box out of view changes nothing.
void PCDX11RenderLight::AddReceiverBounds(const Vector4& boxMin, const Vector4& boxMax) {
  if (drawRecord_ == nullptr) return;
  auto* scene = dynamic_cast<CommonScene*>(drawRecord_->scene);
  if (scene == nullptr) return;
  Vector4 frustum[CommonScene::kFrustumCornerCount];
  Vector4 box[kBoxCorners];
  BoxCorners(boxMin, boxMax, box);
  Vector4 points[kMaxReceiverPoints];
  const uint32_t count = ClipBoxToPlanes(box, scene->GetFrustumCorners(frustum), points);
  LightDrawRecord& record = *drawRecord_;
  for (uint32_t i = 0; i < count; ++i) {
    const Vector4 p = TransformPointByMatrix(record.view, points[i]);
    if (p.z <= kNearestReceiverDepth) continue;
    // Dividing by depth gives the point's place on the plane at distance 1 from the light: (2, 1,
    // 4) becomes (0.5, 0.25). Points at or behind the light were skipped above, as their quotient
    // would blow up or flip sign.
    const float x = p.x / p.z, y = p.y / p.z;
    record.receiverMin.x = std::min(record.receiverMin.x, x);
    record.receiverMin.y = std::min(record.receiverMin.y, y);
    record.receiverMax.x = std::max(record.receiverMax.x, x);
    record.receiverMax.y = std::max(record.receiverMax.y, y);
  }
}

bool PCDX11RenderLight::HasShadowMapThisFrame() const {
  return AreShadowsActive() && drawRecord_ != nullptr && drawRecord_->rendered;
}

// Gives the address of the shadow tile, not of the record, so it is 0 until the atlas has placed
// the light.
uintptr_t PCDX11RenderLight::GetDrawRecordWord() const {
  return drawRecord_ != nullptr ? reinterpret_cast<uintptr_t>(drawRecord_->shadowTile) : 0;
}

// The brightness of the flickered colour, so a light's rank can change from frame to frame;
// without a record it is 0.
float PCDX11RenderLight::GetPriority() const { return drawRecord_ != nullptr ? drawRecord_->colour.w : 0.0f; }

LightDrawRecord* PCDX11RenderLight::CreateDrawRecord(PCDX11LightManager& manager, LinearArena& arena,
                                                     uint32_t frameTimeMs, bool flickerOption) {
  // A light listed by several scenes shares the record made first, including that record's scene.
  if (drawRecord_ != nullptr) return drawRecord_;
  CommonLightResource* resource = GetLightResource();
  // The falloff row is claimed before any arena memory is taken, so a light that gets no row costs
  // the frame nothing there.
  if (resource == nullptr || manager.AcquireFalloffRow(resource) < 0) return nullptr;
  void* bytes = TakeArenaBytes(arena, sizeof(LightDrawRecord));
  if (bytes == nullptr) return nullptr;
  auto* record = new (bytes) LightDrawRecord;
  record->light = this;
  record->scene = manager.GetCurrentScene();
  const float intensity = GetFlickeredIntensity(frameTimeMs, flickerOption);
  record->intensity = intensity;
  record->colour = GetFrameColour(intensity);
  record->lightMatrix = GetMatrix();
  record->range = GetRange();
  record->outerAngle = GetSpotOuter();
  // A spot is moved back along its direction to the apex of its cone and its range grows to match.
  // With a unit direction, range 10 and apex offset 2, it starts 2 further back and reaches 12,
  // ending at the same point.
  if (IsSpot(GetType())) {
    const float apex = GetSpotApexOffset();
    for (uint32_t axis = 0; axis < 3; ++axis)
      record->lightMatrix.m[kPositionRow][axis] -= record->lightMatrix.m[kDirectionRow][axis] * apex;
    record->apexDistance = apex;
    record->range += apex;
  } else {
    record->apexDistance = -GetRange() - 1.0f;
  }
  // Changes the light matrix in place, so the view and projector matrices have to be worked out
  // after it.
  AnimateProjector(resource->GetData(), frameTimeMs, &record->lightMatrix);
  if (!MatrixInverse(&record->view, record->lightMatrix)) record->view = IdentityMatrix();
  // A spot's near plane lies at the apex distance, which is where the light stood before the
  // shift; the tiny fraction of the range takes over when that distance is close to zero.
  record->projection = IsSpot(GetType())
                           ? LightPerspectiveMatrix(record->outerAngle, 1.0f,
                                                    std::max(record->range * kNearPlaneFraction, record->apexDistance),
                                                    record->range)
                           : IdentityMatrix();
  record->projector = resource->HasProjector()
                          ? ComputeProjectorMatrix(resource->GetData(), GetType(), record->lightMatrix, record->range,
                                                   GetTanHalfOuter(), frameTimeMs)
                          : IdentityMatrix();
  record->shadow = IdentityMatrix();
  // The light takes the record only once the manager has accepted it; on refusal it stays without
  // one and a later call may try again.
  if (!manager.RegisterDrawRecord(record)) return nullptr;
  drawRecord_ = record;
  if (AreShadowsActive() && (GetType() == kLightTypeDirectional || CastsLocalShadows()))
    manager.AddShadowingLight(record);
  return record;
}

LightConstants* PCDX11RenderLight::CreateConstants(const PCDX11LightManager&, LinearArena& arena) const {
  if (drawRecord_ == nullptr) return nullptr;
  void* bytes = TakeArenaBytes(arena, sizeof(LightConstants));
  if (bytes == nullptr) return nullptr;
  auto* constants = new (bytes) LightConstants;
  const LightDrawRecord& record = *drawRecord_;
  // Not the record's colour, which already has the intensity multiplied in: here the intensity
  // travels in its own field.
  constants->colour = GetColour();
  constants->intensity = record.intensity;
  constants->falloffCoordinate = PCDX11LightManager::FalloffCoordinate(GetLightResource()->GetFalloffRow());
  constants->range = record.range;
  constants->apexDistance = record.apexDistance;
  constants->spotInner = GetSpotInner();
  constants->spotOuter = GetSpotOuter();
  constants->tanHalfOuter = GetTanHalfOuter();
  constants->projectorEnabled = GetLightResource()->HasProjector() ? 1u : 0u;
  constants->projector = record.projector;
  constants->light = record.lightMatrix;
  constants->inverseLight = record.view;
  constants->fadeOn = IsFadeOn() ? 1u : 0u;
  constants->fadeStart = GetFadeStart();
  constants->fadeEnd = GetFadeEnd();
  constants->cascadeCount = ShinesAlongDirection(GetType()) ? record.cascadeCount : 1;
  constants->scene = record.scene;
  return constants;
}

void PCDX11RenderLight::AddShadowCaster(IRenderDrawable* drawable, uint32_t mask, LinearArena& arena) {
  if (!AreShadowsActive() || drawRecord_ == nullptr) return;
  // Without cascades there is one list, and the mask is ignored.
  if (GetType() != kLightTypeDirectional) {
    PushCaster(drawRecord_->casters[0], drawable, arena);
    return;
  }
  // A caster goes into the list of each cascade that both masks name: 0x3 against a cascade mask
  // of 0x6 leaves 0x2, so only list 1 gets it. Each list needs a node of its own, since a node has
  // a single next pointer.
  const uint32_t cascades = mask & GetCascadeMask();
  for (uint32_t i = 0; i < kLightCascades; ++i)
    if ((cascades & (1u << i)) != 0) PushCaster(drawRecord_->casters[i], drawable, arena);
}

}  // namespace zyn
