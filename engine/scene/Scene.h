#pragma once
// The database of what can be seen, with the working memory of its per-view culler: a
// 2 MB frame arena that everything one view computes is bump-allocated from, a 256 KB job
// arena that the culling jobs keep their results in, the allocator that hands per-view
// structures frame memory, the id map of its cells and occluders, and the view's filters.
//
//   zyn::SceneFactory* factory = zyn::CreateSceneFactory();   // once, at start-up
//   zyn::Scene* scene = factory->Create(device, {nullptr, 1});
//   scene->SetTerrainCallback(&callback);
//   ...
//   scene->Release();                                          // unregisters and deletes
//
// Used from one thread at a time. Every arena step is checked against the arena's end:
// a view that needs more than an arena holds is a fatal error naming the arena.

#include <cstdint>
#include <vector>

#include "engine/core/memory/LinearArena.h"
#include "engine/core/refcount/RCObject.h"
#include "engine/render/params/RenderParams.h"
#include "engine/scene/IScene.h"
#include "engine/scene/SceneKey.h"
#include "engine/scene/culling/CullingArray.h"
#include "engine/scene/culling/Plane.h"
#include "engine/scene/culling/SeparatingAxisSet.h"
#include "engine/scene/jobs/JobTHAllocator.h"
#include "engine/scene/visibility/SceneViewState.h"
#include "engine/scene/volumes/ViewVolume.h"

namespace zyn {

class CommonRenderDevice;
class ISceneTerrainCallback;
class SceneCell;
class SceneCellGroup;
class SceneEntity;
class SceneLight;
struct SceneCellGroupRecord;

class Scene final : public IScene {
 public:
  /// Bytes of the frame arena ("zynScene") and the job arena ("zynSceneJob").
  static constexpr uint32_t kFrameArenaBytes = 0x200000;
  static constexpr uint32_t kJobArenaBytes = 0x40000;
  /// Scene-owned view volumes; the first is scratch for transformed terrain batches.
  static constexpr uint32_t kViewVolumes = 16;
  /// Scene-owned separating-axis sets, each reserved to kReservedAxes axes; the first is
  /// scratch for geometry capture.
  static constexpr uint32_t kAxisSets = 16;
  static constexpr uint32_t kReservedAxes = 64;
  /// Per-view structures are handed counts rounded up to this.
  static constexpr uint32_t kArenaCountStep = 4;
  /// Room reserved at construction: entities and light slots.
  static constexpr uint32_t kReservedGroups = 32;
  static constexpr uint32_t kReservedEntities = 8192;
  static constexpr uint32_t kReservedLightSlots = 2048;

  /// Per-view culling storage from the scene's frame arena.
  struct THAlloc {
    class VirtualAlloc final : public CullingAllocator {
     public:
      explicit VirtualAlloc(Scene* scene) : scene_(scene) {}
      /// The count rounded up to 4 elements, 16-byte aligned, from the frame arena.
      void Alloc(CullingArray* array, uint32_t elementSize, uint32_t count, uint32_t tag) override;
      /// Nothing: the arena is rewound as a whole.
      void Free(const CullingBlock&, uint32_t, uint32_t) override {}

     private:
      Scene* scene_;
    };
  };

  /// A scene for the device, in neither registry list yet.
  explicit Scene(CommonRenderDevice* device);
  ~Scene() override;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// What an id names.
  enum class IdKind : uint8_t { kCell, kOccluder };

  /// Unregisters the scene and deletes it.
  void Release() override;

  void* FindById(uint16_t id) const override;
  SceneCell* FindCellById(uint16_t id) const override;
  void SetOccluderEnabled(uint16_t id, bool on) override;
  bool IsOccluderEnabled(uint16_t id) const override;
  void ShiftOrigin(const Vector4& offset) override;
  /// Registers a cell or an occluder under its id (a later equal id replaces the entry).
  void RegisterId(uint16_t id, void* entry, IdKind kind);
  /// Removes the id's entry; nothing when it is not there.
  void UnregisterId(uint16_t id);
  /// Ids registered for cells or for occluders.
  uint32_t CountIds(IdKind kind) const;

