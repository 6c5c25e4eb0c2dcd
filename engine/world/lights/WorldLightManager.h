#pragma once
// Every light of the world, placed or made at run time, is a LightRecord registered in one
// slot of the world light manager. The manager owns the slot table, tells its listeners when
// lights come and go, and makes and places each record's scene light.
//
//   zyn::CreateWorldLightManager();                       // with the world units
//   int32_t slot = zyn::GetWorldLightManager()->AddLight(record, false);
//   zyn::GetWorldLightManager()->ReleaseLight(slot);
//   zyn::DestroyWorldLightManager();

#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/world/lights/LightGroups.h"
#include "engine/world/lights/LightRecord.h"
#include "engine/world/lights/LightScene.h"

namespace zyn {

class ISunLightInterpolationCallback;
struct UnitLightBlend;

/// A listener of the light manager (the deferred light renderer is one). Listeners link
/// themselves into the manager's list with `AddLightListener`.
class ILightNotifier {
 public:
  virtual ~ILightNotifier() = default;
  /// True when the listener handles the added light itself: no scene light is made.
  virtual bool TakeLight(LightRecord&) { return false; }
  virtual void LightAdded(LightRecord&) {}
  virtual void LightRemoved(LightRecord&) {}
  /// True when the listener handles the refresh itself: the scene light is removed.
  virtual bool TakeLightRefresh(LightRecord&) { return false; }
  /// True when the listener moves the light itself.
  virtual bool MoveLight(LightRecord&, const Vector3&) { return false; }
  /// Once per frame.
  virtual void Update() {}
  /// Whether the light is left to the scene's ordinary (forward) light path; a listener
  /// that draws lights itself answers for the lights it takes.
  virtual bool IsLeftToForwardLighting(const LightRecord&) const { return true; }

  ILightNotifier* nextListener = nullptr;
  ILightNotifier* previousListener = nullptr;
};

class WorldLightManager {
 public:
  /// Slots the table holds before it first grows (it doubles when full).
  static constexpr size_t kInitialSlots = 1024;
  static constexpr int32_t kNoSlot = -1;
  static constexpr uint32_t kTintCount = 2;

  WorldLightManager();
  ~WorldLightManager();
  WorldLightManager(const WorldLightManager&) = delete;
  WorldLightManager& operator=(const WorldLightManager&) = delete;

  /// Registers a record (a copy the slot owns with `copy`); its slot index.
  int32_t AddLight(LightRecord& record, bool copy);
  /// Slots in the table (used and free).
  int32_t SlotCount() const { return static_cast<int32_t>(slots_.size()); }
  /// The record of a slot; null for a free or unknown slot.
  LightRecord* GetLight(int32_t slot) const;
  /// Restores the record's saved values, tells the listeners, removes its scene light,
  /// deletes an owned record and frees the slot. Nothing for -1 or a free slot.
  void ReleaseLight(int32_t slot);
  /// Releases the record's scene light (nothing for null or a record without one).
  void RemoveSceneLight(LightRecord* record);
  /// Makes the record's scene light and places it in its unit's cell group.
  void CreateSceneLight(LightRecord& record);
  /// Remakes, rewrites or (when a listener takes it) removes a slot's scene light.
  void RefreshSceneLight(int32_t slot);
  /// Moves a light with its unit, unless a listener moves it.
  void OffsetLight(LightRecord& record, const Vector3& offset);
  /// Every registered record gets its saved intensity, range scale and colour back, enabled.
  void RestoreAllLights();
  /// Runs every listener's per-frame update.
  void UpdateListeners();

  void AddLightListener(ILightNotifier& listener);
  void RemoveLightListener(ILightNotifier& listener);

  const Vector4& GetTint(uint32_t index) const { return tints_[index % kTintCount]; }
  void SetTint(uint32_t index, const Vector4& tint) { tints_[index % kTintCount] = tint; }
  /// The scene light that is the active sun, or null.
  ISceneLight* activeSun = nullptr;
  /// The light groups, fully on at start.
  LightGroup groups[kLightGroupCount];
  /// The unit light blends, one per light-table entry of every registered unit.
  UnitLightBlend* blends = nullptr;
  /// The sun-light callback in use (the default one at start).
  ISunLightInterpolationCallback* sunCallback;

 private:
  struct Slot {
    LightRecord* light = nullptr;
    int32_t nextFree = kNoSlot;
    bool owned = false;
  };
  int32_t TakeSlot();

  std::vector<Slot> slots_;
  int32_t freeSlot_ = kNoSlot;
  ILightNotifier* listeners_ = nullptr;
  ILightNotifier* listenersTail_ = nullptr;
  Vector4 tints_[kTintCount];
};

/// The manager, or null while the world units are not set up.
WorldLightManager* GetWorldLightManager();
/// Creates the manager (once; a second call keeps the first).
WorldLightManager& CreateWorldLightManager();
void DestroyWorldLightManager();

/// The description of a record for the render device.
void BuildLightDescription(LightDescription& out, const LightRecord& record);
/// Sets the scene light's parameters from the record and places it (see the manager).
void PlaceSceneLight(LightRecord& record, void* cellGroup);
/// The cell group the lights of a unit go into (its parent's when it has one); null for none.
void* LightCellGroupOfUnit(StreamUnit* unit);

}  // namespace zyn
