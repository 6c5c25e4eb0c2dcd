#pragma once
// What an instance drawable needs of the render core and the scene, which sit above the
// instance layer: the render model instance of one model, the device's draw parameters
// (matrix state), the device itself (creation, the current frame and view, LOD scaling),
// the effects component's fade, and the scene entity the drawable keeps in step. Until
// those subsystems install theirs, the least device creates no model instances and no
// draw parameters, frame 0 with a LOD factor of 1 at the origin, draws no lists, and runs
// the skinning jobs on the job workers (SkinningJobs.h); the least scene keeps no entities;
// the least effects hold nothing and register no outlines.
//
//   zyn::ScopedService<zyn::DrawableRenderDevice> use(zyn::DrawableRenderDeviceSlot(), fake);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/drawing/Drawable.h"
#include "engine/instance/drawing/StencilState.h"

namespace zyn {

class CapturedModel;
class CommonMaterial;
class CommonRenderModel;
class Instance;
class InstanceDrawable;
class RenderTexture;
class SceneEntity;
struct GroupRecord;
struct GroupState;
struct IntroRecord;
struct ObjectModel;

/// The device's matrix state of one drawable: the bone matrices and parameter vectors a
/// draw reads.
class IMatrixState {
 public:
  virtual ~IMatrixState() = default;
  virtual void SetMatrixCount(uint32_t count) = 0;
  /// The current (and optionally previous) matrices, `count` of them (1 in single-matrix mode).
  virtual void BindMatrices(const Matrix* current, const Matrix* previous, uint32_t count) = 0;
  /// The parameter vectors, all of them: those past `count` go.
  virtual void SetParamVectors(const Vector4* vectors, uint32_t count) = 0;
  /// Parameter vector `index`, the others kept (zeros where none were set before it).
  virtual void SetVector(uint32_t index, const Vector4& value) = 0;
  virtual void CopySkinningPalette() = 0;
  /// True when something already filled the parameters this frame.
  virtual bool IsFilled() const = 0;
  virtual void Finish() = 0;
  /// Gives the parameters back to the device.
  virtual void Release() = 0;
};

/// One model of an object as the render core draws it for one instance.
class RenderModelInstance {
 public:
  /// The fade of every group.
  static constexpr int32_t kAllGroups = -1;

  virtual ~RenderModelInstance() = default;
  virtual uint32_t MatrixCount() const = 0;
  /// The model's kind word (bit 0: focusable, bit 30: may be drawn this way; negative: special).
  virtual int32_t KindWord() const = 0;
  /// The flags of the model's mesh (0x1000: not drawn in the second pass).
  virtual uint32_t MeshFlags() const = 0;
  /// The mesh's two draw range values (the far one 3.4028235e38 when unbounded).
  virtual void MeshRange(float& nearRange, float& farRange) const = 0;
  virtual void SetFade(float fade, int32_t group) = 0;
  virtual void SetGroupHidden(uint32_t group, bool hidden) = 0;
  virtual void SetParamVector(uint32_t index, const Vector4& value) = 0;
  virtual Vector4 GetParamVector(uint32_t index) const = 0;
  virtual uint32_t GetPassMask() const = 0;
  virtual void SetPassMask(uint32_t mask) = 0;
  virtual void SetOverlayValue(float value) = 0;
  /// Forgets per-drawable state (stencil) so the next draw starts clean.
  virtual void ResetState() = 0;
  /// The model's own per-frame advance.
  virtual void Advance() = 0;
  /// Its materials: their count, flag bytes and pass words.
  virtual uint32_t MaterialCount() const = 0;
  virtual uint8_t MaterialFlags(uint32_t material) const = 0;
  virtual uint32_t MaterialPassWord(uint32_t material) const = 0;
  virtual void SetMaterialPassWord(uint32_t material, uint32_t word) = 0;
  virtual void SetHighlight(bool on) = 0;
  virtual void SetCameraCentred(bool on) = 0;
  /// A stencil state for the next draws; null for none.
  virtual void SetStencil(const StencilState* state) = 0;
  /// True when the model needs the alternative stencil state (extra models).
  virtual bool WantsAlternativeStencil() const = 0;
  virtual void Draw(IMatrixState& params, float weight) = 0;
  /// Gives the model instance back to the device.
  virtual void Release() = 0;