  /// A group built from loaded data, after its record was checked against the section that
  /// holds it; null (with the reason in *why) for a record that fails or was built before.
  SceneCellGroup* CreateCellGroup(const SceneCellGroupRecord* data, const void* section, size_t size,
                                  const char** why);
  /// Takes the group out of the group list (its deletion follows).
  void RemoveCellGroup(SceneCellGroup* group);
  /// Called by a group that goes: leaves the list, clears every portal target that leads
  /// into it and queues name-bound ones again.
  void ForgetGroup(SceneCellGroup* group);
  /// The first group whose own name equals the text up to its end or a colon, or null.
  SceneCellGroup* FindCellGroupByName(const char* name) const;
  /// Binds static portal k of the cell to "group:?cell" now, or when that group comes.
  void BindPortalTargetByName(const char* reference, SceneCell* cell, uint32_t k);
  /// Forgets the name requests of a cell that goes.
  void DropPendingTargets(const SceneCell* cell);
  /// Requests waiting for a group of their name.
  size_t PendingTargetCount() const { return pending_.size(); }

  uint32_t GetCellGroupCount() const override { return static_cast<uint32_t>(cellGroups_.size()); }
  SceneCellGroup* GetCellGroup(uint32_t index) const override {
    return index < cellGroups_.size() ? cellGroups_[index] : nullptr;
  }

  void SetTerrainCallback(ISceneTerrainCallback* callback) override { terrainCallback_ = callback; }
  ISceneTerrainCallback* GetTerrainCallback() const override { return terrainCallback_; }
  void SetCellResolver(void* resolver) override { cellResolver_ = resolver; }
  SceneCell* FindCell(const Vector4& point) const override;
  uint32_t FindCells(const BasicCullingVolume& query, SceneCell** cells, uint32_t capacity, bool pointFlag,
                     const char* name, uint8_t* overflow) override;
  bool SampleAmbientLight(const Vector4& point, Vector4* sh, Vector4* colour, uint32_t* word, float* value) override;
  CapturedModel* CaptureGeometry(const Matrix& camera, float fieldOfView, float nearDistance, float farDistance,
                                 uint32_t flags) override;
  /// The group-bounds test by kind: a sphere or box holds the point, a cone or capsule by
  /// its own test, the empty kind never, every other kind always.
  static bool BoundsContainPoint(const BasicCullingVolume& bounds, const Vector4& point);
  void* GetCellResolver() const { return cellResolver_; }
  uint32_t GetLightMask() const override { return lightMask_; }
  void SetLightMask(uint32_t mask) override { lightMask_ = mask; }
  void SetLightFilterMask(uint32_t mask) override { lightFilterMask_ = mask; }
  void SetLightFilterValue(uint32_t value) override { lightFilterValue_ = value; }
  void SetDrawFilterMask(uint32_t mask) override { drawFilterMask_ = mask; }
  void SetDrawFilterValue(uint32_t value) override { drawFilterValue_ = value; }
  uint32_t LightFilterMask() const override { return lightFilterMask_; }
  uint32_t LightFilterValue() const override { return lightFilterValue_; }
  uint32_t DrawFilterMask() const override { return drawFilterMask_; }
  uint32_t DrawFilterValue() const override { return drawFilterValue_; }
  /// Whether an item with the draw mask passes the view's draw filter.
  bool PassesDrawFilter(uint32_t itemMask) const { return (drawFilterMask_ & itemMask) == drawFilterValue_; }
  /// Whether a light with the mask is enabled for the view.
  bool PassesLightFilter(uint32_t lightMask) const { return (lightMask & lightFilterMask_) == lightFilterValue_; }
  bool MarkLinksDirty() override;
  void RebuildLinks(bool full) override;
  bool LinksDirty() const { return linksDirty_; }
  /// Updates each light's cell relations (not forced).
  void UpdateLights(SceneLight* const* lights, uint32_t count);
  /// Updates the lights of the cell's light records (at most 512).
  void RelightCell(const SceneCell& cell);
  /// Queues the light for the next RebuildLinks (once).
  void QueueLightRelink(SceneLight* light);
  size_t QueuedRelinkCount() const { return pendingRelinks_.size(); }

