/*
 * Connects the engine's unit streaming to the game: it implements the engine's hook interfaces for
 * portal crossings, streaming, unloading, relocation and origin shifts, and puts one object of
 * each into its slot. Many overrides just forward to a free function or give a fixed answer.
 * Arrival and departure mirror each other: the action graph and static collision that the
 * relocation hooks add for a unit are taken out by the unload hooks. The engine reaches this code
 * through the slots, so InstallGameUnitStreaming has to run before units are streamed.
 */
#include "game/shell/level/GameUnitStreaming.h"

#include "engine/collision/portals/UnitPortalQuery.h"
#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitPortal.h"
#include "engine/navigation/MarkupNavigationElements.h"
#include "engine/navigation/UnitNavigation.h"
#include "engine/world/OriginShiftHooks.h"
#include "engine/world/streaming/StreamCrossingParts.h"
#include "engine/world/streaming/UnitLoadRequest.h"
#include "engine/world/streaming/UnitLoadWait.h"
#include "engine/world/streaming/UnitStreamingHooks.h"
#include "engine/world/streaming/UnitUnloadHooks.h"
#include "engine/world/units/UnitRelocationHooks.h"
#include "engine/world/units/UnitSignals.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/level/LevelUnitFiles.h"
#include "game/shell/level/UnitActionGraph.h"
#include "game/shell/level/UnitStaticCollision.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/objectmodel/InstanceSaveRecords.h"
#include "game/sound/UnitSounds.h"

namespace zyn {

namespace {

// A portal leads through its link: the link index relocation gave it (-1: none).
class GameStreamCrossingParts final : public StreamCrossingParts {
 public:
  // The zyn:: prefix is needed because the method hides the free function of the same name, which
  // takes the hit list first instead of last.
  uint32_t FindPortalsOnSegment(const Vector3& a, const Vector3& b, PortalHit* hits) override {
    return zyn::FindPortalsOnSegment(hits, a, b);
  }
  int32_t PortalTarget(const UnitPortal& portal) override { return portal.linkIndex; }
  uint32_t PortalFlags(const UnitPortal& portal) override { return portal.flags; }
  int32_t PortalCell(const UnitPortal& portal) override { return static_cast<int32_t>(portal.sceneWord); }

  // Takes the first local player in list order who has an instance; a local player without one is
  // passed over and the search goes on.
  Instance* FirstLocalPlayer() override {
    PlayerList& players = GetPlayerList();
    for (uint32_t i = 0; i < players.Count(); ++i) {
      const Player& player = players.At(i);
      if (player.controlKind == Player::kControlLocal && player.instance != nullptr) return player.instance;
    }
    return nullptr;
  }
  // The player records keep no special state or hold yet: no player is kept in its unit.
  bool IsPlayerInSpecialState(Instance&) override { return false; }
  bool IsPlayerHeld(Instance&) override { return false; }
  // An offline game has no network player to tell.
  void TellNetworkPlayer(Instance&, int32_t) override {}

  // Writes the instance with the same function as the unload does; the number passed along plays
  // no part.
  void SaveToCheckpoint(Instance& instance, int32_t) override { WriteSavedInstance(instance); }

