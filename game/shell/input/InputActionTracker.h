#pragma once
// A tracked copy of the 532 input actions for one owner: down, value and direction with
// the times they last changed. Several sources drive it (the owner's local input at level
// 0, the network at 2, scripts, action graphs, cinematics); while a source is active, it
// holds its slots against lower levels. Changes are reported through three callbacks.
//
//   InputActionTracker tracker(playerInstance);
//   tracker.SetSourceActive(0, true);
//   tracker.SetInputPlayer(0);
//   each frame:  tracker.RecordFrame();              // reads player 0's actions
//   float held = tracker.GetStateFrames(17, true);   // frames since action 17 went down
//
// Main thread only.

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/shell/input/InputActionMap.h"

namespace zyn {

/// Event ids handed to the tracker's callbacks.
constexpr uint32_t kTrackerDownEvent = 0x20CD10CA;
constexpr uint32_t kTrackerDirectionEvent = 0x077080D5;
constexpr uint32_t kTrackerValueEvent = 0x04CED3F2;
constexpr int kTrackerSourceLevels = 8;
/// Source levels in use: the owner's local input, the network, the owner at construction.
constexpr int kTrackerLocalInput = 0;
constexpr int kTrackerNetwork = 2;
constexpr int kTrackerOwner = 5;

/// The network player's per-action record, filled from the local input and sent each frame.
class InputActionNetSink {
 public:
  virtual ~InputActionNetSink() = default;
  /// Stores one action's state.
  virtual void SetAction(int index, bool down, float value, const float direction[4]) = 0;
  /// Sends the record.
  virtual void Send() = 0;
};

/// One action as the network hands it over.
struct NetworkInputAction {
  int32_t index;
  float value;
  float direction[4];
};

class InputActionTracker {
 public:
  using Callback = void (*)(Instance* owner, uint32_t eventId, int32_t action);

  struct Slot {
    float direction[4];
    float previousDirection[4];
    float value;
    float previousValue;
    uint32_t valueChangeTime;
    uint32_t downChangeTime;
    uint32_t previousDownChangeTime;
    uint8_t flags;  ///< 0x2 tracked, 0x4 down, bits 3..7 the owning source level
  };
  static constexpr uint8_t kTracked = 0x2;
  static constexpr uint8_t kDown = 0x4;
  static constexpr uint8_t kFreshFlags = kTracked | (kTrackerOwner << 3);  // 42
  static constexpr uint8_t kDisabledFlags = kTrackerOwner << 3;            // 40

  /// Every slot fresh; no source active; input player -1. A null owner gets no callbacks or rotation.
  explicit InputActionTracker(Instance* owner);

  /// Finds the network player record of an owner (null without a session or when not master).
  using NetworkPlayerLookup = InputActionNetSink* (*)(Instance* owner);
  /// Installed by the network layer.
  static void SetNetworkPlayerLookup(NetworkPlayerLookup lookup);

  void SetCallbacks(Callback down, Callback value, Callback direction);
  void SetSourceActive(int source, bool active);
  bool IsSourceActive(int source) const;
  void SetInputPlayer(int32_t player) { inputPlayer_ = player; }

  /// Clears a slot and tracks it (flags 42) / stops tracking it (flags 40).
  void EnableAction(int index);
  void DisableAction(int index);
  void EnableAllActions();
  void DisableAllActions();

  /// The core step: writes the asked parts of slot `index` from source level `source`.
  void Update(int source, int index, bool updateDown, bool down, bool updateValue, float value,
              bool updateDirection, const float direction[4], bool rotate);
  void SetDown(int source, int index, bool down);
  /// Down becomes (value > 0) together with the value.
  void SetValue(int source, int index, float value);
  void SetDirection(int source, int index, const float direction[4], bool rotate);
  /// Frame time = now, then the owner's local input (source 0) is fed in.
  void RecordFrame();
  /// The network's action from source 2: down, then value, then direction.
  void ApplyNetworkAction(const NetworkInputAction& record);
  /// 30 Hz frames since the slot entered the asked down state.
  float GetStateFrames(int index, bool down) const;

  const Slot& GetSlot(int index) const { return slots_[index]; }
  uint32_t GetFrameTime() const { return frameTime_; }

 private:
  void ClearSlot(Slot& slot, uint8_t flags);
  void FeedFromInput();

  Callback downCallback_ = nullptr;
  Callback valueCallback_ = nullptr;
  Callback directionCallback_ = nullptr;
  Instance* owner_;
  int32_t inputPlayer_ = -1;
  uint8_t sourceActive_[kTrackerSourceLevels] = {};
  uint32_t frameTime_;
  Slot slots_[kInputActionSlotCount];
};

}  // namespace zyn
