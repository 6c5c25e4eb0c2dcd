#include "game/shell/level/GameUnitStreaming.h"

#include "engine/collision/portals/UnitPortalQuery.h"
#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitPortal.h"
#include "engine/world/streaming/StreamCrossingParts.h"
#include "engine/world/streaming/UnitLoadRequest.h"
#include "engine/world/streaming/UnitLoadWait.h"
#include "engine/world/streaming/UnitStreamingHooks.h"
#include "engine/world/streaming/UnitUnloadHooks.h"
#include "game/player/PlayerLayer.h"
#include "game/shell/level/LevelUnitFiles.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/objectmodel/InstanceSaveRecords.h"

namespace zyn {

namespace {

// A portal leads through its link: the link index relocation gave it (-1: none).
class GameStreamCrossingParts final : public StreamCrossingParts {
 public:
  uint32_t FindPortalsOnSegment(const Vector3& a, const Vector3& b, PortalHit* hits) override {
    return zyn::FindPortalsOnSegment(hits, a, b);
  }
  int32_t PortalTarget(const UnitPortal& portal) override { return portal.linkIndex; }
  uint32_t PortalFlags(const UnitPortal& portal) override { return portal.flags; }
  int32_t PortalCell(const UnitPortal& portal) override { return static_cast<int32_t>(portal.sceneWord); }

  Instance* FirstLocalPlayer() override {
    PlayerLayer& players = GetPlayerLayer();
    for (uint32_t i = 0; i < players.PlayerCount(); ++i) {
      const Player& player = players.GetPlayer(i);
      if (player.controlKind == Player::kControlLocal && player.instance != nullptr) return player.instance;
    }
    return nullptr;
  }
  // The player records keep no special state or hold yet: no player is kept in its unit.
  bool IsPlayerInSpecialState(Instance&) override { return false; }
  bool IsPlayerHeld(Instance&) override { return false; }
  // An offline game has no network player to tell.
  void TellNetworkPlayer(Instance&, int32_t) override {}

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
  bool IsCinematicActive() override { return zyn::IsCinematicActive(); }
  bool IsPlayerUnit(const StreamUnit& unit) override {
    PlayerLayer& players = GetPlayerLayer();
    for (uint32_t i = 0; i < players.PlayerCount(); ++i) {
      const Instance* instance = players.GetPlayer(i).instance;
      const StreamComponent* stream = instance != nullptr ? GetStreamComponent(instance) : nullptr;
      if (stream != nullptr && static_cast<int32_t>(stream->currentUnitId) == unit.unitId) return true;
    }
    return false;
  }
  void OnEffectsUnitsChanged() override {}
  void ResetRawInput() override {}
  void OnScriptUnitStarted(StreamUnit&) override {}
};

// The unload's section and instance steps are the game's; the other subsystems' steps are not taken over
// yet and do nothing.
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
  void OnActionGraphsUnitLeft(StreamUnit&) override {}
  void OnNavigationUnitLeft(StreamUnit&) override {}
  void OnSoundUnitLeft(StreamUnit&) override {}
  void OnCameraUnitLeft(StreamUnit&) override {}
  void RemoveCollisionItems(StreamUnit&) override {}
  void DestroyCellGroup(StreamUnit&) override {}
  void RaiseUnitsChanged() override {}
};

}  // namespace

unsigned UnloadUnitInstances(const StreamUnit& unit, bool saveState) {
  unsigned removed = 0;
  for (Instance& instance : UsedInstances()) {
    const StreamComponent* stream = GetStreamComponent(&instance);
    if (stream == nullptr || static_cast<int32_t>(stream->currentUnitId) != unit.unitId) continue;
    if (saveState) WriteSavedInstance(instance);
    if (ObjectComponent* object = GetObjectComponent(&instance)) object->stateFlags &= ~ObjectComponent::kKept;
    QueueInstanceRemoval(instance);
    ++removed;
  }
  // Twice: a removal may queue what hung on the removed instances.
  ProcessPendingInstanceRemovals(RemovalKind::kWithUnit, false, false);
  ProcessPendingInstanceRemovals(RemovalKind::kWithUnit, false, false);
  return removed;
}

void InstallGameUnitStreaming() {
  static GameStreamCrossingParts crossing;
  static GameUnitUnloadHooks unload;
  static GameUnitStreamingHooks streaming;
  StreamCrossingPartsSlot().Install(crossing);
  UnitUnloadHooksSlot().Install(unload);
  UnitStreamingHooksSlot().Install(streaming);
}

}  // namespace zyn
