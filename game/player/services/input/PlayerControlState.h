#pragma once
// A read-only view of one player's control-input records: per control number (an input
// action) its direction, value, previous value, value time, the two down-change times and
// its flags, and the input device the player's input comes from. The shell installs the view
// over its input-action tracker; the least view has no records (every control reads zero and
// up), so a player without input stands still.
//
//   const zyn::PlayerControlRecord stick = zyn::ReadControl(*owner, zyn::kControlStickMagnitude);
//   float held = zyn::FramesSinceState(*owner, 112, true);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The control whose value is the movement stick's magnitude (0 to 1).
inline constexpr int32_t kControlStickMagnitude = 205;
/// The control whose direction drives ground movement by default, and wall crawling.
inline constexpr int32_t kControlMoveDirection = 208;
inline constexpr int32_t kControlCrawlDirection = 210;
/// The control that is down while her survival-instinct input is held.
inline constexpr int32_t kControlInstinct = 27;

/// One control's record as the input keeps it.
struct PlayerControlRecord {
  /// Bit of flags: the control is down.
  static constexpr uint32_t kDown = 0x4;

  Vector3 direction = {};
  float value = 0.0f;
  float previousValue = 0.0f;
  uint32_t valueTime = 0;           ///< input clock ms of the last value change
  uint32_t changeTime = 0;          ///< input clock ms of the last down change
  uint32_t previousChangeTime = 0;  ///< ... and of the one before
  uint32_t flags = 0;

  bool IsDown() const { return (flags & kDown) != 0; }
};

class PlayerControlState {
 public:
  virtual ~PlayerControlState() = default;
  /// Control `control` of the player's input; false (out untouched) when she has none or the
  /// number is outside the table.
  virtual bool Read(const Instance& player, int32_t control, PlayerControlRecord* out) = 0;
  /// The input clock (ms) the records' times are measured on.
  virtual uint32_t Now(const Instance& player) = 0;
  /// The input device her input comes from; -1 for none.
  virtual int32_t InputDevice(const Instance& player) = 0;
  /// Gives the device the frame its stick is read in (up, right, forward); nothing without one.
  virtual void SetStickFrame(const Instance& player, const Vector3& up, const Vector3& right,
                             const Vector3& forward) = 0;
  /// The same for a frame the stick is read in as her camera shows it (a wall's): pushed up is
  /// up her screen, not along the ground; nothing without a device.
  virtual void SetScreenStickFrame(const Instance& player, const Vector3& up, const Vector3& right,
                                   const Vector3& forward) = 0;
};

/// No input: no records, no device.
class LeastPlayerControlState final : public PlayerControlState {
 public:
  bool Read(const Instance&, int32_t, PlayerControlRecord*) override { return false; }
  uint32_t Now(const Instance&) override { return 0; }
  int32_t InputDevice(const Instance&) override { return -1; }
  void SetStickFrame(const Instance&, const Vector3&, const Vector3&, const Vector3&) override {}
  void SetScreenStickFrame(const Instance&, const Vector3&, const Vector3&, const Vector3&) override {}
};

ServiceSlot<PlayerControlState>& PlayerControlStateSlot();
inline PlayerControlState& GetPlayerControlState() { return PlayerControlStateSlot().Get(); }

/// The control's record; a zero record without one.
PlayerControlRecord ReadControl(const Instance& player, int32_t control);
/// Frames (30 per second) since the control last entered the state (down or up): from the
/// last change when it is in that state now, else from the change before it.
float FramesSinceState(const Instance& player, int32_t control, bool down);
/// The control's value change per input ms since its value time; the plain change when no
/// time has passed.
float AnalogRate(const Instance& player, int32_t control);

}  // namespace zyn
