#pragma once
// A convex region of the world with an axis box, a grid of entity bins, static portals to
// neighbouring cells, explicit links to other cells and the occluders its data lists. A cell
// belongs to one group and is built from one cell record of the group's data.
//
//   zyn::SceneCell* quay = group->GetCell(0);
//   quay->SetActive(false);                              // a switched-off interior
//   for (uint32_t i = 0; i < quay->GetPortalCount(); ++i) Visit(quay->GetPortalTarget(i));
//
// Lists that the cell owns remove an element by moving the last one into its place.

#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/scene/cells/CellGroupData.h"
#include "engine/scene/cells/SceneCellBin.h"
#include "engine/scene/cells/SceneCellContainer.h"
#include "engine/scene/cells/ScenePlacementTransform.h"
#include "engine/scene/cells/ScenePortal.h"
#include "engine/scene/terrain/SceneTerrainInstance.h"
#include "engine/scene/visibility/CellViewState.h"
#include "engine/scene/entities/SceneCellLightRecord.h"

namespace zyn {

class CapturedModel;
class IMatrixState;
class RenderModelInstance;
class SceneUserObject;
class ISceneTerrainCallback;
class SceneCellGroup;
class SceneDynamicPortal;
struct Frustum;
struct SeparatingAxisBlock;
struct SharedTerrainInstance;
class SceneEntity;
class SceneLight;
class Scene;
struct SceneLightPath;
struct SceneOccluder;
struct TraversalList;
struct ViewVolume;

class SceneCell : public SceneCellContainer {
 public:
  /// A cell with no data: id -1, one bin, no bounds, active.
  explicit SceneCell(SceneCellGroup* group);
  /// Unlinks the cell from everything that points at it, then detaches its data.
  ~SceneCell();
  SceneCell(const SceneCell&) = delete;
  SceneCell& operator=(const SceneCell&) = delete;

  /// Builds the cell from its record (checked with the group's data before).
  void AttachData(const SceneCellData* data);
  /// Undoes AttachData.
  void DetachData();

  SceneCellGroup* GetCellGroup() const { return group_; }
  int16_t GetId() const { return id_; }
  const char* GetName() const { return name_; }
  const SceneCellData* GetData() const { return data_; }
  SceneCell* GetParent() const { return parent_; }
  /// The device's instance of the render model the data names, or null.
  RenderModelInstance* GetRenderModelInstance() const { return renderModel_; }
  /// Draws the cell's render model at the group's origin offset, through draw parameters the
  /// cell keeps from its first draw; nothing without a model or when the device has none.
  void DrawRenderModel();
  /// Game code's object on the cell: the cell holds a use of it until it is replaced or the
  /// cell goes.
  void SetUserData(SceneUserObject* object);
  SceneUserObject* GetUserData() const { return userData_; }
  /// Whether the cell has bounds; writes its centre and half extent.
  bool GetBounds(Vector4* centre, Vector4* halfExtent) const;
  bool HasBounds() const { return hasBounds_; }
  uint32_t GetBinCount() const { return static_cast<uint32_t>(bins_.size()); }
  const SceneCellBin& GetBin(uint32_t index) const { return bins_[index]; }
  SceneCellBin& GetBin(uint32_t index) { return bins_[index]; }

  /// Static portals, then dynamic portals, then linked cells, then outgoing links.
  uint32_t GetPortalCount() const;
  /// The target of entry i in the order of GetPortalCount, or null.
  SceneCell* GetPortalTarget(uint32_t index) const;
  /// The vertices of portal i (static or dynamic) and their count; null and 0 past them.
  const Vector4* GetPortalVertices(uint32_t index, uint32_t* count) const;
  /// The user value of portal i: a static portal's link record's (0 without one), a dynamic
  /// portal's own; 0 past them.
  uint32_t GetPortalUserValue(uint32_t index) const;
  uint32_t GetStaticPortalCount() const { return static_cast<uint32_t>(portals_.size()); }
  ScenePortal& GetStaticPortal(uint32_t index) { return portals_[index]; }
  /// Sets the target of static portal k (a name-bound target found later).
  void SetPortalTarget(uint32_t k, SceneCell* target) { portals_[k].targetCell = target; }

