/*
 * Turns the engine's world events into calls on the game's systems, such as NPCs, sounds,
 * rendering, cameras, the world map, outfits and the player list. One static notifier is put in
 * force by InstallGameNotifier, and building it also registers the birth data handlers. The unit
 * events share state through the unit itself: loading stores a terrain renderer there, moving
 * places it again and unloading deletes it. A world shift first moves what keeps positions of its
 * own and then runs the level start.
 */
#include "game/shell/notifier/VNGameNotifier.h"

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/log/Log.h"
#include "engine/fx/UnitWinds.h"
#include "engine/instance/lifecycle/BirthDataHandlers.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "game/components/DynObj.h"
#include "game/components/GameplayFragments.h"
#include "game/npc/NpcGameHooks.h"
#include "game/physics/PhysicsCallbacks.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/senses/TrackedObjects.h"
#include "game/render/GameRender.h"
#include "game/render/GameRenderFront.h"
#include "game/render/TerrainRender.h"
#include "game/render/world/HeightfieldRender.h"
#include "game/render/screen/ScreenRenderMgr.h"
#include "game/sound/UnitSounds.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/level/UnitStaticCollision.h"
#include "game/shell/markup/VNMarkupManager.h"
#include "game/shell/outfit/OutfitManager.h"
#include "game/shell/save/SaveStorageManager.h"
#include "game/shell/tasks/AsyncTaskManager.h"
#include "game/ui/map/WorldMap.h"

