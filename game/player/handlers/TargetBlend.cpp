/*
 * Turns the distance and height between her, her attach point and a candidate target into
 * fractions, and writes them as blend inputs of her first animation layer. The handlers check what
 * they need, read the range limits from the state's entries, pass them with the points to the
 * TargetBlend functions and hand the results to the layer. The two switch handlers then replace
 * the current target with the candidate, so they write their blends first, while both targets can
 * still be compared.
 */
#include "game/player/handlers/TargetBlend.h"

#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace target_blend {

using namespace activity;

constexpr int16_t kEntrySigned = 30, kEntryLow = 31, kEntryHigh = 32, kEntryUpLow = 34, kEntryUpHigh = 35;
/// Layer parameters 1 and 2 are blend inputs 0 and 1.
constexpr uint32_t kBlendInput0 = 1, kBlendInput1 = 2;
constexpr uint32_t kFirstLayer = 0;

float HorizontalDistance(const Vector3& a, const Vector3& b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

// A missing range value reads 0, which leaves an empty range and so a 0 blend.
float Range(const StateControl* ctx, int16_t id) { return ReadFloat(ctx, id, 0.0f); }

// The candidate's markup is set and its owner, when it has one, is alive.
bool CandidateUsable(const Player& player) {
  const TraversalTargetRecord& c = player.candidateTarget;
  if (c.markup == nullptr) return false;
  // A markup without an owner passes. A set owner must still be found by both its slot and its
  // unique id, so an instance that is gone makes the candidate unusable.
  return !c.markupOwner.IsSet() || FindInstance(c.markupOwner.slotIndex, c.markupOwner.uniqueId) != nullptr;
}

bool HasCurrentTarget(const Player& player) { return TargetMarkup(player) != nullptr; }

// Target kinds measured from the ground under her rather than from her feet.
bool FromGround(int32_t kind) { return kind >= 8 && kind <= 10; }

StateAnimLayer* FirstLayer(const StateControl* ctx) {
  return ctx->owner != nullptr ? GetStateControlOwner().Layer(*ctx->owner, kFirstLayer) : nullptr;
}

void WriteJumpBlends(StateControl* ctx, const Player& player, StateAnimLayer& layer) {
  const Vector3& candidate = player.candidateTarget.point;
  // Entry 30 does two jobs: a value above 0 selects the signed fraction and is also its start. A
  // missing entry reads 0 and so selects the plain fraction.
  const float start = Range(ctx, kEntrySigned);
  const float along = start > 0.0f ? TargetBlend::SignedDistanceFraction(player.attachPoint, candidate, start,
                                                                          Range(ctx, kEntryLow), Range(ctx, kEntryHigh))
                                   : TargetBlend::DistanceFraction(player.attachPoint, candidate, Range(ctx, kEntryLow),
                                                                   Range(ctx, kEntryHigh));
  layer.SetParameter(kBlendInput0, along);
  // Height is measured from her position, unlike the distance above, which is measured from her
  // attach point.
  layer.SetParameter(kBlendInput1, TargetBlend::HeightFraction(ctx->owner->position, candidate,
                                                               Range(ctx, kEntryUpLow), Range(ctx, kEntryUpHigh)));
}

void SwitchToCandidate(StateControl* ctx) {
  PlayerJumpSearch& search = GetPlayerJumpSearch();
  search.DropTarget(*ctx->owner);
  search.AcquireTarget(*ctx->owner, Vector3{});
}

}  // namespace target_blend

float TargetBlend::HeightFraction(const Vector3& a, const Vector3& b, float lo, float hi) {
  // This test also keeps the division below from dividing by zero. With lo 20 and hi 220, a point
  // 120 above a gives (120 - 20) / 200 = 0.5.
  if (hi <= lo) return 0.0f;
  return std::clamp(((b.z - a.z) - lo) / (hi - lo), 0.0f, 1.0f);
}

float TargetBlend::DistanceFraction(const Vector3& a, const Vector3& b, float lo, float hi) {
  if (hi <= lo) return 0.0f;
  // Height differences play no part here: with lo 100 and hi 300, a horizontal distance of 150
  // gives 0.25.
  return std::clamp((target_blend::HorizontalDistance(a, b) - lo) / (hi - lo), 0.0f, 1.0f);
}

float TargetBlend::SignedDistanceFraction(const Vector3& a, const Vector3& b, float start, float lower, float upper) {
  if (upper <= start) return 0.0f;
  // The sign tells whether the distance is below or above lower, not a direction. With start 50,
  // lower 100 and upper 250, a distance of 60 gives -40 / 200 = -0.2, and 1 is reached at 300.
  return std::clamp((target_blend::HorizontalDistance(a, b) - lower) / (upper - start), -1.0f, 1.0f);
}

void TargetBlend_Height12(StateControl* ctx) {
  const Player* player = activity::PlayerOf(ctx);
  StateAnimLayer* layer = player != nullptr ? target_blend::FirstLayer(ctx) : nullptr;
  if (layer == nullptr) return;
  // A copy, because the ground adjustment below must not move her.
  Vector3 p = ctx->owner->position;
  Vector3 t;
  const TraversalTargetRecord& record = player->candidateTarget;
  if (target_blend::CandidateUsable(*player)) {
    t = record.point;
  } else if (target_blend::HasCurrentTarget(*player)) {
    t = player->attachPoint;
  } else {
    return;
  }
  // The candidate record is also the one her commits fill: one kind decides both branches.
  if (target_blend::FromGround(record.targetKind)) p.z -= record.distanceFromGround;
  // For a kind measured from the ground p was lowered first, so a distance from ground of 30 makes
  // the target count as 30 higher.
  layer->SetParameter(target_blend::kBlendInput0, TargetBlend::HeightFraction(p, t, target_blend::Range(ctx, target_blend::kEntryLow), target_blend::Range(ctx, target_blend::kEntryHigh)));
}

void TargetBlend_Jump15(StateControl* ctx) {
  const Player* player = activity::PlayerOf(ctx);
  StateAnimLayer* layer = player != nullptr ? target_blend::FirstLayer(ctx) : nullptr;
  if (layer != nullptr) target_blend::WriteJumpBlends(ctx, *player, *layer);
}

void TargetBlend_Switch28(StateControl* ctx) {
  const Player* player = activity::PlayerOf(ctx);
  // Both targets are required: without either one nothing is blended and the current target is
  // kept.
  if (player == nullptr || !target_blend::CandidateUsable(*player) || !target_blend::HasCurrentTarget(*player)) return;
  // A missing layer skips only the blend; the switch below still takes place.
  if (StateAnimLayer* layer = target_blend::FirstLayer(ctx)) {
    layer->SetParameter(target_blend::kBlendInput0,
                        TargetBlend::SignedDistanceFraction(player->attachPoint, player->candidateTarget.point,
                                                            target_blend::Range(ctx, target_blend::kEntrySigned), target_blend::Range(ctx, target_blend::kEntryLow),
                                                            target_blend::Range(ctx, target_blend::kEntryHigh)));
  }
  target_blend::SwitchToCandidate(ctx);
}

void TargetBlend_Switch29(StateControl* ctx) {
  const Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || !target_blend::CandidateUsable(*player) || !target_blend::HasCurrentTarget(*player)) return;
  // Unlike entry 28, this fills both blend inputs, and entry 30 decides whether the distance is
  // signed.
  if (StateAnimLayer* layer = target_blend::FirstLayer(ctx)) target_blend::WriteJumpBlends(ctx, *player, *layer);
  target_blend::SwitchToCandidate(ctx);
}

}  // namespace zyn
