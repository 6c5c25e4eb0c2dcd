/*
 * Overrides the calls of the game's layers so that they write a short text to a common log, mostly
 * in place of their work. Three overrides also run their base class after logging, because that
 * state is needed too: the fade clear, the render glue's reset and the unload of a unit. Public
 * fields steer the answers a test needs, such as pending pumps, a busy movie or a posted quit.
 * Movies, UnitFiles and Platform log nothing and only give such answers. LevelLayers owns one of
 * each and keeps them installed from its constructor to its destructor.
 */
#pragma once
// Recording versions of the layers a level change drives: each call is appended to one
// log by a short name, so a test can compare a teardown, a load or a restore with the
// order it must keep. LevelLayers installs them all for its lifetime, with a game shell
// whose platform can be told to quit, a pause manager and the save system.

#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/fx/EffectsLayer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/sound/SoundLayer.h"
#include "engine/world/GameNotifier.h"
#include "engine/world/StreamUnit.h"
#include "engine/world/WorldLayer.h"
#include "game/components/GameplayLayer.h"
#include "game/net/NetManager.h"
#include "game/npc/NpcLayer.h"
#include "game/physics/VN9MultibodyClient.h"
#include "game/player/PlayerInfoList.h"
#include "game/render/RenderGlue.h"
#include "game/render/VisionMode.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/ui/FlashManager.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/MissionObjectiveManager.h"
#include "tests/support/QuietServices.h"

namespace leveltest {

/// The calls so far; Take empties the log.
std::vector<std::string>& Calls();
// The text is all that is kept of a call, so an argument can be checked only where the override
// writes it into the text.
void Record(const std::string& call);
std::vector<std::string> TakeCalls();
/// True when `calls` holds `expected` in this order (other calls may come between).
bool HasInOrder(const std::vector<std::string>& calls, const std::vector<std::string>& expected);
/// How often `call` is in `calls`.
int CountOf(const std::vector<std::string>& calls, const std::string& call);

// The world's part of a level change reduced to log entries. Units appear by name, so a test can
// tell which one was started, activated or unloaded.
class World : public zyn::WorldLayer {
 public:
  // Only the red part is looked at: 0 counts as black and any other value as white.
  void SetClearColour(float r, float, float) override { Record(r == 0.0f ? "clear black" : "clear white"); }
  void BeginDisplayFrame() override { Record("begin frame"); }
  void EndDisplayFrame() override { Record("end frame"); }
  // Counts down one per call: with 2 it answers true, true and then false from there on. The first
  // comparison keeps the counter from falling below 0.
  bool PumpResourceLoading() override { return pendingPumps > 0 && pendingPumps-- > 0; }
  // The argument changes the text, so a load that clears the list can be told from one that adds
  // to it.
  void LoadObjListFile(bool clear) override { Record(clear ? "objlist clear" : "objlist"); }
  void* RequestObjectLoad(uint32_t id) override {
    Record("request object " + std::to_string(id));
    // Every id gets the address of the same single byte. It works as a non-null handle only; the
    // ids can be told apart in the log but not by the pointer.
    return &objectRecord;
  }
  void ReleaseResidentObject(void*) override { Record("release object"); }
  // Knows one name, compared with its exact case, and answers 0 for any other.
  uint32_t FindObjectIDByName(const char* name) const override { return std::string(name) == "veskathandry" ? 7 : 0; }
  void ResetUnitState() override { Record("unit state"); }
  void ResetWorldClock(float) override { Record("world clock"); }
  void ResetInstances() override { Record("instances"); }
  void RemoveAllInstances() override { Record("remove instances"); }
  void ResetObjects() override { Record("objects"); }
  void ResetNamedValueComponents() override { Record("named values"); }
  void RunPreLoadSteps() override { Record("pre-load"); }
  void SetUnitNameForWorld(const char* name) override { Record(std::string("unit name ") + name); }
  void ResetUnits() override { Record("units"); }
  void UnloadMovers() override { Record("movers"); }
  void ResetTerrain() override { Record("terrain"); }
  void ResetUnitActivation() override { Record("unit activation"); }
  void ClearUnitActivationCounter() override { Record("activation counter"); }
  void ProcessPendingInstanceRemovals() override { Record("removals"); }
  void UpdateCinematicLinkedInstances() override { Record("cinematic instances"); }
  void StreamAroundFocusPoints(const zyn::StreamingFocusList&) override { Record("streaming focus"); }
  bool RunUnitLoaderTimer(uint32_t) override {
    Record("unit timer");
    return false;
  }
  void MoveLocalPlayerToStreamUnit() override { Record("player to unit"); }
  void StartUnit(zyn::StreamUnit& unit) override { Record(std::string("start ") + unit.name); }
  void ActivateUnit(zyn::StreamUnit& unit) override { Record(std::string("activate ") + unit.name); }
  void ActivateUnitIntro(zyn::StreamUnit& unit) override { Record(std::string("intro ") + unit.name); }
  void ReactivateUnit(zyn::StreamUnit& unit) override { Record(std::string("reactivate ") + unit.name); }
  // The record data is ignored; only the unit it was meant for is logged.
  void ApplyUnitObjectRecords(zyn::StreamUnit& unit, const uint8_t*) override {
    Record(std::string("unit records ") + unit.name);
  }
  void ResetAndUnloadUnit(zyn::StreamUnit& unit) override {
    Record(std::string("unload ") + unit.name);
    // The base class does the real unload after the entry is written, so this entry comes before
    // anything the unload itself logs.
    WorldLayer::ResetAndUnloadUnit(unit);
  }

