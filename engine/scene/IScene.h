#pragma once
// What game code reaches of the scene: its cell groups, the cells and occluders registered
// by id, the occluders' and portals' switches, entities and lights, their fades and links,
// per-view culling, the terrain callback, the view's light and draw filters, origin shifts,
// clipped child scenes and an attached object. The scene of the process is the slot's; the
// world makes and installs it at start-up.
//
//   if (zyn::SceneCell* cell = zyn::GetScene().FindCellById(12)) cell->SetActive(false);
//   zyn::GetScene().SetOccluderEnabled(900, true);

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class CapturedModel;
class IRenderScene;
class IRenderSurface;
class ISceneLight;
class ISceneTerrainCallback;
class RCObject;
class SceneCell;
struct BasicCullingVolume;
class SceneCellGroup;
class SceneEntity;
struct RenderParams;
struct SceneViewDesc;
struct ScenePortalLink;
class VisibilityCallbacks;

class IScene {
 public:
  virtual ~IScene() = default;
  /// Deletes the scene.
  virtual void Release() = 0;
  /// The cell or occluder registered under the id, or null.
  virtual void* FindById(uint16_t id) const = 0;
  /// The cell registered under the id, or null (also when the id is an occluder's).
  virtual SceneCell* FindCellById(uint16_t id) const = 0;
  virtual uint32_t GetCellGroupCount() const = 0;
  /// The cell group at the index, or null past the end.
  virtual SceneCellGroup* GetCellGroup(uint32_t index) const = 0;
  /// Sets the enabled bit of the occluder registered under the id; nothing for another id.
  virtual void SetOccluderEnabled(uint16_t id, bool on) = 0;
  /// The enabled bit of the id's occluder; false for another id.
  virtual bool IsOccluderEnabled(uint16_t id) const = 0;
  virtual void SetTerrainCallback(ISceneTerrainCallback* callback) = 0;
  virtual ISceneTerrainCallback* GetTerrainCallback() const = 0;
  virtual uint32_t GetLightMask() const = 0;
  virtual void SetLightMask(uint32_t mask) = 0;
  virtual void SetLightFilterMask(uint32_t mask) = 0;
  virtual void SetLightFilterValue(uint32_t value) = 0;
  virtual void SetDrawFilterMask(uint32_t mask) = 0;
  virtual void SetDrawFilterValue(uint32_t value) = 0;
  virtual uint32_t LightFilterMask() const = 0;
  virtual uint32_t LightFilterValue() const = 0;
  virtual uint32_t DrawFilterMask() const = 0;
  virtual uint32_t DrawFilterValue() const = 0;
  /// Moves every cell group by the offset.
  virtual void ShiftOrigin(const Vector4& offset) = 0;
  /// Sets the links-dirty flag; returns whether it was set before.
  virtual bool MarkLinksDirty() = 0;
  /// Clears and remakes the links of entities and lights to cells (full, or whenever the
  /// flag is clear), else relinks the lights queued since; the flag is clear after.
  virtual void RebuildLinks(bool full) = 0;

  /// Culls one view seen from the cells (none: from the camera's), telling the callbacks
  /// (optional) before and after; asked during a view, the request runs after it.
  virtual void ComputeVisibility(const RenderParams& view, SceneCell* const* cells, uint32_t count,
                                 VisibilityCallbacks* callbacks) = 0;
  /// Returns once the culling jobs of the view have finished.
  virtual void WaitForCulling() = 0;
  /// Draws every entity in the view's frustum, cells and portals ignored.
  virtual void DrawEntitiesInView(const RenderParams& view) = 0;

  /// A new plain entity, or null.
  virtual SceneEntity* CreateEntity() = 0;
  virtual uint32_t GetEntityCount() const = 0;
  /// The public interface of the entity at the index (a light's ISceneLight part), or null
  /// past the end.
  virtual void* GetEntity(uint32_t index) const = 0;
  /// A new light from the light resource, or null.
  virtual ISceneLight* CreateLight(const void* resource) = 0;
  virtual uint32_t GetLightCount() const = 0;
  /// The light in the slot, or null for an empty slot or past the end.
  virtual ISceneLight* GetLight(uint32_t index) const = 0;
  /// Refreshes every entity.
  virtual void UpdateAllEntities() = 0;
  /// Forgets the reference of every entity's fade.
  virtual void ResetEntityFades() = 0;
  /// Moves each listed fade by the time step; settled ones leave the list.
  virtual void UpdateEntityFades(float dt) = 0;

  /// Joins or parts the two cells of a cell link, or opens or closes both portals of a pair.
  virtual void SetPortalEnabled(ScenePortalLink* portal, bool on) = 0;
  virtual bool IsPortalEnabled(const ScenePortalLink* portal) const = 0;
  /// The object that maps points to cells for the culler: a cell group outside the scene's
  /// list, or null.
  virtual void SetCellResolver(void* resolver) = 0;

  /// The cell that contains the point, searched in every loaded group not hung beneath a
  /// cell (and the groups hung beneath the cells on the way), or null.
  virtual SceneCell* FindCell(const Vector4& point) const = 0;
  /// The cells that meet the query (with the point flag, of a sphere or cone query, those
  /// that contain its first point), at most `capacity` written; extra cells are counted and
  /// the count is clamped. The overflow byte, when given, is set when a group's cells did
  /// not cover the query. The name only labels the caller.
  virtual uint32_t FindCells(const BasicCullingVolume& query, SceneCell** cells, uint32_t capacity, bool pointFlag,
                             const char* name, uint8_t* overflow) = 0;
  /// Nine spherical-harmonic colour coefficients {r, g, b, 0} of the ambient light at the
  /// point, with a colour, a word and a value; neutral outside every cell. Always true.
  virtual bool SampleAmbientLight(const Vector4& point, Vector4* sh, Vector4* colour, uint32_t* word, float* value) = 0;
  /// The entities and terrain with geometry inside the square perspective frustum of the
  /// camera, in a captured model of the device; null when the device makes none. Rewinds
  /// the frame arena: never while a visibility computation runs.
  virtual CapturedModel* CaptureGeometry(const Matrix& camera, float fieldOfView, float nearDistance, float farDistance,
                                         uint32_t flags) = 0;

  /// Opens a child scene of the device whose drawing is clipped by the view's clip plane;
  /// null without a device.
  virtual IRenderScene* BeginClippedChildScene(const SceneViewDesc* view, IRenderSurface* colourTarget,
                                               IRenderSurface* depthTarget, uintptr_t wordA, uintptr_t wordB) = 0;
  /// Holds one reference to the object (or none), giving up the previous one's.
  virtual void SetAttachedObject(RCObject* object) = 0;
  virtual RCObject* GetAttachedObject() const = 0;
};

/// The scene of the process: an empty scene of its own until the world installs its scene.
ServiceSlot<IScene>& SceneSlot();
inline IScene& GetScene() { return SceneSlot().Get(); }

}  // namespace zyn
