// The microphone node: reads, fades and resets one of the three levels of the listener of a
// player's view (its microphone): the distance weight, the direction weight and the third.
//
//   393 AGSoundMicrophoneNode

#include "engine/sound/GlobalSoundInfo.h"
#include "engine/sound/voice/SoundListener.h"
#include "game/actiongraph/nodes/player/PlayerNodeSupport.h"
#include "game/actiongraph/nodes/sound/VocalPlayerLookup.h"

namespace zyn::nodes {

namespace {

// Neutral level where the global sound data gives none (no data, or the third level).
constexpr float kMicrophoneNeutral = 1.0f;
constexpr uint32_t kSettingsLevels = sizeof(GlobalSoundInfo::listenerLevels) / sizeof(float);

}  // namespace

/// One microphone level of the speaking player: read it (kinds 0, 3, 6), fade it to a goal
/// (1, 4, 7, which also reset on input 4) or back to neutral (2, 5, 8).
class AGSoundMicrophoneNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 24;

  AGSoundMicrophoneNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1),
        kind_(Read<uint32_t>(data, 0)),
        playerByte_(data[4]) {
    if (Action() == kFade) ResizePorts(6, 2);
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 8));
    if (Action() == kRead) return;  // its third input carries nothing
    BindFloatInput(2, &time_, Read<float>(data, 12));
    if (Action() != kFade) return;
    BindFloatInput(3, &goal_, Read<float>(data, 16));
    BindSignalInput(4);
    BindFloatInput(5, &resetTime_, Read<float>(data, 20));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 1)) ref_.cached = {0, 0};
    const bool reset = Action() == kFade && Written(*this, 4);
    if (!Written(*this, 0) && !reset) return;
    SoundListenerFade* level = Level();
    if (level == nullptr) return;
    if (Written(*this, 0)) {
      switch (Action()) {
        case kRead: SendFloat(*this, 0, level->value); return;
        case kFade: Fade(*level, goal_, time_); break;
        default: Fade(*level, Neutral(), time_); break;
      }
      Signal(*this, 0);
    }
    if (reset) {
      Fade(*level, Neutral(), resetTime_);
      Signal(*this, 1);
    }
  }

 private:
  enum LevelAction : uint32_t { kRead = 0, kFade = 1, kReset = 2 };
  static constexpr uint32_t kLevels = 3;

  LevelAction Action() const { return static_cast<LevelAction>(kind_ % kLevels); }
  uint32_t Index() const { return kind_ / kLevels; }

  // The level of the player's microphone; null without a player character or her view's
  // listener, and for a kind past the last level.
  SoundListenerFade* Level() {
    if (Index() >= kLevels) return nullptr;
    const Player* player = PlayerOf(VocalPlayer(*this, 1, ref_, playerByte_));
    if (player == nullptr) return nullptr;
    SoundListener* microphone = GetSoundViewListeners().ViewListener(static_cast<uint32_t>(player->viewIndex));
    if (microphone == nullptr) return nullptr;
    SoundListenerFade* levels[kLevels] = {&microphone->distanceWeight, &microphone->directionWeight,
                                         &microphone->thirdFade};
    return levels[Index()];
  }
  float Neutral() const {
    const GlobalSoundInfo* settings = GetGlobalSoundInfo();
    return settings != nullptr && Index() < kSettingsLevels ? settings->listenerLevels[Index()] : kMicrophoneNeutral;
  }
  static void Fade(SoundListenerFade& level, float target, float seconds) {
    level.target = target;
    level.seconds = seconds;
  }

  uint32_t kind_;
  uint8_t playerByte_;
  AGInstanceRef ref_;
  float time_ = 0.0f;
  float goal_ = 0.0f;
  float resetTime_ = 0.0f;
};

namespace {

const int32_t kMicrophoneRegistered = Add<AGSoundMicrophoneNode>(393);

}  // namespace

}  // namespace zyn::nodes
