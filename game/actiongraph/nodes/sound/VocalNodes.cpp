// The vocal nodes: play a spoken line on a speaker (394) or a random line of a bark group
// (395), and follow what became of it: started at once, queued behind a bark group and
// started or given up later (the pending-bark result), finishing, gone.
//
//   394 AGSoundVocalNode   395 AGSoundVocalFromGroup

#include <memory>
#include <utility>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/instance/Instance.h"
#include "engine/sound/SoundOwner.h"
#include "engine/sound/plex/SoundPlex.h"
#include "game/actiongraph/nodes/sound/VocalPlayerLookup.h"
#include "game/net/instances/DuplicatedObjects.h"
#include "game/net/instances/InstanceNetCalls.h"
#include "game/sound/BarkComponent.h"
#include "game/sound/BarkData.h"
#include "game/sound/BarkGroups.h"

namespace zyn::nodes {

namespace {

// The pending-bark result's first word: the queued line started, or it was given up.
constexpr uint32_t kVocalStarted = 0;

}  // namespace

/// What a vocal node asked for and what the sound layer answered later: the node is the
/// requester of its lines, and the pending-bark results addressed to it count starts (taking
/// the started line's sound) and ends.
class VocalRequests {
 public:
  explicit VocalRequests(ActionGraphNode& node) : node_(node), listener_(std::make_unique<Listener>(*this)) {}

  /// The requester of a line asked for now: it names the graph's owner, whose life decides
  /// whether a queued line's result is told.
  const BarkRequester* Requester() {
    const Instance* owner = node_.GetOwnerInstance();
    requester_.owner = owner != nullptr ? owner->handle : InstanceHandle{0, 0};
    return &requester_;
  }
  /// The starts and ends counted since the last call (each back to 0).
  uint32_t TakeStarts() { return std::exchange(starts_, 0); }
  uint32_t TakeEnds() { return std::exchange(ends_, 0); }

  SoundHandle line;  // the line that started (empty: none)

 private:
  class Listener final : public EventListener {
   public:
    explicit Listener(VocalRequests& requests)
        : EventListener(kPendingBarkResultEvent, nullptr, nullptr, kUnsetUserWord, kUnsetUserWord,
                        kRegistered | kImmediate),
          requests_(requests) {}
    void HandleEvent(EventId, Msg* msg) override {
      const void* payload = msg != nullptr ? msg->GetPayload() : nullptr;
      if (payload != nullptr) requests_.OnResult(*static_cast<const PendingBarkResult*>(payload));
    }

   private:
    VocalRequests& requests_;
  };

  void OnResult(const PendingBarkResult& result) {
    if (result.requester != &requester_) return;
    if (result.failed == kVocalStarted) {
      ++starts_;
      if (result.component != nullptr) line = result.component->PlayingLine();
    } else {
      ++ends_;
    }
    node_.StartUpdates();
  }

  ActionGraphNode& node_;
  BarkRequester requester_;
  uint32_t starts_ = 0;
  uint32_t ends_ = 0;
  std::unique_ptr<Listener> listener_;
};

/// Plays its vocal on the speaker (the vocal player lookup) and stops it; follows the line
/// to its end.
class AGSoundVocalNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 28;
  static constexpr uint32_t kToPeers = 1;
  static constexpr uint32_t kToMaster = 2;

  AGSoundVocalNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 7),
        playerByte_(data[4]),
        vocal_{Read<uint32_t>(data, 8), Read<uint32_t>(data, 12), Flag(data, 16)},
        network_(Read<uint32_t>(data, 24)),
        table_(FindBarkTable(vocal_.tableId)),
        requests_(*this) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
    BindSignalInput(2);
    // The line's groups must know its table before any speaker that carries it is made.
    if (table_ != nullptr) GetBarkGroupRegistry().RegisterTable(*table_);
  }

  ~AGSoundVocalNode() override {
    if (table_ != nullptr) GetBarkGroupRegistry().UnregisterTable(*table_);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateUpdate) {
      Follow();
      return;
    }
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 0)) ref_.cached = {0, 0};
    if (Written(*this, 1)) {
      Play();
    } else if (Written(*this, 2)) {
      if (SoundOwner* line = requests_.line.Get()) line->Stop(kSoundStopNormal);
    }
  }

 private:
  void Play() {
    Instance* speaker = VocalPlayer(*this, 0, ref_, playerByte_);
    if (speaker == nullptr) {
      SendText(*this, 0, "AGSoundVocalNode couldn't find any InstanceID to play the requested Vocal");
      return;
    }
    NetInstance* object = network_ == kToPeers || network_ == kToMaster ? speaker->GetNetObject() : nullptr;
    if (object != nullptr && network_ == kToPeers) InstanceNetCallsSlot().Get().PlayVocalOnPeers(*object, vocal_);
    if (object != nullptr && network_ == kToMaster && !GetDuplicatedObjects().IsSettledMaster(speaker->netHandle)) {
      InstanceNetCallsSlot().Get().PlayVocalOnMaster(*object, vocal_);
      Signal(*this, 3);
      return;
    }
    switch (PlayInstanceVocal(&requests_.line, &vocal_, speaker, -1, requests_.Requester())) {
      case kBarkPlayed:
        finishing_ = false;
        Signal(*this, 1);
        StartUpdates();
        break;
      case kBarkQueued:
        Signal(*this, 4);
        break;
      default:
        SendText(*this, 0, "");
        Signal(*this, 3);
        break;
    }
  }

  // Per frame: finishing once, released when the line has gone; then the results counted.
  void Follow() {
    SoundOwner* line = requests_.line.Get();
    if (line == nullptr) {
      StopUpdates();
      if (!finishing_) Signal(*this, 2);
      Signal(*this, 3);
      finishing_ = false;
    } else if (line->GetState() == kSoundEnding && !finishing_) {
      finishing_ = true;
      Signal(*this, 2);
    }
    for (uint32_t n = requests_.TakeStarts(); n != 0; --n) Signal(*this, 5);
    for (uint32_t n = requests_.TakeEnds(); n != 0; --n) Signal(*this, 6);
  }

  uint8_t playerByte_;
  VocalReference vocal_;
  uint32_t network_;
  const BarkTable* table_;
  AGInstanceRef ref_;
  bool finishing_ = false;
  VocalRequests requests_;
};

/// Plays a random line of its bark group on the speaker of input 0.
class AGSoundVocalFromGroup final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 6;

  AGSoundVocalFromGroup(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 6), group_(Read<int16_t>(data, 4)), requests_(*this) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateUpdate) {
      for (uint32_t n = requests_.TakeStarts(); n != 0; --n) Signal(*this, 4);
      for (uint32_t n = requests_.TakeEnds(); n != 0; --n) Signal(*this, 5);
      StopUpdates();
      return;
    }
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 0)) ref_.cached = {0, 0};
    if (group_ == kNoBarkGroupIndex) return;
    Instance* speaker = Resolve(*this, ref_);
    if (speaker == nullptr) return;
    const BarkEntry* line = GetBarkGroupRegistry().PickRandomBark(static_cast<uint8_t>(group_));
    BarkComponent* voice = line != nullptr ? FindVocalComponent(speaker) : nullptr;
    const int32_t result = voice != nullptr ? voice->TryPlay(*line, requests_.Requester()) : kBarkRefused;
    Signal(*this, result == kBarkPlayed ? 1 : result == kBarkQueued ? 3 : 2);
    Signal(*this, 0);
  }

 private:

  int16_t group_;
  AGInstanceRef ref_;
  VocalRequests requests_;
};

namespace {

const int32_t kVocalRegistered[] = {
    Add<AGSoundVocalNode>(394),
    Add<AGSoundVocalFromGroup>(395),
};

}  // namespace

}  // namespace zyn::nodes
