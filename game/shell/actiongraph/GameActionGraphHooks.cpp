#include "game/shell/actiongraph/GameActionGraphHooks.h"

#include "engine/core/log/Log.h"
#include "engine/core/pause/PauseManager.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/core/variables/VariableTable.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/sound/SoundMixTable.h"
#include "engine/world/OriginShiftHooks.h"
#include "engine/world/WorldLayer.h"
#include "engine/world/streaming/UnitLoadRequest.h"
#include "engine/world/streaming/UnitUnload.h"
#include "game/actiongraph/ActionGraphManager.h"
#include "game/actiongraph/ActionGraphServices.h"
#include "game/shell/actiongraph/GameGraphInput.h"
#include "game/shell/frame/GameFrame.h"
#include "game/shell/input/Input.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/outfit/OutfitManager.h"
#include "game/shell/save/CampaignProgress.h"
#include "game/shell/save/SaveRequests.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/ui/map/MissionObjectiveManager.h"

namespace zyn {

namespace {

// The game-flags bit that turns action graphs off: a streaming-only frame runs no level logic.
constexpr uint32_t kFlagsAActionGraphsOff = kFlagsAStreamingOnly;
// The sound group a blocking wait pauses.
constexpr int32_t kWaitSoundGroup = 0;

bool IsFocusUnit(int32_t unitId) {
  const StreamingFocusList& focus = GetStreamingFocusPoints();
  for (uint32_t i = 0; i < focus.Count(); ++i) {
    if (focus.Point(i).streamUnit == unitId) return true;
  }
  return false;
}

class GameActionGraphServices final : public ActionGraphServices {
 public:
  bool GraphsSwitchedOff() override { return (GetGameFlowState().flagsA & kFlagsAActionGraphsOff) != 0; }
  bool GameWaits() override { return GetGameFlowState().worldState == kWorldPausedOrLoading; }
  float FrameTimeScale() override { return GetGameFlowState().gameFrameScale; }
  float RealFrameTimeScale() override { return GetGameFlowState().rawFrameScale; }
  GraphDataRef FindGraphData(uint32_t resourceId) override { return FindDesignGraphData(resourceId); }
  // A unit a focus point stands in stays; a loaded one saves its state as it goes.
  void UnloadUnitUnlessFocused(int32_t unitId) override {
    StreamUnit* unit = FindStreamUnitInUse(unitId);
    if (unit == nullptr || IsFocusUnit(unitId)) return;
    UnloadStreamUnit(*unit, unit->GetState() != StreamUnit::kLoading);
  }
  // Requests the named unit through the current unit's links unless a slot already holds it;
  // the world's streaming passes finish the load.
  void LoadUnitOfObjectList(uint16_t objectListIndex) override {
    const char* name = GetObjectListName(objectListIndex);
    if (name[0] == '\0' || FindStreamUnitByName(name) != nullptr) return;
    RequestStreamUnitByName(name);
  }
  // The world keeps no origin unit apart from its loaded ones yet: every unit holds it.
  bool IsMainStreamUnit(int32_t) override { return true; }
  void FreezeGame(int32_t soundGroupKey) override {
    PauseSoundGroups(soundGroupKey);
    if (PauseManager* pause = GetPauseManager()) pause->AddHold(&freezeHold_);
    GetGameFlowState().worldState = kWorldHeldByMenu;
  }
  void UnfreezeGame(int32_t soundGroupKey) override {
    ResumeSoundGroups(soundGroupKey);
    if (PauseManager* pause = GetPauseManager()) pause->RemoveHold(&freezeHold_);
    GetGameFlowState().worldState = kWorldPlay;
  }
  // Relocation, checkpoints and chapters belong to the world and player subsystems, which do
  // not take these requests yet.
  void RequestWorldRelocation(int32_t) override {}
  void StoreLastCheckpoint(uint8_t) override {}
  void WaitForGameSave() override { WaitForSaveSystemIdle(true, false); }
  void MarkCampaignProgressChanged() override { zyn::MarkCampaignProgressChanged(); }
  // Offline there is one local player, whose statistics the campaign's are.
  void RecordCampaignProgressAward(int32_t award, Player&) override { zyn::RecordCampaignProgressAward(award); }
  bool IsReplayingChapter() override { return GetSaveServices().IsReplayingChapter(); }
  int32_t CurrentChapter() override { return 0; }
  void RaiseChapterReached(int32_t) override {}
  void SetParachuteDisabled(bool disabled) override { Input::SetParachuteDisabled(disabled); }
  // The blocking wait's step: streaming and the instances' update, never the graphs.
  bool RunWorldStep(bool) override {
    const PCGameShell* shell = GetPCGameShell();
    if (shell == nullptr || shell->IsQuitRequested()) return false;
    UpdateStreaming();
    GetWorldLayer().UpdateWorldInstances();
    return true;
  }
  void PauseWaitSounds(bool paused) override {
    if (paused) PauseSoundGroups(kWaitSoundGroup);
    else ResumeSoundGroups(kWaitSoundGroup);
  }
  // The world keeps no deferred object for a wait to release yet.
  void ReleasePendingWorldObject() override {}
  void DestroyInstancePermanently(Instance& instance) override {
    // The dead mark keeps the intro from being born again, in this run and in saves.
    if (ObjectComponent* object = GetObjectComponent(&instance)) object->stateFlags |= ObjectComponent::kDead;
    QueueInstanceRemoval(instance);
  }
  // The outfit nodes: the outfit manager's records and requests ("apply" is the request value
  // that drops a matching preload once served, "released" the reset of the last outfit).
  bool GetInstanceOutfit(Instance& instance, int32_t* set, int32_t* outfit, bool* flag) override {
    return GetOutfitManager().GetOutfit(instance, set, outfit, flag);
  }
  uint32_t PreloadOutfit(uint32_t objectId, int32_t set, int32_t outfit, bool alternate) override {
    return static_cast<uint32_t>(GetOutfitManager().Preload(objectId, set, outfit, alternate));
  }
  void ReleaseOutfitPreload(uint32_t objectId, int32_t set, int32_t outfit, bool alternate) override {
    GetOutfitManager().CancelPreload(objectId, set, outfit, alternate);
  }
  uint32_t SetOutfit(Instance& instance, int32_t set, int32_t outfit, bool alternate, bool apply,
                     bool released) override {
    return static_cast<uint32_t>(
        GetOutfitManager().SetOutfit(instance, set, outfit, alternate, apply ? uint8_t{1} : uint8_t{0}, released));
  }
  // Outfits named by a word of the object are no operation of the manager's.
  void ApplyNamedOutfit(Instance&, uint32_t) override {}
  // The input, pad-shock and input-action nodes: the shell's devices and tracked actions.
  GraphInput& Input() override { return GetGameGraphInput(); }

