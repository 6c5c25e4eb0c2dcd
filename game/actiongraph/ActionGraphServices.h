#pragma once
// What the graph runtime and its nodes ask of the game around it: the game-wide switch that
// turns action graphs off (bit 20 of the game flags), whether the game waits (loading or
// frozen), the game and real frame time scales, graph data by resource id, the unit loads and
// unloads nodes request, and the game-level controls of the start and game-control nodes
// (freezing, relocation, checkpoints, chapter replay) and the input remap device's parachute
// flag. The shell installs its own at game
// initialisation; the least one serves tests and tools.
//
//   zyn::ActionGraphServices& services = zyn::ActionGraphServicesSlot().Get();
//   if (services.GraphsSwitchedOff()) return nullptr;

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "game/actiongraph/ActionGraphData.h"
#include "game/actiongraph/GraphInput.h"

namespace zyn {

class Instance;
class Player;

class ActionGraphServices {
 public:
  virtual ~ActionGraphServices() = default;
  /// True while the game flags turn action graphs off.
  virtual bool GraphsSwitchedOff() = 0;
  /// True while the game-flow state is "the game waits" (loading or frozen).
  virtual bool GameWaits() = 0;
  /// The frame time scale: 1.0 is one 30 Hz frame (slowed by the game's time scale).
  virtual float FrameTimeScale() = 0;
  /// The real frame time scale: the same measure before the time scale.
  virtual float RealFrameTimeScale() = 0;
  /// The graph data of a resource id with the block that holds it; no header when the id is
  /// unknown or not ready.
  virtual GraphDataRef FindGraphData(uint32_t resourceId) = 0;
  /// Unloads a unit that is loading or loaded and is no streaming focus point's unit.
  virtual void UnloadUnitUnlessFocused(int32_t unitId) = 0;
  /// Requests the unit of an object-list index unless present (and waits for it when loads
  /// complete at once).
  virtual void LoadUnitOfObjectList(uint16_t objectListIndex) = 0;

  /// True when the unit holds the world origin (the main stream unit).
  virtual bool IsMainStreamUnit(int32_t unitId) = 0;
  /// Pauses the sound group, adds a pause hold and sets the game-flow state "frozen".
  virtual void FreezeGame(int32_t soundGroupKey) = 0;
  /// Resumes the sound group, removes the hold and sets the game-flow state back to play.
  virtual void UnfreezeGame(int32_t soundGroupKey) = 0;
  /// Requests a world relocation to the unit (0: none named).
  virtual void RequestWorldRelocation(int32_t unitId) = 0;
  /// Stores the last checkpoint of the local players with the option.
  virtual void StoreLastCheckpoint(uint8_t option) = 0;
  /// Returns once the save system has finished any game save or load under way, so that
  /// progress that is saved is never changed beneath it.
  virtual void WaitForGameSave() = 0;
  /// Marks the campaign's progress changed for the next game save (offline only).
  virtual void MarkCampaignProgressChanged() = 0;
  /// Adds a campaign award of the player to the campaign's statistics (offline only).
  virtual void RecordCampaignProgressAward(int32_t award, Player& player) = 0;
  /// True while a chapter is being replayed.
  virtual bool IsReplayingChapter() = 0;
  /// The chapter being played.
  virtual int32_t CurrentChapter() = 0;
  /// Raises the current profile's highest chapter reached (not while replaying; saved).
  virtual void RaiseChapterReached(int32_t chapter) = 0;
  /// Sets the input remap device's parachute flag (a graph's "Controllable_Parachute_Enabled").
  virtual void SetParachuteDisabled(bool disabled) = 0;

  /// One streaming and world step outside the main loop, for a graph that blocks the game
  /// until instances exist (`waiting`: the game is held meanwhile). It never steps the graphs.
  /// False when no step ran (the shell is stopping, or there is no world to step).
  virtual bool RunWorldStep(bool waiting) = 0;
  /// Pauses or resumes the sounds of the game's first sound group around a blocking wait.
  virtual void PauseWaitSounds(bool paused) = 0;
  /// Releases the world's pending deferred object after a blocking wait.
  virtual void ReleasePendingWorldObject() = 0;
  /// Removes the instance for good: its intro id joins the save's set of destroyed intros.
  virtual void DestroyInstancePermanently(Instance& instance) = 0;