  // The render core's operations on the groups and parameters of a placement. A key
  // selects groups: kAllGroups all, else those whose key (or, for key 0, whose material's
  // id) equals it. An instance without groups, as here, changes nothing and answers
  // null or 0.
  virtual CommonRenderModel* GetModel() { return nullptr; }
  /// Texture slot 0..4 of the matching groups.
  virtual void SetGroupTexture(int32_t /*key*/, uint32_t /*slot*/, RenderTexture* /*texture*/) {}
  virtual void SetGroupFloat(int32_t /*key*/, float /*value*/) {}
  /// Groups whose default material is `from` take `to` (null: their default again).
  virtual void ReplaceMaterial(const CommonMaterial* /*from*/, CommonMaterial* /*to*/) {}
  virtual void SetGroupMaterial(int32_t /*key*/, CommonMaterial* /*material*/) {}
  virtual CommonMaterial* GetGroupMaterial(int32_t /*key*/) { return nullptr; }
  virtual void EnableOpacityPass(bool /*enabled*/) {}
  virtual void SetOpacity(float /*opacity*/) {}
  virtual bool IsOpacityPassEnabled() const { return false; }
  /// Four words standing in for words 11 to 14 of the groups' material data; null removes them.
  virtual void SetGroupMaterialOverride(int32_t /*key*/, const uint32_t* /*words*/) {}
  virtual void SetModelFlag(bool /*set*/) {}
  virtual void SetMatrix(const Matrix* /*matrix*/) {}
  virtual void SetParams(float /*a*/, float /*b*/) {}
  virtual void SetGroupFloat2(int32_t /*key*/, float /*value*/) {}
  virtual void SetGroupWord(int32_t /*key*/, uint32_t /*word*/) {}
  virtual uint32_t GetGroupWord(int32_t /*key*/) { return 0; }
  virtual uint32_t GetGroupCount() const { return 0; }
  virtual GroupRecord* GetGroupRecord(uint32_t /*index*/) { return nullptr; }
  virtual GroupState* GetGroupState(uint32_t /*index*/) { return nullptr; }
  /// Adds the visible, capturable groups' triangles, placed by `world`, to a captured model.
  virtual void Capture(CapturedModel* /*model*/, const Matrix& /*world*/) {}
  virtual uint32_t GetPassUnion() const { return 0; }
};

/// A skinning record of a large skeleton, built in frame memory by the skinning submission
/// and read by the skinning job on a worker.
struct SkinningRecord {
  const Matrix* current;
  const Matrix* previous;
  uint32_t matrixCount;
  IMatrixState* params;
};

class DrawableRenderDevice {
 public:
  virtual ~DrawableRenderDevice() = default;
  /// A model instance of the model record; null when it has no render resource.
  virtual RenderModelInstance* CreateRenderModelInstance(const ObjectModel& model) = 0;
  /// A model instance of a model resource by its id; null when no such resource is loaded.
  /// The caller gives it back with Release.
  virtual RenderModelInstance* CreateRenderModelInstanceOfResource(uint32_t resourceId) = 0;
  /// Fresh draw parameters; null when the device has none.
  virtual IMatrixState* CreateMatrixState() = 0;
  /// The frame the device is building.
  virtual uint32_t CurrentFrameIndex() = 0;
  /// The current view's LOD factor and camera position.
  virtual float ViewLodFactor() = 0;
  virtual Vector3 CameraPosition() = 0;
  /// A distance scaled by the view's LOD factor.
  virtual float ScaleLodDistance(float distance, float factor) = 0;
  /// The render core's three material pass bits (0, 1, 2).
  virtual uint32_t MaterialPassBit(uint32_t which) = 0;
  /// True while the lens effect's highlight is on and the game flow allows it.
  virtual bool IsHighlightModeActive() = 0;
  /// True when the player's hair groups 3 and 4 are hidden (the Direct3D 11 back end with
  /// the hair quality setting 1); otherwise the player hides groups 40 and 41.
  virtual bool HidesPlayerHairGroupsLow() = 0;
  /// The render core's packing of a stencil test {enabled, comparison, pass operation,
  /// reference, read mask, write mask}.
  virtual StencilState PackStencil(uint32_t comparison, uint32_t passOperation, uint32_t reference) = 0;
  /// Frame memory for a skinning record; null when the frame has none left.
  virtual SkinningRecord* AllocateSkinningRecord() = 0;
  /// Queues the skinning job of a record on the render job workers.
  virtual void QueueSkinningJob(SkinningRecord& record) = 0;
  /// Draws a list of pass entries with the scene's arguments.
  virtual void DrawList(const DrawListCall& call, const uint32_t* entries, uint32_t count) = 0;
};
ServiceSlot<DrawableRenderDevice>& DrawableRenderDeviceSlot();

/// The render core's material pass bit `which` (0, 1, 2), the same for every device.
uint32_t RenderCoreMaterialPassBit(uint32_t which);
/// The render core's stencil packing, the same for every device.
StencilState PackRenderCoreStencil(uint32_t comparison, uint32_t passOperation, uint32_t reference);

/// What the scene synchroniser gives an entity.
struct DrawableSceneUpdate {
  static constexpr uint32_t kHasVisibility = 0x1;
  static constexpr uint32_t kHasMatrix = 0x8;  ///< also: the entity moves
  static constexpr uint32_t kAnimationChanged = 0x20;
  static constexpr uint32_t kVisibilityChanged = 0x40;
  uint32_t flags = 0;
  bool visible = false;
  bool moves = false;
  Matrix matrix = {};
  BoundingVolume bounds = {};  ///< with kHasMatrix: the drawable's bounds at that matrix
};

class DrawableScene {
 public:
  virtual ~DrawableScene() = default;
  /// Creates and places the instance's scene entity for the drawable; null when refused.
  virtual SceneEntity* CreateEntity(Instance& instance, InstanceDrawable& drawable) = 0;
  /// The instance goes: its entity leaves the scene (the drawable stays the instance's).
  virtual void ReleaseEntity(SceneEntity* entity) = 0;
  virtual void UpdateEntity(SceneEntity* entity, const DrawableSceneUpdate& update) = 0;
  /// Sets, then clears, entity flag bits (0x10: the entity has overlays).
  virtual void SetEntityFlags(SceneEntity* entity, uint32_t set, uint32_t clear) = 0;
  /// Moves an entity into a unit's cell group, or into the scene's global one.
  virtual void MoveEntityToCellGroup(SceneEntity* entity, void* cellGroup) = 0;
  virtual void MoveEntityToGlobalCellGroup(SceneEntity* entity) = 0;
};
ServiceSlot<DrawableScene>& DrawableSceneSlot();

/// The effects component's share of drawing.
class DrawableEffects {
 public:
  virtual ~DrawableEffects() = default;
  /// The effects fade value and fade-group byte; false without an effects component.
  virtual bool FindFade(Instance& instance, float& fade, uint8_t& fadeGroup) = 0;
  /// True when the effects component forces the instance drawn.
  virtual bool ForcesDraw(Instance& instance) = 0;
};
ServiceSlot<DrawableEffects>& DrawableEffectsSlot();

/// The players' and the game renderer's share of drawing.
class DrawableHighlights {
 public:
  virtual ~DrawableHighlights() = default;
  /// True for the player, or an inventory member it carries, while that player's
  /// highlight is not disabled.
  virtual bool IsHighlightedPlayerPart(Instance& instance) = 0;
  /// True for the instance the first local player holds.
  virtual bool IsHeldByFirstLocalPlayer(Instance& instance) = 0;
  /// Registers a drawn model with the game renderer's outline service.
  virtual void RegisterOutline(const IntroRecord& record, RenderModelInstance* model, SceneEntity* sceneEntity) = 0;
};
ServiceSlot<DrawableHighlights>& DrawableHighlightsSlot();

}  // namespace zyn