namespace zyn {

namespace {

// The terrain drawable's fixed parameters: world units per cell, the world size hint it does
// not use, cells per side of its fine grid.
constexpr float kTerrainCellSize = 100.0f;
constexpr float kTerrainWorldSizeHint = 102400.0f;
constexpr uint32_t kTerrainGridResolution = 64;

// Set by OnAdrenalineInterruptEnd and cleared by nothing, so once true it stays true for the rest
// of the process, even while a later interrupt runs.
bool g_adrenalineInterruptEnded = false;

// The model's birth data kinds other than 1036 reach it through this.
void ForwardModelFragment(Instance& instance, const void* fragment) { ApplyModelBirthData(instance, fragment); }

// Gives command 1045 a registered handler that does nothing with the fragment.
void IgnoreFragment(Instance&, const void*) {}

// Sends an event by name without arguments. With no event manager in place the event is dropped,
// not kept for later.
void Broadcast(const char* event) {
  if (EventManager* events = GetEventManager()) events->BroadcastByName(event, nullptr, 0, nullptr, 0);
}

}  // namespace

// Runs when the static notifier is first built, that is, inside the first InstallGameNotifier
// call. The local table is only needed during the loop, since the command and the function pointer
// are passed on one pair at a time.
VNGameNotifier::VNGameNotifier() {
  const struct {
    uint32_t command;
    BirthDataHandler handler;
  } handlers[] = {
      {1035, &ForwardModelFragment}, {1036, &ApplyModelBirthData}, {1034, &ForwardModelFragment},
      {1037, &ForwardModelFragment}, {1041, &ObjectFamilyFragment},       {1033, &GameplayFragment},
      {1024, &NpcSensingFragment},   {1031, &NpcSightFragment},           {1045, &IgnoreFragment},
      {1032, &NpcActionFragment},    {1046, &ForwardModelFragment},       {1047, &NpcHuntingFragment},
  };
  for (const auto& entry : handlers) RegisterBirthDataHandler(entry.command, entry.handler);
}

VNGameNotifier::~VNGameNotifier() {
  // The addresses are compared so that destroying a notifier that is no longer in force leaves its
  // successor installed.
  if (&GetGameNotifier() == this) SetGameNotifier(nullptr);
}

// Makes the same map call as a player's change of unit in OnInstanceUnitChanged, here with the
// unit id the event brings.
void VNGameNotifier::OnGameFlowEvent(int32_t unitId) { GetWorldMap().OnUnit(unitId); }

void VNGameNotifier::OnUnitLoaded(StreamUnit& unit) {
  // A unit without unit data, or whose data has no contents, is still logged and announced to the
  // systems below; its intro count is then printed as 0.
  const UnitContents* contents = unit.unitData != nullptr ? unit.unitData->contents.Get() : nullptr;
  Log("[World] Unit %s streamed in (id %d): %u intros", unit.name, unit.unitId,
      contents != nullptr ? contents->introCount : 0u);
  NpcOnUnitLoaded(unit);
  SoundOnUnitLoaded(unit);
  RenderGlueOnUnitLoaded(unit);
  EffectsOnUnitLoaded(unit);
  DynObj::OnUnitLoaded(&unit);
  // Only a unit whose terrain has a heightfield gets a renderer. For the others the pointer is set
  // to null explicitly, because OnUnitMoved tests it and OnUnitUnloaded deletes it.
  const Heightfield* field = unit.terrain != nullptr ? unit.terrain->heightfield : nullptr;
  if (field == nullptr) {
    unit.terrainRenderer = nullptr;
    return;
  }
  auto* terrain = new HeightfieldRender(field->material, field->texture, field->heightRange, field->heightOffset,
                                        kTerrainCellSize, kTerrainWorldSizeHint, kTerrainGridResolution, 0);
  // The unit holds the renderer through this raw pointer until OnUnitUnloaded deletes it. It is
  // placed at once, since the next placing comes only when the unit moves.
  unit.terrainRenderer = terrain;
  terrain->Place(unit.terrain->placement);
}

void VNGameNotifier::OnUnitUnloaded(StreamUnit& unit) {
  NpcOnUnitUnloaded(unit);
  RenderGlueOnUnitUnloaded(unit);
  EffectsOnUnitUnloaded(unit);
  DynObj::OnUnitUnloaded(&unit);
  // Deleting null does nothing, so a unit without terrain needs no check. Clearing the pointer
  // afterwards keeps a later move from reaching the destroyed renderer.
  delete unit.terrainRenderer;
  unit.terrainRenderer = nullptr;
}

void VNGameNotifier::OnObjectLoaded(const ObjectSectionData& data) {
  if (data.flags2 & ObjectData::kPlayerTracked) GetTrackedObjects().Mark(data.objectId);
}

void VNGameNotifier::OnUnitMoved(StreamUnit& unit, const Vector3& offset) {
  // The cameras keep where the unit went (its camera splines follow); its placement, when it
  // has one, is its reference position.
  const float* placed = unit.terrain != nullptr ? unit.terrain->placement.m[3] : nullptr;
  // Row 3 of the placement matrix is its translation. Without terrain the zero vector built here
  // is not used: the call below passes null, which stays distinct from a placement at the origin.
  const Vector3 placement = placed != nullptr ? Vector3{placed[0], placed[1], placed[2], 0.0f} : Vector3{};
  CameraComponentArray::Get().RecordUnitShift(static_cast<uint32_t>(unit.unitId), offset,
                                              placed != nullptr ? &placement : nullptr);
  NpcOnUnitMoved(unit, offset);
  SoundOnUnitMoved(unit, offset);
  RenderGlueOnUnitMoved(unit);
  DynObj::OnUnitMoved(&unit, offset);
  MoveUnitStaticCollision(unit);
  // The terrain is read without a check because OnUnitLoaded creates a renderer only when the unit
  // has terrain.
  if (unit.terrainRenderer != nullptr) unit.terrainRenderer->Place(unit.terrain->placement);
}

void VNGameNotifier::OnWorldShifted(const Vector3& offset) {
  CameraComponentArray::Get().ShiftOrigin(offset);
  // The full view's screen effects keep world positions of their own (the lens effect's).
  if (ScreenRenderMgr* effects = GameRenderFront::Get().GetViewRecord(0).screenEffects.get())
    effects->ShiftOrigin(offset);
  // Runs last, so the level start finds the cameras and screen effects already on the shifted
  // origin.
  RunGameLevelStart();
}

void VNGameNotifier::OnInstanceUnitChanged(Instance& instance, int32_t newUnitId, int32_t /*oldUnitId*/) {
  if (!(instance.flags & Instance::kPlayerFlag)) return;  // every player of the least layer is local
  GetWorldMap().OnUnit(newUnitId);
}

bool VNGameNotifier::ShowIntroInstance(Instance& instance) {
  return instance.objectData != nullptr && (instance.objectData->flagWord & ObjectData::kInstanceObjectFlag) != 0;
}

// Players come from their family's birth; every instance may wear outfits.
void VNGameNotifier::OnInstanceBirth(Instance& instance) { GetOutfitManager().RegisterInstance(instance); }

void VNGameNotifier::OnInstanceRemoved(Instance& instance) {
  GetOutfitManager().UnregisterInstance(instance);
  const ObjectData* data = instance.objectData;
  if (data != nullptr && (data->flagWord & ObjectData::kPlayerTracked)) GetTrackedObjects().Remove(data->objectId);
  GetPlayerList().Remove(&instance);
}

bool VNGameNotifier::IsPlayerHeldInstanceValid(Instance& instance, bool release) {
  Player* player = GetPlayerList().FindPlayerOf(instance);
  if (player == nullptr) return false;
  const InstanceHandle held = player->link.handle;
  // The handle is resolved on each call instead of trusting an earlier answer, as the held
  // instance may have gone since.
  if (GetInstance(held) == nullptr) return false;  // none, or stale
  // Only the player's counters change: release true adds one to linkedFlagSets, false adds one to
  // linkedFlagClears. Neither moves when the method returns false.
  if (release)
    ++player->linkedFlagSets;
  else
    ++player->linkedFlagClears;
  return true;
}

void VNGameNotifier::FlushPendingUi() {
  // The storage may not exist, in which case only the task queue advances, by a single step per
  // call.
  if (SaveStorageManager* storage = GetSaveStorage()) storage->Pump();
  GetAsyncTaskManager().Step();
}

void VNGameNotifier::OnAdrenalineInterruptStart() { Broadcast("adrenalineInterrupt"); }

void VNGameNotifier::OnAdrenalineInterruptEnd() {
  // Set before the broadcast, so a listener that asks HasAdrenalineInterruptEnded while handling
  // the event already gets true.
  g_adrenalineInterruptEnded = true;
  Broadcast("adrenalineInterruptEnd");
}

void InstallGameNotifier() {
  // Built on the first call only. Calling again puts the same object back in force without
  // registering the handlers twice.
  static VNGameNotifier notifier;
  SetGameNotifier(&notifier);
}

void RunGameLevelStart() {
  // The markup manager is optional and goes first; the render object's level start runs either
  // way.
  if (VNMarkupManager* markups = GetVNMarkupManager()) markups->OnLevelStart();
  GetGameRender().OnLevelStart();
}

bool HasAdrenalineInterruptEnded() { return g_adrenalineInterruptEnded; }

}  // namespace zyn