  /// A portal of this cell into `target` (or none yet) through the convex polygon of the
  /// vertices, open when a target is given; `mode` says how it ties the groups together
  /// (SceneDynamicPortal). Null for fewer than 3 or more than 64 vertices.
  SceneDynamicPortal* CreateDynamicPortal(SceneCell* target, const Vector4* vertices, uint32_t count, int32_t mode);
  uint32_t GetDynamicPortalCount() const { return static_cast<uint32_t>(dynamicPortals_.size()); }
  SceneDynamicPortal* GetDynamicPortal(uint32_t index) const { return dynamicPortals_[index]; }
  /// Forgets a dynamic portal of this cell that is going.
  void RemoveDynamicPortal(const SceneDynamicPortal* portal);
  /// Portals of other cells whose target is this cell.
  uint32_t GetIncomingPortalCount() const { return static_cast<uint32_t>(incomingPortals_.size()); }
  ScenePortal* GetIncomingPortal(uint32_t index) const { return incomingPortals_[index]; }
  void AddIncomingPortal(ScenePortal* portal) { incomingPortals_.push_back(portal); }
  void RemoveIncomingPortal(const ScenePortal* portal);
  /// Updates the lights of this (active) cell that touch the portal's box, at most 512, or
  /// queues them while the scene's links are dirty.
  void RelightThroughPortal(const ScenePortal& portal);

  /// The linked cells of the data (up to the count the data gives).
  uint32_t GetLinkedCellCount() const { return static_cast<uint32_t>(linkedCells_.size()); }
  SceneCell* GetLinkedCell(uint32_t index) const { return linkedCells_[index]; }
  bool ListsLinkedCell(const SceneCell* other) const;
  /// Adds `other` to the linked cells when the data lists it and it is not listed now; false
  /// (nothing added) when the list already holds every cell the data has room for.
  bool AddLinkedCell(SceneCell* other);
  /// Removes `other` from the linked cells; false when it was not listed.
  bool RemoveLinkedCell(SceneCell* other);

  /// An outgoing link to `other` (and an incoming one on it). The cell's lights that may
  /// enter an active `other` are updated, or queued while the scene's links are dirty.
  void Link(SceneCell* other);
  void Unlink(SceneCell* other);
  /// Whether an outgoing link leads to `other`.
  bool LinksTo(const SceneCell* other) const;
  /// Stores the flag; a change relights the cell's lights and, when it opens, the lights of
  /// every cell with an open portal, a linked-cell entry or a link into it (at most 512).
  void SetActive(bool on);
  /// Whether an open portal, a linked-cell entry or an outgoing link leads into `cell`.
  bool LeadsInto(const SceneCell* cell) const;
  bool IsActive() const { return active_; }
  /// Whether the data keeps lights of the directional kind out of the cell.
  bool BarsDirectionalLights() const;
  /// The mark a query sets on the cells it has reached.
  uint8_t GetQueryMark() const { return queryMark_; }
  void SetQueryMark(uint8_t mark) { queryMark_ = mark; }
  /// The state of the view being culled (the culler's).
  CellViewState view;
  // The view's walk (visibility/CellTraversal.cpp, CellGathering.cpp).
  /// Enters the cell with the volume it is seen through: lists it, creates, flags or grows its
  /// view volume, visits its linked cells as one group and queues the walk on from it.
  void Visit(Scene& scene, const Vector4& eye, TraversalList& list, ViewVolume* volume);
  /// The walk on from an active cell entered with `admitted` (the list's entry `entryIndex`):
  /// its linked group, then the traversal jobs over its portals.
  void WalkOn(Scene& scene, const Vector4& eye, TraversalList& list, ViewVolume* admitted, uint32_t entryIndex);
  /// Queues traversal jobs over the cell's open portals into active, unmarked cells.
  void QueuePortalTraversal(Scene& scene, const Vector4& eye, const TraversalList& list, ViewVolume* volume);
  /// A traversal job's results: each neighbour reached is visited.
  static void PortalTraversalDone(void* owner, void* block, void* argument);
  /// Sends the cell's contents in batches to occlusion-tree jobs against the volume.
  void GatherForOcclusion(Scene& scene, ViewVolume& volume);
  /// An occlusion-tree job's results: what passed is marked and listed for the view.
  static void ApplyOcclusionResults(void* owner, void* block, void* argument);
  /// The cell's view volume as shared terrain is seen through it: a copy in the frame arena
  /// with the cell's occluder polygons carved in, or the volume itself when it has none.
  ViewVolume* OccludedVolume(Scene& scene) const;
  /// Whether the cell has linked cells or outgoing links: a group visited as one.
  bool HasLinks() const { return !linkedCells_.empty() || !outgoingLinks_.empty(); }
  uint32_t GetOutgoingLinkCount() const { return static_cast<uint32_t>(outgoingLinks_.size()); }
  SceneCell* GetOutgoingLink(uint32_t index) const { return outgoingLinks_[index]; }
  /// Cells with an outgoing link into this one.
  uint32_t GetIncomingLinkCount() const { return static_cast<uint32_t>(incomingLinks_.size()); }
  SceneCell* GetIncomingLink(uint32_t index) const { return incomingLinks_[index]; }

