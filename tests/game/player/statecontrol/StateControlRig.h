#pragma once
// The rig of the state-control tests, shared by every test of the player's state control: a
// definition built with the packer's writer and placed as loading leaves it, an owner
// instance with an animation component (recording layers) and health, recording handlers,
// a clock the test sets, and a check that no state control outlives its test (the shared
// template and the pass tags start fresh in each).
//
//   test::StateControlRig rig;                        // services installed for the test
//   packer::StateControlDefinitionSource d = ...;
//   auto& defs = rig.Load({d});                      // placed, checked
//   zyn::StateControl& sc = rig.Make(defs, 0);        // template copied, recording lists loaded
//   sc.Start(); rig.clock.step = 0.5f; sc.Update();
//   EXPECT_EQ(rig.log, (Log{"enter 5", "update 5"}));

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/services/presentation/PlayerHudService.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/presentation/PlayerSoundService.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/services/TransitionQueue.h"
#include "game/player/statecontrol/MarkupSelectorTests.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlDefinitionCheck.h"
#include "game/player/statecontrol/StateControlTemplate.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/StateControlWriter.h"

namespace test {

using Log = std::vector<std::string>;

/// What the recording handlers wrote, in order ("enter 5", "onset 26", "cond 40" ...).
Log& HandlerLog();

/// One animation layer that keeps what it is told.
class RecordingLayer final : public zyn::StateAnimLayer {
 public:
  void ExecuteCommand(uint16_t kind, int16_t argument, const void*) override {
    commands.push_back(std::to_string(kind) + ":" + std::to_string(argument));
  }
  void SetChannelSpeed(float s) override { speeds.push_back(s); }
  float Length() override { return length; }
  float CurrentFrame() override { return frame; }
  bool Flag20() override { return flag20; }
  void SetFlag20(bool on) override { flag20 = on; }
  float Parameter(uint32_t which) override { return parameters[which & 3]; }
  void SetParameter(uint32_t which, float v) override { parameters[which & 3] = v; }
  bool HasActiveMotion() override { return motion; }
  void SetChannelFlag8(bool on) override { channelFlag8 = on; }
  void ReturnToDefault(float blend) override { returnedToDefault.push_back(blend); }
  void PlayDefaultAnimation(float blend) override { defaultPlays.push_back(blend); }
  float Weight() override { return weight; }
  float WeightRate() override { return weightRate; }
  void SetTargetWeight(float target, float rate) override { targetWeights.push_back({target, rate}); }
  uint8_t MotionMode() override { return motionMode; }
  int32_t CurrentAnimIndex() override { return animation; }
  zyn::Vector3 BoneOffsetAt(int32_t, float) override { return boneOffset; }
  zyn::Vector3 RootTranslation() override { return rootTranslation; }
  void SetRootTarget(const zyn::Quaternion& rotation, const zyn::Vector3& position, float at) override {
    rootTargets.push_back({rotation, position, at});
  }
  void SetMotionTargetPosition(const zyn::Vector3& position, float time) override {
    motionTargets.push_back({false, {}, position, time});
  }
  void SetMotionTarget(const zyn::Vector3& position, const zyn::Quaternion& rotation, float time) override {
    motionTargets.push_back({true, rotation, position, time});
  }
  zyn::Vector3 MotionTargetPosition() override { return motionTargetPosition; }
  void SetChannelSpeedAt(uint32_t channel, float s) override { channelSpeeds.push_back({channel, s}); }
  void ResolveMirror() override { ++mirrorResolves; }
  struct MotionTarget {
    bool withRotation;
    zyn::Quaternion rotation;
    zyn::Vector3 position;
    float time;
  };
  bool IsBlending() override { return blending; }
  bool CurrentFrameRange(float* start, float* end) override {
    if (!hasRange) return false;
    *start = range[0];
    *end = range[1];
    return true;
  }
  struct StartedRequest {
    int32_t animation;
    float speed;
    float startFrame;
  };
  void StartRequest(int32_t animation, float speed, float startFrame) override {
    started.push_back({animation, speed, startFrame});
  }
  void SetAllChannelsFrame(float f) override { channelFrames.push_back(f); }
  void AdvanceBy(float time) override { advances.push_back(time); }
  std::vector<float> advances;
  std::vector<float> channelFrames;
  bool hasRange = false;
  float range[2] = {};
  std::vector<StartedRequest> started;
  struct RootTarget {
    zyn::Quaternion rotation;
    zyn::Vector3 position;
    float frame;
  };

