/*
 * Owns the cells of one group from Build to destruction and ties them to a parent cell, to the
 * exterior group's first cell and to shared terrain. Build creates the cells, hands the first
 * topLevelCells of them to the container queries and puts the group's exterior placements into the
 * exterior cell; the destructor undoes these links before the scene relinks. A built-in group has
 * no data_ record, so the methods here that read the record test for null first.
 */
#include "engine/scene/cells/SceneCellGroup.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneUserObject.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/scene/terrain/IMFRefSharedTerrainData.h"
#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/culling/OrientedBox.h"

namespace zyn {

namespace {

const char* const kBuiltInNames[2] = {"Global Cellgroup", "Exterior Cellgroup"};
constexpr uint32_t kCellIndexMask = 0xFFFFu;

bool EndsName(char c) { return c == 0 || c == ':'; }

}  // namespace

// Text from a colon on is ignored: "hall:a" equals "hall", while "hal" comes before "hall".
int CompareCellNames(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const bool endA = EndsName(*a), endB = EndsName(*b);
    if (endA || endB) return endA == endB ? 0 : (endA ? -1 : 1);
    // Compared as unsigned bytes so that the order does not depend on whether char is signed;
    // FindCellByName follows this order down its tree.
    if (*a != *b) return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b) ? -1 : 1;
  }
}

SceneCellGroup::SceneCellGroup(Scene* scene, const SceneCellGroupRecord* data)
    : SceneCellContainer(this, nullptr), scene_(scene), data_(data) {}

// builtInIndex is used unchecked and must be 0 or 1.
SceneCellGroup::SceneCellGroup(Scene* scene, uint32_t builtInIndex)
    : SceneCellContainer(this, nullptr), scene_(scene), data_(nullptr), builtIn_(static_cast<int32_t>(builtInIndex)), name_(kBuiltInNames[builtInIndex]) {}

SceneCellGroup::~SceneCellGroup() {
  const bool wasDirty = scene_->MarkLinksDirty();
  SetParentCell(nullptr);
  // Child groups outlive this one: they are detached from the last on, and the list must shrink
  // with each SetParentCell(nullptr) for the loop to end.
  for (SceneCell* cell : cells_) {
    while (cell->GetChildGroupCount() != 0) cell->GetChildGroup(cell->GetChildGroupCount() - 1)->SetParentCell(nullptr);
  }
  scene_->ForgetGroup(this);
  // Last to first, each slot emptied before its cell goes: a cell's destructor walks the
  // group's other cells and its children, which then are gone or still whole.
  for (size_t i = cells_.size(); i-- > 0;) {
    SceneCell* cell = cells_[i];
    cells_[i] = nullptr;
    delete cell;
  }
  cells_.clear();
  SetChildren(nullptr, 0);
  SetBsp(nullptr, 0);
  if (data_ != nullptr && data_->exteriorPlacements.Get() != nullptr) {
    if (SceneCell* exterior = ExteriorCell()) {
      const uint32_t* list = data_->exteriorPlacements.Get();
      const SceneCellPlacement* entries = PlacementListEntries(list);
      for (uint32_t p = 0; p < *list; ++p) exterior->RemovePlacement(entries[p].object.Get());
    }
  }
  DestroySharedTerrain();
  // Entities and lights that were linked into the cells that went are linked again, unless
  // a rebuild was pending anyway.
  if (!wasDirty) scene_->RebuildLinks(false);
  SetUserData(nullptr);
}

void SceneCellGroup::SetUserData(SceneUserObject* object) { SceneUserObject::Exchange(userData_, object); }

void SceneCellGroup::SetLightVectors(const Vector4 (&vectors)[kLightVectorCount], float scale) {
  std::copy(std::begin(vectors), std::end(vectors), lightVectors_);
  lightVectorScale_ = scale;
}

// Null for the exterior group itself, so Build does not put its placements into its own cell this
// way.
SceneCell* SceneCellGroup::ExteriorCell() const {
  SceneCellGroup* exterior = scene_->GetCellGroup(kExteriorGroup);
  return exterior != nullptr && exterior != this ? exterior->GetCell(0) : nullptr;
}