  StreamUnit* FindUnitInUse(const char* name) override { return FindStreamUnitByName(name); }
  StreamUnit* RequestUnit(const char* name, UnitLink& link) override {
    return RequestStreamUnitLoad(name, &link, nullptr, true);
  }
  void PumpUnitLoad() override { PumpUnitLoadPass(); }
};

// Whether a player stands in a unit and whether a cinematic holds the focus are the game's
// answers; the scene's cells, the effects and the level start's notices are not built yet.
class GameUnitStreamingHooks final : public UnitStreamingHooks {
 public:
  const void* FindFocusCell(StreamUnit&, const Vector3&) override { return nullptr; }
  // Without the zyn:: prefix this would call itself without end.
  bool IsCinematicActive() override { return zyn::IsCinematicActive(); }
  // Judged by the unit a player's stream component names, not by position; players without an
  // instance or a stream component are skipped.
  bool IsPlayerUnit(const StreamUnit& unit) override {
    PlayerList& players = GetPlayerList();
    for (uint32_t i = 0; i < players.Count(); ++i) {
      const Instance* instance = players.At(i).instance;
      const StreamComponent* stream = instance != nullptr ? GetStreamComponent(instance) : nullptr;
      if (stream != nullptr && static_cast<int32_t>(stream->currentUnitId) == unit.unitId) return true;
    }
    return false;
  }
  void OnEffectsUnitsChanged() override {}
  void ResetRawInput() override {}
  void OnScriptUnitStarted(StreamUnit&) override {}
};

// The unload's section, instance, navigation, sound and static collision steps are the game's; the other
// subsystems' steps are not taken over yet and do nothing.
class GameUnitUnloadHooks final : public UnitUnloadHooks {
 public:
  void DetachCameraInstances(StreamUnit&) override {}
  void ReleaseSectionRequest(StreamUnit& unit) override { ReleaseUnitSection(unit); }
  void UnloadInstances(StreamUnit& unit, bool saveState) override {
    const unsigned removed = UnloadUnitInstances(unit, saveState);
    Log("[World] Unit %s streamed out: %u instance(s) removed", unit.name, removed);
  }
  void SavePlacementState(StreamUnit&) override {}
  void OnEffectsUnitLeaving(StreamUnit&) override {}
  void OnEffectsUnitLeft(StreamUnit&) override {}
  void ReleaseImfData(StreamUnit&) override {}
  void OnActionGraphsUnitLeft(StreamUnit& unit) override { DropUnitActionGraph(unit); }
  void OnNavigationUnitLeft(StreamUnit& unit) override { ReleaseUnitNavigation(unit, true); }
  void OnSoundUnitLeft(StreamUnit& unit) override { SoundOnUnitUnloaded(unit); }
  void OnCameraUnitLeft(StreamUnit&) override {}
  // Logs only when something was removed; the world's total is read after the removal, so it is
  // the number left.
  void RemoveCollisionItems(StreamUnit& unit) override {
    if (const uint32_t removed = RemoveUnitStaticCollision(unit))
      Log("[World] Unit %s: %u static collision item(s) removed, %u in the world", unit.name, removed,
          PlacedStaticCollisionCount());
  }
  void DestroyCellGroup(StreamUnit&) override {}
  void RaiseUnitsChanged() override {}
};

// The relocation's world steps (unit signals, IMF jobs), the markup links' instances and the
// unit's static collision are the game's; the scene, objectives, action graphs, effects and
// light groups are not taken over yet and do nothing.
class GameUnitRelocationHooks final : public UnitRelocationHooks {
 public:
  void PreRelocate(UnitData&) override {}
  uint16_t GetPlayerObjectId() override { return 0; }
  void SetUpScene(StreamUnit&) override {}
  // Needs the zyn:: prefix as well: the arguments match, so a plain call would recurse.
  void HookUpUnitSignals(StreamUnit& unit, StreamUnit* other) override { zyn::HookUpUnitSignals(unit, other); }
  void AnnounceToSceneStreaming(StreamUnit&) override {}
  void RegisterObjectives(StreamUnit&) override {}
  void StartUnitStartGraph(StreamUnit&) override {}
  void StartCheckpointGraph(StreamUnit&, const IntroRecord*) override {}
  void QueueImfJobsForArrivingUnit(StreamUnit& unit, bool runAll) override { QueueWorldImfJobs(unit, runAll); }
  // The refresh is given no unit, so it runs the same way whichever unit has arrived.
  void OnNavigationUnitArrived(StreamUnit&) override { RefreshMarkupLinkInstances(); }
  void AddCollisionItems(StreamUnit& unit) override {
    if (const uint32_t placed = AddUnitStaticCollision(unit))
      Log("[World] Unit %s: %u static collision item(s) placed, %u in the world", unit.name, placed,
          PlacedStaticCollisionCount());
  }
  void OnEffectsUnitArrived(StreamUnit&) override {}
  void OnEffectEmittersUnitArrived(StreamUnit&) override {}
  void ClearLightGroups(StreamUnit&) override {}
  void RegisterActionGraph(StreamUnit& unit) override { RegisterUnitActionGraph(unit); }
};

// The hooks in force, with the units' navigation moved along with the middleware's origin.
class NavigationOriginShift final : public OriginShiftHooks {
 public:
  // Keeps a reference, not a copy, so the wrapped hooks must outlive this object.
  explicit NavigationOriginShift(OriginShiftHooks& inner) : inner_(inner) {}
  void ShiftSceneOrigin(const Vector3& offset) override { inner_.ShiftSceneOrigin(offset); }
  void ShiftNavigation(const Vector3& offset) override {
    // Moves the units' navigation first, then passes the same offset on; without the inner call
    // the hooks installed earlier would miss the shift.
    ShiftNavigationOrigin(offset);
    inner_.ShiftNavigation(offset);
  }
  // This and the other plain forwards keep the wrapped hooks working, since the slot now leads to
  // them only through this object; a hook added to the interface needs a forward too.
  void RecordCameraUnitOffset(StreamUnit& unit, const Vector3& offset) override {
    inner_.RecordCameraUnitOffset(unit, offset);
  }
  void MoveUnitContents(StreamUnit& unit, const Vector3& offset) override { inner_.MoveUnitContents(unit, offset); }
  void ShiftWorldSystems(const Vector3& offset) override { inner_.ShiftWorldSystems(offset); }
  void ShiftCollisionWorld(const Vector3& offset) override { inner_.ShiftCollisionWorld(offset); }
  void ShiftGameplayPositions(const Vector3& offset) override { inner_.ShiftGameplayPositions(offset); }

