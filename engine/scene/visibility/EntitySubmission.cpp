// The last stage of a view: every entity the view kept goes to the render device with its
// lights, its shadow-cascade mask and its mirror flag, then each handled entity's per-view
// state is reset for the next view.

#include <vector>

#include "engine/instance/drawing/Drawable.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/scene/Scene.h"
#include "engine/scene/culling/AxisProjection.h"
#include "engine/scene/culling/Plane.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/visibility/EntityDrawFlags.h"
#include "engine/scene/visibility/EntityViewPrefetch.h"
#include "engine/scene/visibility/VisibilityStages.h"

namespace zyn {

namespace {

/// The mirror flag of an entity that the view's clip plane does not test, and of one it does.
constexpr uint32_t kNotMirrored = 0;
constexpr uint32_t kMirrored = 1;
/// Kind flag: the drawable applies its own light set through its view hook.
constexpr uint32_t kOwnLightSet = 0x800;

/// The render lights of the lights that light a visible entity of the lit draw kind: its
/// view lights, then those of its lights that are not directional, reach the view and whose
/// view mask meets its pass mask.
void CollectLights(SceneEntity& entity, bool visible, std::vector<IRenderLight*>* out) {
  out->clear();
  if (!visible || (entity.KindFlags() & EntityCullData::kDrawnInViewsMask) != EntityCullData::kDrawnInViewsValue)
    return;
  const ArenaList<SceneLight*>& viewLights = entity.viewLights.lights;
  for (uint32_t i = 0; i < viewLights.count; ++i) {
    if (viewLights.data[i]->GetRenderLight() != nullptr) out->push_back(viewLights.data[i]->GetRenderLight());
  }
  for (SceneLight* light : entity.Lights()) {
    if (light->IsDirectional() || light->GetRenderLight() == nullptr) continue;
    if ((light->viewLightFlags & SceneLight::kViewReached) == 0) continue;
    if ((light->viewLightMask & entity.PassMask()) == 0) continue;
    if (viewLights.Contains(light)) continue;
    out->push_back(light->GetRenderLight());
  }
}

float SignedDistance(const Plane& plane, const Vector4& p) {
  return plane.nx * p.x + (plane.ny * p.y + plane.nz * p.z) - plane.w;
}

/// Whether the bounds lie wholly in front of the plane (signed distance n.p - w).
bool LiesInFront(const BasicCullingVolume& bounds, const Plane& plane) {
  switch (bounds.kind) {
    case kVolumeSphere: return Plane::IsSphereOutside(plane, bounds.sphere);
    case kVolumeCone: {
      const ConeShape& cone = bounds.cone;
      const Vector4 end{cone.p.x + cone.u.x * cone.length, cone.p.y + cone.u.y * cone.length,
                        cone.p.z + cone.u.z * cone.length, 0.0f};
      return SignedDistance(plane, cone.p) > 0.0f && SignedDistance(plane, end) > cone.r1;
    }
    case kVolumeCapsule: {
      const CapsuleShape& capsule = bounds.capsule;
      const Vector4 end{capsule.p.x + capsule.u.x * capsule.length, capsule.p.y + capsule.u.y * capsule.length,
                        capsule.p.z + capsule.u.z * capsule.length, 0.0f};
      return SignedDistance(plane, capsule.p) > capsule.radius && SignedDistance(plane, end) > capsule.radius;
    }
    case kVolumeOrientedBox: {
      Vector4 interval;
      ProjectOrientedBox(bounds.box, &interval, AsVector(plane));
      return interval.x > plane.w;
    }
    case kVolumeEmpty: return false;
    default: return true;
  }
}

/// A clip-tested entity of a clipped view is mirrored unless its bounds lie wholly on the
/// kept side of the clip plane.
uint32_t MirrorFlag(const Scene& scene, const SceneEntity& entity) {
  if (!scene.HasClipPlane() || (entity.GetPublicData().flags & SceneEntityPublicData::kClipTested) == 0)
    return kNotMirrored;
  const Vector4& clip = scene.ClipPlane();
  const Plane negated{-clip.x, -clip.y, -clip.z, -clip.w};
  return LiesInFront(entity.WorldBounds(), negated) ? kNotMirrored : kMirrored;
}

}  // namespace

void SubmitEntities(Scene& scene, VisibilityRequest&) {
  SceneViewState& state = scene.ViewState();
  CommonRenderDevice* device = scene.Device();
  std::vector<IRenderLight*> lights;
  for (uint32_t i = 0; i < state.visibleEntities.count; ++i) {
    PrefetchViewPartsAhead(state.visibleEntities.data, i, state.visibleEntities.count);
    PrefetchDrawableAhead(state.visibleEntities.data, i, state.visibleEntities.count);
    SceneEntity* entity = state.visibleEntities.data[i];
    const bool visible = (entity->viewFlags & SceneEntity::kViewVisible) != 0;
    const EntityViewLights& own = entity->viewLights;
    IDrawable* drawable = entity->GetDrawable();
    const bool handled = visible || own.HasLights() || own.HasShadowLights() || !entity->Lights().empty();
    if (handled && drawable != nullptr) {
      CollectLights(*entity, visible, &lights);
      const auto lightCount = static_cast<uint32_t>(lights.size());
      const auto shadowArray = reinterpret_cast<uintptr_t>(own.shadowLights.data);
      const uintptr_t shadowCount = own.shadowLights.count;
      const uint32_t cascades =
          (entity->KindFlags() & EntityCullData::kCastsShadows) != 0 ? CascadeMask(scene, entity->WorldBounds()) : 0;
      const uint32_t mirror = MirrorFlag(scene, *entity);
      if ((entity->KindFlags() & kOwnLightSet) != 0) {
        if (device != nullptr) device->SetViewSubmission(visible, nullptr, 0, 0, 0, ~0u, kNotMirrored);
        drawable->SubmitView(visible, lights.data(), lightCount, shadowArray, shadowCount, cascades, mirror);
      } else if (device != nullptr) {
        device->SetViewSubmission(visible, lights.data(), lightCount, shadowArray, shadowCount, cascades, mirror);
      }
      DrawFrame frame;
      frame.flags = (visible ? kDrawVisible : 0) | (lightCount != 0 ? kDrawHasLights : 0) |
                    (own.HasShadowLights() ? kDrawHasShadowLights : 0);
      frame.frameWord = entity->viewWords[1];
      frame.lodValue = entity->lodDistance.load(std::memory_order_relaxed);
      drawable->Draw(entity->GetPublicData().matrix, frame);
      ++state.submittedEntities;
    }
    entity->ResetVisibilityState();
  }
  for (uint32_t i = 0; i < state.touchedEntities.count; ++i) state.touchedEntities.data[i]->ResetVisibilityState();
}

}  // namespace zyn