  /// Places terrain of `owner` in the cell, with a transform or none: its record gets its
  /// world box, render instance and node blocks, and, unless it ignores lights, the cell's
  /// lights that link objects.
  SceneTerrainInstance& AddPlacement(const SceneCellPlacement& entry, const ScenePlacementTransform* transform,
                                     SceneCellGroup* owner);
  /// Places each entry of the list (a count, then 16-byte entries) for the cell's group and
  /// remembers the list for RemovePlacements.
  void AddPlacements(const uint32_t* list);
  /// Removes the first record of that object pointer, giving up its render instance; false
  /// when none is placed.
  bool RemovePlacement(const void* object);
  /// Removes the objects of the list AddPlacements remembered and forgets the list.
  void RemovePlacements();
  /// Moves the world box of every record of `owner` by `delta`.
  void ShiftPlacements(const SceneCellGroup* owner, const Vector4& delta);
  uint32_t GetPlacedObjectCount() const { return static_cast<uint32_t>(placed_.size()); }
  const SceneTerrainInstance& GetPlacedObject(uint32_t index) const { return placed_[index]; }
  SceneTerrainInstance& GetPlacedObject(uint32_t index) { return placed_[index]; }
  /// Links a light that links objects to every record that takes lights.
  void LinkLightToTerrain(SceneLight* light);
  /// Unlinks the light from every record.
  void UnlinkLightFromTerrain(const SceneLight* light);
  /// Lists a shared instance (counted by its container): built on its first listing, it
  /// then takes the cell's object-linking lights unless it ignores lights.
  void AddSharedInstance(SharedTerrainInstance* instance);
  /// Takes the instance off the cell's list and the cell off the instance's.
  void RemoveSharedInstance(SharedTerrainInstance* instance);
  /// Hands the render instance of each record that the callback (when given) accepts and
  /// the draw filter passes its world matrix, then each node with geometry that the frustum
  /// reaches, then closes its capture.
  void CaptureTerrain(CapturedModel* model, const Frustum& frustum, ISceneTerrainCallback* callback);
  /// Hands the sink the nodes with geometry of the tree (a checked array of count nodes)
  /// that the block reaches, in tree order; a null block tests nothing.
  static void CaptureNodes(CapturedModel* model, const SeparatingAxisBlock* test, const TerrainNode* nodes,
                           uint32_t count, IRenderTerrainInstance* sink);
  uint32_t GetSharedInstanceCount() const { return static_cast<uint32_t>(sharedInstances_.size()); }
  SharedTerrainInstance* GetSharedInstance(uint32_t index) const { return sharedInstances_[index]; }

  /// Groups hung beneath this cell.
  uint32_t GetChildGroupCount() const { return static_cast<uint32_t>(childGroups_.size()); }
  SceneCellGroup* GetChildGroup(uint32_t index) const { return childGroups_[index]; }
  void AddChildGroup(SceneCellGroup* group) { childGroups_.push_back(group); }
  void RemoveChildGroup(SceneCellGroup* group);

  /// Moves bounds, bins, portals, the group's placed objects and the occluders not yet moved
  /// in this shift by `delta`.
  void Shift(const Vector4& delta);
  /// Clears every portal target and linked-cell entry that leads into `group`.
  void ForgetTargetsIn(const SceneCellGroup* group);

