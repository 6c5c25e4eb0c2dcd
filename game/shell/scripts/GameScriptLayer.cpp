/*
 * Connects the engine's script layer to the game at start-up and takes the scripts down at exit.
 * InstallGameScriptLayer puts one layer object in ScriptLayerSlot and then installs the services
 * that scripts draw on; the work of registering types and making the globals object waits in the
 * layer's overrides. ShutDownGameScripts goes through the holders of script objects one after
 * another, instances, units, threads and globals, and only then shuts the collector down, so that
 * its last count is taken with those holders already emptied.
 */
#include "game/shell/scripts/GameScriptLayer.h"

#include "engine/core/log/Log.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/GarbageCollector.h"
#include "engine/script/ScriptLayer.h"
#include "engine/script/ScriptComponent.h"
#include "engine/script/ScriptInstanceParts.h"
#include "engine/script/ScriptManager.h"
#include "engine/script/UnitScripts.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/natives/world/ObjectTriggerData.h"
#include "game/shell/data/GeneralBank.h"
#include "game/shell/scripts/natives/GameNatives.h"
#include "game/shell/scripts/GameScriptManagers.h"
#include "engine/script/natives/game/GameGlobals.h"
#include "engine/script/variables/PersistentVariableStore.h"
#include "game/shell/scripts/GameGlobalsHost.h"
#include "game/shell/scripts/ScriptShellRequestsHost.h"
#include "game/shell/scripts/GameRunnableServices.h"
#include "game/shell/scripts/GameScriptComponentServices.h"
#include "game/shell/scripts/GameScriptSequenceWorld.h"
#include "game/shell/scripts/GameScriptOwnerKinds.h"
#include "game/shell/scripts/GameScriptReferenceWorld.h"
#include "game/shell/scripts/GameScriptTriggerWorld.h"
#include "game/shell/scripts/PersistentVariableSaves.h"
#include "game/shell/timing/GameScriptPauseState.h"

namespace zyn {

namespace {

// The unit, dispatcher and markup managers come with their own subsystems; until then only
// the native types and the game-globals object are made here.
class GameScriptLayer final : public ScriptLayer {
 public:
  void CreateSingletons() override { CreateGameScriptManagers(); }
  void CreateLayerList() override {}
  void RegisterNativeScriptTypes() override {
    InstallGameNatives();
    // The zyn:: prefix is needed: inside this method the bare name finds the method itself, which
    // would then call itself without end.
    zyn::RegisterNativeScriptTypes();
    Log("[Script] %u native types registered; %u of their %u natives are not built yet", kNativeTypeCount,
        CountUnbuiltNatives(), kNativeMethodCount);
  }
  void CreateGlobalObjectList() override {}
  // Both parameters are ignored; the section number comes from the general bank. Zero means the
  // bank names no section and passes silently, while a number whose object can't be made is
  // logged.
  void CreateGeneralBankScriptObject(const uint8_t*, uint32_t) override {
    const uint32_t section = GetGeneralBankGlobalsSection();
    if (section == 0) return;
    if (!CreateGameGlobalsObject(GameGlobalsHolder(), section))
      Log("[Script] no game-globals object: script section %u is not loaded", section);
  }
};

}  // namespace

void InstallGameScriptLayer() {
  // A function static, so the layer still exists after this call returns, for as long as the slot
  // refers to it.
  static GameScriptLayer layer;
  ScriptLayerSlot().Install(layer);
  InstallPersistentVariableSaves();
  InstallGameRunnableServices();
  InstallGameScriptPauseState();
  InstallGameGlobalsHost();
  InstallScriptShellRequestsHost();
  InstallGameScriptOwnerKinds();
  InstallGameScriptTriggerWorld();
  InstallGameScriptReferenceWorld();
  InstallObjectTriggerData();
  InstallScriptInstanceParts();
  InstallGameScriptComponentServices();
  InstallGameScriptSequenceWorld();
  InstallUnitScripts();
}

void ShutDownGameScripts() {
  // Instances outlive the scripts at exit: their script objects are let go of first.
  const uint32_t scripted = ScriptComponentArray().Count();
  // The count is read before this call, since the emptied array could no longer tell how many
  // there were.
  ScriptComponentArray().RemoveAll();
  Log("[Script] %u instance script object(s) let go at exit", scripted);
  // So are the units' objects, of the units still loaded.
  StreamUnit* units = GetStreamUnits();
  for (int slot = 0; slot < kStreamUnitSlots; ++slot) ReleaseUnitScriptObject(units[slot]);
  GetScriptManager().DetachAllThreads();
  // The holder must give up its object before the collector shuts down, or the globals would still
  // be referenced at that point.
  GameGlobalsHolder().Assign(nullptr);
  DestroyPersistentVariableStore();
  GarbageCollector& collector = GetGarbageCollector();
  const int32_t before = collector.GetLiveCount();
  // The live count is read on both sides of the shutdown, and the difference is logged as freed:
  // 120 before and 3 after gives "117 objects freed, 3 live at exit".
  collector.Shutdown();
  const int32_t after = collector.GetLiveCount();
  Log("[Script] collector: %d objects freed, %d live at exit", before - after, after);
}

}  // namespace zyn