  int pendingPumps = 0;  ///< pumps that still report something pending
  uint8_t objectRecord = 0;
};

class Scripts : public ::test::QuietScriptManager {
 public:
  void StopAll() override { Record("stop scripts"); }
  void Reset() override { Record("script reset"); }
  void OnEndOfLoad() override { Record("end of load"); }
};

// Imitates a heap that needs several collections to settle. With 30 objects settling at 10, the
// live count goes 20, 10, 10. With both fields at 0 it never changes, so the first collection
// already finds it settled.
class Collector : public ::test::QuietGarbageCollector {
 public:
  void FullCollect() override {
    Record("gc full");
    // Takes ten at a time without stopping at the limit: 25 objects settling at 10 go to 15 and
    // then to 5. The two fields should differ by a multiple of ten.
    if (objects > settledAt) objects -= 10;
  }
  int32_t GetLiveCount() const override { return objects; }
  int32_t objects = 0;
  int32_t settledAt = 0;
};

class Sound : public zyn::SoundLayer {
 public:
  void StopLevelSounds() override { Record("stop level sounds"); }
  void StopAll() override { Record("stop sounds"); }
  void Reset() override { Record("sound reset"); }
};

// Clearing the fades is logged and also done, so the channels can still be read back as real
// values. The two resets are only logged.
class Effects : public zyn::EffectsLayer {
 public:
  void ClearFadeChannels() override {
    Record("clear fades");
    EffectsLayer::ClearFadeChannels();
  }
  void ResetEmitters() override { Record("emitters"); }
  void Reset() override { Record("effects reset"); }
};

// Logs the menu calls and can end a hold on the loading screen after a chosen number of updates,
// in place of the script that would do so.
class Menus : public ::test::QuietMenuManager {
 public:
  // The stage number goes into the text, so the separate resets of one teardown can be placed in
  // order.
  void ResetLevel(int32_t which) override { Record("menu level reset " + std::to_string(which)); }
  void ReleaseMultiplayerData() override { Record("multiplayer data"); }
  void ShowLoadingScreen() override { Record("show loading screen"); }
  void HideLoadingScreen() override { Record("hide loading screen"); }
  void UpdateLoadingScreen() override {
    Record("loading screen update");
    // With the counter at 5, the fifth update brings it to 0 and runs endHold once; later updates
    // skip it. A test that sets the counter must set endHold as well, since it is called without a
    // null check.
    if (loadingFramesUntilHoldEnds > 0 && --loadingFramesUntilHoldEnds == 0) endHold();
  }
  void TellHud(const char* message) override { Record(std::string("hud ") + message); }
  // Returns the key itself, so a test can compare a shown text with its key and needs no language
  // data.
  const char* LocalizeString(const char* key) override { return key; }
  int loadingFramesUntilHoldEnds = 0;
  void (*endHold)() = nullptr;
};

// Resets, saving and placing of players are separate entries, so a test can tell a kept player
// from one that was reset or restored.
class Players : public zyn::PlayerInfoList {
 public:
  void ResetPerPlayerState() override { Record("per-player state"); }
  void ResetPlayerList() override { Record("player list"); }
  void Reset() override { Record("player infos"); }
  void Restore() override { Record("restore player infos"); }
  void Step() override { Record("players step"); }
  void ResetSpawnState() override { Record("spawn reset"); }
  void PlaceFromSavedData() override { Record("place players"); }
  void KeepStateAcrossLoad() override { Record("keep players"); }
  // The sizes are not logged. Only the number of calls can be checked, which is enough to count
  // compactions.
  void ShrinkSideArrays(uint32_t, uint32_t) override { Record("shrink arrays"); }
  void ResetRegions() override { Record("regions"); }
};

class Gameplay : public zyn::GameplayLayer {
 public:
  void ResetLevelState() override { Record("gameplay level state"); }
  void ResetInteractComponents() override { Record("interact"); }
  void Reset() override { Record("gameplay reset"); }
  void PostLoadStep() override { Record("gameplay post-load"); }
};

class Npcs : public zyn::NpcLayer {
 public:
  void ResetCounters() override { Record("npc counters"); }
  void Reset() override { Record("npc reset"); }
};

class Multibody : public zyn::VN9MultibodyClient {
 public:
  void Reset() override { Record("multibody reset"); }
  // The kind is part of the text, which separates resets of different sets of bodies from one
  // another and from the full reset.
  void ResetBodies(int kind) override { Record("multibody bodies " + std::to_string(kind)); }
};

// The reset is logged first and then passed on with its seconds, so the base class still returns
// to its starting state. The override reset is only logged.
class Glue : public zyn::RenderGlue {
 public:
  void Reset(float seconds) override {
    Record("render glue");
    RenderGlue::Reset(seconds);
  }
  void ResetRenderOverrides() override { Record("render overrides"); }
};

class Vision : public zyn::VisionMode {
 public:
  void Reset() override { Record("vision mode"); }
};

class Flash : public ::test::QuietFlashManager {
 public:
  void Reset() override { Record("flash reset"); }
  void LoadStep() override { Record("flash load step"); }
};

class Objectives : public zyn::MissionObjectiveManager {
 public:
  void Reset() override { Record("objectives"); }
  void ResetLevelData() override { Record("objective level data"); }
  void Release() override { Record("release objectives"); }
  void PostLoadStep() override { Record("objectives post-load"); }
};

class Camps : public zyn::BaseCampRegistry {
 public:
  void Reset() override { Record("camps"); }
  void Release() override { Record("release camps"); }
};

// Setting the reset flag and the reset itself have different texts, so a test can see which came
// first.
class Physics : public zyn::PhysicsWorld {
 public:
  void SetResetFlag() override { Record("physics reset flag"); }
  void Reset() override { Record("physics reset"); }
};

class Animation : public zyn::AnimationSystem {
 public:
  void Reset() override { Record("animation reset"); }
};

// Logs nothing; a test sets busy to make a movie seem to be playing.
class Movies : public ::test::QuietMovieLayer {
 public:
  bool IsPlaying() const override { return busy; }
  bool busy = false;
};

// One field decides both answers: a session that is online also has this machine as its host. By
// default it is offline and would confirm a session.
class Net : public ::test::QuietNetManager {
 public:
  bool IsOffline() const override { return !online; }
  bool IsHost() const override { return online; }
  bool ConfirmsSession() override { return confirms; }
  void FinishLoadState() override { Record("session load state"); }
  bool online = false;
  bool confirms = true;
};

// Writes the unit id into the text, so unit 10 gives "game flow event 10".
class Notifier : public zyn::IGameNotifier {
 public:
  void OnGameFlowEvent(int32_t unitId) override { Record("game flow event " + std::to_string(unitId)); }
};

/// Unit files with a fixed set of units, each with its id.
class UnitFiles : public zyn::StreamUnitFiles {
 public:
  // Built on the same lookup as the load below, so the two cannot disagree about a name: a known
  // unit has an id of 10 or more, a missing one has -1.
  bool UnitFileExists(const char* name) override { return Find(name) >= 0; }
  // Nothing has to be requested, because the load answers from the list at once.
  void RequestUnitFile(const char*, int) override {}
  int32_t LoadLevelUnitFile(const char* name) override { return Find(name); }
  int32_t Find(const char* name) const;
  // The id depends on the position, so a new name belongs at the end; one put in front would shift
  // the ids that tests compare.
  std::vector<std::string> names{"oceanvista", "den97"};  ///< id = index + 10
};

/// A platform whose pump reports a posted quit.
class Platform : public zyn::ShellPlatform {
 public:
  // Keeps reporting the quit on each pump until the field is set back to false, which the
  // destructor of LevelLayers does for the next test.
  bool PumpMessages() override { return quit; }
  void PostQuit() override { quit = true; }
  void RunStoreCallbacks() override {}
  bool IsInBackground() override { return false; }
  // Returns at once, so a loop that sleeps between frames costs a test no real time.
  void SleepMs(uint32_t) override {}
  bool quit = false;
};

/// Installs every recording layer for its lifetime.
class LevelLayers {
 public:
  // The guards at the end of the class have already filled their slots when this body runs; it
  // installs the layers that use a plain setter instead.
  LevelLayers();
  ~LevelLayers();