  // The outfit manager's operations (answers of 0 and false: it started or knows nothing, and
  // the outfit nodes then stay silent).
  /// The instance's outfit set, current outfit and flag; false when the manager knows none.
  virtual bool GetInstanceOutfit(Instance& instance, int32_t* set, int32_t* outfit, bool* flag) = 0;
  /// Starts loading an outfit of the object; the request id its report carries (0: none).
  virtual uint32_t PreloadOutfit(uint32_t objectId, int32_t set, int32_t outfit, bool alternate) = 0;
  /// Lets go of a preloaded outfit.
  virtual void ReleaseOutfitPreload(uint32_t objectId, int32_t set, int32_t outfit, bool alternate) = 0;
  /// Switches the instance to the outfit; the request id its report carries (0: none).
  virtual uint32_t SetOutfit(Instance& instance, int32_t set, int32_t outfit, bool alternate, bool apply,
                             bool released) = 0;
  /// Applies to the instance the outfit its object names by the name word.
  virtual void ApplyNamedOutfit(Instance& instance, uint32_t name) = 0;

  // The input, pad-shock and input-action nodes' operations.
  /// The game's input devices and players' input-action tables.
  virtual GraphInput& Input() = 0;
};

/// The payload of "evOutfitManager": a report on an outfit request.
struct OutfitReport {
  Instance* instance;  ///< null: none
  uint8_t loaded;
  uint8_t failed;
  uint8_t alternate;
  int32_t set;
  int32_t outfit;
  uint32_t requestId;
};

/// No game around: graphs on, never waiting, one frame per frame, graph data from the design
/// data blocks, unit requests and game controls that do nothing, every unit the main one, no
/// chapter replayed, no world to step and no outfit manager.
class LeastActionGraphServices final : public ActionGraphServices {
 public:
  bool GraphsSwitchedOff() override { return false; }
  bool GameWaits() override { return false; }
  float FrameTimeScale() override { return 1.0f; }
  float RealFrameTimeScale() override { return 1.0f; }
  GraphDataRef FindGraphData(uint32_t resourceId) override;
  void UnloadUnitUnlessFocused(int32_t) override {}
  void LoadUnitOfObjectList(uint16_t) override {}
  bool IsMainStreamUnit(int32_t) override { return true; }
  void FreezeGame(int32_t) override {}
  void UnfreezeGame(int32_t) override {}
  void RequestWorldRelocation(int32_t) override {}
  void StoreLastCheckpoint(uint8_t) override {}
  void WaitForGameSave() override {}
  void MarkCampaignProgressChanged() override {}
  void RecordCampaignProgressAward(int32_t, Player&) override {}
  bool IsReplayingChapter() override { return false; }
  int32_t CurrentChapter() override { return 0; }
  void RaiseChapterReached(int32_t) override {}
  void SetParachuteDisabled(bool) override {}
  bool RunWorldStep(bool) override { return false; }
  void PauseWaitSounds(bool) override {}
  void ReleasePendingWorldObject() override {}
  /// Queues the instance's removal (no save keeps the id).
  void DestroyInstancePermanently(Instance& instance) override;
  bool GetInstanceOutfit(Instance&, int32_t*, int32_t*, bool*) override { return false; }
  uint32_t PreloadOutfit(uint32_t, int32_t, int32_t, bool) override { return 0; }
  void ReleaseOutfitPreload(uint32_t, int32_t, int32_t, bool) override {}
  uint32_t SetOutfit(Instance&, int32_t, int32_t, bool, bool, bool) override { return 0; }
  void ApplyNamedOutfit(Instance&, uint32_t) override {}
  GraphInput& Input() override { return GetLeastGraphInput(); }
};

/// The services in force; the least ones until the shell installs its own.
ServiceSlot<ActionGraphServices>& ActionGraphServicesSlot();

/// The graph of a design-data block by resource id, with the block's extent.
GraphDataRef FindDesignGraphData(uint32_t resourceId);

}  // namespace zyn