 private:
  // The freeze node's pause hold: a requester object the pause manager can name.
  CallbackStatic1P<void, unsigned int> freezeHold_{[](unsigned int) {}};
};

// The hooks in force, with the graphs' share of the world systems' shift added.
class GraphsOriginShift final : public OriginShiftHooks {
 public:
  explicit GraphsOriginShift(OriginShiftHooks& inner) : inner_(inner) {}
  void ShiftSceneOrigin(const Vector3& offset) override { inner_.ShiftSceneOrigin(offset); }
  void ShiftNavigation(const Vector3& offset) override { inner_.ShiftNavigation(offset); }
  void RecordCameraUnitOffset(StreamUnit& unit, const Vector3& offset) override {
    inner_.RecordCameraUnitOffset(unit, offset);
  }
  void MoveUnitContents(StreamUnit& unit, const Vector3& offset) override { inner_.MoveUnitContents(unit, offset); }
  void ShiftWorldSystems(const Vector3& offset) override {
    inner_.ShiftWorldSystems(offset);
    const float shift[3] = {offset.x, offset.y, offset.z};
    ActionGraphManager::Get().ShiftOrigin(shift);
  }
  void ShiftCollisionWorld(const Vector3& offset) override { inner_.ShiftCollisionWorld(offset); }
  void ShiftGameplayPositions(const Vector3& offset) override { inner_.ShiftGameplayPositions(offset); }