void SceneCellGroup::SetParentCell(SceneCell* cell) {
  if (cell == parent_) return;
  // Climbs from the new parent through the groups above it. Meeting this group would close a loop,
  // so the call then returns with the old parent kept; a null cell skips the walk.
  for (const SceneCell* at = cell; at != nullptr; at = at->GetCellGroup()->GetParentCell()) {
    if (at->GetCellGroup() == this) return;
  }
  if (parent_ != nullptr) {
    parent_->RemoveChildGroup(this);
    if (sharedTerrain_ != nullptr) UnlinkSharedInstances(sharedTerrain_.get());
  }
  parent_ = cell;
  if (cell != nullptr) {
    cell->AddChildGroup(this);
    ListSharedInstancesUnder(cell);
    EvictEntitiesWithin(cell);
  }
}

void SceneCellGroup::EvictEntitiesWithin(SceneCell* parent) {
  for (uint32_t b = 0; b < parent->GetBinCount(); ++b) {
    SceneCellBin& bin = parent->GetBin(b);
    const std::vector<SceneEntity*> listed = bin.entities;  // the bin reorders as entities leave
    for (SceneEntity* entity : listed) {
      // An entity partly outside this group's cells stays in the parent's bin. When the group has
      // no BSP, IsVolumeInVoid answers false and the listed entities all leave.
      if (IsVolumeInVoid(entity->WorldBounds())) continue;
      bin.RemoveEntity(entity);
      entity->ForgetBin(&bin);
    }
  }
}

// The group deletes itself, so it must come from new and not be touched after this call.
void SceneCellGroup::Release() {
  scene_->RemoveCellGroup(this);
  delete this;
}

void SceneCellGroup::Build() {
  if (data_ == nullptr) {
    cells_.push_back(new SceneCell(this));
    topCellCount_ = 1;
    SetChildren(cells_.data(), topCellCount_);
    return;
  }
  const SceneCellGroupHeader& header = *data_->header;
  // The container keeps the raw cells_.data() pointer, so cells_ must not grow after SetChildren;
  // the full count is pushed first.
  cells_.reserve(header.cellCount);
  for (uint32_t i = 0; i < header.cellCount; ++i) cells_.push_back(new SceneCell(this));
  topCellCount_ = header.topLevelCells;
  SetChildren(cells_.data(), topCellCount_);
  SetBsp(data_->bsp.Get(), header.bspNodeCount);
  if (const char* own = NameEntry(0)) name_ = own;
  // A separate pass, so that all cells of the group exist before the first one attaches its data.
  for (uint32_t i = 0; i < header.cellCount; ++i) cells_[i]->AttachData(data_->cells.Get()[i].Get());
  SetUpSharedTerrain();
  if (const uint32_t* list = data_->exteriorPlacements.Get()) {
    if (SceneCell* exterior = ExteriorCell()) {
      const SceneCellPlacement* entries = PlacementListEntries(list);
      for (uint32_t p = 0; p < *list; ++p) exterior->AddPlacement(entries[p], nullptr, this);
    }
  }
  CreateSharedTerrainData();
  for (uint32_t i = 0; i < header.cellCount; ++i) {
    const SceneCellData& cell = *data_->cells.Get()[i];
    for (uint32_t o = 0; o < cell.header->occluderCount; ++o) cell.occluders.Get()[o]->visitCounter = 0;
  }
  // The bounds need every cell to have some: one cell without them ends the loop and leaves the
  // group without bounds.
  hasBounds_ = !cells_.empty();
  Vector4 lo{0, 0, 0, 0}, hi{0, 0, 0, 0};
  for (size_t i = 0; i < cells_.size(); ++i) {
    Vector4 c, e;
    if (!cells_[i]->GetBounds(&c, &e)) {
      hasBounds_ = false;
      break;
    }
    const Vector4 cellLo{c.x - e.x, c.y - e.y, c.z - e.z, 0}, cellHi{c.x + e.x, c.y + e.y, c.z + e.z, 0};
    if (i == 0) {
      lo = cellLo;
      hi = cellHi;
    } else {
      lo = {std::fmin(lo.x, cellLo.x), std::fmin(lo.y, cellLo.y), std::fmin(lo.z, cellLo.z), 0};
      hi = {std::fmax(hi.x, cellHi.x), std::fmax(hi.y, cellHi.y), std::fmax(hi.z, cellHi.z), 0};
    }
  }
  if (hasBounds_) {
    // Cells spanning x from -2 to 6 give centre 2 and half extent 4.
    boundsCentre_ = {(hi.x + lo.x) * 0.5f, (hi.y + lo.y) * 0.5f, (hi.z + lo.z) * 0.5f, 0};
    boundsHalfExtent_ = {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f, 0};
  }
}

