/*
 * Moves the end of a ladder animation's root motion onto a rung of the player's target ladder.
 * Ladder_AlignToRung either aligns the current state's own animation at once or gives the player a
 * LadderRungAlignAnimTarget, whose Apply does it later from the requested animation row. Both
 * paths pass the motion's rise to Ladder::RungDestination and hand the resulting position and
 * normal to AlignAnimEndPose. Mirroring, storing the end pose and playing the choice belong to the
 * later path only.
 */
#include "game/player/traversal/targets/LadderRungAlignAnimTarget.h"

#include <algorithm>

#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/climb/LadderGeometry.h"
#include "game/player/handlers/attach/AttachSetUps.h"
#include "game/player/handlers/BlendToTargetMove.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/services/PlayerAnimRootMotion.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "game/player/traversal/targets/TraversalAnimTargets.h"

namespace zyn {

namespace ladder_rung_align {

/// The alignment modes of a state's animation record.
constexpr uint16_t kAlignAtOnce = 1, kAlignThroughTarget = 2;
/// The model's forward axis that mode 1 turns against the ladder.
constexpr Vector3 kModelForward = {0.0f, -1.0f, 0.0f, 0.0f};
/// A ladder's points 0 (top of the first rail), 1 (its bottom) and 2 (the second rail's bottom).
constexpr int32_t kLadderSegments = 2;

bool SamePoint(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace ladder_rung_align

bool Ladder::RungDestination(const Player& player, const Markup& ladder, float rise, Vector3* destination,
                             Vector3* normal) {
  using namespace ladder_rung_align;
  using activity::AddScaled;
  using activity::Sub;
  const float spacing = activity::TuningFloat(player, kRungSpacing);
  if (player.instance == nullptr || ladder.segmentCount < kLadderSegments || !(spacing > 0.0f)) return false;
  const Vector3 p0 = ladder.GetWorldPoint(0), p1 = ladder.GetWorldPoint(1), p2 = ladder.GetWorldPoint(2);
  if (SamePoint(p0, p1) || SamePoint(p1, p2) || SamePoint(p0, p2)) return false;
  const Vector3 n = MarkupGeometry::GetFirstSegmentNormal(ladder);
  Vector3 along = Sub(p1, p0);
  along.Normalize();
  const Vector3 width = Sub(p2, p1);
  int32_t rung = MarkupGeometry::RungIndexAtHeight(player, ladder, player.instance->position.z);
  // Rungs count down from point 0, so a climb lowers the index. With a spacing of 30, a rise of 75
  // gives (15 - 75) / 30 = -2, two rungs higher, while a rise of 40 gives -0.83, which the cast
  // cuts to 0.
  rung += static_cast<int32_t>((spacing * 0.5f - rise) / spacing);
  const int32_t lastTargetable =
      MarkupGeometry::GetSubdivisionCount(player, ladder) - static_cast<int32_t>(player.data.U8(kUntargetableRungs));
  // The lower bound is applied last, so a ladder with more untargetable rungs than subdivisions
  // still yields rung 0 and not a negative index.
  rung = std::max(std::min(rung, lastTargetable), 0);
  const float h = static_cast<float>(rung) * spacing + activity::TuningFloat(player, kFirstRungOffset);
  // Unlike along, width keeps its full length, so half of it leads exactly to the middle between
  // the rails.
  Vector3 d = AddScaled(AddScaled(p0, along, h), width, 0.5f);
  d = AddScaled(d, n, -activity::TuningFloat(player, kStandOff));
  d.w = 0.0f;
  *destination = d;
  *normal = n;
  return true;
}

void LadderRungAlignAnimTarget::Apply(AnimLayer& layer) {
  Player* player = TraversalTargets::PlayerOfLayer(layer);
  const AnimSequenceEntry* first = TraversalTargets::FirstRequest(*this);
  const Markup* ladder = player != nullptr ? player->GetTarget() : nullptr;
  if (first == nullptr || ladder == nullptr) return;
  Vector3 t = RowRootTranslation(layer.set, first->row);
  Quaternion q = RowRootRotation(layer.set, first->row);
  // Mirroring across the x = 0 plane reverses sideways travel and the turns about y and z: 30
  // degrees about z becomes -30. The rise in t.z stays, so mirroring does not change the rung.
  if (TraversalTargets::LayerMirrorRequested(layer)) {
    t.x = -t.x;
    q.y = -q.y;
    q.z = -q.z;
  }
  Vector3 d, n;
  if (!Ladder::RungDestination(*player, *ladder, t.z, &d, &n)) return;
  const Quaternion r = FacingRotation(activity::Negate(n));
  AlignAnimEndPose(*player, r, d, q, t);
  player->endPosition = d;
  player->endRotation = r;
  TraversalTargets::PlayChoice(layer, *this, false);
}

void Ladder_AlignToRung(StateControl* ctx) {
  using namespace ladder_rung_align;
  Player* player = activity::PlayerOf(ctx);
  const StateControlState* state = ctx != nullptr ? ctx->currentState : nullptr;
  if (player == nullptr || state == nullptr) return;
  if (state->animKind == kAlignThroughTarget) {
    // The ladder is not checked here. Apply looks it up when it runs, so the rung depends on where
    // the player is at that moment.
    player->SetAnimTarget(new LadderRungAlignAnimTarget());
    return;
  }
  if (state->animKind != kAlignAtOnce) return;
  Quaternion q;
  Vector3 t;
  if (!GetPlayerAnimRootMotion().RootMotion(*ctx->owner, state->animArgument, &q, &t)) return;
  const Markup* ladder = player->GetTarget();
  Vector3 d, n;
  if (ladder == nullptr || !Ladder::RungDestination(*player, *ladder, t.z, &d, &n)) return;
  Quaternion r;
  r.FromTwoVectors(kModelForward, activity::Negate(n));
  AlignAnimEndPose(*player, r, d, q, t);
}

}  // namespace zyn
