#include "game/shell/level/LadderClimb.h"

#include <cstdio>

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupManager.h"
#include "game/player/Player.h"
#include "game/player/climb/LadderHandlers.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/shell/level/LevelSteps.h"

namespace zyn {

namespace {

// The entry that marks a ladder state of her first controller (its Exit sets her on her rung).
constexpr int16_t kLadderEntry = 74;

struct LadderClimb {
  InstanceHandle player = {0, 0};
  Markup* ladder = nullptr;
  bool on = false;           ///< her first controller is in a ladder state
  uint32_t climbs = 0;       ///< ladder states entered
  uint32_t frames = 0;       ///< frames spent in them
  int32_t leftRung = -1;     ///< the rung she was set on when she last left one; -1: never left
  int32_t leftFor = -1;      ///< the state of her first controller she last left one for
  Vector3 leftAt = {};
};

// The index of the controller's current state in its definition; -1 when it is not found.
int32_t CurrentStateIndex(const StateControl& control) {
  constexpr int32_t kMostStates = 256;
  for (int32_t i = 0; i < kMostStates; ++i) {
    const StateControlState* state = control.Data().State(i);
    if (state == nullptr) break;
    if (state == control.currentState) return i;
  }
  return -1;
}

// Main thread only.
LadderClimb g_ladder;

Player* LadderClimber() {
  Instance* instance = GetInstance(g_ladder.player);
  return instance != nullptr ? Player::Of(instance) : nullptr;
}

}  // namespace

void StartLadderClimb() {
  g_ladder = {};
  Instance* instance = PlayerZeroInstance();
  Player* player = instance != nullptr ? Player::Of(instance) : nullptr;
  MarkupManager* markups = GetMarkupManager();
  Markup* ladder = markups != nullptr ? markups->FindMarkup(kQuayLadderMarkup, 0) : nullptr;
  if (player == nullptr || ladder == nullptr) return;
  g_ladder.player = instance->handle;
  g_ladder.ladder = ladder;
}

void UpdateLadderClimb() {
  Player* player = LadderClimber();
  StateControl* first = player != nullptr && player->stateControl != nullptr ? player->stateControl->Controller(0)
                                                                             : nullptr;
  if (first == nullptr || g_ladder.ladder == nullptr) return;
  const bool on = first->currentState != nullptr && first->StateHasEntry(first->currentState, kLadderEntry);
  if (on && !g_ladder.on) ++g_ladder.climbs;
  if (on) ++g_ladder.frames;
  if (!on && g_ladder.on) {
    g_ladder.leftAt = player->instance->position;
    g_ladder.leftRung = MarkupGeometry::RungIndexAtHeight(*player, *g_ladder.ladder, g_ladder.leftAt.z);
    g_ladder.leftFor = CurrentStateIndex(*first);
  }
  g_ladder.on = on;
}

void LogLadderClimb() {
  Player* player = LadderClimber();
  if (player == nullptr || g_ladder.ladder == nullptr) {
    Log("[Ladder] no ladder climbed");
    return;
  }
  const Markup& ladder = *g_ladder.ladder;
  const Vector3& at = player->instance->position;
  const bool held = player->GetTarget() == &ladder;
  StateControl* first = player->stateControl != nullptr ? player->stateControl->Controller(0) : nullptr;
  // The step checks read her target: only while the ladder is still hers.
  char steps[64] = "no step checks (not her target now)";
  if (held && first != nullptr) {
    std::snprintf(steps, sizeof steps, "step check up %u down %u", Ladder::StepCheck(first, Ladder::kStepUp),
                  Ladder::StepCheck(first, Ladder::kStepDown));
  }
  Log("[Ladder] Player %u, ladder %d (type %d, %d rungs): %u climbs over %u frames, left on rung %d for state %d at "
      "(%.2f, %.2f, %.2f); now rung %d at (%.2f, %.2f, %.2f), %s",
      player->instance->uniqueId, kQuayLadderMarkup, static_cast<int>(ladder.GetTypeByte()),
      MarkupGeometry::GetSubdivisionCount(*player, ladder), g_ladder.climbs, g_ladder.frames, g_ladder.leftRung,
      g_ladder.leftFor, g_ladder.leftAt.x, g_ladder.leftAt.y, g_ladder.leftAt.z,
      MarkupGeometry::RungIndexAtHeight(*player, ladder, at.z), at.x, at.y, at.z, steps);
}

}  // namespace zyn
