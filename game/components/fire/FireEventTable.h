#pragma once
// The fire's event table: for each of the ten fire states and each of the eleven fire events,
// what happens (heat, ignition, notice, burning out, extinguishing, dousing, a reset, a
// stimulus) and which state follows. Event and state numbers come from messages and the
// network, so a lookup outside the table answers "nothing happens".
//
//   const zyn::FireEventCell cell = zyn::LookUpFireEvent(state, event);
//   if (cell.actions & zyn::FireAction::kIgnite) ...; if (cell.next != zyn::kFireStateStays) state = cell.next;

#include <cstdint>

namespace zyn {

/// Fire states.
namespace FireStateNumber {
inline constexpr int32_t kCold = 0;
inline constexpr int32_t kHeating = 1;
inline constexpr int32_t kIgnited = 2;
inline constexpr int32_t kBurning = 3;
inline constexpr int32_t kBurntOut = 4;
inline constexpr int32_t kBurntOutLater = 5;
inline constexpr int32_t kBurntOutLast = 6;
inline constexpr int32_t kDoused = 7;
inline constexpr int32_t kFinished = 8;
inline constexpr int32_t kResetPending = 9;
inline constexpr int32_t kCount = 10;
}  // namespace FireStateNumber

/// Fire events the table names.
namespace FireEvent {
inline constexpr int32_t kHeat = 0;
inline constexpr int32_t kStart = 1;
inline constexpr int32_t kLight = 2;
inline constexpr int32_t kIgnite = 4;
inline constexpr int32_t kFuelGone = 6;
inline constexpr int32_t kEndBurntOut = 7;
inline constexpr int32_t kDouse = 8;
inline constexpr int32_t kFinish = 9;
inline constexpr int32_t kExtinguish = 10;
inline constexpr int32_t kCount = 11;
}  // namespace FireEvent

/// What a cell does, in this order.
namespace FireAction {
inline constexpr uint16_t kHeat = 0x1;        ///< unless suppressed: transition event 50, state 1
inline constexpr uint16_t kQuietHeat = 0x2;   ///< unless suppressed: state 1
inline constexpr uint16_t kIgnite = 0x4;
inline constexpr uint16_t kNotice = 0x8;      ///< the owner is presented the notice stimulus
inline constexpr uint16_t kBurnOut = 0x10;
inline constexpr uint16_t kExtinguish = 0x20;
inline constexpr uint16_t kDouse = 0x40;
inline constexpr uint16_t kReset = 0x80;
inline constexpr uint16_t kDousedStimulus = 0x100;  ///< the doused stimulus alone (a cold fire)
}  // namespace FireAction

/// A cell's `next` when the state stays.
inline constexpr int8_t kFireStateStays = -1;

struct FireEventCell {
  uint16_t actions;
  int8_t next;
};

/// The cell of (state, event); an empty cell for numbers outside the table.
FireEventCell LookUpFireEvent(int32_t state, int32_t event);

}  // namespace zyn
