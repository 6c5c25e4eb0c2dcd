// Nodes that watch the pads: one input action's button, any button or stick of a player's
// pad, a press timed against a window, alternating presses of two actions, and the device in
// use; and the node that switches a player's listed input actions.
//
//   312 MiscInputAction    79 CheckAnyButtonPressed    88 TimedAction    77 AlternateAction
//   86 DeviceRouter        321 MiscSetInputActionTracking

#include "engine/camera/CameraHostServices.h"
#include "game/actiongraph/nodes/game/InputNodesSupport.h"

namespace zyn::nodes {

/// Reads one input action of a pad every frame while enabled.
class MiscInputAction final : public ActionGraphNode {
 public:
  // The record holds the action id at offset 0, a flag at 4 that makes the node start disabled,
  // and the pad number at 8, which input 2 can replace later.
  static constexpr uint32_t kDataBytes = 12;

  MiscInputAction(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 4), action_(Read<uint32_t>(data, 0)), active_(!Flag(data, 4)) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindIntInput(2, &pad_, Read<int32_t>(data, 8));
    if (active_) StartUpdates();
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten) {
      // When both signals arrive in one activation, input 0 wins and the node ends up enabled.
      if (Written(*this, 0)) active_ = true;
      else if (Written(*this, 1)) active_ = false;
    }
    // Disabling only clears active_. Frame updates are not stopped here, so while the node is
    // disabled each update ends at this line without sending anything.
    if (!active_) return;
    StartUpdates();
    // The pad is read on a frame update or on the write that enables the node, so enabling gives a
    // result at once. A write of the pad number alone waits for the next update to show its
    // effect.
    if (reason != kActivateUpdate && !(reason == kActivateInputWritten && Written(*this, 0))) return;
    GraphInput& input = GameInput();
    const int32_t device = PadDevice(pad_);
    const bool down = input.IsButtonDown(device, action_);
    // Output 0 fires again on every frame the button is down, not just on the first, while outputs
    // 1 to 3 are sent on each read whatever the button's state.
    if (down) Signal(*this, 0);
    SendBool(*this, 1, down);
    SendFloat(*this, 2, input.ButtonValue(device, action_));
    SendVector(*this, 3, input.ButtonVector(device, action_));
  }

 private:
  uint32_t action_;
  bool active_;
  int32_t pad_ = 1;
};

