#include "game/shell/level/LedgeHang.h"

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/MarkupContactClassify.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/targets/LedgeMeasureState.h"
#include "game/shell/level/LevelSteps.h"
#include "game/shell/level/StateVisitCount.h"

namespace zyn {

namespace {

// The entries that mark the ledge states of her first controller: the hand-lock release of
// the hang and the ledge speed of the shimmy.
constexpr int16_t kHangEntry = 65;
constexpr int16_t kShimmyEntry = 81;

struct LedgeHang {
  InstanceHandle player = {0, 0};
  const Markup* ledge = nullptr;  ///< compared only: the markup may be gone by the log
  uint32_t carrier = 0;           ///< the unique id of the instance carrying it; 0: the world
  int32_t type = 0;
  int32_t segments = 0;
  StateVisitCount hang;
  StateVisitCount shimmy;
  uint32_t onLedgeFrames = 0;  ///< frames of those states with the ledge as her attached markup
  float parameter = -1.0f;     ///< her ledge parameter when last on it; -1: never
  float toLeftEnd = 0.0f;       ///< the markup-end distances her look-ahead last published
  float toRightEnd = 0.0f;
  uint32_t wayAhead = 0;       ///< the contact word's classification of the way ahead
};

// Main thread only.
LedgeHang g_ledge;

Player* LedgeHanger() {
  Instance* instance = GetInstance(g_ledge.player);
  return instance != nullptr ? Player::Of(instance) : nullptr;
}

}  // namespace

void StartLedgeHang() {
  g_ledge = {};
  if (Instance* instance = PlayerZeroInstance()) g_ledge.player = instance->handle;
}

void UpdateLedgeHang() {
  Player* player = LedgeHanger();
  StateControl* first = player != nullptr && player->stateControl != nullptr ? player->stateControl->Controller(0)
                                                                             : nullptr;
  if (first == nullptr) return;
  const StateControlState* state = first->currentState;
  const bool shimmying = state != nullptr && first->StateHasEntry(state, kShimmyEntry);
  const bool hanging = !shimmying && state != nullptr && first->StateHasEntry(state, kHangEntry);
  g_ledge.hang.Follow(hanging);
  g_ledge.shimmy.Follow(shimmying);
  if (!hanging && !shimmying) return;
  // The first ledge she hangs from is the one followed.
  const Markup* held = activity::TargetMarkup(*player);
  if (held == nullptr) return;
  if (g_ledge.ledge == nullptr) {
    g_ledge.ledge = held;
    g_ledge.carrier = held->owner != nullptr ? held->owner->uniqueId : 0;
    g_ledge.type = static_cast<int32_t>(held->GetTypeByte());
    g_ledge.segments = static_cast<int32_t>(held->segmentCount);
  }
  if (held != g_ledge.ledge) return;
  ++g_ledge.onLedgeFrames;
  g_ledge.parameter = player->attachParameter;
  if (const LedgeMeasureState* measures = GetLedgeMeasures(first)) {
    g_ledge.toLeftEnd = measures->publishedLeft;
    g_ledge.toRightEnd = measures->publishedRight;
  }
  g_ledge.wayAhead = first->work.markup.contactResultFlags & kContactClassBits;
}

void LogLedgeHang() {
  Player* player = LedgeHanger();
  if (player == nullptr || g_ledge.ledge == nullptr) {
    Log("[Ledge] no ledge held (%u hangs over %u frames)", g_ledge.hang.entered, g_ledge.hang.frames);
    return;
  }
  Log("[Ledge] Player %u, ledge carried by instance %u (0: the world; type %d, %d segments): %u hangs over %u "
      "frames, %u shimmies over %u frames, %u frames on the ledge; last at parameter %.2f, %.2f to the left end and "
      "%.2f to the right, way ahead 0x%x",
      player->instance->uniqueId, g_ledge.carrier, g_ledge.type, g_ledge.segments, g_ledge.hang.entered,
      g_ledge.hang.frames, g_ledge.shimmy.entered, g_ledge.shimmy.frames, g_ledge.onLedgeFrames, static_cast<double>(g_ledge.parameter),
      static_cast<double>(g_ledge.toLeftEnd), static_cast<double>(g_ledge.toRightEnd), g_ledge.wayAhead);
}

}  // namespace zyn