  // The recorders come before the guards below, so they are built first and destroyed last. A new
  // recorder belongs in this part.
  World world;
  Scripts scripts;
  Collector collector;
  Sound sound;
  Effects effects;
  Menus menus;
  ::test::KeptMenuStates menuStates;
  Players players;
  Gameplay gameplay;
  Npcs npcs;
  Multibody multibody;
  Glue glue;
  Vision vision;
  Flash flash;
  Objectives objectives;
  Camps camps;
  Physics physics;
  Animation animation;
  Movies movies;
  Net net;
  Notifier notifier;
  UnitFiles units;
  // This object and the shell are made in the constructor's body, after the recorders exist, and
  // deleted by the destructor.
  zyn::NotificationDisplayManagerBase* notifications = nullptr;
  // The shell is built on this platform and keeps to it, so setting quit here is how a test makes
  // the shell stop.
  Platform platform;
  zyn::PCGameShell* shell = nullptr;

  // Each guard ties a service slot to a recorder declared above it. They are destroyed in reverse
  // order, after the destructor's body and before the recorders, so a slot's guard is gone before
  // its recorder is.
  zyn::ScopedService<zyn::ScriptManager> useScripts{zyn::ScriptManagerSlot(), scripts};
  zyn::ScopedService<zyn::GarbageCollector> useCollector{zyn::GarbageCollectorSlot(), collector};
  zyn::ScopedService<zyn::MovieLayer> useMovies{zyn::MovieLayerSlot(), movies};
  zyn::ScopedService<zyn::StreamUnitFiles> useUnits{zyn::StreamUnitFilesSlot(), units};
  zyn::ScopedService<zyn::MenuManager> useMenus{zyn::MenuManagerSlot(), menus};
  zyn::ScopedService<zyn::UiMenuStateManager> useMenuStates{zyn::UiMenuStateManagerSlot(), menuStates};
  zyn::ScopedService<zyn::FlashManager> useFlash{zyn::FlashManagerSlot(), flash};
  zyn::ScopedService<zyn::NetManager> useNet{zyn::NetManagerSlot(), net};
};

}  // namespace leveltest
