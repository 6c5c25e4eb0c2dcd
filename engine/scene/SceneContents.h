#pragma once
// What the scene asks of the entities and lights its cells hold: making them, their public
// faces, refreshes, origin shifts, fades, drawing without cells, and their links to the
// cells they reach. The entity and light classes answer it (entities/SceneEntityContents.cpp);
// tests put their own stand-in in the slot.
//
//   zyn::ScopedService<zyn::SceneContents> use(zyn::SceneContentsSlot(), fake);
//
// Called on the scene's thread only.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class ISceneLight;
class Scene;
class SceneCell;
class SceneCellGroup;
class SceneEntity;
class SceneLight;
struct ScenePortal;
struct EntityFade;
struct RenderParams;

class SceneContents {
 public:
  /// The most lights one portal switch or cell activation relights.
  static constexpr uint32_t kMaxRelitLights = 512;

  virtual ~SceneContents() = default;

  /// A new plain entity of the scene (it enters the scene's entity array), or null.
  virtual SceneEntity* CreateEntity(Scene& scene) = 0;
  /// A new light from the light resource (an entity with a light slot), or null.
  virtual SceneLight* CreateLight(Scene& scene, const void* resource) = 0;
  /// The entity's public interface pointer (a light's ISceneLight part).
  virtual void* EntityInterface(SceneEntity& entity) = 0;
  virtual ISceneLight* LightInterface(SceneLight& light) = 0;
  /// Deletes the entity through its deleting destructor; it leaves the entity array.
  virtual void DeleteEntity(SceneEntity* entity) = 0;
  virtual void RefreshEntity(SceneEntity& entity) = 0;
  virtual void ShiftEntity(SceneEntity& entity, const Vector4& offset) = 0;
  /// The entity's fade record, or null when it has none.
  virtual EntityFade* FadeOf(SceneEntity& entity) = 0;
  /// Draws every enabled entity with a drawable whose world bounds meet the view's frustum.
  virtual void DrawEntitiesInView(Scene& scene, const RenderParams& view) = 0;

  /// Forgets the entity's last cell linking (its link word).
  virtual void ClearEntityLinks(SceneEntity& entity) = 0;
  /// Links the entity to its cells again, forced.
  virtual void RelinkEntity(SceneEntity& entity) = 0;
  /// Clears the light's relations in every cell of its cell list and empties both its lists.
  virtual void ClearLightCells(SceneLight& light) = 0;
  /// Relinks the light to its cells when it has a placement (forced) or updates them.
  virtual void UpdateLight(SceneLight& light, bool forced) = 0;
  /// Whether the light of cell `from` may enter `to` through a new link: its kind (a cell
  /// may bar directional lights), its scope (own group, listed cells) and the cell allow it.
  virtual bool LightMayEnter(SceneLight& light, const SceneCell& from, const SceneCell& to) = 0;
  /// Up to `max` non-null lights of the cell's light records, in record order.
  virtual uint32_t CollectCellLights(const SceneCell& cell, SceneLight** out, uint32_t max) = 0;
  /// Up to `max` lights of the cell's light records whose volume touches the portal's box;
  /// a light casting shadows now with view volumes in its record only when one of them
  /// reaches the box.
  virtual uint32_t CollectPortalLights(const SceneCell& cell, const ScenePortal& portal, SceneLight** out,
                                       uint32_t max) = 0;
  /// A group became available: the enabled entities its bounds reach join its bins, and
  /// unbounded static lights its cells.
  virtual void RelinkObjects(Scene& scene, SceneCellGroup& group) = 0;
};

ServiceSlot<SceneContents>& SceneContentsSlot();
inline SceneContents& GetSceneContents() { return SceneContentsSlot().Get(); }

}  // namespace zyn
