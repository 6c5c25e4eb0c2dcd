// The conversation node: a scripted exchange of vocal lines between up to ten speakers, each
// line after its pause, held while paused, and broken off when a speaker is incapacitated or
// alarmed before it starts or, while listening, when the NPC status of a speaker says so.
//
//   398 AGSoundConversationNode

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/sound/SoundOwner.h"
#include "engine/sound/plex/SoundPlex.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/npc/NpcStates.h"
#include "game/npc/NpcStatusEvent.h"
#include "game/sound/BarkComponent.h"

namespace zyn::nodes {

/// Plays its lines in order on their speakers: output 0 the line started (1-based), 1 the line
/// finishing, 2 the line ended, 3 every line played, 4 stopped or broken off.
class AGSoundConversationNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 68;
  static constexpr uint32_t kMaxSpeakers = 10;
  static constexpr uint32_t kLineBytes = 24;
  static constexpr uint32_t kFirstSpeakerInput = 5;

  /// A line of the data: its speaker (1-based), its vocal and the pause before it.
  struct Line {
    int32_t speaker;
    VocalReference vocal;
    float pause;
  };

  static ActionGraphNode* Make(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, void* memory) {
    if (memory == nullptr) return nullptr;
    const uint32_t speakers = Read<uint32_t>(data, 0);
    const uint32_t count = Read<uint32_t>(data, 60);
    const uint8_t* lines = Ptr32<const uint8_t>::FromWord(Read<uint32_t>(data, 64)).Get();
    if (speakers > kMaxSpeakers) return nullptr;
    if (count != 0 && !graph.blockUnderConstruction.HoldsRecord(lines, uint64_t{kLineBytes} * count)) return nullptr;
    return new (memory) AGSoundConversationNode(graph, typeId, data, lines, count);
  }

  AGSoundConversationNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, const uint8_t* lines,
                          uint32_t count)
      : ActionGraphNode(graph, typeId, kFirstSpeakerInput + Read<uint32_t>(data, 0), 5),
        speakerCount_(Read<uint32_t>(data, 0)),
        listens_(Flag(data, 48)),
        alertsOthers_(Flag(data, 49)),
        alertFlag_(Flag(data, 50)),
        ignoresAlarm_(Flag(data, 51)),
        alertValues_{Read<float>(data, 52), Read<float>(data, 56)} {
    for (uint32_t i = 0; i < 4; ++i) BindSignalInput(i);
    BindIntInput(4, &stopReason_, Read<int32_t>(data, 4));
    for (uint32_t i = 0; i < speakerCount_; ++i)
      BindUnsignedInput(kFirstSpeakerInput + i, &speakers_[i].introId, Read<uint32_t>(data, 8 + 4 * i));
    lines_.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* line = lines + i * kLineBytes;
      lines_.push_back({Read<int32_t>(line, 0), {Read<uint32_t>(line, 4), Read<uint32_t>(line, 8), Flag(line, 12)},
                        Read<float>(line, 20)});
    }
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateUpdate) {
      Follow();
      return;
    }
    if (reason != kActivateStart && reason != kActivateInputWritten) return;
    for (uint32_t i = 0; i < speakerCount_; ++i)
      if (Written(*this, kFirstSpeakerInput + i)) speakers_[i].cached = {0, 0};
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 1)) Stop(true);
    if (Written(*this, 0)) Start();
    if (Written(*this, 3) && running_) Resume();
    if (Written(*this, 2) && running_) paused_ = true;
  }

 private:
  // Status codes that break the conversation off: always, only when the speaker is an aware
  // NPC, and the alarm (as the aware ones, unless the data ignores alarms).
  static constexpr int32_t kAlwaysBreaking[] = {1, 5, 6};
  static constexpr int32_t kBreakingWhenAware[] = {2, 3};
  static constexpr int32_t kAlarmCode = 10;
  // The part of the interrupted speaker's hearing range that the others are not alerted in.
  static constexpr float kHearingMargin = 100.0f;

  class StatusListener final : public EventListener {
   public:
    explicit StatusListener(AGSoundConversationNode& node)
        : EventListener(kNpcStatusEvent, EventListener::kAnyInstanceId, nullptr, kUnsetUserWord, kUnsetUserWord,
                        kRegistered | kImmediate | kAnyInstance),
          node_(node) {}
    void HandleEvent(EventId, Msg* msg) override {
      const void* payload = msg != nullptr ? msg->GetPayload() : nullptr;
      if (payload != nullptr) node_.OnStatus(*static_cast<const NpcStatusPayload*>(payload));
    }

   private:
    AGSoundConversationNode& node_;
  };

  Instance* Speaker(uint32_t index) { return index < speakerCount_ ? Resolve(*this, speakers_[index]) : nullptr; }

  /// No speaker is an incapacitated NPC, nor (unless alarms are ignored) an alarmed one.
  bool SpeakersAvailable() {
    for (uint32_t i = 0; i < speakerCount_; ++i) {
      const Instance* speaker = Speaker(i);
      NpcState state;
      if (speaker == nullptr || !GetNpcStates().FromInstance(*speaker, &state)) continue;
      if (state.incapacitated || (state.alarmed && !ignoresAlarm_)) return false;
    }
    return true;
  }

  // A paused conversation goes on while its speakers can speak; otherwise it is broken off.
  void Resume() {
    if (SpeakersAvailable()) {
      paused_ = false;
    } else {
      Stop(true);
    }
  }

  void Start() {
    if (running_) {
      if (paused_) Resume();
      return;
    }
    if (!SpeakersAvailable() || !PrepareLine()) return;
    running_ = true;
    if (pauseTimer_ == 0.0f) PlayLine();
    StartUpdates();
    listener_.reset();
    if (listens_) listener_ = std::make_unique<StatusListener>(*this);
  }

  /// Ends the conversation; with `stopSound` a running one stops its line and says so.
  void Stop(bool stopSound) {
    if (running_ && stopSound) {
      if (SoundOwner* sound = line_.Get()) sound->Stop(stopReason_);
      Signal(*this, 4);
    }
    line_.Reset();
    StopUpdates();
    pauseTimer_ = 0.0f;
    lineIndex_ = 0;
    running_ = paused_ = counted_ = interrupted_ = false;
    listener_.reset();
  }

  /// The current line can play: its speaker resolves; its pause becomes the timer.
  bool PrepareLine() {
    if (lineIndex_ >= lines_.size()) return false;
    const Line& line = lines_[lineIndex_];
    if (line.speaker < 1 || Speaker(static_cast<uint32_t>(line.speaker - 1)) == nullptr) return false;
    pauseTimer_ = std::max(line.pause, 0.0f);
    return true;
  }

  void PlayLine() {
    const Line& line = lines_[lineIndex_];
    line_.Reset();
    PlayInstanceVocal(&line_, &line.vocal, Speaker(static_cast<uint32_t>(line.speaker - 1)), -1, nullptr);
    SendInt(*this, 0, static_cast<int32_t>(lineIndex_ + 1));
    finishing_ = counted_ = false;
  }

  // Per frame: the pause before a line, the line's finishing and end, then the next line.
  void Follow() {
    if (interrupted_) {
      Stop(true);
      return;
    }
    if (pauseTimer_ > 0.0f) {
      if (!paused_) pauseTimer_ -= FrameMultiplier(false) * kSecondsPerFrame;
      if (pauseTimer_ <= 0.0f) {
        pauseTimer_ = 0.0f;
        PlayLine();
      }
      return;
    }
    if (SoundOwner* sound = line_.Get()) {
      const uint8_t state = sound->GetState();
      if ((state == kSoundEnding || state == kSoundDone) && !finishing_) {
        finishing_ = true;
        Signal(*this, 1);
      }
      return;
    }
    line_.Reset();
    if (!counted_) {
      counted_ = true;
      Signal(*this, 2);
      if (++lineIndex_ >= lines_.size()) paused_ = false;
    }
    if (paused_) return;
    if (!PrepareLine()) {
      Signal(*this, lineIndex_ >= lines_.size() ? 3 : 4);
      Stop(false);
      return;
    }
    if (pauseTimer_ == 0.0f) PlayLine();
  }

  void OnStatus(const NpcStatusPayload& status) {
    const bool always = std::ranges::find(kAlwaysBreaking, status.code) != std::end(kAlwaysBreaking);
    const bool whenAware = std::ranges::find(kBreakingWhenAware, status.code) != std::end(kBreakingWhenAware) ||
                           (status.code == kAlarmCode && !ignoresAlarm_);
    if (!always && !whenAware) return;
    Instance* subject = GetInstance(status.npc);
    if (subject == nullptr) return;
    uint32_t index = 0;
    while (index < speakerCount_ && Speaker(index) != subject) ++index;
    if (index == speakerCount_) return;
    NpcState state;
    const bool isNpc = GetNpcStates().FromInstance(*subject, &state);
    if (whenAware && !(isNpc && state.aware)) return;
    interrupted_ = true;
    if (alertsOthers_) AlertOthers(*subject, index, state.hearingRange);
  }

  /// Alerts every other speaker that is an NPC beyond the interrupted speaker's hearing range
  /// less the margin.
  void AlertOthers(Instance& subject, uint32_t subjectIndex, float hearingRange) {
    const float reach = hearingRange > kHearingMargin ? hearingRange - kHearingMargin : 0.0f;
    for (uint32_t i = 0; i < speakerCount_; ++i) {
      Instance* other = i != subjectIndex ? Speaker(i) : nullptr;
      NpcState state;
      if (other == nullptr || other == &subject || !GetNpcStates().FromInstance(*other, &state)) continue;
      Vector3 apart = other->position;
      apart.SubAssign(subject.position);
      if (apart.LengthSquared() > reach * reach)
        GetNpcStates().Alert(*other, subject, alertValues_[0], alertValues_[1], alertFlag_);
    }
  }

  uint32_t speakerCount_;
  AGInstanceRef speakers_[kMaxSpeakers];
  bool listens_;
  bool alertsOthers_;
  bool alertFlag_;
  bool ignoresAlarm_;
  float alertValues_[2];
  int32_t stopReason_ = 0;
  std::vector<Line> lines_;
  SoundHandle line_;
  uint32_t lineIndex_ = 0;
  float pauseTimer_ = 0.0f;
  bool running_ = false;
  bool paused_ = false;
  bool finishing_ = false;
  bool counted_ = false;
  bool interrupted_ = false;
  std::unique_ptr<StatusListener> listener_;
};

namespace {

const int32_t kConversationRegistered = RegisterActionGraphNodeType(
    398, AGSoundConversationNode::Make, sizeof(AGSoundConversationNode), AGSoundConversationNode::kDataBytes);

}  // namespace

}  // namespace zyn::nodes
