#pragma once
// The stages of one view after its set-up, in the order a view runs them. Each takes the
// running request; the results stay in the scene's view state until the view's clean-up.
//
//   if (SetUpView(scene, request)) { GatherVisibleCells(scene, request); ... }

#include "engine/scene/visibility/VisibilityRequest.h"

namespace zyn {

class Scene;
class SceneCell;
class SceneEntity;
class SceneLight;
struct BasicCullingVolume;
struct EntityLightLink;
struct PolytopeBlock;
struct ViewVolume;

/// The culling context of the current view, from the view and the scene.
void FillCullingContext(Scene& scene, uint32_t frameNumber);
/// The frustum, the root view volume and the start cells; false when nothing can be seen
/// (the user clip plane leaves the whole frustum behind it).
bool SetUpView(Scene& scene, VisibilityRequest& request);
/// The stages after a set-up that found something to see, in their order.
void RunViewStages(Scene& scene, VisibilityRequest& request);
/// Stage 2: the cells the view reaches through portals, each with its volume, and what each
/// holds that its volume lets through.
void GatherVisibleCells(Scene& scene, VisibilityRequest& request);
/// Visits the start cells with the root volume, then walks on from each of them.
void StartCellTraversal(Scene& scene, SceneCell* const* cells, uint32_t count, const Vector4& eye, ViewVolume* root);
/// Stage 3: the unbounded lights, the sun, which lights reach the view and which entities
/// they light and shadow.
void SelectLights(Scene& scene, VisibilityRequest& request);
/// The light's shadow casters: every lit entity when its shadows are unculled, else those the
/// shadow-testing jobs find inside its shadow volume (queued on queue A).
void QueueShadowCasterJobs(Scene& scene, SceneLight& light);
/// The region that can cast shadows into the view, flattened into the frame arena once a
/// frame (empty, so that nothing is culled, for a light whose shadows are unculled).
const PolytopeBlock* GetFlatShadowVolume(Scene& scene, SceneLight& light);
/// The same moved by the offset (x, y, z), kept until a call with another offset.
const PolytopeBlock* GetFlatShadowVolumeAt(Scene& scene, SceneLight& light, const Vector4& offset);
/// The entity's link to the light, made (lit and shadowed as the view's masks say) when it
/// has none.
EntityLightLink& LinkEntityToLight(Scene& scene, SceneEntity& entity, SceneLight& light);
/// Puts the entity on the view's entity list once.
void ListForView(Scene& scene, SceneEntity& entity);
/// Lists the entity to be drawn into the light's shadow map.
void AddShadowCaster(Scene& scene, SceneEntity& entity, SceneLight& light);
/// The four-bit mask of the sun's cascades the bounds touch: 0 without a sun.
uint32_t CascadeMask(const Scene& scene, const BasicCullingVolume& bounds);
/// Stage 6: the kept entities go to the device; every handled entity's view state is reset.
void SubmitEntities(Scene& scene, VisibilityRequest& request);

}  // namespace zyn