  void ComputeVisibility(const RenderParams& view, SceneCell* const* cells, uint32_t count,
                         VisibilityCallbacks* callbacks) override;
  void WaitForCulling() override;
  void DrawEntitiesInView(const RenderParams& view) override;
  const RenderParams& CurrentView() const { return currentView_; }
  /// The culler's copy of the view it culls (its field of view widened by the set-up).
  RenderParams& MutableCurrentView() { return currentView_; }
  /// The per-view state of the culler.
  SceneViewState& ViewState() { return viewState_; }
  const SceneViewState& ViewState() const { return viewState_; }
  /// The frame counter after its increment: one step per culled view.
  uint32_t AdvanceFrameCounter() { return ++frameCounter_; }

  SceneEntity* CreateEntity() override;
  uint32_t GetEntityCount() const override { return static_cast<uint32_t>(entities_.size()); }
  void* GetEntity(uint32_t index) const override;
  ISceneLight* CreateLight(const void* resource) override;
  /// The light itself rather than its interface.
  SceneLight* CreateSceneLight(const void* resource);
  uint32_t GetLightCount() const override { return static_cast<uint32_t>(lightSlots_.size()); }
  /// Every light slot (null where a light was destroyed).
  const std::vector<SceneLight*>& LightSlots() const { return lightSlots_; }
  ISceneLight* GetLight(uint32_t index) const override;
  void UpdateAllEntities() override;
  void ResetEntityFades() override;
  void UpdateEntityFades(float dt) override;
  /// An entity joins the entity array; returns its index.
  uint32_t AddEntity(SceneEntity* entity);
  /// The entity at the index leaves the array; the last takes its place and is returned
  /// (null when it was the last).
  SceneEntity* RemoveEntity(uint32_t index);
  SceneEntity* EntityAt(uint32_t index) const { return entities_[index]; }
  /// A light takes the first empty slot (or a new one); returns the slot.
  uint32_t AddLightSlot(SceneLight* light);
  void ClearLightSlot(uint32_t slot);
  /// Puts the entity's fade at the end of the fade list (once).
  void AddToFadeList(SceneEntity* entity);
  void RemoveFromFadeList(SceneEntity* entity);
  SceneEntity* FadeListHead() const { return fadeHead_; }
  /// Entities whose flagged bit is set, the newest first, chained through the entities.
  SceneEntity* FlaggedHead() const { return flaggedHead_; }
  void LinkFlagged(SceneEntity* entity);
  void UnlinkFlagged(SceneEntity* entity);
  /// Places the entity in the bins its world bounds reach (or its home group's, or group
  /// 0's); true when it has bins.
  bool PlaceEntity(SceneEntity* entity);
  /// The entity joins the bins of a group that became available.
  void AddEntityToGroup(SceneEntity* entity, SceneCellGroup* group);
  /// Lists the entity among those without bins when it has none, else takes it off; called
  /// whenever its bins change. The culler tests those against the view frustum alone.
  void NoteEntityBins(SceneEntity* entity);
  /// The entity goes: off the list of entities without bins.
  void ForgetEntityBins(SceneEntity* entity);
  const std::vector<SceneEntity*>& EntitiesWithoutBins() const { return unbinned_; }
  /// The stamp of the next light update.
  uint64_t NextLightStamp() { return ++lightUpdateCounter_; }

  void SetPortalEnabled(ScenePortalLink* portal, bool on) override;
  bool IsPortalEnabled(const ScenePortalLink* portal) const override;

