// The vocal end node: stops the line a speaker's vocal component is playing and says when
// its sound has gone.
//
//   399 AGSoundVocalEndNode

#include "engine/sound/SoundOwner.h"
#include "game/actiongraph/nodes/sound/VocalPlayerLookup.h"
#include "game/sound/BarkComponent.h"

namespace zyn::nodes {

/// Stops the speaker's current vocal: output 0 says whether one played, output 1 fires at
/// once and again when a stopped sound has gone.
class AGSoundVocalEndNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 9;

  AGSoundVocalEndNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 2), playerByte_(data[8]) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
    BindIntInput(2, &stopReason_, Read<int32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateUpdate) {
      if (stopped_.Get() != nullptr) return;
      stopped_.Reset();
      StopUpdates();
      Signal(*this, 1);
      return;
    }
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 0)) ref_.cached = {0, 0};
    if (!Written(*this, 1)) return;
    BarkComponent* voice = FindVocalComponent(VocalPlayer(*this, 0, ref_, playerByte_));
    SoundOwner* line = voice != nullptr ? voice->PlayingLine().Get() : nullptr;
    if (line != nullptr) {
      line->Stop(stopReason_);
      stopped_.Set(line);
      StartUpdates();
    }
    SendBool(*this, 0, line != nullptr);
    Signal(*this, 1);
  }

 private:
  uint8_t playerByte_;
  AGInstanceRef ref_;
  int32_t stopReason_ = 0;
  SoundHandle stopped_;
};

namespace {

const int32_t kVocalEndRegistered = Add<AGSoundVocalEndNode>(399);

}  // namespace

}  // namespace zyn::nodes