 private:
  OriginShiftHooks& inner_;
};

}  // namespace

// Belonging is decided by the current unit alone: an instance that has moved into another unit
// stays, and one without a stream component is passed over.
unsigned UnloadUnitInstances(const StreamUnit& unit, bool saveState) {
  unsigned removed = 0;
  for (Instance& instance : UsedInstances()) {
    const StreamComponent* stream = GetStreamComponent(&instance);
    if (stream == nullptr || static_cast<int32_t>(stream->currentUnitId) != unit.unitId) continue;
    if (saveState) WriteSavedInstance(instance);
    // Cleared before the removal passes run, so they meet no instance queued here that is still
    // flagged as kept.
    if (ObjectComponent* object = GetObjectComponent(&instance)) object->stateFlags &= ~ObjectComponent::kKept;
    // Only queued inside the loop; the removal passes wait until the walk over the used instances
    // is done, so the walk doesn't lose its footing.
    QueueInstanceRemoval(instance);
    // Counts the instances queued here, not what hung on them: 3 instances of the unit give 3 even
    // if the second pass takes a fourth.
    ++removed;
  }
  // Twice: a removal may queue what hung on the removed instances.
  ProcessPendingInstanceRemovals(RemovalKind::kWithUnit, false, false);
  ProcessPendingInstanceRemovals(RemovalKind::kWithUnit, false, false);
  return removed;
}

// The hook objects are function statics, so they live on after the call while the slots refer to
// them, and a repeated call installs the same ones again.
void InstallGameUnitStreaming() {
  static GameStreamCrossingParts crossing;
  static GameUnitUnloadHooks unload;
  static GameUnitStreamingHooks streaming;
  static GameUnitRelocationHooks relocation;
  StreamCrossingPartsSlot().Install(crossing);
  UnitRelocationHooksSlot().Install(relocation);
  UnitUnloadHooksSlot().Install(unload);
  UnitStreamingHooksSlot().Install(streaming);
  static MarkupNavigationElements navigationElements;
  UnitNavigationElementsSlot().Install(navigationElements);
  // The hooks in force must be fetched before shift is installed, or it would wrap itself and
  // forward without end. Being static, it is built only once, so a second call doesn't wrap it
  // again.
  static NavigationOriginShift shift(OriginShiftHooksSlot().Get());
  OriginShiftHooksSlot().Install(shift);
}

}  // namespace zyn
