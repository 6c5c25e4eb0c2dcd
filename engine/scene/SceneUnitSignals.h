#pragma once
// The scene's side of the world units' signals: a unit's cell link is the cell of its group
// nearest a signal's portal, the portal made from the link's four corners is a dynamic
// portal of that cell (closed until it is aimed at the neighbour's cell and enabled), and
// the join of two cell links of a moving unit is a pair of links between the two cells.
//
//   static zyn::SceneUnitSignals signals;
//   zyn::UnitSignalSceneSlot().Install(signals);

#include <cstdint>

#include "engine/world/units/UnitSignalScene.h"

namespace zyn {

class SceneUnitSignals final : public UnitSignalScene {
 public:
  /// The cell of the unit's group (its parent's, for a unit placed in another's frame) whose
  /// box is nearest the centre and no farther than the radius; the first such in the
  /// group's order on a tie.
  void* FindCellLink(StreamUnit& unit, const Vector3& centre, float radius) override;
  /// A dynamic portal of the cell through the corners, wound to face the cell, with no
  /// target; the scene word is its user value. `mode` ties the groups as the portal's mode.
  void* CreatePortal(void* cellLink, const StoredVector (&corners)[4], uint32_t mode, uint32_t sceneWord) override;
  void ReleasePortal(void* portal) override;
  void ConnectPortal(void* portal, void* target) override;
  void* PortalTarget(void* portal) override;
  void EnablePortal(void* portal, bool on) override;
  /// Links the two cells both ways (once), or takes both links away.
  void ConnectDynamic(void* ownLink, void* target, bool connect) override;
  CellGroupUserData* PortalGroup(void* portal) override;
  CellGroupUserData* CellLinkGroup(void* cellLink) override;
};

}  // namespace zyn