/// Reports every press of the buttons and sticks its data selects on a player's pad.
class CheckAnyButtonPressed final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 14;
  /// An analog trigger beyond this counts as pressed.
  static constexpr float kTriggerPress = 0.05f;
  // These are ids for ButtonValue, separate from the GraphInput group bits that AnyButtonWentDown
  // takes; the two sets cannot be exchanged.
  static constexpr uint32_t kLeftTrigger = 4;
  static constexpr uint32_t kRightTrigger = 5;
  static constexpr int32_t kPointerX = 16;
  static constexpr int32_t kPointerY = 17;

  CheckAnyButtonPressed(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 3),
        padDirections_(Flag(data, 8)),
        leftShoulders_(Flag(data, 9)),
        rightShoulders_(Flag(data, 10)),
        faceButtons_(Flag(data, 11)),
        leftStick_(Flag(data, 12)),
        rightStick_(Flag(data, 13)) {
    BindSignalInput(0);
    BindSignalInput(1);
    // Input 2 is a live setting: stopAfterFirst_ is tested at each reported press, so the graph
    // can change it while the node is watching.
    BindBoolInput(2, &stopAfterFirst_, Flag(data, 0));
    BindUnsignedInput(3, &ref_.introId, Read<uint32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart || reason == kActivateInputWritten) {
      // The cached handle belongs to the previous intro id. It has to be cleared before the
      // Resolve below, so that a new id and a start written together watch the new player.
      if (Written(*this, 3)) ref_.cached = {0, 0};
      // A start that finds no player does nothing: updates stay off and output 0 stays silent, so
      // the graph can take output 0 as proof that watching began.
      if (Written(*this, 0) && Player::Of(Resolve(*this, ref_)) != nullptr) {
        StartUpdates();
        Signal(*this, 0);
      }
      // This is tested after the start and not as its alternative. If both inputs are written
      // together, outputs 0 and 1 both fire and the node ends stopped.
      if (Written(*this, 1)) {
        StopUpdates();
        Signal(*this, 1);
      }
    } else if (reason == kActivateUpdate) {
      // The player is resolved anew each frame. While none is found the frame is skipped but
      // updates go on, so watching resumes by itself once the player resolves again.
      const Player* player = FlaggedPlayer(Resolve(*this, ref_));
      // Any device index other than 0 is folded to pad 1, so an index of 3 also reads pad 1.
      if (player == nullptr || !Pressed(player->GetInputDeviceIndex() != 0 ? 1 : 0)) return;
      Signal(*this, 2);
      if (stopAfterFirst_ != 0) {
        StopUpdates();
        Signal(*this, 1);
      }
    }
  }

 private:
  // Leaves at the first match. Digital groups count on the frame they go down, but triggers and
  // sticks are tested by their current value, so a stick held off centre makes output 2 fire on
  // every update until the node is stopped.
  bool Pressed(int32_t device) const {
    GraphInput& input = GameInput();
    uint32_t groups = 0;
    if (faceButtons_) groups |= GraphInput::kFaceButtons;
    if (leftShoulders_) groups |= GraphInput::kLeftShoulders;
    if (rightShoulders_) groups |= GraphInput::kRightShoulders;
    if (padDirections_) groups |= GraphInput::kPadDirections;
    if (groups != 0 && input.AnyButtonWentDown(device, groups)) return true;
    // The shoulder flags cover the analog trigger of that side as well as its button group. The
    // comparison is strict: 0.05 does not count, 0.06 does.
    if (leftShoulders_ && input.ButtonValue(device, kLeftTrigger) > kTriggerPress) return true;
    if (rightShoulders_ && input.ButtonValue(device, kRightTrigger) > kTriggerPress) return true;
    if (leftStick_ && (input.AxisValue(device, kLeftStickX) != 0.0f || input.AxisValue(device, kLeftStickY) != 0.0f)) {
      return true;
    }
    if (!rightStick_) return false;
    if (input.AxisValue(device, kRightStickX) != 0.0f || input.AxisValue(device, kRightStickY) != 0.0f) return true;
    // Pointer movement counts as right-stick input, and only while keyboard and mouse are the
    // active device. With rightStick_ off, the return above means the pointer axes are not looked
    // at.
    return input.KeyboardMouseActive() &&
           (input.AxisValue(device, kPointerX) != 0.0f || input.AxisValue(device, kPointerY) != 0.0f);
  }

  bool padDirections_;
  bool leftShoulders_;
  bool rightShoulders_;
  bool faceButtons_;
  bool leftStick_;
  bool rightStick_;
  uint8_t stopAfterFirst_ = 0;
  AGInstanceRef ref_;
};

/// Times a press of one action against an earliest and a latest time, and reports presses of
/// other buttons and sticks as wrong.
class TimedAction final : public ActionGraphNode {
 public:
  // Offsets 0 to 15 hold the action, earliest time, latest time and pad. Single-byte flags follow:
  // 16 picks the clock, 17 to 20 the button groups that count as wrong, 21 and 22 the sticks.
  static constexpr uint32_t kDataBytes = 23;

