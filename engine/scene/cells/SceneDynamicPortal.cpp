/*
 * Ties a run-time portal's record to its two cells and keeps cell groups, incoming lists and
 * lighting in step with its target. The constructor fills in the geometry, then passes the target
 * to SetTargetCell, which ties the groups, relights and relinks. The destructor relights and
 * unlinks from both cells, while DropTarget only detaches the target.
 */
#include "engine/scene/cells/SceneDynamicPortal.h"

#include <algorithm>

#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"

namespace zyn {

namespace {

constexpr int32_t kShareParentCells = 0;
constexpr int32_t kTargetHangsBeneathOwner = 1;

}  // namespace

SceneDynamicPortal::SceneDynamicPortal(SceneCell* owner, SceneCell* target, const Vector4* vertices, uint32_t count,
                                       int32_t mode)
    : mode_(mode), vertices_(vertices, vertices + count) {
  // The record borrows the storage of vertices_, so that vector must not be resized while the
  // record is in use.
  record_.vertices = vertices_.data();
  record_.vertexCount = count;
  record_.ownerCell = owner;
  record_.open = target != nullptr ? 1 : 0;
  record_.targetIsSubcell = 0;
  record_.visiting = 0;
  // The plane comes from the first three vertices alone, so these must not lie on one line.
  Plane::FromPoints(&record_.plane, vertices_[0], vertices_[1], vertices_[2]);
  Vector4 lo = vertices_[0], hi = vertices_[0];
  for (const Vector4& v : vertices_) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z), std::min(lo.w, v.w)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z), std::max(hi.w, v.w)};
  }
  record_.boxCentre = {(hi.x + lo.x) * 0.5f, (hi.y + lo.y) * 0.5f, (hi.z + lo.z) * 0.5f, (hi.w + lo.w) * 0.5f};
  // Corners from x = 2 to x = 6 give centre 4 and half extent 2.
  record_.boxHalfExtent = {hi.x - record_.boxCentre.x, hi.y - record_.boxCentre.y, hi.z - record_.boxCentre.z,
                           hi.w - record_.boxCentre.w};
  // Comes last because SetTargetCell may relight through the record, which by then needs its
  // plane, box and open flag.
  if (target != nullptr) SetTargetCell(target);
}

SceneDynamicPortal::~SceneDynamicPortal() {
  if (SceneCell* target = record_.targetCell) {
    record_.targetIsSubcell = 0;
    // The record still names its target here; the unlinking below clears it.
    if (record_.open != 0) record_.ownerCell->RelightThroughPortal(record_);
    target->RemoveIncomingPortal(&record_);
    record_.targetCell = nullptr;
  }
  record_.ownerCell->RemoveDynamicPortal(this);
}

void SceneDynamicPortal::Release() { delete this; }

void SceneDynamicPortal::SetTargetCell(SceneCell* cell) {
  SceneCell* const current = record_.targetCell;
  SceneCell* const owner = record_.ownerCell;
  if (cell == current) return;
  if (cell == nullptr) {
    record_.targetIsSubcell = 0;
  } else if (mode_ == kShareParentCells) {
    SceneCellGroup* ownerGroup = owner->GetCellGroup();
    SceneCellGroup* targetGroup = cell->GetCellGroup();
    // The owner group's parent wins when both groups have one; with neither, no group is hung.
    if (SceneCell* parent = ownerGroup->GetParentCell()) {
      targetGroup->SetParentCell(parent);
    } else if (SceneCell* parent = targetGroup->GetParentCell()) {
      ownerGroup->SetParentCell(parent);
    }
  } else if (mode_ == kTargetHangsBeneathOwner) {
    cell->GetCellGroup()->SetParentCell(owner);
    // A hanging the groups refuse (the target's group holds the owner) leaves the flag clear.
    record_.targetIsSubcell = cell->GetCellGroup()->GetParentCell() == owner ? 1 : 0;
  } else {
    owner->GetCellGroup()->SetParentCell(cell);
  }
  // Relights while the record still holds the old target, so this must stay ahead of the
  // relinking.
  if (record_.open != 0 && current != nullptr) owner->RelightThroughPortal(record_);
  if (current != nullptr) current->RemoveIncomingPortal(&record_);
  record_.targetCell = cell;
  if (cell != nullptr) cell->AddIncomingPortal(&record_);
  // A null target or a closed portal fails this test, so clearing the target relights at most
  // once.
  if (record_.JoinsActiveCells()) owner->RelightThroughPortal(record_);
}

void SceneDynamicPortal::DropTarget() {
  if (record_.targetCell == nullptr) return;
  record_.targetCell->RemoveIncomingPortal(&record_);
  record_.targetCell = nullptr;
  record_.targetIsSubcell = 0;
}

}  // namespace zyn
