/*
 * Turns the target a jump search finds into a flight, checks the way there, and moves the chosen
 * candidate into the player's own attachment fields. FindJumpTarget fills a result without a
 * flight; SolveJumpFlight needs that result's point parts and flight time to work out the launch
 * velocity. IsJumpPathBlocked sweeps a flight against the collision world. RefreshTarget and
 * AcquireTarget work on the Player's records instead, and use a candidate only while its markup's
 * owner, if it has one, still lives.
 */
#include "game/player/traversal/search/PlayerJumpTargeting.h"

#include "engine/core/math/Angles.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/traversal/TraversalHost.h"
#include "game/player/traversal/search/JumpRecords.h"
#include "game/player/traversal/search/JumpTargetSearch.h"
#include "game/player/traversal/search/SearchMath.h"
#include "game/player/traversal/search/TraversalSearch.h"

namespace zyn {

namespace player_jump_targeting {

using namespace search_math;

// The sweep's mask: the world and the bodies a leap can strike.
constexpr uint32_t kPathMask = 0x2418C7;
// The arc is swept in this many chords...
constexpr int kPathChords = 4;
// ...up to this share of its time: the last stretch reaches into the target's own wall.
constexpr float kPathShareSwept = 0.9f;

// Gravity is signed and added, so a falling arc needs a negative value. The offset shifts the
// whole arc without changing its shape.
Vector3 ArcPoint(const JumpFlight& flight, const Vector3& offset, float t) {
  Vector3 p = AddScaled(Add(flight.start, offset), flight.velocity, t);
  p.z += 0.5f * flight.gravity * t * t;
  p.w = 0.0f;
  return p;
}

// The candidate's markup while its owner (when it has one) still lives.
Markup* LiveMarkup(const TraversalTargetRecord& record) {
  if (record.markup == nullptr) return nullptr;
  if (record.markupOwner.IsSet() && GetInstance(record.markupOwner) == nullptr) return nullptr;
  return record.markup;
}

}  // namespace player_jump_targeting

// On failure the result is left untouched. On success it holds the target but no flight: hasFlight
// stays false until SolveJumpFlight has run.
bool PlayerJumpTargeting::FindJumpTarget(Instance& player, const JumpQuery& query, JumpSearchResult& result) {
  JumpTarget target;
  if (!zyn::FindJumpTarget(player, query, &target)) return false;
  result.markup = target.markup;
  result.flightTime = target.hitTime;
  result.pointParts[0] = target.hitPoint;
  result.pointParts[1] = target.markupDisplacement;
  result.direction = DirectionFromHeading(target.heading);
  result.worldPosition = target.hitPoint;
  result.heading = target.heading;
  result.parameter = target.parameter;
  result.targetKind = target.kind;
  result.flagByte = static_cast<uint8_t>(target.rising);
  result.word = target.word;
  result.flight = {query.start, {}, query.gravity, 0.0f};
  result.hasFlight = false;
  return true;
}

void PlayerJumpTargeting::SolveJumpFlight(Instance&, JumpSearchResult& result, const Vector3& start,
                                          const Vector3& supportVelocity, const MarkupKindTuning*) {
  using namespace player_jump_targeting;
  const float t = result.flightTime;
  result.hasFlight = false;
  // The negated comparison turns away a NaN time along with zero and negative ones.
  if (!(t > 0.0f)) return;
  const float gravity = GetTraversalHost().Gravity();
  // The search stores the hit point and the markup's displacement apart; the flight must end at
  // their sum.
  const Vector3 goal = Add(result.pointParts[0], result.pointParts[1]);
  Vector3 velocity;
  Trajectory::VelocityForTime(velocity, t, Sub(goal, start), gravity);
  velocity = Sub(velocity, supportVelocity);
  velocity.w = 0.0f;
  result.flight = {start, velocity, gravity, t};
  result.hasFlight = true;
}

bool PlayerJumpTargeting::IsJumpPathBlocked(const JumpFlight& flight, Instance& player, const Vector3& offset, bool) {
  using namespace player_jump_targeting;
  if (!(flight.duration > 0.0f)) return true;
  TraversalHost& host = GetTraversalHost();
  // A duration of 20 gives a step of 4.5, so the chords join the arc's points at 0, 4.5, 9, 13.5
  // and 18, and the last 2 are not swept.
  const float step = flight.duration * kPathShareSwept / static_cast<float>(kPathChords);
  Vector3 from = ArcPoint(flight, offset, 0.0f);
  for (int i = 1; i <= kPathChords; ++i) {
    const Vector3 to = ArcPoint(flight, offset, step * static_cast<float>(i));
    TraversalHit hit;
    // Water does not stop a leap; another kind of hit ends the sweep at once.
    if (host.CastRay(kPathMask, from, to, &player, &hit) && !hit.water) return true;
    from = to;
  }
  return false;
}

void PlayerJumpTargeting::RefreshTarget(Instance& player) {
  using namespace player_jump_targeting;
  Player* p = Player::Of(&player);
  if (p == nullptr) return;
  TraversalTargetRecord& candidate = p->candidateTarget;
  if (const Markup* markup = LiveMarkup(candidate)) candidate.point = markup->GetPointAt(candidate.parameter);
}

// The candidate record is left alone, so AcquireTarget can still take it up again.
void PlayerJumpTargeting::DropTarget(Instance& player) {
  Player* p = Player::Of(&player);
  if (p == nullptr) return;
  p->markup = nullptr;
  p->markupOwner = {0, 0};
}

void PlayerJumpTargeting::AcquireTarget(Instance& player, const Vector3& offset) {
  using namespace player_jump_targeting;
  Player* p = Player::Of(&player);
  if (p == nullptr) return;
  TraversalTargetRecord& candidate = p->candidateTarget;
  Markup* markup = LiveMarkup(candidate);
  if (markup == nullptr) return;
  p->markup = markup;
  p->markupOwner = candidate.markupOwner;
  // The point is copied as last stored, so a markup that moves needs RefreshTarget first.
  p->attachPoint = candidate.point;
  p->attachParameter = candidate.parameter;
  candidate.attachOffset = offset;
}

Vector3 PlayerJumpTargeting::GetSupportVelocity(Instance&, const SupportReference& support) {
  Instance* carrier = support.handle.IsSet() ? GetInstance(support.handle) : nullptr;
  // No support, or one whose instance is gone, counts as standing still.
  if (carrier == nullptr) return {};
  Vector3 velocity;
  carrier->GetVelocity(velocity);
  velocity.w = 0.0f;
  return velocity;
}

}  // namespace zyn