 private:
  OriginShiftHooks& inner_;
};

}  // namespace

void LogActionGraphSummary() {
  const ActionGraphTotals totals = ActionGraphManager::Get().Totals();
  Log("Action graphs: %llu built (%u live), %llu nodes, %llu activations",
      static_cast<unsigned long long>(totals.graphsBuilt), totals.liveGraphs,
      static_cast<unsigned long long>(totals.nodesBuilt), static_cast<unsigned long long>(totals.activations));
  // The benchmark level's graph counts its frames and stores the count as its run ends.
  if (GetGlobalVariableTable() != nullptr) {
    Log("Action graphs: the benchmark graph counted %d frames; the level ran %u",
        VariableRef("global.benchmark_graph_frames").GetInt(), GetGameFlowState().frameCounter);
    // Its instance nodes move the deer by the quay and wait for the watchtower.
    Log("Action graphs: the benchmark graph teleported the deer %d times; the watchtower was alive as %d",
        VariableRef("global.benchmark_deer_teleports").GetInt(), VariableRef("global.benchmark_watchtower_alive").GetInt());
    // The beacon's own graph writes its object node; the beacon's script echoes a value back.
    Log("Action graphs: the beacon's object graph passed a value to its script and took back %d",
        VariableRef("global.benchmark_object_echo").GetInt());
    // Its health, fire and animation nodes damage a deer, light and put out a crate and play
    // the windmill's turn.
    Log("Action graphs: the benchmark graph left the deer at %d health, heard %d fire transitions of the crate "
        "and %d ends of the windmill's animation",
        VariableRef("global.benchmark_prop_health").GetInt(), VariableRef("global.benchmark_prop_fire_events").GetInt(),
        VariableRef("global.benchmark_windmill_anim_ends").GetInt());
    // Its sound plex nodes play the windmill's creak and strike its bell on the windmill.
    Log("Action graphs: the benchmark graph played the windmill's creak %d times and struck its bell %d times",
        VariableRef("global.benchmark_windmill_creaks").GetInt(), VariableRef("global.benchmark_windmill_bells").GetInt());
    // The far quay's posts: one graph works the watchtower's hinge and rings the other's bell.
    Log("Action graphs: the joint graph set the watchtower's hinge limits %d times, read its turned body %d times "
        "and rang a bell the other graph heard %d times",
        VariableRef("global.benchmark_hinge_commands").GetInt(),
        VariableRef("global.benchmark_hinge_reads").GetInt(), VariableRef("global.benchmark_bell_messages").GetInt());
    // A crate's graph takes the first of the co-operative pair, asks who she is (slot from 1,
    // -1 for a remote player) and counts the players of a session.
    Log("Action graphs: the roll-call graph put intro %d first of the pair, found her in slot %d on controller %d "
        "and counted %d players in the session",
        VariableRef("global.benchmark_coop_first_player").GetInt(), VariableRef("global.benchmark_local_player_slot").GetInt(),
        VariableRef("global.benchmark_local_player_controller").GetInt(),
        VariableRef("global.benchmark_player_count").GetInt());
    // The far-shore post's graph pushes and pops the wide quay camera on the player and then
    // shakes her view.
    Log("Action graphs: the benchmark graph pushed %d camera data onto the player's layer 1, popped %d and "
        "shook the view %d times",
        VariableRef("global.benchmark_camera_pushes").GetInt(), VariableRef("global.benchmark_camera_pops").GetInt(),
        VariableRef("global.benchmark_camera_shakes").GetInt());
    // The second signal mast's graph gives the hanging chain an impulse.
    Log("Action graphs: the physics graph pushed the hanging chain %d times",
        VariableRef("global.benchmark_chain_pushes").GetInt());
    // A signal mast's world graph fades the quay lamp's group off and back, and switches the
    // harbour part off and on.
    Log("Action graphs: the world graph changed the quay lamp %d times and switched the harbour part %d times "
        "(active after: %d)",
        VariableRef("global.benchmark_lamp_changes").GetInt(), VariableRef("global.benchmark_part_switches").GetInt(),
        VariableRef("global.benchmark_harbour_part_active").GetInt());
    // The quay crow's own graph ticks its crow node and places the bird where the node says.
    Log("Action graphs: the quay crow changed its state %d times",
        VariableRef("global.benchmark_crow_state_changes").GetInt());
    // The harbour graph switches a sentry's patrol goal off and on and starts a sentry on the
    // watch's patrol.
    Log("Action graphs: the harbour graph applied %d NPC commands",
        VariableRef("global.benchmark_npc_commands").GetInt());
    // The harbour graph's battle nodes: a wave spawned on the headland, the conductor's status
    // reports about it, and the members the headland's generator made.
    Log("Action graphs: battle nodes applied %d times, graphs spawned %d NPCs, the conductor's status node "
        "reported %d events and the headland generator made %d members",
        VariableRef("global.benchmark_battle_nodes_applied").GetInt(),
        VariableRef("global.benchmark_graph_spawned_npcs").GetInt(),
        VariableRef("global.benchmark_conductor_status_events").GetInt(),
        VariableRef("global.benchmark_generator_members").GetInt());
    // The harbour graph starts the walk's primary objective and ends its two sub-objectives,
    // which completes it, while a watch of the primary hears what happens to it; a tutorial
    // step shows the bow practice's tutorial and ends it; an indicator goes over the far
    // shore's crate and the first player passes a dodge prompt.
    const ObjectiveTally objectives = GetMissionObjectiveManager().Tally();
    Log("Action graphs: objective nodes applied %d commands, their watch heard %d events, %u of %u objectives "
        "complete; a tutorial step was shown %d times; %d indicators were added, %d action prompts passed",
        VariableRef("global.benchmark_objective_commands").GetInt(),
        VariableRef("global.benchmark_objective_watch_events").GetInt(), objectives.complete, objectives.loaded,
        VariableRef("global.benchmark_tutorial_steps_shown").GetInt(),
        VariableRef("global.benchmark_indicators_added").GetInt(),
        VariableRef("global.benchmark_action_prompts_passed").GetInt());
    // The harbour graph stands the harbour sign's movie on the far shore's crate and calls into it.
    Log("Action graphs: movie nodes made the world movie %d times and called it %d times",
        VariableRef("global.benchmark_world_movies").GetInt(), VariableRef("global.benchmark_world_movie_calls").GetInt());
    // The west-shore crate's own graph gives the local player a collectible and experience.
    Log("Action graphs: the reward graph gave the player a collectible (found as %d) and left her with %d experience",
        VariableRef("global.benchmark_collectible_found").GetInt(), VariableRef("global.benchmark_experience").GetInt());
    // The harbour graph announces the collectible the crate gave on the first player's HUD.
    Log("Action graphs: collectible reward nodes announced %d collectibles",
        VariableRef("global.benchmark_collectibles_announced").GetInt());
  }
}

ActionGraphServices& GetGameActionGraphServices() {
  static GameActionGraphServices services;
  return services;
}

void InstallGameActionGraphHooks() {
  ActionGraphServicesSlot().Install(GetGameActionGraphServices());
  static GraphsOriginShift shift(OriginShiftHooksSlot().Get());
  OriginShiftHooksSlot().Install(shift);
}

}  // namespace zyn