  IRenderScene* BeginClippedChildScene(const SceneViewDesc* view, IRenderSurface* colourTarget,
                                       IRenderSurface* depthTarget, uintptr_t wordA, uintptr_t wordB) override;
  /// Whether the next traversal clips by the plane, and the plane (its offset negated).
  bool HasClipPlane() const { return clipPlaneSet_; }
  const Vector4& ClipPlane() const { return clipPlane_; }
  /// The clip plane as a view volume's user plane: its offset as the view gave it.
  Plane ClipPlaneAsUserPlane() const { return {clipPlane_.x, clipPlane_.y, clipPlane_.z, -clipPlane_.w}; }
  /// A traversal that used the clip plane ends it.
  void ClearClipPlane();
  void SetAttachedObject(RCObject* object) override { attached_ = object; }
  RCObject* GetAttachedObject() const override { return attached_.Get(); }

  LinearArena& FrameArena() { return frameArena_; }
  LinearArena& JobArena() { return jobArena_; }
  CullingAllocator& ArenaAllocator() { return arenaAllocator_; }
  JobTHAllocator& JobAllocator() { return jobAllocator_; }
  ViewVolume& OwnedViewVolume(uint32_t index) { return viewVolumes_[index]; }
  SeparatingAxisSet& OwnedAxisSet(uint32_t index) { return axisSets_[index]; }
  uint32_t FrameCounter() const { return frameCounter_; }
  CommonRenderDevice* Device() const { return device_; }

 private:
  struct IdEntry {
    uint16_t id;
    IdKind kind;
    void* entry;
  };
  size_t LowerBoundId(uint16_t id) const;
  void ResolvePendingTargets(SceneCellGroup* group);

  struct PendingTarget {
    const char* reference;  ///< "group:?cell"
    SceneCell* cell;
    uint32_t portal;
  };

  CommonRenderDevice* const device_;
  LinearArena frameArena_;
  LinearArena jobArena_;
  THAlloc::VirtualAlloc arenaAllocator_;
  JobTHAllocator jobAllocator_;
  std::vector<SceneCellGroup*> cellGroups_;
  std::vector<IdEntry> idMap_;
  std::vector<PendingTarget> pending_;
  std::vector<const SceneCellGroupRecord*> builtRecords_;
  ISceneTerrainCallback* terrainCallback_ = nullptr;
  void* cellResolver_ = nullptr;
  uint32_t lightMask_ = 0xFFFFFFFFu;
  uint32_t lightFilterMask_ = 0;
  uint32_t lightFilterValue_ = 0;
  uint32_t drawFilterMask_ = 0;
  uint32_t drawFilterValue_ = 0;
  bool linksDirty_ = false;
  std::vector<SceneLight*> pendingRelinks_;
  std::vector<SceneEntity*> entities_;
  std::vector<SceneEntity*> unbinned_;
  std::vector<SceneLight*> lightSlots_;
  SceneEntity* fadeHead_ = nullptr;
  SceneEntity* fadeTail_ = nullptr;
  SceneEntity* flaggedHead_ = nullptr;
  uint64_t lightUpdateCounter_ = 0;
  RenderParams currentView_;
  bool clipPlaneSet_ = false;
  Vector4 clipPlane_{0.0f, 0.0f, -1.0f, 0.0f};
  RCObjectRef<RCObject> attached_;
  uint32_t frameCounter_ = 1;
  SceneViewState viewState_;
  SeparatingAxisSet axisSets_[kAxisSets];
  ViewVolume viewVolumes_[kViewVolumes];
};

/// The receiver of scene creation; it holds nothing.
class SceneFactory {
 public:
  /// A scene for the device, registered under the key: appended to the unkeyed scenes for
  /// SceneKey::None(), else stored in the key's entry, replacing an equal key's scene.
  Scene* Create(CommonRenderDevice* device, const SceneKey& key);
};

/// Makes the process-wide factory (once) and returns it.
SceneFactory* CreateSceneFactory();

}  // namespace zyn