bool SceneCellGroup::GetBounds(Vector4* centre, Vector4* halfExtent) const {
  *centre = boundsCentre_;
  *halfExtent = boundsHalfExtent_;
  return hasBounds_;
}

// The table holds nameCount 32-bit offsets followed by the text, and the offsets count bytes from
// the end of the table: with 3 names, offset 8 is byte 20.
const char* SceneCellGroup::NameEntry(uint32_t index) const {
  if (data_ == nullptr || index >= data_->header->nameCount) return nullptr;
  const uint32_t* table = data_->nameTable.Get();
  return reinterpret_cast<const char*>(table + data_->header->nameCount) + table[index];
}

SceneCell* SceneCellGroup::FindCellByName(const char* name) const {
  if (data_ == nullptr) return nullptr;
  const uint32_t cellNames = data_->header->cellNameCount;
  // The names form an implicit binary tree with root 1 and children 2b and 2b + 1, which leaves
  // entry 0 for the group's name. With cellNames 8, a name above entries 1, 3 and 7 moves on to 15
  // and is not found. cellNameCount must not exceed nameCount, or NameEntry gives null.
  for (uint32_t b = 1; b < cellNames;) {
    const char* entry = NameEntry(b);
    const int order = CompareCellNames(name, entry);
    if (order == 0) {
      uint32_t word;
      // The word follows the full entry, including any text after a colon, and may be unaligned,
      // hence memcpy.
      std::memcpy(&word, entry + std::strlen(entry) + 1, sizeof word);
      return GetCell(word & kCellIndexMask);
    }
    b = order < 0 ? 2 * b : 2 * b + 1;
  }
  return nullptr;
}

uint32_t SceneCellGroup::GetCellsFromVolume(const BasicCullingVolume& volume, SceneCell** out, uint32_t max,
                                            bool skipChildGroups) {
  uint32_t count = 0;
  GetCellsFromVolume(volume, out, &count, max, skipChildGroups);
  // The walk counts past max, so a result equal to max can mean that more cells were reached.
  return std::min(max, count);
}

uint32_t SceneCellGroup::GetCellsInSphere(SceneCell** out, uint32_t max, const Vector4& centre, float radius,
                                          bool skipChildGroups) {
  BasicCullingVolume sphere;
  sphere.sphere = {centre.x, centre.y, centre.z, radius};
  sphere.kind = kVolumeSphere;
  return GetCellsFromVolume(sphere, out, max, skipChildGroups);
}

bool SceneCellGroup::GetBoundsVolume(BasicCullingVolume* out) const {
  if (!hasBounds_) return false;
  OrientedBox::SetFromAabb(&out->box, {boundsCentre_.x, boundsCentre_.y, boundsCentre_.z, 1.0f}, boundsHalfExtent_);
  out->kind = kVolumeOrientedBox;
  return true;
}

void SceneCellGroup::ShiftOrigin(const Vector4& delta) {
  origin_ = {origin_.x + delta.x, origin_.y + delta.y, origin_.z + delta.z, origin_.w};
  // The bounds are in world space and move with the origin. The BSP stays as it is, because
  // queries subtract the origin before they walk it.
  if (hasBounds_) boundsCentre_ = {boundsCentre_.x + delta.x, boundsCentre_.y + delta.y, boundsCentre_.z + delta.z, 0};
  for (SceneCell* cell : cells_) cell->Shift(delta);
  ShiftSharedInstances(delta);
  if (data_ == nullptr) return;
  if (data_->exteriorPlacements.Get() != nullptr) {
    // These placements sit in another group's cell, so the loop over cells_ does not reach them;
    // this group is passed as it was to AddPlacement in Build.
    if (SceneCell* exterior = ExteriorCell()) exterior->ShiftPlacements(this, delta);
  }
  for (uint32_t i = 0; i < data_->header->cellCount; ++i) {
    const SceneCellData& cell = *data_->cells.Get()[i];
    for (uint32_t o = 0; o < cell.header->occluderCount; ++o) cell.occluders.Get()[o]->visitCounter = 0;
  }
}

}  // namespace zyn
