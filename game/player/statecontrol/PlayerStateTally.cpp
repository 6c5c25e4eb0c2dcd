/*
 * Counts, in one table shared by the whole file, how often each state of the first player's
 * controllers is entered, and turns the counts into one log line. StartPlayerStateTally clears the
 * table and installs the listener; from then on each reported entry is matched to a controller
 * slot and a state index and then counted. Entries with no cell in the table go into a separate
 * total, which the log line prints after the states.
 */
#include "game/player/statecontrol/PlayerStateTally.h"

#include <string>

#include "engine/core/log/Log.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRunCounters.h"

namespace zyn {
namespace {

// Her controllers in slot order, as her character's record defines them.
constexpr const char* kControllerNames[kTalliedControllers] = {"locomotion", "weapon", "camera", "follower"};

PlayerStateTally g_tally;

// The slot of the control among the first player's controllers; -1 for any other control.
int32_t FirstPlayerSlot(const StateControl& control) {
  // The player is looked up again on every entry instead of being kept, so a changed list or a
  // player without controls yields -1.
  PlayerList& players = GetPlayerList();
  if (players.Count() == 0) return -1;
  const PlayerStateControl* owner = players.At(0).stateControl;
  if (owner == nullptr) return -1;
  for (uint32_t i = 0; i < kTalliedControllers; ++i) {
    if (owner->Controller(i) == &control) return static_cast<int32_t>(i);
  }
  return -1;
}

void CountEntered(const StateControl& control, const StateControlState* state) {
  const int32_t slot = FirstPlayerSlot(control);
  if (slot < 0) return;
  const int32_t index = control.Data().StateIndex(state);
  // A state of her own controller that its data has no index for still shows in the total;
  // controls of others returned above and leave no trace.
  if (index < 0) {
    ++g_tally.uncounted;
    return;
  }
  CountStateEntered(g_tally, static_cast<uint32_t>(slot), static_cast<uint32_t>(index), control.Data().StateName(index));
}

}  // namespace

void StartPlayerStateTally() {
  g_tally = PlayerStateTally{};
  SetStateEnteredListener(&CountEntered);
}

const PlayerStateTally& GetPlayerStateTally() { return g_tally; }

void CountStateEntered(PlayerStateTally& tally, uint32_t slot, uint32_t state, const char* name) {
  if (slot >= kTalliedControllers || state >= kTalliedStates) {
    ++tally.uncounted;
    return;
  }
  // The post-increment makes this true on the first entry alone, so a later entry raises the count
  // without copying the name again.
  if (tally.entered[slot][state]++ == 0 && name != nullptr) tally.names[slot][state] = name;
}

std::string DescribeStateTally(const PlayerStateTally& tally) {
  std::string text;
  for (uint32_t c = 0; c < kTalliedControllers; ++c) {
    std::string states;
    for (uint32_t s = 0; s < kTalliedStates; ++s) {
      if (tally.entered[c][s] == 0) continue;
      const std::string& name = tally.names[c][s];
      states += " " + (name.empty() ? std::to_string(s) : name) + " x" + std::to_string(tally.entered[c][s]);
    }
    if (states.empty()) continue;
    // Each group starts with a space and a semicolon goes before all but the first, giving "
    // locomotion standing x2; weapon 0 x1".
    text += (text.empty() ? "" : ";") + std::string(" ") + kControllerNames[c] + states;
  }
  return text.empty() ? " none" : text;
}

void LogPlayerStateTally(const char* when) {
  Log("[Player] %s: states entered (controller, state x times):%s; %u beyond the table", when,
      DescribeStateTally(g_tally).c_str(), g_tally.uncounted);
}

}  // namespace zyn
