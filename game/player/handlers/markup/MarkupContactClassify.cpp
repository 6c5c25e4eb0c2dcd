#include "game/player/handlers/markup/MarkupContactClassify.h"

#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/climb/LadderHandlers.h"
#include "game/player/handlers/markup/ClimbEndCheck.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/handlers/markup/MarkupProbes.h"
#include "game/player/handlers/markup/ShimmyClearance.h"
#include "game/player/traversal/targets/LedgeHangWall.h"
#include "game/player/traversal/targets/LedgeLookAhead.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace contact_classify {

using namespace activity;

/// Markup kinds by their type-word bits.
constexpr uint32_t kLedgeKind = 0x40000000;
constexpr uint32_t kLevelKinds = 0x1000000 | 0x10000 | 0x8000;  // ziplines, beams, 0x8000 kinds
constexpr uint32_t kLadderKind = 0x400000;
constexpr uint32_t kUnprobedKind = 0x10;
/// Entry 388's value that makes a level markup probe as a ledge move does.
constexpr int16_t kEntryLevelProbe = 388;
constexpr int32_t kLevelProbeClearance = 18;

// On a ledge the look-ahead measures the move; its corner form where she hangs at a corner the
// corner probe clears.
uint32_t LookAheadOnLedge(StateControl* ctx, Markup& ledge, float parameter) {
  return Ledge::PassesCornerProbeAt(ctx, &ledge, parameter) ? Ledge::LookAheadAroundCorner(ctx)
                                                            : Ledge::LookAheadForMove(ctx);
}

uint32_t ProbeBits(StateControl* ctx, Markup& markup, float parameter, int32_t sector) {
  if ((markup.flags & kLedgeKind) != 0) return LookAheadOnLedge(ctx, markup, parameter);
  if (MarkupGeometry::IsFlatEnough(markup)) {
    return ReadInt(ctx, kEntryLevelProbe, 0) == kLevelProbeClearance ? Ledge::ComputeShimmyClearance(ctx)
                                                                     : MarkupProbes::ProbeAheadFlags(ctx);
  }
  if ((markup.flags & kLevelKinds) != 0) return Ledge::ComputeShimmyClearance(ctx);
  if ((markup.flags & kLadderKind) != 0) return Ladder::StepCheck(ctx, sector);
  // 0x10 kinds are not probed; near-vertical ones check the climb's ends.
  if ((markup.flags & kUnprobedKind) != 0 || !MarkupGeometry::IsVerticalEnough(markup)) return 0;
  return Climb_EndCheck(ctx, sector);
}

}  // namespace contact_classify

void MarkupContact::Classify(StateControl* ctx) {
  using namespace contact_classify;
  Player* player = PlayerOf(ctx);
  if (player == nullptr || player->controlKind == Player::kControlRemote) return;
  Markup* markup = TargetMarkup(*player);
  if (markup == nullptr) return;
  const int32_t sector = StateControl::SectorFromEntry(ctx);
  uint32_t bits = 0;
  // The probe ahead's joint flag (0x40) rides above the six bits: it asks for the switch onto
  // the markup that continues hers.
  if (sector != 0) bits = ProbeBits(ctx, *markup, player->attachParameter, sector);
  uint32_t& word = ctx->work.markup.contactResultFlags;
  word = (word & ~kContactClassBits) | bits;
}

void MarkupContact_Classify_Enter(StateControl* ctx) {
  ctx->work.markup.contactResultFlags = 0;
  MarkupContact::Classify(ctx);
}

void MarkupContact_Classify_Update(StateControl* ctx) { MarkupContact::Classify(ctx); }

void MarkupContact_Classify_Exit(StateControl* ctx) { ctx->work.markup.contactResultFlags &= ~kContactClassBits; }

}  // namespace zyn
