/*
 * Builds a cell from its loaded record, ties it to its neighbours, places terrain in it and takes
 * all of that apart again. AttachData fills bins, portals, linked cells and placements in the
 * data's own coordinates and shifts the result by the group's origin at the end; DetachData runs
 * back over the same record and lets go of it last. Ties between cells are noted on both sides, an
 * outgoing entry here and an incoming one there, so that either cell can go first and clear the
 * other's pointer. When a placement, a link or the active flag changes, the cell's lights are
 * collected into a fixed array and linked to terrain records or passed on for an update. A cell
 * may also have no data, so code that serves both kinds tests data_ before reading it.
 */
#include "engine/scene/cells/SceneCell.h"

#include <algorithm>
#include <cmath>

#include "engine/instance/drawing/DrawableRender.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/resources/RenderSections.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneContents.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/cells/SceneDynamicPortal.h"
#include "engine/scene/cells/SceneUserObject.h"
#include "engine/scene/terrain/SceneTerrainLights.h"
#include "engine/scene/terrain/SharedTerrainContainer.h"

namespace zyn {

namespace {

/// Half extents all within this of zero: the cell has no bounds.
constexpr float kNoBoundsExtent = 6.103515625e-05f;
// Bits of the header's flags. The first makes AttachData link the cell and the exterior cell both
// ways and DetachData undo it; the second is what BarsDirectionalLights reports.
constexpr uint8_t kLinkedWithExterior = 0x01;
constexpr uint8_t kBarsDirectionalLights = 0x02;

// Removes the first match only and does not keep the order: taking b out of a, b, c, d leaves a,
// d, c. An index into the list may therefore name another element afterwards. False means the
// value was not there and nothing changed.
template <typename T>
bool RemoveSwapLast(std::vector<T>& list, const T& value) {
  const auto it = std::find(list.begin(), list.end(), value);
  if (it == list.end()) return false;
  *it = list.back();
  list.pop_back();
  return true;
}

/// The first who attaches takes the first slot if it is empty, else the second.
void FillLinkSlot(ScenePortalLink* link, void* who) {
  // Portals without a link record pass null here. When both slots are taken the newcomer is not
  // recorded.
  if (link == nullptr) return;
  if (link->first.Get() == nullptr) {
    link->first = who;
  } else if (link->second.Get() == nullptr) {
    link->second = who;
  }
}

/// Takes `who` out of the link's slots, the second moving up when the first goes.
void EmptyLinkSlot(ScenePortalLink* link, const void* who) {
  if (link == nullptr) return;
  if (link->first.Get() == who) {
    // AttachData reads an empty first slot as a free record, so a lone occupant has to sit in the
    // first slot.
    link->first = link->second;
    link->second = nullptr;
  } else if (link->second.Get() == who) {
    link->second = nullptr;
  }
}

// Null when the scene has no exterior group, so callers must test the result before linking or
// unlinking.
SceneCell* ExteriorCell(const SceneCellGroup* group) {
  SceneCellGroup* exterior = group->GetScene()->GetCellGroup(SceneCellGroup::kExteriorGroup);
  return exterior != nullptr ? exterior->GetCell(0) : nullptr;
}

}  // namespace

// The list starts with one bin, so bin 0 exists even without data or bounds. Bins hold a pointer
// back to their cell, which therefore has to stay at one address.
SceneCell::SceneCell(SceneCellGroup* group) : SceneCellContainer(group, this), bins_(1) { bins_[0].owner = this; }

SceneCell::~SceneCell() {
  // Each portal leaves this cell's list as it goes.
  while (!dynamicPortals_.empty()) dynamicPortals_.back()->Release();
  while (!sharedInstances_.empty()) RemoveSharedInstance(sharedInstances_.back());
  // Dynamic portals of other cells that still lead here forget their target.
  while (!incomingPortals_.empty()) {
    ScenePortal* portal = incomingPortals_.back();
    incomingPortals_.pop_back();
    // SetPortalTarget changes a target without touching the incoming lists, so an entry here may
    // by now lead to another cell. Only a portal that still aims at this one is cleared.
    if (portal->targetCell == this) portal->targetCell = nullptr;
  }
  Scene* scene = group_->GetScene();
  // Targets bound by name were requested with this cell's pointer, so the scene has to drop them
  // before the cell goes.
  scene->DropPendingTargets(this);
  // Cells of the same group are searched directly as well, because a static target or a
  // linked-cell entry can name this cell without a matching entry in its incoming lists:
  // SetPortalTarget and AddLinkedCell add none.
  for (uint32_t i = 0; i < group_->GetCellCount(); ++i) {
    SceneCell* other = group_->GetCell(i);
    if (other == nullptr || other == this) continue;
    for (ScenePortal& portal : other->portals_) {
      if (portal.targetCell == this) portal.targetCell = nullptr;
    }
    RemoveSwapLast(other->linkedCells_, this);
  }
  while (!outgoingLinks_.empty()) Unlink(outgoingLinks_.back());
  while (!incomingLinks_.empty()) incomingLinks_.back()->Unlink(this);
  DetachData();
  // A cell without data (the exterior cell) still holds the placements of other groups.
  for (SceneTerrainInstance& record : placed_) record.ReleaseRenderInstance();
  // DetachData returns at once for a cell without data, so the lights and entities of such a cell
  // are given up here.
  ReleaseLightsAndEntities();
  SetUserData(nullptr);
}

void SceneCell::SetUserData(SceneUserObject* object) { SceneUserObject::Exchange(userData_, object); }

// Both outputs are written whatever the result. A cell that never had data gives a centre of 0 and
// half extents of 1 along with false, so the return value decides whether they mean anything.
bool SceneCell::GetBounds(Vector4* centre, Vector4* halfExtent) const {
  *centre = centre_;
  *halfExtent = halfExtent_;
  return hasBounds_;
}

// Splits the box into a power of two of bins on each axis. The bin index packs x in the lowest
// bits, then y, then z. With bits 2, 1, 0 there are 8 bins, and bin 6 has x 2 and y 1. With a
// centre of 0 and a half extent of 8 on x, each bin's half extent is 2 and the centres lie at -6,
// -2, 2 and 6.
void SceneCell::BuildBins(const SceneCellHeader& header) {
  const uint32_t bx = header.binBits[0], by = header.binBits[1], bz = header.binBits[2];
  const uint32_t count = 1u << (bx + by + bz);
  if (count > 1) {
    bins_.assign(count, SceneCellBin{});
    const Vector4 size{halfExtent_.x / static_cast<float>(1u << bx), halfExtent_.y / static_cast<float>(1u << by),
                       halfExtent_.z / static_cast<float>(1u << bz), 0.0f};
    for (uint32_t i = 0; i < count; ++i) {
      // z is whatever lies above binZShift and is not masked, so the shift has to equal bx + by
      // for the three parts to fit together.
      const uint32_t x = i & ((1u << bx) - 1), y = (i >> bx) & ((1u << by) - 1), z = i >> header.binZShift;
      SceneCellBin& bin = bins_[i];
      bin.halfExtent = size;
      bin.centre = {centre_.x - halfExtent_.x + static_cast<float>(2 * x + 1) * size.x,
                    centre_.y - halfExtent_.y + static_cast<float>(2 * y + 1) * size.y,
                    centre_.z - halfExtent_.z + static_cast<float>(2 * z + 1) * size.z, centre_.w - halfExtent_.w};
    }
  } else {
    // One bin: the cell's own box, which the lights' bin masks are classified against.
    bins_[0].centre = centre_;
    bins_[0].halfExtent = halfExtent_;
  }
  // Assigning the grid replaced the constructor's bin with blank ones, so the owner is written
  // again.
  for (SceneCellBin& bin : bins_) bin.owner = this;
}

// The group's other cells must exist already: children, portal targets and linked cells are found
// by index and written to without a null test. data_ is set first because later steps, such as
// PlaceDataObjects, read the record through it.
void SceneCell::AttachData(const SceneCellData* data) {
  Scene* scene = group_->GetScene();
  data_ = data;
  const SceneCellHeader& header = *data->header;
  id_ = static_cast<int16_t>(header.cellId);
  scene->RegisterId(header.cellId, this, Scene::IdKind::kCell);
  name_ = header.name.Get();
  WriteBackPointer(header, nullptr, this);
  SetChildren(header.childCellCount != 0 ? group_->CellArray() + header.firstChildCell : nullptr, header.childCellCount);
  SetBsp(data->childBsp.Get(), header.childBspNodeCount);
  // The portal loop below compares parent_ to tell a portal into a child cell from one into a
  // neighbour, so the parents are set before it.
  for (uint32_t i = 0; i < childCount_; ++i) children_[i]->parent_ = this;

  centre_ = {header.boundsCentre[0], header.boundsCentre[1], header.boundsCentre[2], header.boundsCentre[3]};
  halfExtent_ = {header.boundsHalfExtent[0], header.boundsHalfExtent[1], header.boundsHalfExtent[2],
                 header.boundsHalfExtent[3]};
  // One axis of real size is enough: half extents of 10, 10, 0 make a flat cell that still has
  // bounds. Without bounds the single default bin stays, whatever bin bits the header gives.
  hasBounds_ = !(std::fabs(halfExtent_.x) < kNoBoundsExtent && std::fabs(halfExtent_.y) < kNoBoundsExtent &&
                 std::fabs(halfExtent_.z) < kNoBoundsExtent);
  if (hasBounds_) BuildBins(header);

  // Incoming portals point into this array: it is sized once and never grows.
  portals_.assign(header.portalCount, ScenePortal{});
  for (uint32_t k = 0; k < header.portalCount; ++k) {
    const ScenePortalData& source = data->portals.Get()[k];
    ScenePortal& portal = portals_[k];
    portal.link = source.link.Get();
    FillLinkSlot(source.link.Get(), &portal);
    // firstVertex counts vertices of four floats, not floats. The portal points into the loaded
    // data and keeps no copy, which is why Shift moves the vertices there.
    portal.vertices = reinterpret_cast<const Vector4*>(data->portalVertices.Get()) + source.firstVertex;
    portal.vertexCount = source.vertexCount;
    portal.plane = {source.plane[0], source.plane[1], source.plane[2], source.plane[3]};
    portal.boxCentre = {(source.boundsMin[0] + source.boundsMax[0]) * 0.5f, (source.boundsMin[1] + source.boundsMax[1]) * 0.5f,
                        (source.boundsMin[2] + source.boundsMax[2]) * 0.5f, 0.0f};
    // Half the size of the box, taken from its centre: a minimum of 2 and a maximum of 6 give a
    // centre of 4 and a half extent of 2.
    portal.boxHalfExtent = {source.boundsMax[0] - portal.boxCentre.x, source.boundsMax[1] - portal.boxCentre.y,
                            source.boundsMax[2] - portal.boxCentre.z, 0.0f};
    portal.ownerCell = this;
    portal.open = 1;
    const auto target = static_cast<uint32_t>(source.target);
    // With the flag set, the remaining bits index the group's names and the scene is asked to find
    // the target. Otherwise the value is a cell index in this group.
    if ((target & ScenePortalData::kExternalTarget) != 0) {
      scene->BindPortalTargetByName(group_->NameEntry(target & ~ScenePortalData::kExternalTarget), this, k);
    } else {
      SceneCell* cell = group_->GetCell(target);
      portal.targetCell = cell;
      // The entry lets the target clear this portal if it goes first. DetachData takes it out
      // again before the portal array is emptied.
      cell->incomingPortals_.push_back(&portal);
      portal.targetIsSubcell = cell->parent_ == this ? 1 : 0;
    }
  }
  // This is the number of cells the data lists, not the number listed now. It stays the same when
  // RemoveLinkedCell takes one out, so AddLinkedCell can bring that cell back.
  linkedCellRoom_ = header.linkedCellCount;
  for (uint32_t l = 0; l < header.linkedCellCount; ++l) {
    SceneCell* linked = group_->GetCell(data->linkedCells.Get()[l]);
    linkedCells_.push_back(linked);
    linked->incomingLinks_.push_back(this);
    ScenePortalLink* link = data->linkRecords.Get()[l].Get();
    // Two cells that list each other can share one record. The first to attach fills both slots,
    // and the second finds the first slot taken and leaves the record alone.
    if (link != nullptr && link->first.Get() == nullptr) {
      link->first = this;
      link->second = linked;
    }
  }
  if ((header.flags & kLinkedWithExterior) != 0) {
    if (SceneCell* exterior = ExteriorCell(group_)) {
      Link(exterior);
      exterior->Link(this);
    }
  }
  if (data->renderModel != 0 && scene->Device() != nullptr) {
    renderModel_ = CreateLoadedModelInstance(*scene->Device(), data->renderModel);
  }
  PlaceDataObjects(header);
  for (uint32_t o = 0; o < header.occluderCount; ++o) {
    SceneOccluder* occluder = data->occluders.Get()[o].Get();
    scene->RegisterId(occluder->data->id, occluder, Scene::IdKind::kOccluder);
  }
  const Vector4& origin = group_->GetOrigin();
  // This comes last because it moves only what already exists: bins, portals, occluders and the
  // placements made above.
  if (origin.x != 0.0f || origin.y != 0.0f || origin.z != 0.0f) Shift(origin);
}

// Two lists are placed: plain entries without a transform, then instance entries that share the
// one transform made from the header's terrain group entry, which must be present when there are
// instances. Entries without an object are skipped, so the reserved room is an upper bound.
void SceneCell::PlaceDataObjects(const SceneCellHeader& header) {
  const SceneInstancePlacements* instances = header.instancePlacements.Get();
  placed_.reserve(placed_.size() + header.placementCount + (instances != nullptr ? instances->count : 0u));
  for (uint32_t p = 0; p < header.placementCount; ++p) {
    const SceneCellPlacement& entry = data_->placements.Get()[p];
    if (entry.object.Get() != nullptr) AddPlacement(entry, nullptr, group_);
  }
  if (instances == nullptr) return;
  const ScenePlacementTransform transform = ScenePlacementTransform::FromTerrainGroupEntry(*header.terrainGroupEntry);
  for (uint32_t p = 0; p < instances->count; ++p) {
    const SceneCellPlacement& entry = instances->entries.Get()[p];
    if (entry.object.Get() != nullptr) AddPlacement(entry, &transform, group_);
  }
}

// Swaps the first slot holding `from` for `to`. With null as `from` it claims a free slot, and
// with null as `to` it frees one. Slots A, null become A, B when B attaches, and null, B when A
// then detaches. With no matching slot nothing is written.
void SceneCell::WriteBackPointer(const SceneCellHeader& header, SceneCell* from, SceneCell* to) {
  const SceneCellBackPointers* table = header.backPointers.Get();
  if (table == nullptr) return;
  for (uint32_t i = 0; i < table->slotCount; ++i) {
    Ptr32<void>& slot = table->slots.Get()[i];
    if (slot.Get() == from) {
      slot = to;
      return;
    }
  }
}

// The returned reference holds only until placed_ next changes, since adding can move the records
// and removing fills the gap with the last one.
SceneTerrainInstance& SceneCell::AddPlacement(const SceneCellPlacement& entry, const ScenePlacementTransform* transform,
                                              SceneCellGroup* owner) {
  // The entry may be one of this cell's own records, which growing the array moves.
  const SceneCellPlacement copy = entry;
  SceneTerrainInstance& record = placed_.emplace_back();
  record.Place(copy, owner, transform);
  record.BuildNodeBlocks(*group_->GetScene());
  // The record was made just now and has no links from earlier, so no duplicate check is asked
  // for.
  if (!record.IgnoresLights()) LinkCellLights(record, false);
  return record;
}

// Lights beyond the array's room are not linked, and a light without an object-linking volume is
// passed over.
void SceneCell::LinkCellLights(SceneTerrainInstance& record, bool checkDuplicates) {
  SceneLight* lights[SceneContents::kMaxRelitLights];
  const uint32_t count = GetSceneContents().CollectCellLights(*this, lights, SceneContents::kMaxRelitLights);
  for (uint32_t i = 0; i < count; ++i) {
    if (const BasicCullingVolume* reach = GetSceneTerrainLights().ObjectLinkingVolume(*lights[i])) {
      record.LinkLight(lights[i], *reach, checkDuplicates);
    }
  }
}

void SceneCell::LinkLightToTerrain(SceneLight* light) {
  const BasicCullingVolume* reach = GetSceneTerrainLights().ObjectLinkingVolume(*light);
  if (reach == nullptr) return;
  for (SceneTerrainInstance& record : placed_) {
    if (!record.IgnoresLights()) record.LinkLight(light, *reach, false);
  }
  for (SharedTerrainInstance* instance : sharedInstances_) {
    // A shared instance can be listed by several cells, so the light may have reached its record
    // through another one already; hence the duplicate check that the cell's own records do
    // without.
    if (!instance->record.IgnoresLights()) instance->record.LinkLight(light, *reach, true);
  }
}

void SceneCell::UnlinkLightFromTerrain(const SceneLight* light) {
  for (SceneTerrainInstance& record : placed_) record.UnlinkLight(light);
  // A shared instance has a single record, so the light leaves it for every cell that lists it,
  // not for this one alone.
  for (SharedTerrainInstance* instance : sharedInstances_) instance->record.UnlinkLight(light);
}

// Three things change together: the cell's list, the instance's list of cells and the container's
// count. RemoveSharedInstance takes back one of each, so every call here needs one there.
void SceneCell::AddSharedInstance(SharedTerrainInstance* instance) {
  sharedInstances_.push_back(instance);
  instance->cells.push_back(this);
  instance->container->AddListing();
  if (!instance->record.blocksBuilt) {
    instance->record.BuildNodeBlocks(*group_->GetScene());
    instance->container->ApplyToInstance(*instance);
  }
  if (!instance->record.IgnoresLights()) LinkCellLights(instance->record, true);
}

void SceneCell::RemoveSharedInstance(SharedTerrainInstance* instance) {
  // An instance that is not listed must not lower the container's count, so the call ends here.
  if (!RemoveSwapLast(sharedInstances_, instance)) return;
  instance->container->RemoveListing();
  RemoveSwapLast(instance->cells, this);
}

// The pointer is kept, not a copy, so the list has to stay valid until RemovePlacements or
// DetachData forgets it. A second call replaces the remembered list while the objects of the first
// stay placed.
void SceneCell::AddPlacements(const uint32_t* list) {
  pendingPlacements_ = list;
  if (list == nullptr) return;
  const SceneCellPlacement* entries = PlacementListEntries(list);
  for (uint32_t p = 0; p < *list; ++p) AddPlacement(entries[p], nullptr, group_);
}

bool SceneCell::RemovePlacement(const void* object) {
  for (size_t i = 0; i < placed_.size(); ++i) {
    if (placed_[i].entry.object.Get() != object) continue;
    // The render instance is given up by hand before the record is overwritten or dropped, as in
    // DetachData and the destructor.
    placed_[i].ReleaseRenderInstance();
    // The test avoids moving the last record onto itself, which could leave its contents in an
    // unspecified state.
    if (i + 1 != placed_.size()) placed_[i] = std::move(placed_.back());
    placed_.pop_back();
    return true;
  }
  return false;
}

void SceneCell::RemovePlacements() {
  if (pendingPlacements_ != nullptr) {
    const SceneCellPlacement* entries = PlacementListEntries(pendingPlacements_);
    for (uint32_t p = 0; p < *pendingPlacements_; ++p) RemovePlacement(entries[p].object.Get());
  }
  pendingPlacements_ = nullptr;
}

void SceneCell::ShiftPlacements(const SceneCellGroup* owner, const Vector4& delta) {
  for (SceneTerrainInstance& record : placed_) {
    // A cell can hold terrain of other groups, which does not move when this owner does.
    if (record.owner != owner) continue;
    Vector4& centre = record.worldBox.centre;
    centre = {centre.x + delta.x, centre.y + delta.y, centre.z + delta.z, centre.w};
  }
}

void SceneCell::RemoveChildGroup(SceneCellGroup* group) { RemoveSwapLast(childGroups_, group); }

bool SceneCell::LinksTo(const SceneCell* other) const {
  return std::find(outgoingLinks_.begin(), outgoingLinks_.end(), other) != outgoingLinks_.end();
}

// Looks one way only, from this cell into the other. Portals count while open; linked cells and
// links have no open state and count as long as they are listed.
bool SceneCell::LeadsInto(const SceneCell* cell) const {
  for (const ScenePortal& portal : portals_) {
    if (portal.open != 0 && portal.targetCell == cell) return true;
  }
  for (const SceneDynamicPortal* portal : dynamicPortals_) {
    if (portal->IsOpen() && portal->GetTargetCell() == cell) return true;
  }
  return ListsLinkedCell(cell) || LinksTo(cell);
}

void SceneCell::SetActive(bool on) {
  if (on == active_) return;
  // The flag is stored before the lights are updated, so that the update meets the cell in its new
  // state.
  active_ = on;
  Scene* scene = group_->GetScene();
  SceneContents& contents = GetSceneContents();
  SceneLight* lights[SceneContents::kMaxRelitLights];
  uint32_t count = contents.CollectCellLights(*this, lights, SceneContents::kMaxRelitLights);
  // A cell that opens again is lit by what shines in through every way into it.
  for (uint32_t g = 0; on && g < scene->GetCellGroupCount(); ++g) {
    const SceneCellGroup* group = scene->GetCellGroup(g);
    for (uint32_t c = 0; c < group->GetCellCount() && count < SceneContents::kMaxRelitLights; ++c) {
      const SceneCell* other = group->GetCell(c);
      if (other != this && other->LeadsInto(this)) {
        // Each cell may fill only what is left of the array: with 500 of 512 places used, the next
        // can add 12. Once it is full, the remaining cells are not asked.
        count += contents.CollectCellLights(*other, lights + count, SceneContents::kMaxRelitLights - count);
      }
    }
  }
  scene->UpdateLights(lights, count);
}

// Does nothing on a second call. data_ stays set until near the end because most steps read the
// header, the portal records or the linked-cell indices through it.
void SceneCell::DetachData() {
  if (data_ == nullptr) return;
  ReleaseLightsAndEntities();
  Scene* scene = group_->GetScene();
  const SceneCellHeader& header = *data_->header;
  // The data outlives the cell and may be built again: its slot forgets this cell.
  WriteBackPointer(header, this, nullptr);
  for (SceneTerrainInstance& record : placed_) record.ReleaseRenderInstance();
  // Terrain that other groups placed in this cell goes too, not just what the data listed.
  placed_.clear();
  pendingPlacements_ = nullptr;
  if ((header.flags & kLinkedWithExterior) != 0) {
    if (SceneCell* exterior = ExteriorCell(group_)) {
      Unlink(exterior);
      exterior->Unlink(this);
    }
  }
  if (renderModel_ != nullptr) {
    renderModel_->Release();
    renderModel_ = nullptr;
  }
  if (renderModelParams_ != nullptr) {
    renderModelParams_->Release();
    renderModelParams_ = nullptr;
  }
  for (uint32_t o = 0; o < header.occluderCount; ++o) {
    const SceneOccluder* occluder = data_->occluders.Get()[o].Get();
    // Several cells may list one occluder. The first to detach takes the id away, and the others
    // no longer find it; an id that now belongs to something else is left alone.
    if (scene->FindById(occluder->data->id) == occluder) scene->UnregisterId(occluder->data->id);
  }
  // The slots hold the addresses of the portals, so they are emptied while the array still exists.
  for (uint32_t k = 0; k < portals_.size(); ++k) EmptyLinkSlot(data_->portals.Get()[k].link.Get(), &portals_[k]);
  for (uint32_t l = 0; l < linkedCellRoom_; ++l) {
    // A cell link with one cell gone joins nothing. The first cell filled both slots, so
    // when it goes the record is emptied: no slot keeps a cell that may go before it.
    ScenePortalLink* link = data_->linkRecords.Get()[l].Get();
    if (link != nullptr && link->first.Get() == this) {
      link->first = nullptr;
      link->second = nullptr;
    } else {
      EmptyLinkSlot(link, this);
    }
  }
  for (ScenePortal& portal : portals_) {
    if (portal.targetCell != nullptr) portal.targetCell->RemoveIncomingPortal(&portal);
  }
  // Walks the data's list and not linkedCells_, because RemoveLinkedCell may have shortened the
  // latter while the incoming entry made by AttachData is still there.
  for (uint32_t l = 0; l < linkedCellRoom_; ++l) {
    if (SceneCell* linked = group_->GetCell(data_->linkedCells.Get()[l])) RemoveSwapLast(linked->incomingLinks_, this);
  }
  if (scene->FindById(header.cellId) == this) scene->UnregisterId(header.cellId);
  portals_.clear();
  linkedCells_.clear();
  linkedCellRoom_ = 0;
  for (uint32_t i = 0; i < childCount_; ++i) {
    if (children_[i] != nullptr && children_[i]->parent_ == this) children_[i]->parent_ = nullptr;
  }
  SetChildren(nullptr, 0);
  SetBsp(nullptr, 0);
  data_ = nullptr;
  // Back to the constructor's single bin. The entities of the old bins were released at the start,
  // so none is left pointing at them.
  bins_.assign(1, SceneCellBin{});
  bins_[0].owner = this;
  id_ = -1;
}

void SceneCell::RemoveIncomingPortal(const ScenePortal* portal) {
  const auto it = std::find(incomingPortals_.begin(), incomingPortals_.end(), portal);
  if (it == incomingPortals_.end()) return;
  *it = incomingPortals_.back();
  incomingPortals_.pop_back();
}

// Counts ways out, not cells: a neighbour reached by a portal and by a link is counted twice.
uint32_t SceneCell::GetPortalCount() const {
  return static_cast<uint32_t>(portals_.size() + dynamicPortals_.size() + linkedCells_.size() + outgoingLinks_.size());
}

const ScenePortal* SceneCell::PortalRecord(uint32_t index) const {
  if (index < portals_.size()) return &portals_[index];
  index -= static_cast<uint32_t>(portals_.size());
  return index < dynamicPortals_.size() ? &dynamicPortals_[index]->GetRecord() : nullptr;
}

// With 3 static portals, 1 dynamic, 2 linked cells and 1 link, index 5 becomes 1 after the four
// portals and gives the second linked cell, index 6 gives the link and index 7 gives null. A
// portal without a target also gives null, so null does not mark the end.
SceneCell* SceneCell::GetPortalTarget(uint32_t index) const {
  if (const ScenePortal* portal = PortalRecord(index)) return portal->targetCell;
  index -= static_cast<uint32_t>(portals_.size() + dynamicPortals_.size());
  if (index < linkedCells_.size()) return linkedCells_[index];
  index -= static_cast<uint32_t>(linkedCells_.size());
  return index < outgoingLinks_.size() ? outgoingLinks_[index] : nullptr;
}

const Vector4* SceneCell::GetPortalVertices(uint32_t index, uint32_t* count) const {
  const ScenePortal* portal = PortalRecord(index);
  *count = portal != nullptr ? portal->vertexCount : 0;
  return portal != nullptr ? portal->vertices : nullptr;
}

uint32_t SceneCell::GetPortalUserValue(uint32_t index) const {
  // The value sits on the link record, so portals that share the record read the same one.
  if (index < portals_.size()) return portals_[index].link != nullptr ? portals_[index].link->userValue : 0;
  index -= static_cast<uint32_t>(portals_.size());
  return index < dynamicPortals_.size() ? dynamicPortals_[index]->GetUserValue() : 0;
}

// The cell keeps the pointer in its list and, when destroyed, calls Release on the portals still
// there. A vertex count out of range creates nothing.
SceneDynamicPortal* SceneCell::CreateDynamicPortal(SceneCell* target, const Vector4* vertices, uint32_t count,
                                                   int32_t mode) {
  if (count < SceneDynamicPortal::kMinVertices || count > SceneDynamicPortal::kMaxVertices) return nullptr;
  auto* portal = new SceneDynamicPortal(this, target, vertices, count, mode);
  dynamicPortals_.push_back(portal);
  return portal;
}

void SceneCell::RemoveDynamicPortal(const SceneDynamicPortal* portal) {
  const auto it = std::find(dynamicPortals_.begin(), dynamicPortals_.end(), portal);
  if (it == dynamicPortals_.end()) return;
  *it = dynamicPortals_.back();
  dynamicPortals_.pop_back();
}

void SceneCell::RelightThroughPortal(const ScenePortal& portal) {
  if (!active_) return;
  Scene* scene = group_->GetScene();
  SceneContents& contents = GetSceneContents();
  SceneLight* lights[SceneContents::kMaxRelitLights];
  const uint32_t count = contents.CollectPortalLights(*this, portal, lights, SceneContents::kMaxRelitLights);
  if (scene->LinksDirty()) {
    for (uint32_t i = 0; i < count; ++i) scene->QueueLightRelink(lights[i]);
  } else {
    scene->UpdateLights(lights, count);
  }
}

bool SceneCell::ListsLinkedCell(const SceneCell* other) const {
  return std::find(linkedCells_.begin(), linkedCells_.end(), other) != linkedCells_.end();
}

// True means that `other` is listed afterwards, whether or not this call added it. If the data
// lists cells 4 and 7 and 7 was removed, 7 may return but 9 is refused.
bool SceneCell::AddLinkedCell(SceneCell* other) {
  if (ListsLinkedCell(other)) return true;
  if (data_ == nullptr || linkedCells_.size() >= linkedCellRoom_) return false;
  // Only a cell the data lists may come back: the list has room for those alone.
  bool listed = false;
  for (uint32_t l = 0; l < linkedCellRoom_; ++l) listed |= group_->GetCell(data_->linkedCells.Get()[l]) == other;
  if (!listed) return false;
  // No incoming entry is added on the other cell, since RemoveLinkedCell leaves the one AttachData
  // made.
  linkedCells_.push_back(other);
  return true;
}

bool SceneCell::RemoveLinkedCell(SceneCell* other) { return RemoveSwapLast(linkedCells_, other); }

// One direction only; a two-way link takes a call on each cell. Existing links are not looked for,
// so each call adds an entry that needs its own Unlink.
void SceneCell::Link(SceneCell* other) {
  other->incomingLinks_.push_back(this);
  outgoingLinks_.push_back(other);
  // The lights of this cell may now reach the other one; an inactive cell or one a query is
  // marking takes none.
  if (!other->active_ || other->queryMark_ != 0) return;
  SceneContents& contents = GetSceneContents();
  Scene* scene = group_->GetScene();
  SceneLight* lights[SceneContents::kMaxRelitLights];
  const uint32_t count = contents.CollectCellLights(*this, lights, SceneContents::kMaxRelitLights);
  for (uint32_t i = 0; i < count; ++i) {
    if (!contents.LightMayEnter(*lights[i], *this, *other)) continue;
    if (scene->LinksDirty()) {
      scene->QueueLightRelink(lights[i]);
    } else {
      contents.UpdateLight(*lights[i], false);
    }
  }
}

bool SceneCell::BarsDirectionalLights() const {
  return data_ != nullptr && (data_->header->flags & kBarsDirectionalLights) != 0;
}

// An entry present on one side only is still removed. The destructor relies on this to empty
// incomingLinks_, where AttachData also enters linked cells that have no outgoing link behind
// them.
void SceneCell::Unlink(SceneCell* other) {
  RemoveSwapLast(outgoingLinks_, other);
  RemoveSwapLast(other->incomingLinks_, this);
}

void SceneCell::Shift(const Vector4& delta) {
  ShiftLightRecords(delta);
  if (hasBounds_) centre_ = {centre_.x + delta.x, centre_.y + delta.y, centre_.z + delta.z, centre_.w};
  for (SceneCellBin& bin : bins_) bin.centre = {bin.centre.x + delta.x, bin.centre.y + delta.y, bin.centre.z + delta.z, bin.centre.w};
  ShiftPlacements(group_, delta);
  if (data_ == nullptr) return;
  const float* firstVertex = data_->portalVertices.Get();
  for (uint32_t k = 0; k < portals_.size(); ++k) {
    ScenePortal& portal = portals_[k];
    // Vertices are the loaded data's, moved in place; a run shared by two portals moves once.
    bool movedBefore = false;
    for (uint32_t j = 0; j < k; ++j) movedBefore |= portals_[j].vertices == portal.vertices;
    if (!movedBefore && firstVertex != nullptr) {
      auto* vertices = const_cast<Vector4*>(portal.vertices);
      for (uint32_t v = 0; v < portal.vertexCount; ++v) {
        vertices[v] = {vertices[v].x + delta.x, vertices[v].y + delta.y, vertices[v].z + delta.z, vertices[v].w};
      }
    }
    // With the plane read as normal dot point = w, a move adds normal dot delta to w: normal 0, 0,
    // 1 with w 5, moved by 3 along z, gives 8. The occluder planes below follow the same rule.
    portal.plane.w += portal.plane.nx * delta.x + portal.plane.ny * delta.y + portal.plane.nz * delta.z;
    portal.boxCentre = {portal.boxCentre.x + delta.x, portal.boxCentre.y + delta.y, portal.boxCentre.z + delta.z, 0.0f};
  }
  const SceneCellHeader& header = *data_->header;
  for (uint32_t o = 0; o < header.occluderCount; ++o) {
    SceneOccluder& occluder = *data_->occluders.Get()[o];
    if (occluder.visitCounter != 0) continue;  // listed by another cell that moved it already
    // The mark is left set, so the counter has to be back at zero before a later shift can move
    // this occluder.
    occluder.visitCounter = 1;
    // Reads x, y and z as three floats in a row, which relies on their being adjacent in Vector4.
    for (int a = 0; a < 3; ++a) occluder.centre[a] += (&delta.x)[a];
    float* planes = occluder.planes.Get();
    for (uint32_t p = 0; p < occluder.planeCount; ++p) {
      planes[4 * p + 3] += planes[4 * p] * delta.x + planes[4 * p + 1] * delta.y + planes[4 * p + 2] * delta.z;
    }
    const uint32_t points = OccluderVertexCount(occluder);
    float* point = occluder.points.Get();
    for (uint32_t p = 0; p < points; ++p) {
      // Points are four floats apart and the fourth is left as it is: point 2 occupies floats 8 to
      // 11, of which 8 to 10 move.
      for (int a = 0; a < 3; ++a) point[4 * p + a] += (&delta.x)[a];
    }
  }
}

void SceneCell::ForgetTargetsIn(const SceneCellGroup* group) {
  for (SceneDynamicPortal* portal : dynamicPortals_) {
    if (portal->GetTargetCell() != nullptr && portal->GetTargetCell()->group_ == group) portal->DropTarget();
  }
  for (uint32_t k = 0; k < portals_.size(); ++k) {
    ScenePortal& portal = portals_[k];
    if (portal.targetCell == nullptr || portal.targetCell->group_ != group) continue;
    // The target's list is reached through the portal, so the entry is removed before the pointer
    // is cleared. The cells of `group` must still exist at this point.
    portal.targetCell->RemoveIncomingPortal(&portal);
    portal.targetCell = nullptr;
    // A target bound by name waits again for a group of that name.
    const auto target = static_cast<uint32_t>(data_->portals.Get()[k].target);
    if ((target & ScenePortalData::kExternalTarget) != 0) {
      group_->GetScene()->BindPortalTargetByName(group_->NameEntry(target & ~ScenePortalData::kExternalTarget), this, k);
    }
  }
}

}  // namespace zyn