  TimedAction(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 4),
        dataAction_(Read<uint32_t>(data, 0)),
        realTime_(Flag(data, 16)),
        wrongLeftStick_(Flag(data, 21)),
        wrongRightStick_(Flag(data, 22)) {
    if (Flag(data, 17)) wrongGroups_ |= GraphInput::kPadDirections;
    if (Flag(data, 18)) wrongGroups_ |= GraphInput::kLeftShoulders;
    if (Flag(data, 19)) wrongGroups_ |= GraphInput::kRightShoulders;
    if (Flag(data, 20)) wrongGroups_ |= GraphInput::kFaceButtons;
    BindSignalInput(0);
    BindFloatInput(1, &earliest_, Read<float>(data, 4));
    BindFloatInput(2, &latest_, Read<float>(data, 8));
    BindIntInput(3, &pad_, Read<int32_t>(data, 12));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten && Written(*this, 0)) {
      StartUpdates();
      // The device is fixed when timing starts, so a pad number written during a run applies from
      // the next start. Writing input 0 again during a run restarts it from zero.
      device_ = PadDevice(pad_);
      elapsed_ = 0.0f;
      action_ = dataAction_;
    } else if (reason == kActivateUpdate) {
      // The frame is added before the outcome is judged, so the first update already counts one
      // frame of time. realTime_ selects which frame multiplier is used.
      elapsed_ += FrameMultiplier(realTime_) * kSecondsPerFrame;
      const int32_t outcome = Outcome();
      if (outcome < 0) return;
      // The enum values double as output numbers, so reordering Output would rewire existing
      // graphs. kWaiting is negative to stay outside that range and has been filtered out above.
      Signal(*this, static_cast<uint32_t>(outcome));
      StopUpdates();
    }
  }

 private:
  static constexpr int32_t kWaiting = -1;
  enum Output : int32_t { kInTime = 0, kTooEarly = 1, kTooLate = 2, kWrongInput = 3 };

  int32_t Outcome() const {
    GraphInput& input = GameInput();
    // Lateness is tested first, so it needs no press and overrides one made on the same frame.
    // Both limits are inclusive: with earliest 0.5 and latest 1.0, a press at 0.4 is too early, at
    // 0.5 or 1.0 in time, and at 1.1 too late.
    if (latest_ < elapsed_) return kTooLate;
    // The timed action is tested before the wrong inputs, so pressing it together with a wrong
    // button is still judged by its time.
    if (input.IsButtonDown(device_, action_)) return earliest_ > elapsed_ ? kTooEarly : kInTime;
    if (wrongGroups_ != 0 && input.AnyButtonWentDown(device_, wrongGroups_)) return kWrongInput;
    if (wrongLeftStick_ && input.AxisValue(device_, kLeftStickX) + input.AxisValue(device_, kLeftStickY) > 0.0f) {
      return kWrongInput;
    }
    if (wrongRightStick_ && input.AxisValue(device_, kRightStickX) + input.AxisValue(device_, kRightStickY) > 0.0f) {
      return kWrongInput;
    }
    return kWaiting;
  }

  uint32_t dataAction_;
  bool realTime_;
  bool wrongLeftStick_;
  bool wrongRightStick_;
  uint32_t wrongGroups_ = 0;
  float earliest_ = 0.0f;
  float latest_ = 0.0f;
  int32_t pad_ = 1;
  int32_t device_ = 0;
  float elapsed_ = 0.0f;
  uint32_t action_ = 0;
};

/// Counts alternating holds of two actions per window and sends each window's count.
class AlternateAction final : public ActionGraphNode {
 public:
  // Two action ids come first, then the window length in seconds at offset 8 and the pad at 12.
  // The window is in seconds although the frame clock counts milliseconds, hence kSecondsPerMs.
  static constexpr uint32_t kDataBytes = 16;
  static constexpr float kSecondsPerMs = 0.001f;

  AlternateAction(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1),
        actionA_(Read<uint32_t>(data, 0)),
        actionB_(Read<uint32_t>(data, 4)),
        window_(Read<float>(data, 8)) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindIntInput(2, &pad_, Read<int32_t>(data, 12));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten) {
      if (Written(*this, 0)) {
        StartUpdates();
        device_ = PadDevice(pad_);
        count_ = 0;
        windowStart_ = CameraShellServicesSlot().Get().FrameTimeMs();
      } else if (Written(*this, 1)) {
        // Stopping drops the running window: its partial count is not sent, and a later start
        // begins from 0.
        StopUpdates();
      }
    } else if (reason == kActivateUpdate) {
      const uint32_t now = CameraShellServicesSlot().Get().FrameTimeMs();
      // The unsigned subtraction stays right when the millisecond clock wraps: a start of
      // 4294967290 and a now of 10 give 16 ms.
      if (static_cast<float>(now - windowStart_) * kSecondsPerMs > window_) {
        SendFloat(*this, 0, static_cast<float>(count_));
        // The new window starts at the current frame, so any overshoot of the old one is not
        // carried over. The count returns to 0 before this frame's buttons are read, which puts
        // them in the new window. A window without holds still sends 0.
        windowStart_ = now;
        count_ = 0;
      }
      GraphInput& input = GameInput();
      // The parity of count_ tells whose turn it is: even waits for actionB_, odd for actionA_.
      // Holding B, A, B in turn gives 1, 2, 3, while holding one button on adds nothing further.
      // Each window therefore begins by waiting for B.
      if (input.IsButtonDown(device_, actionA_) && count_ % 2 == 1) ++count_;
      if (input.IsButtonDown(device_, actionB_) && count_ % 2 == 0) ++count_;
    }
  }

 private:
  uint32_t actionA_;
  uint32_t actionB_;
  float window_;
  int32_t pad_ = 1;
  int32_t device_ = 0;
  uint32_t count_ = 0;
  uint32_t windowStart_ = 0;
};

