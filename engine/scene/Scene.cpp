/*
 * Owns the scene's cell groups, id map and culling memory, and keeps the links between them
 * consistent as groups come and go. Ids live in a sorted array that every lookup searches by
 * bisection. A new group is checked, listed, built, and then given the portal targets that were
 * waiting for its name; a group that leaves is removed from the list and from the portals of the
 * remaining groups. Per-view arrays are cut from the frame arena by advancing a pointer, and are
 * not freed one by one.
 */
#include "engine/scene/Scene.h"

#include "engine/core/FatalError.h"
#include <algorithm>
#include <cstring>

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "engine/scene/SceneContents.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/cells/CellGroupData.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/jobs/ScratchAllocator.h"

namespace zyn {

namespace {

/// The allocator the scene's own view volumes take their nodes from.
DefaultCullingAllocator& VolumeNodeAllocator() {
  // Shared by the view volumes of all scenes and created on first use.
  static DefaultCullingAllocator allocator;
  return allocator;
}

}  // namespace

void Scene::THAlloc::VirtualAlloc::Alloc(CullingArray* array, uint32_t elementSize, uint32_t count, uint32_t) {
  LinearArena& arena = scene_->frameArena_;
  // Rounds up to a multiple of 4: 5 becomes (5 + 3) & ~3 = 8, while 8 stays 8. Counts within 3 of
  // the 32-bit limit are left as they are, because the addition would wrap round to a tiny number.
  const uint32_t rounded = count > UINT32_MAX - (kArenaCountStep - 1) ? count : (count + kArenaCountStep - 1) & ~(kArenaCountStep - 1);
  const uint32_t bytes = CullingArenaBytes(elementSize, rounded, arena.name);
  const size_t left = static_cast<size_t>(arena.begin + arena.size - arena.current);
  // Compares against the room left before the pointer moves, so current cannot pass the end of the
  // arena.
  if (bytes > left) FatalError("%s exhausted: %u bytes asked, %zu of %u left\n", arena.name, bytes, left, arena.size);
  array->data = arena.current;
  array->capacity = rounded;
  arena.current += bytes;
}

Scene::Scene(CommonRenderDevice* device)
    : device_(device),
      frameArena_(kFrameArenaBytes, 0, 0, nullptr, "zynScene", 0),
      jobArena_(kJobArenaBytes, 0, 0, nullptr, "zynSceneJob", 0),
      arenaAllocator_(this),
      jobAllocator_(&jobArena_) {
  cellGroups_.reserve(kReservedGroups);
  entities_.reserve(kReservedEntities);
  lightSlots_.reserve(kReservedLightSlots);
  for (SeparatingAxisSet& axes : axisSets_) {
    axes.Init();
    axes.allocator = &DefaultCullingAllocator::Shared();
    axes.Reserve(kReservedAxes);
  }
  for (ViewVolume& volume : viewVolumes_) {
    volume = ViewVolume{};
    volume.Init(&VolumeNodeAllocator());
  }
  // These two groups are built without loaded data and come first in cellGroups_, ahead of any
  // that CreateCellGroup appends.
  for (uint32_t index : {SceneCellGroup::kGlobalGroup, SceneCellGroup::kExteriorGroup}) {
    auto* group = new SceneCellGroup(this, index);
    cellGroups_.push_back(group);
    group->Build();
  }
}

Scene::~Scene() {
  // Entities are deleted before the groups. The group loop relies on each deleted group taking
  // itself out of cellGroups_ through ForgetGroup; otherwise back() would return the same pointer
  // again.
  SceneContents& contents = GetSceneContents();
  while (!entities_.empty()) {
    const size_t before = entities_.size();
    contents.DeleteEntity(entities_.front());
    // An entity leaves the array as it goes; one that did not is taken out here.
    if (entities_.size() == before) entities_.erase(entities_.begin());
  }
  while (!cellGroups_.empty()) delete cellGroups_.back();
  SceneRegistry::Unregister(this);
  for (uint32_t i = kViewVolumes; i-- > 0;) viewVolumes_[i].ReleaseNodes();
  for (uint32_t i = kAxisSets; i-- > 0;) axisSets_[i].ReleaseStorage();
}

void Scene::Release() { delete this; }

// Returns the first position whose id is not below the one asked for. With ids 3, 7 and 12, asking
// for 8 gives 2 and asking for 20 gives 3, the size. Callers must therefore check both the bound
// and the id before using the entry.
size_t Scene::LowerBoundId(uint16_t id) const {
  size_t lo = 0, hi = idMap_.size();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (idMap_[mid].id < id) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

void* Scene::FindById(uint16_t id) const {
  const size_t at = LowerBoundId(id);
  return at < idMap_.size() && idMap_[at].id == id ? idMap_[at].entry : nullptr;
}

void Scene::RegisterId(uint16_t id, void* entry, IdKind kind) {
  const size_t at = LowerBoundId(id);
  if (at < idMap_.size() && idMap_[at].id == id) {
    idMap_[at].entry = entry;
    idMap_[at].kind = kind;
    return;
  }
  // Inserting at the lower bound keeps the map sorted, which LowerBoundId depends on.
  idMap_.insert(idMap_.begin() + static_cast<std::ptrdiff_t>(at), IdEntry{id, kind, entry});
}

SceneCell* Scene::FindCellById(uint16_t id) const {
  const size_t at = LowerBoundId(id);
  // The entry is an untyped pointer, so the kind must be checked before the cast; an occluder's id
  // yields null.
  if (at >= idMap_.size() || idMap_[at].id != id || idMap_[at].kind != IdKind::kCell) return nullptr;
  return static_cast<SceneCell*>(idMap_[at].entry);
}

namespace {

SceneOccluder* OccluderOf(const void* entry) { return static_cast<SceneOccluder*>(const_cast<void*>(entry)); }

}  // namespace

void Scene::SetOccluderEnabled(uint16_t id, bool on) {
  const size_t at = LowerBoundId(id);
  if (at >= idMap_.size() || idMap_[at].id != id || idMap_[at].kind != IdKind::kOccluder) return;
  SceneOccluder* occluder = OccluderOf(idMap_[at].entry);
  occluder->flags = on ? occluder->flags | SceneOccluder::kEnabled : occluder->flags & ~SceneOccluder::kEnabled;
}

bool Scene::IsOccluderEnabled(uint16_t id) const {
  const size_t at = LowerBoundId(id);
  if (at >= idMap_.size() || idMap_[at].id != id || idMap_[at].kind != IdKind::kOccluder) return false;
  return (OccluderOf(idMap_[at].entry)->flags & SceneOccluder::kEnabled) != 0;
}

void Scene::ShiftOrigin(const Vector4& offset) {
  SceneContents& contents = GetSceneContents();
  for (SceneEntity* entity : entities_) contents.ShiftEntity(*entity, offset);
  for (SceneCellGroup* group : cellGroups_) group->ShiftOrigin(offset);
}

IRenderScene* Scene::BeginClippedChildScene(const SceneViewDesc* view, IRenderSurface* colourTarget,
                                            IRenderSurface* depthTarget, uintptr_t wordA, uintptr_t wordB) {
  clipPlaneSet_ = true;
  // The offset is stored negated, and ClipPlaneAsUserPlane negates it back: a view offset of 5 is
  // kept as -5 and handed out as 5. The plane is set even when there is no device, and stays set
  // until ClearClipPlane.
  clipPlane_ = {view->clipPlane.x, view->clipPlane.y, view->clipPlane.z, -view->clipPlane.w};
  if (device_ == nullptr) return nullptr;
  return device_->BeginChildScene(view, colourTarget, depthTarget, wordA, wordB, 0);
}

void Scene::ClearClipPlane() {
  clipPlaneSet_ = false;
  clipPlane_ = {0.0f, 0.0f, -1.0f, 0.0f};
}

void Scene::UnregisterId(uint16_t id) {
  const size_t at = LowerBoundId(id);
  if (at < idMap_.size() && idMap_[at].id == id) idMap_.erase(idMap_.begin() + static_cast<std::ptrdiff_t>(at));
}

uint32_t Scene::CountIds(IdKind kind) const {
  uint32_t count = 0;
  for (const IdEntry& entry : idMap_) count += entry.kind == kind ? 1u : 0u;
  return count;
}

SceneCellGroup* Scene::CreateCellGroup(const SceneCellGroupRecord* data, const void* section, size_t size,
                                       const char** why) {
  // Both checks come before any change, so a rejected record leaves the scene as it was.
  if (!CheckCellGroupData(data, section, size, why)) return nullptr;
  // Records are compared by address. ForgetGroup removes the entry, after which the same record
  // can be built again.
  if (std::find(builtRecords_.begin(), builtRecords_.end(), data) != builtRecords_.end()) {
    if (why != nullptr) *why = "Cell group: the record was built already";
    return nullptr;
  }
  builtRecords_.push_back(data);
  auto* group = new SceneCellGroup(this, data);
  cellGroups_.push_back(group);
  group->Build();
  // Runs after Build because the waiting requests look up cells by name inside this group.
  ResolvePendingTargets(group);
  GetSceneContents().RelinkObjects(*this, *group);
  return group;
}

void Scene::RemoveCellGroup(SceneCellGroup* group) {
  const auto it = std::find(cellGroups_.begin(), cellGroups_.end(), group);
  if (it != cellGroups_.end()) cellGroups_.erase(it);
}

void Scene::ForgetGroup(SceneCellGroup* group) {
  // Leaving the list first means the loop below visits only the other groups.
  RemoveCellGroup(group);
  const auto built = std::find(builtRecords_.begin(), builtRecords_.end(), group->GetData());
  if (built != builtRecords_.end()) builtRecords_.erase(built);
  for (SceneCellGroup* other : cellGroups_) {
    for (uint32_t i = 0; i < other->GetCellCount(); ++i) other->GetCell(i)->ForgetTargetsIn(group);
  }
}

SceneCellGroup* Scene::FindCellGroupByName(const char* name) const {
  for (SceneCellGroup* group : cellGroups_) {
    const char* own = group->NameEntry(0);
    if (own != nullptr && CompareCellNames(own, name) == 0) return group;
  }
  return nullptr;
}

namespace {

/// The cell part of "group:?cell": two characters after the colon.
const char* CellPartOf(const char* reference) {
  // For "town:?door" the colon is at index 4 and the result starts at index 6, "door". Without a
  // colon, or with nothing after it, the result is the empty end of the text. Testing colon[1]
  // keeps colon + 2 from passing the terminator.
  const char* colon = std::strchr(reference, ':');
  return colon != nullptr && colon[1] != 0 ? colon + 2 : reference + std::strlen(reference);
}

}  // namespace

void Scene::BindPortalTargetByName(const char* reference, SceneCell* cell, uint32_t k) {
  if (reference == nullptr) return;
  if (SceneCellGroup* group = FindCellGroupByName(reference)) {
    if (SceneCell* target = group->FindCellByName(CellPartOf(reference))) {
      cell->SetPortalTarget(k, target);
      return;
    }
  }
  // Reached when the group is absent, and also when it is present but lacks the cell. Only the
  // pointer to the text is stored, so the text must outlive the request.
  pending_.push_back({reference, cell, k});
}

void Scene::ResolvePendingTargets(SceneCellGroup* group) {
  const char* own = group->NameEntry(0);
  if (own == nullptr) return;
  for (size_t i = 0; i < pending_.size();) {
    // Copied because the slot is overwritten below.
    const PendingTarget request = pending_[i];
    if (CompareCellNames(request.reference, own) != 0) {
      ++i;
      continue;
    }
    request.cell->SetPortalTarget(request.portal, group->FindCellByName(CellPartOf(request.reference)));
    // The last request fills the gap and i does not advance, so the moved one is examined next.
    // With A, B, C waiting and A resolved, the list becomes C, B and index 0 is looked at again.
    pending_[i] = pending_.back();
    pending_.pop_back();
  }
}

void Scene::DropPendingTargets(const SceneCell* cell) {
  // Requests hold plain cell pointers, so a cell must be dropped here before it is destroyed, or a
  // later group would set a target on a dead cell.
  std::erase_if(pending_, [cell](const PendingTarget& request) { return request.cell == cell; });
}

Scene* SceneFactory::Create(CommonRenderDevice* device, const SceneKey& key) {
  // The scene is fully constructed, with its two initial groups, before the registry lists it.
  auto* scene = new Scene(device);
  if (key.IsNone()) {
    SceneRegistry::AddUnkeyed(scene);
  } else {
    *SceneRegistry::FindOrInsert(key) = scene;
  }
  return scene;
}

SceneFactory* CreateSceneFactory() {
  // The static is initialised once, so later calls return the same factory.
  static SceneFactory* factory = new SceneFactory;
  return factory;
}

}  // namespace zyn
