/*
 * Reads one control's record through the installed view and turns its timestamps into frames or a
 * rate against the view's input clock.
 */
#include "game/player/services/input/PlayerControlState.h"

namespace zyn {

ServiceSlot<PlayerControlState>& PlayerControlStateSlot() {
  // Built before the slot, so it is also destroyed after it.
  static LeastPlayerControlState least;
  static ServiceSlot<PlayerControlState> slot(least);
  return slot;
}

PlayerControlRecord ReadControl(const Instance& player, int32_t control) {
  PlayerControlRecord record;
  // The result of Read can be ignored: on false the record keeps its zero defaults.
  GetPlayerControlState().Read(player, control, &record);
  return record;
}

float FramesSinceState(const Instance& player, int32_t control, bool down) {
  const PlayerControlRecord record = ReadControl(player, control);
  // Asking for down on a released control measures from the earlier press; 500 ms gives 15 frames.
  const uint32_t since = record.IsDown() == down ? record.changeTime : record.previousChangeTime;
  // The clock wraps: the difference is taken on words, then signed.
  return static_cast<float>(static_cast<int32_t>(GetPlayerControlState().Now(player) - since)) * 30.0f / 1000.0f;
}

float AnalogRate(const Instance& player, int32_t control) {
  const PlayerControlRecord record = ReadControl(player, control);
  const int32_t elapsed = static_cast<int32_t>(GetPlayerControlState().Now(player) - record.valueTime);
  const float change = record.value - record.previousValue;
  // A change of 0.6 reads 0.03 after 20 ms and 0.015 after 40; the guard also avoids dividing by
  // zero.
  return elapsed > 0 ? change / static_cast<float>(elapsed) : change;
}

}  // namespace zyn
