/*
 * Provides the scene service used when no other is in the slot: it creates null cell groups and
 * ignores what is set on them.
 */
#include "engine/world/streaming/UnitCellGroupScene.h"

namespace zyn {

namespace {

class NoCellGroupScene final : public UnitCellGroupScene {
 public:
  void CellGroupsChanged() override {}
  void* CreateCellGroup(const UnitData&, size_t) override { return nullptr; }
  void ReleaseCellGroup(void*) override {}
  void SetUserData(void*, CellGroupUserData*) override {}
  void SetOrigin(void*, const Vector3&) override {}
  void SetName(void*, const char*) override {}
  void SetLightVectors(void*, const Vector4 (&)[kLightVectorCount], float) override {}
};

}  // namespace

// The fallback is constructed before the slot that refers to it, so it is also destroyed after it.
ServiceSlot<UnitCellGroupScene>& UnitCellGroupSceneSlot() {
  static NoCellGroupScene least;
  static ServiceSlot<UnitCellGroupScene> slot(least);
  return slot;
}

}  // namespace zyn
