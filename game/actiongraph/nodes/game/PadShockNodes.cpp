// The pad-shock node: single pulses of a pad's two motors, or a named vibration sequence that
// can be restarted, retuned and stopped at once or at its end. The data record's first byte
// chooses the mode.
//
//   313, 314 Misc_PadShock

#include <algorithm>

#include "engine/padshock/PadShock.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"

namespace zyn::nodes {

// Runs one of two behaviours fixed at construction by the record's first byte. In pulse mode a
// write to input 0 sends the four pulse values to the input service. In sequence mode Activate
// hands over to Sequence, which starts a named sequence and keeps its handle in playing_; later
// writes retune or stop that handle until Stop clears it. Any other mode byte binds no inputs.
class Misc_PadShock final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 28;
  static constexpr uint8_t kPulse = 0;
  static constexpr uint8_t kSequence = 1;
  static constexpr uint32_t kNoSequence = 0;
  /// A speed of 0 or less plays at this one.
  static constexpr float kDefaultSpeed = 1.0f;

  Misc_PadShock(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 6, 1), mode_(data[0]) {
    if (mode_ == kPulse) {
      BindSignalInput(0);
      BindIntInput(1, &pad_, Read<int32_t>(data, 4));
      // Input 2 takes its default from offset 8 and input 5 from offset 20, so the four values end
      // just before the flag at 24. In sequence mode the text at 24 takes that place.
      for (uint32_t i = 0; i < 4; ++i) BindIntInput(2 + i, &pulse_[i], Read<int32_t>(data, 8 + 4 * i));
      forceOnOff_ = Flag(data, 24);
    } else if (mode_ == kSequence) {
      BindSignalInput(0);
      BindSignalInput(1);
      BindSignalInput(2);
      BindIntInput(3, &pad_, Read<int32_t>(data, 4));
      BindFloatInput(4, &strength_, Read<float>(data, 8));
      BindFloatInput(5, &speed_, Read<float>(data, 12));
      name_ = DataText(graph, data, 24);
    }
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (mode_ == kPulse && Written(*this, 0)) {
      ActionGraphServicesSlot().Get().Input().PlayPulse(PadIndex(), pulse_[0], pulse_[1], forceOnOff_, pulse_[2],
                                                        pulse_[3], this);
    } else if (mode_ == kSequence) {
      Sequence();
    }
    Signal(*this, 0);
  }

 private:
  // 1-based pad numbers onto the two pads.
  int32_t PadIndex() const { return std::clamp(pad_ - 1, 0, 1); }
  // Pad numbers of 1 or less give index 0, those of 2 or more give index 1.
  PadShockPlayer* Player() const { return PadShock::GetPlayer(PadIndex()); }

  void Sequence() {
    if (Written(*this, 0)) {
      // Only a looping sequence is told to end before a restart; one that does not loop is left to
      // run out, and its handle is replaced below.
      if (playing_ != kNoSequence && looping_) Stop(true);
      PadShockPlayer* player = Player();
      playing_ = PadShock::Play(PadIndex(), name_, nullptr);
      if (playing_ == kNoSequence || player == nullptr) return;
      player->SetRate(playing_, speed_ > 0.0f ? speed_ : kDefaultSpeed);
      player->SetGain(playing_, strength_);
      player->SetRunning(playing_);
      looping_ = player->IsLooping(playing_);
      return;
    }
    // With no handle held, new strength and speed values just stay in their fields and are used by
    // the next start.
    if (playing_ == kNoSequence) return;
    PadShockPlayer* player = Player();
    if (Written(*this, 4)) {
      if (player != nullptr) player->SetGain(playing_, strength_);
    } else if (Written(*this, 5)) {
      if (player != nullptr) player->SetRate(playing_, speed_ > 0.0f ? speed_ : kDefaultSpeed);
    } else if (Written(*this, 1)) {
      Stop(false);
    } else if (Written(*this, 2)) {
      Stop(true);
    }
  }
  void Stop(bool atEnd) {
    if (PadShockPlayer* player = Player()) player->Stop(playing_, atEnd);
    // The handle is dropped even when the sequence may still play to its end, so later writes no
    // longer reach it.
    playing_ = kNoSequence;
    looping_ = false;
  }

  uint8_t mode_;
  int32_t pad_ = 1;
  int32_t pulse_[4] = {};
  bool forceOnOff_ = false;
  float strength_ = 0.0f;
  float speed_ = 0.0f;
  const char* name_ = "";
  uint32_t playing_ = kNoSequence;
  bool looping_ = false;
};

namespace {

// Both type numbers share one class, since the mode comes from the record and not from the type
// number.
const int32_t kPadShockRegistered[] = {
    Add<Misc_PadShock>(313),
    Add<Misc_PadShock>(314),
};

}  // namespace

}  // namespace zyn::nodes
