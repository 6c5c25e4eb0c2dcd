#pragma once
// What the unit signals need of the scene: the cell links of a unit's cell group, the
// static portals made from a link's corners, and the dynamic joins between two cell links.
// Portals and cell links are the scene's objects, opaque here. Without a scene installed,
// the least scene finds no cell links, so units meet at their signals but no scene link is made.
//
//   zyn::ScopedService<zyn::UnitSignalScene> use(zyn::UnitSignalSceneSlot(), fake);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class CellGroupUserData;
struct StoredVector;
struct StreamUnit;

class UnitSignalScene {
 public:
  virtual ~UnitSignalScene() = default;
  /// The cell link of the unit's cell group nearest `centre` within `radius`, or null.
  virtual void* FindCellLink(StreamUnit& unit, const Vector3& centre, float radius) = 0;
  /// A static portal on `cellLink` through the four corners; the scene keeps `sceneWord`.
  virtual void* CreatePortal(void* cellLink, const StoredVector (&corners)[4], uint32_t mode, uint32_t sceneWord) = 0;
  virtual void ReleasePortal(void* portal) = 0;
  /// Points a static portal at a neighbour's cell link.
  virtual void ConnectPortal(void* portal, void* target) = 0;
  /// The cell link a static portal points at, or null.
  virtual void* PortalTarget(void* portal) = 0;
  virtual void EnablePortal(void* portal, bool on) = 0;
  /// Joins (or parts) a unit's own cell link and a neighbour's.
  virtual void ConnectDynamic(void* ownLink, void* target, bool connect) = 0;
  /// The world's record of the cell group a portal or cell link belongs to, or null.
  virtual CellGroupUserData* PortalGroup(void* portal) = 0;
  virtual CellGroupUserData* CellLinkGroup(void* cellLink) = 0;
};
ServiceSlot<UnitSignalScene>& UnitSignalSceneSlot();

}  // namespace zyn
