/*
 * Brings up the object model in one straight run of calls that takes no input and returns nothing.
 * It first creates the registry, registers the families and installs the game's answers to the
 * engine's interfaces. Then it resets the flow state and the clocks, builds the instance and
 * component arrays, and adds the managers and callbacks that work on them. The steps pass almost
 * nothing to each other directly; they meet in global slots, registries and managers, so a wrong
 * order isn't caught by the compiler.
 */
#include "game/shell/objectmodel/InitInstanceSystem.h"

#include "engine/anim/AnimationPools.h"
#include "engine/core/log/Log.h"
#include "engine/core/pause/PauseManager.h"
#include "engine/instance/componentcore/ComponentArrayBase.h"
#include "engine/core/variables/VariableTable.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/objects/InputObjectFamily.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstanceStateParts.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "engine/world/triggers/TriggerLinks.h"
#include "engine/world/triggers/TriggerPass.h"
#include "engine/spline/SplineInstanceParts.h"
#include "game/components/interact/InteractProfileRegistry.h"
#include "game/components/families/ObjectFamilyRegistration.h"
#include "game/components/markups/PhysicsMarkupLineParts.h"
#include "game/net/rules/GameRulesComponent.h"
#include "game/net/rules/GameRulesManager.h"
#include "game/net/rules/NetRespawnRules.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcNavigationListener.h"
#include "game/npc/population/GeneratorFamily.h"
#include "game/npc/population/HuntFamily.h"
#include "game/npc/population/SpawnManagerFamily.h"
#include "game/npc/squads/SquadFamily.h"
#include "game/physics/PhysicsCallbacks.h"
#include "game/physics/families/ropes/GameHangingRopeParts.h"
#include "game/physics/families/water/WaterVolume.h"
#include "game/player/PlayerFamily.h"
#include "game/shell/gameflags/GameFlagComponentVN9.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/markup/VNMarkupManager.h"
#include "game/shell/objectmodel/GameComponentArrays.h"
#include "game/shell/objectmodel/GameNpcServices.h"
#include "game/shell/objectmodel/GameCarryNeighbour.h"
#include "game/shell/objectmodel/GameComponentStates.h"
#include "game/shell/objectmodel/GameInstanceSteps.h"
#include "game/shell/objectmodel/GameInteractServices.h"
#include "game/shell/objectmodel/GameInventoryNotices.h"
#include "game/shell/objectmodel/GameMatchNeighbour.h"
#include "game/shell/objectmodel/GameRulesFlow.h"
#include "game/shell/objectmodel/GamePlayerNeighbour.h"
#include "game/player/grapple/PlayerGrappleHolder.h"
#include "game/shell/objectmodel/GameRenderNeighbour.h"
#include "game/shell/objectmodel/GameSoundNeighbour.h"
#include "game/shell/objectmodel/GameWeaponFire.h"
#include "game/shell/objectmodel/InstanceSaveRecords.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/timing/GamePlayerTimeScale.h"
#include "game/shell/timing/GameShellNeighbour.h"
#include "game/shell/utilities/GameFamilyGround.h"
#include "game/shell/timing/PauseGame.h"
#include "game/shell/timing/PlayerStepTiming.h"
#include "game/shell/timing/TimeScaleManager.h"
#include "game/ui/HudManagers.h"

namespace zyn {

namespace {

// The start-up configuration's team occupancy queue (on, with room for this many records).
constexpr uint32_t kTeamOccupancyReserve = 8096;

}  // namespace

void InitInstanceSystem() {
  InitAnimationPools();
  // The registry has to exist before the Register calls below put families into it.
  CreateObjectRegistry();
  // Clears the named bindings before the families register, so none is carried into the new
  // set-up.
  UnbindAllNamedObjects();

  // Engine families go in first and the game's follow further down, so the game's registrations
  // have the last word where both touch the same family.
  RegisterUberObjectFamilies();
  RegisterInputObjectFamily();
  InstallSplineInstanceParts();
  InstallGameSplineComponentParts();
  InstallGameShellNeighbour();
  InstallSaveBirthWaits();
  InstallGameRenderNeighbour();
  InstallGameSoundNeighbour();
  InstallGameNpcServices();
  BattleConductor::Get().InstallHooks();  // the kill rule hears every NPC death
  InstallGameWeaponFire();
  InstallGameInventoryNotices();
  InstallGamePlayerNeighbour();
  InstallGameMatchNeighbour();
  // The manager is created ahead of the rules hooks, flow and respawn rules installed next.
  GameRulesManager::Create();
  InstallGameRulesComponentHooks();
  InstallGameRulesFlow();
  InstallNetRespawnRules();
  InstallGameInteractServices();
  InstallGamePlayerTimeScale();
  InstallPlayerGrappleHolder();
  InstallGameCarryNeighbour();
  InstallGameFamilyGround();
  InstallPhysicsMarkupLineParts();
  InstallGameHangingRopeParts();
  RegisterSquadFamily();
  RegisterGeneratorFamily();
  RegisterSpawnManagerFamily();
  RegisterHuntFamily();
  // The returned counts are kept only for the log line at the end.
  const ObjectFamilyRegistration families = RegisterObjectFamilies();
  RegisterPlayerFamily();
  // Follows RegisterPlayerFamily, because it deals with the steps of the family registered there.
  TimePlayerFamilySteps();

  // A reference to the global state, so the values set below are what later readers see.
  GameFlowState& flow = GetGameFlowState();
  // A divisor of one leaves the frame rate undivided.
  flow.frameRateDivisor = 1;
  // Both time scales are reset, the frame's and the manager's, so neither starts with a leftover
  // value.
  GetFrameTimeScale().Reset();
  GetTimeScaleManager().Reset();
  flow.inPlaceReload = 1;
  flow.loadingScreenHold = 0;
  VNMarkupManager::Create();
  ResetTriggerLinkPool();
  // Makes the room up front, before any instance is born in this set-up.
  ReserveTeamOccupancyQueue(kTeamOccupancyReserve);

  SetUpNpcNavigationListener();
  CreateGlobalVariableTable();

  // The slots come first, then the component arrays whose entries belong to instances in those
  // slots.
  InitInstanceArray();
  ConstructGameComponentArrays();
  InitWaterVolumeArray();
  // This is also the way in for the sound and transform parts, which are installed with the
  // instance steps.
  InstallGameInstanceSteps();
  InstallGameFlagComponents();
  CreateHudManagers();
  InteractComponentManager::Init();
  InstallGamePhysicsCallbacks();
  // The two callbacks are a pair: the loader reads back what the saver wrote, so a change to the
  // layout of one needs the same change in the other.
  SetGameExtendedStateCallbacks(&SaveGameComponents, &LoadGameComponents);

  // If no manager is created, the start goes on without a pause listener. The listener is passed
  // by address and must live as long as the manager uses it.
  if (PauseManager* pause = PauseManager::Create()) pause->AddListener(&GetGamePauseListener());
  // Logged last so that the counts include every registration made above.
  Log("Instance system: %u instance slots, %u component arrays, %u object families, %u game families bound "
      "(%u routines)",
      kInstanceSlotCount, GetComponentArrayCount(), GetObjectFamilyCount(), families.familiesBound,
      families.wordsBound);
}

}  // namespace zyn