/// Routes a value by the device in use and reports each change of device.
class DeviceRouter final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;

  DeviceRouter(ActionGraphInstance& graph, int32_t typeId, const uint8_t*)
      : ActionGraphNode(graph, typeId, 1, 3), keyboardMouse_(GameInput().KeyboardMouseActive()) {
    BindVariantInput(0, &value_);
    // Updates run for the node's whole life, as it has no enabling input. The constructor stores
    // the device in use, so the first update reports a change only if one happened since.
    StartUpdates();
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if ((reason == kActivateStart || reason == kActivateInputWritten) && Written(*this, 0)) {
      // Output 1 carries the value for keyboard and mouse, output 0 for a pad.
      SendValue(*this, GameInput().KeyboardMouseActive() ? 1 : 0, value_);
    } else if (reason == kActivateUpdate) {
      const bool now = GameInput().KeyboardMouseActive();
      if (now == keyboardMouse_) return;
      keyboardMouse_ = now;
      // A change of device fires only this signal. The stored value is not sent again, so the
      // graph must write input 0 once more to have it routed to the new device.
      Signal(*this, 2);
    }
  }

 private:
  bool keyboardMouse_;
  AGValue value_;
};

/// Disables, enables or enables every one of a player's input actions.
class MiscSetInputActionTracking final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  enum Mode : uint32_t { kDisable = 0, kEnable = 1, kEnableAll = 2 };

  MiscSetInputActionTracking(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1), mode_(Read<uint32_t>(data, 0)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 4));
    // The listed ids follow the record; a list that leaves the graph's block counts as empty.
    const uint32_t count = Read<uint32_t>(data, 8);
    // The size is computed in 64 bits because count comes straight from the data: a count of
    // 0x40000000 times 4 would wrap to 0 in 32 bits and pass the check.
    if (TailFits(graph, data + kDataBytes, uint64_t{count} * sizeof(uint32_t))) {
      actions_ = data + kDataBytes;
      count_ = count;
    }
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 1)) ref_.cached = {0, 0};
    if (!Written(*this, 0)) return;
    Instance* instance = Resolve(*this, ref_);
    PlayerActionTable* table =
        instance != nullptr && Player::Of(instance) != nullptr ? GameInput().ActionTable(*instance, false) : nullptr;
    // Without a player or table nothing is changed and output 0 stays silent.
    if (table == nullptr) return;
    // The mode test in the loop condition skips the list for kEnableAll and for unknown modes. An
    // unknown mode changes nothing but still fires output 0.
    for (uint32_t i = 0; i < count_ && mode_ <= kEnable; ++i) {
      const auto action = Read<uint32_t>(actions_, i * sizeof(uint32_t));
      if (mode_ == kDisable) table->DisableAction(action);
      else table->EnableAction(action);
    }
    if (mode_ == kEnableAll) table->EnableAll();
    Signal(*this, 0);
  }

 private:
  uint32_t mode_;
  AGInstanceRef ref_;
  const uint8_t* actions_ = nullptr;
  uint32_t count_ = 0;
};

namespace {

// The array exists for its initialisers: the Add calls run during static initialisation and tie
// each class to its type id. A new node class needs an entry here.
const int32_t kInputRegistered[] = {
    Add<MiscInputAction>(312),
    Add<CheckAnyButtonPressed>(79),
    Add<TimedAction>(88),
    Add<AlternateAction>(77),
    Add<DeviceRouter>(86),
    Add<MiscSetInputActionTracking>(321),
};

}  // namespace

}  // namespace zyn::nodes