  std::vector<std::string> commands;
  std::vector<float> speeds;
  std::vector<float> returnedToDefault;
  std::vector<float> defaultPlays;
  std::vector<std::pair<float, float>> targetWeights;
  float weight = 0.0f;
  float weightRate = 0.0f;
  float length = 3000.0f;
  float frame = 0.0f;
  bool flag20 = false;
  bool motion = false;
  bool channelFlag8 = false;
  bool blending = false;
  float parameters[4] = {};
  uint8_t motionMode = 0;
  int32_t animation = -1;
  zyn::Vector3 boneOffset = {};
  zyn::Vector3 rootTranslation = {};
  std::vector<RootTarget> rootTargets;
  std::vector<MotionTarget> motionTargets;
  zyn::Vector3 motionTargetPosition = {};
  std::vector<std::pair<uint32_t, float>> channelSpeeds;
  int mirrorResolves = 0;
};

/// The owner's health: what it holds and the damage it received.
class RigHealth final : public zyn::StateHealth {
 public:
  struct Damage {
    float amount;
    int32_t type;
    int32_t kind;
  };
  int32_t Current() override { return current; }
  int32_t Maximum() override { return maximum; }
  void SetFlag(uint32_t bit, bool on) override { flags = on ? flags | bit : flags & ~bit; }
  bool HasFlag(uint32_t bit) override { return (flags & bit) != 0; }
  void ReceiveDamage(float amount, int32_t type, int32_t kind, zyn::Instance*) override {
    damage.push_back({amount, type, kind});
    current -= static_cast<int32_t>(amount);
  }
  float Counter(uint32_t n) override { return counters[n]; }
  int32_t Word(uint32_t n) override { return words[n]; }
  int32_t ZoneAt(const zyn::Vector3& position) override { return position.x > 0.0f ? zone : -1; }
  int32_t current = 100;
  int32_t maximum = 100;
  uint32_t flags = 0;
  float counters[2] = {};
  int32_t words[3] = {};
  int32_t zone = 0;  ///< the zone of positions with a positive x
  std::vector<Damage> damage;
};

/// The owner side: an animation component of four recording layers and health, unless the
/// test takes them away; the player's controllers and headings as the test sets them.
class RigOwner final : public zyn::StateControlOwner {
 public:
  zyn::StateAnimLayer* Layer(zyn::Instance&, uint32_t index) override {
    return hasAnimation && index < 4 ? &layers[index] : nullptr;
  }
  bool HasAnimGraph(zyn::Instance&) override { return hasGraph; }
  bool PostGraphEvent(zyn::Instance&, zyn::EventId id) override {
    graphEvents.push_back(id);
    return true;
  }
  void SetAnimGoal(zyn::Instance&, GoalSlot slot, uint32_t goal) override { goals[slot] = goal; }
  zyn::StateHealth* Health(zyn::Instance&) override { return hasHealth ? &health : nullptr; }
  const zyn::StateControlScriptValue* DataValue(zyn::Instance&, int32_t index) override {
    return index >= 0 && static_cast<size_t>(index) < dataValues.size() ? &dataValues[static_cast<size_t>(index)] : nullptr;
  }
  bool WeaponHeadingLimits(zyn::Instance&, float limits[5]) override {
    if (!weaponLimits) return false;
    for (int i = 0; i < 5; ++i) limits[i] = weaponLimitValues[i];
    return true;
  }
  zyn::StateControl* Controller(zyn::Instance&, uint32_t n) override { return n < 4 ? controllers[n] : nullptr; }
  bool InputHeading(zyn::Instance&, float& h) override {
    h = inputHeading;
    return hasPlayer;
  }
  bool TargetHeading(zyn::Instance&, float& h) override {
    h = targetHeading;
    return hasPlayer;
  }
  int32_t TargetMarkupType(zyn::Instance&) override { return targetMarkupType; }

