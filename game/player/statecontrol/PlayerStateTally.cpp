#include "game/player/statecontrol/PlayerStateTally.h"

#include <cstdio>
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
  for (uint32_t i = 0; i < kTalliedStates; ++i) {
    const StateControlState* candidate = control.Data().State(static_cast<int32_t>(i));
    if (candidate == nullptr) break;
    if (candidate == state) {
      ++g_tally.entered[slot][i];
      return;
    }
  }
  ++g_tally.uncounted;
}

}  // namespace

void StartPlayerStateTally() {
  g_tally = PlayerStateTally{};
  SetStateEnteredListener(&CountEntered);
}

const PlayerStateTally& GetPlayerStateTally() { return g_tally; }

void LogPlayerStateTally(const char* when) {
  std::string text;
  for (uint32_t c = 0; c < kTalliedControllers; ++c) {
    std::string states;
    for (uint32_t s = 0; s < kTalliedStates; ++s) {
      if (g_tally.entered[c][s] == 0) continue;
      char entry[32];
      std::snprintf(entry, sizeof(entry), " %u x%u", s, g_tally.entered[c][s]);
      states += entry;
    }
    if (states.empty()) continue;
    text += (text.empty() ? "" : ";") + std::string(" ") + kControllerNames[c] + states;
  }
  Log("[Player] %s: states entered (controller, state x times):%s; %u beyond the table", when,
      text.empty() ? " none" : text.c_str(), g_tally.uncounted);
}

}  // namespace zyn
