// The node that nags the first player who lets a running objective wait: every interval it
// points her at the objective, in three rising stages: the objectives list (answered by
// opening the status menu), a hint she may ask for (and hear), then a look at a target.
//
//   62 GameObjectiveNagNode
//
// Stage 1 waits for "uiplus_status_menu_end"; stage 2 for the hint button, then for the hint
// vocal to end; stage 3 for her look to reach the target and leave it again. Time counts in
// frame steps (1.0 for one 30 Hz frame).

#include <memory>

#include "engine/core/events/EventListener.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/sound/SoundOwner.h"
#include "game/actiongraph/GraphInput.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/records/PlayerList.h"
#include "game/render/vision/VisionMode.h"
#include "game/sound/BarkComponent.h"
#include "game/ui/hud/HudMessageCalls.h"
#include "game/ui/map/MissionObjective.h"
#include "game/ui/map/MissionObjectiveManager.h"
#include "game/ui/map/MissionObjectiveManagerImpl.h"

namespace zyn::nodes {

class GameObjectiveNagNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 32;
  enum Input : uint32_t { kStart = 0, kStop = 1, kPause = 2, kResume = 3, kInterval = 4, kKeepNagging = 5, kLookAt = 6 };
  enum Output : uint32_t { kStarted = 0, kStopped = 1, kHintAsked = 2, kLooking = 3, kNagged = 4, kStage = 5 };
  enum Stage : uint32_t { kListStage = 1, kHintStage = 2, kLookStage = 3 };
  enum Wait : uint32_t { kIdle = 0, kWaitingForPlayer = 1, kHintPlaying = 2 };
  /// The button that asks for the hint, on the first pad.
  static constexpr uint32_t kHintButton = 137;
  static constexpr int32_t kFirstPad = 0;
  /// How long a nag waits for its answer: 5 seconds.
  static constexpr float kAnswerFrames = 150.0f;
  static constexpr float kFramesPerSecond = 30.0f;
  static constexpr int32_t kLookVisionMode = 1;

  GameObjectiveNagNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 7, 6),
        vocal_{Read<uint32_t>(data, 12), Read<uint32_t>(data, 16), false},
        playVocal_(Flag(data, 20)),
        objectiveId_(Read<uint32_t>(data, 28)) {
    BindSignalInput(kStart);
    BindSignalInput(kStop);
    BindSignalInput(kPause);
    BindSignalInput(kResume);
    BindFloatInput(kInterval, &interval_, Read<float>(data, 0));
    BindBoolInput(kKeepNagging, &keepNagging_, Flag(data, 4));
    BindUnsignedInput(kLookAt, &lookAt_.introId, Read<uint32_t>(data, 8));
  }
  ~GameObjectiveNagNode() override { Stop(); }
  GameObjectiveNagNode(const GameObjectiveNagNode&) = delete;
  GameObjectiveNagNode& operator=(const GameObjectiveNagNode&) = delete;

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, kLookAt)) lookAt_.cached = {0, 0};
    if (reason == kActivateUpdate) Update();
    if (reason != kActivateInputWritten) return;
    if (Written(*this, kStart)) {
      timer_ = 0.0f;
      paused_ = false;
      stage_ = kListStage;
      wait_ = kIdle;
      StartUpdates();
      Signal(*this, kStarted);
      SendUnsigned(*this, kStage, stage_);
    }
    if (Written(*this, kStop)) {
      Stop();
      Signal(*this, kStopped);
      SendUnsigned(*this, kStage, stage_);
    }
    if (Written(*this, kPause)) paused_ = true;
    if (Written(*this, kResume)) paused_ = false;
    if (Written(*this, kInterval)) timer_ = 0.0f;
  }

 private:
  enum Code : uint32_t { kStatusMenuEnded = 0, kLookBegan = 1, kLookEnded = 2 };

  /// A listener on the first player's instance that hands its code to the node.
  class PlayerActionListener final : public EventListener {
   public:
    PlayerActionListener(const char* event, const Instance& player, GameObjectiveNagNode& node, Code code)
        : EventListener(event, &player, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
          node_(node),
          code_(code) {}
    void HandleEvent(EventId, Msg*) override { node_.Heard(code_); }

   private:
    GameObjectiveNagNode& node_;
    Code code_;
  };

  static Player* FirstPlayer() { return GetPlayerList().GetPlayer(0); }
  static Instance* FirstPlayerInstance() {
    Player* player = FirstPlayer();
    return player != nullptr ? player->instance : nullptr;
  }
  static PlayerLookAtRecord* LookAtRecord() {
    Player* player = FirstPlayer();
    return player != nullptr && player->combat != nullptr ? &player->combat->lookAtRecord : nullptr;
  }

  void Update() {
    MissionObjective* objective = GetMissionObjectiveManager().FindObjective(objectiveId_);
    if (objective == nullptr || objective->State() != MissionObjective::kActive) {
      Stop();
      return;
    }
    const float step = FrameMultiplier(false);
    if (stage_ == kHintStage && wait_ == kWaitingForPlayer &&
        ActionGraphServicesSlot().Get().Input().IsButtonDown(kFirstPad, kHintButton) && StartHint()) {
      Hide(true);
      paused_ = true;
      wait_ = kHintPlaying;
      Signal(*this, kHintAsked);
    } else if (stage_ == kHintStage && wait_ == kHintPlaying && hint_.Get() == nullptr) {
      stage_ = kLookStage;
      EndWait(false);
    }
    if (wait_ == kWaitingForPlayer) {
      waitTimer_ += step;
      if (waitTimer_ >= kAnswerFrames) {
        EndWait(true);
        if (keepNagging_ == 0) {
          Stop();
          return;
        }
      }
    }
    if (paused_) return;
    timer_ += step;
    if (timer_ < interval_ * kFramesPerSecond) return;
    Signal(*this, kNagged);
    SendUnsigned(*this, kStage, stage_);
    Nag();
    timer_ = 0.0f;
  }

  /// True when the hint may go: at once without its vocal, else once the vocal starts.
  bool StartHint() {
    if (!playVocal_) return true;
    Instance* player = FirstPlayerInstance();
    return player != nullptr && PlayInstanceVocal(&hint_, &vocal_, player, -1, nullptr) != 0;
  }

  void Nag() {
    waitTimer_ = 0.0f;
    wait_ = kWaitingForPlayer;
    paused_ = true;
    Instance* player = FirstPlayerInstance();
    if (player == nullptr) return;
    const char* notice = "objectives";
    if (stage_ == kListStage) {
      Listen("uiplus_status_menu_end", *player, kStatusMenuEnded);
    } else if (stage_ == kHintStage) {
      VariableRef::MakeInstanceVariable(*player, "hint_prompt_active").SetBool(1);
      notice = "objectives_hint";
    } else {
      Listen("evEnterLookAtScriptedTarget", *player, kLookBegan);
      const Instance* target = Resolve(*this, lookAt_);
      if (PlayerLookAtRecord* look = LookAtRecord(); look != nullptr && target != nullptr) look->target = target->handle;
      notice = "objectives_show";
    }
    HudMessageCalls::SendTextEvent(player, "uiplus_notify", notice);
    if (stage_ != kListStage) GetMissionObjectiveManager().QueueMessage(kObjectiveFullMessage, player, objectiveId_);
  }

  void Listen(const char* event, const Instance& player, Code code) {
    listener_.reset();
    listener_ = std::make_unique<PlayerActionListener>(event, player, *this, code);
  }

  void Heard(Code code) {
    waitTimer_ = 0.0f;
    paused_ = false;
    // The listener that called goes inert at once and is freed here; nothing below uses it.
    listener_.reset();
    Instance* player = FirstPlayerInstance();
    if (code == kStatusMenuEnded) {
      // The list was looked at: the wait is answered, so its timeout no longer runs.
      wait_ = kIdle;
      stage_ = kHintStage;
      HudMessageCalls::SendEvent(player, "uiplus_notify_hide");
    } else if (code == kLookBegan) {
      Hide(true);
      paused_ = true;
      wait_ = kHintPlaying;
      SetLookAtFlag(true);
      GetVisionMode().Enter(player, kLookVisionMode);
      if (player != nullptr) Listen("evExitLookAtScriptedTarget", *player, kLookEnded);
      Signal(*this, kLooking);
    } else {
      GetVisionMode().Exit(player);
      SetLookAtFlag(false);
      wait_ = kIdle;
      if (stage_ == kLookStage) ClearLookAt();
      HudMessageCalls::SendEvent(player, "uiplus_notify_hide");
    }
  }

  static void SetLookAtFlag(bool on) {
    if (Player* player = FirstPlayer()) player->lookAtFlag = on ? 1 : 0;
  }

  void ClearLookAt() {
    if (PlayerLookAtRecord* look = LookAtRecord()) look->target = {0, 0};
  }

  void EndWait(bool objectiveToo) {
    wait_ = kIdle;
    if (stage_ == kLookStage) ClearLookAt();
    paused_ = false;
    Hide(objectiveToo);
  }

  void Hide(bool objectiveToo) {
    Instance* player = FirstPlayerInstance();
    HudMessageCalls::SendEvent(player, "uiplus_notify_hide");
    if (!objectiveToo) return;
    const MissionObjective* objective = GetMissionObjectiveManager().FindObjective(objectiveId_);
    if (objective != nullptr && (objective->Type() == kPrimaryObjective || objective->Type() == kSubObjective))
      HudMessageCalls::SendTextEvent(player, "uiplus_hide_objective", "primary_objective");
  }

  void Stop() {
    if (wait_ != kIdle) {
      // A stop while she looks at the target ends the look as its end would.
      if (wait_ == kHintPlaying) SetLookAtFlag(false);
      wait_ = kIdle;
      if (stage_ == kLookStage) ClearLookAt();
      HudMessageCalls::SendEvent(FirstPlayerInstance(), "uiplus_notify_hide");
    }
    listener_.reset();
    paused_ = false;
    stage_ = kListStage;
    StopUpdates();
  }

  VocalReference vocal_;
  bool playVocal_;
  uint32_t objectiveId_;
  float interval_ = 0.0f;
  uint8_t keepNagging_ = 0;
  AGInstanceRef lookAt_;
  uint32_t stage_ = kListStage;
  uint32_t wait_ = kIdle;
  bool paused_ = false;
  float timer_ = 0.0f;
  float waitTimer_ = 0.0f;
  SoundHandle hint_;
  std::unique_ptr<PlayerActionListener> listener_;
};

namespace {

const int32_t kObjectiveNagRegistered[] = {Add<GameObjectiveNagNode>(62)};

}  // namespace

}  // namespace zyn::nodes