  RecordingLayer layers[4];
  RigHealth health;
  bool hasAnimation = true;
  bool hasGraph = false;
  bool hasHealth = true;
  bool hasPlayer = false;
  bool weaponLimits = false;
  float weaponLimitValues[5] = {};
  std::vector<zyn::EventId> graphEvents;
  std::map<uint32_t, uint32_t> goals;
  std::vector<zyn::StateControlScriptValue> dataValues;
  zyn::StateControl* controllers[4] = {};
  float inputHeading = 0.0f;
  float targetHeading = 0.0f;
  int32_t targetMarkupType = -1;
};

/// The clocks as the test sets them.
class RigClock final : public zyn::ShellNeighbour {
 public:
  uint32_t GameClockMs() override { return playMs; }
  uint32_t PlayClockMs() override { return playMs; }
  uint32_t RealClockMs() override { return realMs; }
  uint32_t FrameCounter() override { return frameCounter; }
  uint32_t FrameMs() override { return frameMs; }
  float TimeScale() override { return timeScale; }
  uint32_t FrameDurationMs() override { return frameMs; }
  float FrameTime() override { return step; }
  void RequestGameSave() override {}
  uint32_t playMs = 10000;
  uint32_t realMs = 20000;
  uint32_t frameCounter = 0;
  uint32_t frameMs = 33;
  float timeScale = 1.0f;
  float step = 1.0f;
};

/// The neighbours above: a HUD, a session, sound and the transition queue that record.
class RigNeighbours final : public zyn::PlayerHudService,
                            public zyn::LeastPlayerNetwork,
                            public zyn::PlayerSoundService,
                            public zyn::TransitionQueue {
 public:
  void SetPlayerMarkerState(zyn::Instance&, int32_t state) override { markers.push_back(state); }
  void SetWeaponSelectBlock(zyn::Instance&, bool blocked) override { weaponSelectBlocks.push_back(blocked); }
  void AddPlayer(zyn::Instance&) override {}
  void RemovePlayer(zyn::Instance&) override {}
  bool IsOffline() override { return offline; }
  bool IsHost() override { return host; }
  void PlaySoundListEntry(zyn::Instance&, int32_t index) override { sounds.push_back(index); }
  void SetHealthPercent(float) override {}
  void QueueTransition(zyn::Instance&, uint16_t index, uint8_t controller) override {
    queued.push_back({index, controller});
  }
  bool offline = true;
  bool host = false;
  std::vector<int32_t> markers;
  std::vector<bool> weaponSelectBlocks;
  std::vector<int32_t> sounds;
  std::vector<std::pair<uint16_t, uint8_t>> queued;
};

/// Placed definitions: the section and its definitions.
struct PlacedDefinitions {
  std::unique_ptr<LowPlacedLayout> bytes;
  zyn::StateControlSection section;
  zyn::StateControlDefinition* first = nullptr;
  zyn::StateControlDefinition* operator[](size_t i) const { return first + i; }
};

/// Conditions on entries 40-44 hold as the test scripts them (ScriptedConditions()[id - 40]).
bool (&ScriptedConditions())[5];
constexpr int16_t kScripted = 40;

/// Recording handlers of an entry id: each writes "<kind> <id>" to the log.
template <int16_t Id>
struct Recording {
  static void Note(const char* kind) { HandlerLog().push_back(std::string(kind) + " " + std::to_string(Id)); }
  static void Enter(zyn::StateControl*) { Note("enter"); }
  static void Continue(zyn::StateControl*) { Note("continue"); }
  static void Exit(zyn::StateControl*) { Note("exit"); }
  static void Update(zyn::StateControl*) { Note("update"); }
  static void PreEnter(zyn::StateControl*) { Note("preenter"); }
  static void PreContinue(zyn::StateControl*) { Note("precontinue"); }
  static void OnSet(zyn::StateControl*, const zyn::StateControlValue*) { Note("onset"); }
  static bool Condition(zyn::StateControl*, zyn::StateControlConditionCache*, const zyn::StateControlCondition* c) {
    return c->Negate(ScriptedConditions()[Id - kScripted]);
  }
  static constexpr zyn::StateHandlerRecord States() {
    return {Id, &Enter, &Continue, &Exit, &Update, &PreEnter, &PreContinue};
  }
};

class StateControlRig {
 public:
  StateControlRig();
  ~StateControlRig();
  StateControlRig(const StateControlRig&) = delete;
  StateControlRig& operator=(const StateControlRig&) = delete;

  /// Writes, places and checks the definitions (a failed check fails the test).
  PlacedDefinitions& Load(const std::vector<packer::StateControlDefinitionSource>& sources);
  /// A state control of definition `index` for the owner, set up as an owner does: the
  /// template copied, then the given lists (the recording and scripted lists when none are given).
  zyn::StateControl& Make(const PlacedDefinitions& defs, size_t index, const zyn::StateHandlerRecord* states = nullptr,
                          const zyn::OnSetHandlerRecord* onSets = nullptr,
                          const zyn::ConditionHandlerRecord* conditions = nullptr);

  InstanceWorld world;
  zyn::Instance* owner;
  RigOwner ownerSide;
  RigClock clock;
  RigNeighbours neighbours;
  Log& log;

 private:
  zyn::ScopedService<zyn::StateControlOwner> useOwner_;
  zyn::ScopedService<zyn::ShellNeighbour> useClock_;
  zyn::ScopedService<zyn::PlayerHudService> useHud_;
  zyn::ScopedService<zyn::PlayerNetwork> useSession_;
  zyn::ScopedService<zyn::PlayerSoundService> useSound_;
  zyn::ScopedService<zyn::TransitionQueue> useQueue_;
  std::vector<std::unique_ptr<PlacedDefinitions>> placed_;
  std::vector<std::unique_ptr<zyn::StateControl>> controls_;
};

/// The recording lists: entries 5-9 record every state handler, 20-22 record on-set; the
/// scripted conditions of entries 40-44.
const zyn::StateHandlerRecord* RecordingStateList();
const zyn::OnSetHandlerRecord* RecordingOnSetList();
const zyn::ConditionHandlerRecord* ScriptedConditionList();

}  // namespace test
