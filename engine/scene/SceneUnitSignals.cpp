/*
 * Turns the void handles of the unit-signal interface into scene cells and portals and works on
 * them. A signal first asks for the nearest cell of its unit's group, then makes a portal from
 * that cell; the portal can later be aimed, switched and released. Moving units skip portals and
 * have two cells linked directly. Nothing is stored here: the state lives in the cells and
 * portals, and null handles fall through as no-ops or null results.
 */
#include "engine/scene/SceneUnitSignals.h"

#include <algorithm>
#include <cmath>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/scene/SceneUnitCellGroups.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/cells/SceneDynamicPortal.h"

namespace zyn {

namespace {

constexpr uint32_t kCornerCount = 4;

// The casts check nothing at run time, so a portal handle passed where a cell link is expected
// would go unnoticed.
SceneCell* CellOf(void* cellLink) { return static_cast<SceneCell*>(cellLink); }
SceneDynamicPortal* PortalOf(void* portal) { return static_cast<SceneDynamicPortal*>(portal); }

/// How far the point lies outside the box (0 inside).
float DistanceToBox(const Vector3& p, const Vector4& centre, const Vector4& halfExtent) {
  // Per axis, the overshoot past the half extent, clamped at 0: with p.x 7, centre 2 and half
  // extent 3, dx is 2.
  const float dx = std::fmax(std::fabs(p.x - centre.x) - halfExtent.x, 0.0f);
  const float dy = std::fmax(std::fabs(p.y - centre.y) - halfExtent.y, 0.0f);
  const float dz = std::fmax(std::fabs(p.z - centre.z) - halfExtent.z, 0.0f);
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void* SceneUnitSignals::FindCellLink(StreamUnit& unit, const Vector3& centre, float radius) {
  const StreamUnit& owner = unit.parent != nullptr ? *unit.parent : unit;
  const auto* group = static_cast<const SceneCellGroup*>(owner.cellGroup);
  if (group == nullptr) return nullptr;
  SceneCell* nearest = nullptr;
  float best = radius;
  for (uint32_t i = 0; i < group->GetCellCount(); ++i) {
    SceneCell* cell = group->GetCell(i);
    Vector4 boxCentre, halfExtent;
    if (!cell->GetBounds(&boxCentre, &halfExtent)) continue;
    const float distance = DistanceToBox(centre, boxCentre, halfExtent);
    // The second test lets in a first cell lying exactly at the radius; after that only a strictly
    // nearer one wins. With radius 5 and cells at 5, 5 and 3, the first is taken, the second
    // passed over and the third replaces it.
    if (distance < best || (nearest == nullptr && distance <= best)) {
      nearest = cell;
      best = distance;
    }
  }
  return nearest;
}

void* SceneUnitSignals::CreatePortal(void* cellLink, const StoredVector (&corners)[4], uint32_t mode,
                                     uint32_t sceneWord) {
  SceneCell* cell = CellOf(cellLink);
  if (cell == nullptr) return nullptr;
  Vector4 vertices[kCornerCount];
  for (uint32_t i = 0; i < kCornerCount; ++i) vertices[i] = {corners[i].x, corners[i].y, corners[i].z, 1.0f};
  // Portals face the cell they are seen from; the unit's corners may come either way round.
  Vector4 centre, halfExtent;
  if (cell->GetBounds(&centre, &halfExtent)) {
    Plane plane;
    Plane::FromPoints(&plane, vertices[0], vertices[1], vertices[2]);
    // A negative value puts the cell's centre behind the plane of the first three corners;
    // reversing the order flips the winding and so the facing. For the plane x = 2 facing +x and a
    // centre at x = 0 the value is -2, so the corners are reversed. A cell without bounds keeps
    // the order given.
    if (plane.nx * centre.x + plane.ny * centre.y + plane.nz * centre.z - plane.w < 0.0f) {
      std::reverse(vertices, vertices + kCornerCount);
    }
  }
  SceneDynamicPortal* portal = cell->CreateDynamicPortal(nullptr, vertices, kCornerCount, static_cast<int32_t>(mode));
  if (portal != nullptr) portal->SetUserValue(sceneWord);
  return portal;
}

void SceneUnitSignals::ReleasePortal(void* portal) {
  if (portal != nullptr) PortalOf(portal)->Release();
}

void SceneUnitSignals::ConnectPortal(void* portal, void* target) {
  if (portal != nullptr) PortalOf(portal)->SetTargetCell(CellOf(target));
}

void* SceneUnitSignals::PortalTarget(void* portal) {
  return portal != nullptr ? PortalOf(portal)->GetTargetCell() : nullptr;
}

void SceneUnitSignals::EnablePortal(void* portal, bool on) {
  if (portal != nullptr) PortalOf(portal)->SetOpen(on);
}

void SceneUnitSignals::ConnectDynamic(void* ownLink, void* target, bool connect) {
  SceneCell* own = CellOf(ownLink);
  SceneCell* other = CellOf(target);
  if (own == nullptr || other == nullptr || own == other) return;
  if (connect) {
    // Each direction is tested by itself, so connecting twice adds no second link and a half-made
    // pair gains just its missing half.
    if (!own->LinksTo(other)) own->Link(other);
    if (!other->LinksTo(own)) other->Link(own);
  } else {
    own->Unlink(other);
    other->Unlink(own);
  }
}

CellGroupUserData* SceneUnitSignals::PortalGroup(void* portal) {
  return portal != nullptr ? UnitRecordOf(PortalOf(portal)->GetOwnerCell()->GetCellGroup()) : nullptr;
}

CellGroupUserData* SceneUnitSignals::CellLinkGroup(void* cellLink) {
  return cellLink != nullptr ? UnitRecordOf(CellOf(cellLink)->GetCellGroup()) : nullptr;
}

}  // namespace zyn
