/*
 * Provides the slot through which the unit signals reach the scene, with a default that answers
 * null to every lookup and ignores every change.
 */
#include "engine/world/units/UnitSignalScene.h"

namespace zyn {

namespace {

// No scene yet: no cell links, so no portal is ever made or joined.
class NoUnitSignalScene final : public UnitSignalScene {
 public:
  void* FindCellLink(StreamUnit&, const Vector3&, float) override { return nullptr; }
  void* CreatePortal(void*, const StoredVector (&)[4], uint32_t, uint32_t) override { return nullptr; }
  void ReleasePortal(void*) override {}
  void ConnectPortal(void*, void*) override {}
  void* PortalTarget(void*) override { return nullptr; }
  void EnablePortal(void*, bool) override {}
  void ConnectDynamic(void*, void*, bool) override {}
  CellGroupUserData* PortalGroup(void*) override { return nullptr; }
  CellGroupUserData* CellLinkGroup(void*) override { return nullptr; }
};

}  // namespace

ServiceSlot<UnitSignalScene>& UnitSignalSceneSlot() {
  // Both statics are built on the first call, and the default comes first because the slot is
  // constructed from it.
  static NoUnitSignalScene least;
  static ServiceSlot<UnitSignalScene> slot(least);
  return slot;
}

}  // namespace zyn