  // Lights (SceneCellLights.cpp): the lights registered in the cell and the records of the
  // dynamic lights carried into it, from which the entities of its bins are linked.
  const std::vector<SceneLight*>& GetLights() const { return lights_; }
  /// Appends the light to the cell's light list unless it is listed.
  void AddLight(SceneLight* light);
  /// Takes the light off the cell's list and frees its record (the light's list is the
  /// caller's).
  void RemoveLight(SceneLight* light);
  const std::vector<SceneCellLightRecord>& GetLightRecords() const { return lightRecords_; }
  /// The index of the light's record, or -1.
  int32_t FindLightRecord(const SceneLight* light) const;
  /// A record for the light; an object-linking light gets one below 64 (a record of a light
  /// that links no objects moves up for it), else -1.
  int32_t AddLightRecord(SceneLight* light);
  /// Links the entity with the lights whose masks cover the bin (wholly, or partly and its
  /// bounds are reached).
  void LinkEntityLights(SceneEntity* entity, SceneCellBin* bin);
  /// Whether the light of this cell may go on into `target`.
  bool CanLightEnter(const SceneLight& light, const SceneCell& target, bool ignoreMark) const;
  /// Marks the bins the light's record covers and links their entities.
  void ComputeLightMasks(SceneLight* light);
  void ClearLightMasks(uint32_t record);
  /// Enters the light into the cell and carries it on through links and open portals.
  void PropagateLight(SceneLight* light, SceneLightPath& path, ViewVolume* volume);
  void PropagateLightThroughPortals(SceneLight* light, SceneLightPath& path, ViewVolume* volume);
  void PropagateLightThroughPortal(uint32_t k, SceneLightPath& path, SceneLight* light, ViewVolume* volume);
  /// A light casting near shadows is cut by the cell's occluders: a volume of `volume` or of
  /// the light with them carved in (one use on the heap, or in the frame memory of
  /// `frameMemory` when given), or `volume` itself when the cell has none. Every occluder's
  /// visit counter rises by one.
  ViewVolume* AddOccludersToViewVolume(ViewVolume* volume, uint32_t key, const SceneLight& light,
                                       Scene* frameMemory = nullptr);
  /// The most occluders one volume is carved by.
  static constexpr uint32_t kMaxCellOccluders = 64;
  /// Raises the visit counter of every occluder of the cell and lists, nearest first, those
  /// enabled, not yet used on the path, within their reach of the eye and (with a light's
  /// key) not skipped by lights; returns how many were listed in `kept` (room
  /// kMaxCellOccluders). The cell must have data.
  uint32_t SelectOccluders(const Vector4& eye, uint32_t key, SceneOccluder** kept);
  /// Lowers the visit counter of every occluder of the cell again.
  void LowerOccluderVisits();
  // The view's occluders (visibility/CellOccluders.cpp).
  /// The volume a view enters the cell with: `volume` itself, or a copy in the frame arena
  /// with the cell's selected occluders carved in. The occluders' visit counters stay raised
  /// until LowerOccluderVisits.
  ViewVolume* AdmitThroughOccluders(Scene& scene, ViewVolume* volume);
  /// Carves every enabled occluder of the cell into the volume, nearest the volume's eye first.
  void ApplyOccluders(ViewVolume& volume);
  /// Whether the cell's data lists occluder polygons.
  bool HasOccluderPolygons() const;
  /// Carves each of the cell's occluder polygons, placed at its group's origin, into the
  /// volume; a polygon whose back the volume's eye sees hides nothing.
  void ApplyOccluderPolygons(ViewVolume& volume) const;
  /// The cell's view volume of the view, with its pending occluders carved in first; null
  /// when the view did not reach the cell.
  ViewVolume* GetViewVolume();
  /// The cell goes or loses its bins: entities forget them, lights forget the cell.
  void ReleaseLightsAndEntities();
  /// Moves the view volumes and packed trees of the light records by delta.
  void ShiftLightRecords(const Vector4& delta);

 private:
  void BuildBins(const SceneCellHeader& header);
  /// Links the cell's object-linking lights to the record.
  void LinkCellLights(SceneTerrainInstance& record, bool checkDuplicates);
  void PlaceDataObjects(const SceneCellHeader& header);
  void WriteBackPointer(const SceneCellHeader& header, SceneCell* from, SceneCell* to);
  /// The record of static or dynamic portal i, or null past them.
  const ScenePortal* PortalRecord(uint32_t index) const;

  SceneCell* parent_ = nullptr;
  std::vector<SceneCellBin> bins_;
  int16_t id_ = -1;
  Vector4 centre_{0.0f, 0.0f, 0.0f, 0.0f};
  Vector4 halfExtent_{1.0f, 1.0f, 1.0f, 0.0f};
  bool hasBounds_ = false;
  std::vector<ScenePortal> portals_;
  std::vector<SceneCell*> linkedCells_;
  uint32_t linkedCellRoom_ = 0;
  std::vector<SceneDynamicPortal*> dynamicPortals_;
  std::vector<SceneCell*> outgoingLinks_;
  std::vector<ScenePortal*> incomingPortals_;
  std::vector<SceneCell*> incomingLinks_;
  std::vector<SceneCellGroup*> childGroups_;
  std::vector<SceneTerrainInstance> placed_;
  std::vector<SharedTerrainInstance*> sharedInstances_;
  const uint32_t* pendingPlacements_ = nullptr;
  bool active_ = true;
  uint8_t queryMark_ = 0;
  const SceneCellData* data_ = nullptr;
  const char* name_ = "Cell";
  std::vector<SceneLight*> lights_;
  std::vector<SceneCellLightRecord> lightRecords_;
  RenderModelInstance* renderModel_ = nullptr;
  IMatrixState* renderModelParams_ = nullptr;
  SceneUserObject* userData_ = nullptr;
};

}  // namespace zyn
