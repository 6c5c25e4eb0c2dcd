/*
 * Carries one character out of a seize, through an update and an exit handler. Both find their
 * state in the owner's participant, whose partner reference leads to the other character; the
 * session is touched only on exit. The update may level the character step by step and hand a
 * newly chosen move to both characters. The exit levels at once whatever tilt is left, after the
 * outcome has been sent and damage or rewards have been dealt.
 */
#include "game/player/melee/seize/SeizeDetach.h"

#include <cmath>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/melee/MeleeData.h"
#include "game/player/melee/seize/SeizeDamage.h"
#include "game/player/melee/seize/SeizeGround.h"
#include "game/player/melee/seize/SeizeMoveTree.h"
#include "game/player/melee/seize/SeizeSession.h"
#include "game/player/progression/PlayerProgression.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/objects/SeizeNpcReactions.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace {
/// The motion source of a player's straightening turn.
constexpr uint32_t kStraightenSource = 4;
/// How long a winning NPC notices its partner.
constexpr float kWinnerNoticeSeconds = 15.0f;
/// The defeat damage is the damage description's second alternative.
constexpr uint32_t kDefeatDamage = 1;

// Takes the step off on the angle's own side and stops at exactly 0, so it cannot swing past: with
// a step of 0.02, -0.05 becomes -0.03, then -0.01, then 0.
float TowardsZero(float angle, float step) { return std::fabs(angle) <= step ? 0.0f : angle - std::copysign(step, angle); }

VariableRef DetachActiveId(Instance& character) { return VariableRef::MakeInstanceVariable(character, "seize_attack_active_id"); }

/// A winning player is credited her side's awards (a list the move's object data holds); a
/// winning NPC notices its partner.
void RewardWinner(Instance& character, const SeizeSide& side, Instance* partner, const MeleeData& moveData) {
  if (Player* player = MeleePlayerOf(&character)) {
    const auto* awards = reinterpret_cast<const AwardProgressRecord*>(side.awards.Get());
    // The list is used only if the move's data accepts pointer and count together. The data must
    // be that of the object holding the move, which is why the caller picks it.
    if (moveData.List(awards, side.awardCount) != nullptr) {
      player->progression.AddAwardProgressList(side.awardCount, awards, &character, 0);
    }
    // A player leaves here even without awards, so the notice below is for NPCs only.
    return;
  }
  SeizeNpcReactions& npcs = GetSeizeNpcReactions();
  if (MeleeNpcOf(&character) != nullptr && partner != nullptr && !npcs.IsNoticeLocked(character)) {
    npcs.NoticeInstance(character, *partner, kWinnerNoticeSeconds);
  }
}
}  // namespace

void StraightenInstance(Instance* character, float rate) {
  if (character == nullptr) return;
  const Euler now = character->rotation;
  // The exact comparison works because TowardsZero ends on a true 0, so repeated calls stop
  // turning the character once it is upright.
  if (now.x == 0.0f && now.y == 0.0f) return;
  Euler upright = now;
  if (rate == 0.0f) {
    upright.x = 0.0f;
    upright.y = 0.0f;
  } else {
    // The rate is in degrees and the angles in radians. At rate 3 and a frame time of 1, a pitch
    // of 7 degrees goes to 4, then 1, then 0.
    const float step = rate * kRadiansPerDegree * GetShellNeighbour().FrameTime();
    upright.x = TowardsZero(now.x, step);
    upright.y = TowardsZero(now.y, step);
  }
  if (Player* player = MeleePlayerOf(character)) {
    // A player is turned by a difference, while NPCs and other instances below are given the final
    // rotation. Passing `upright` here would add the whole angle again.
    player->RotateBy(Euler{upright.x - now.x, upright.y - now.y, 0.0f, kEulerOrderDefault}, kStraightenSource);
  } else if (MeleeNpcOf(character) != nullptr) {
    GetSeizeNpcReactions().Turn(*character, upright);
  } else {
    character->SetRotation(upright);
  }
}

void Seize_Detach_Update(StateControl* ctx) {
  Instance* x = ctx->owner;
  SeizeParticipant* p = GetSeizeParticipant(x);
  if (p == nullptr) return;
  if (const SeizePlacementSide* side = p->placementSide; side != nullptr && side->groundAlign != 0) {
    // A loser waits for its own time; a winner or a draw uses the alignment value. Once due, the
    // turn is repeated on each update until the character is upright.
    const int32_t due = p->goal == SeizeGoalStatus::kLost ? side->loserStraightenTime : side->alignmentValue;
    if (ctx->timeInState >= static_cast<float>(due)) StraightenInstance(x, side->straightenRate);
  }
  // Everything below writes to the partner as well as the owner, and is done only in an offline
  // game.
  if (!GetPlayerNetwork().IsOffline()) return;
  Instance* b = GetInstance(p->partner);
  const int32_t current = DetachActiveId(*x).GetInt();
  int32_t index = -1;
  const SeizeMove* move = ChooseSeizeMove(ctx, x, b, &index);
  // When no move is chosen the current id is kept, and the comparison below then ends the update
  // without a change.
  const int32_t next = move != nullptr ? move->activeId : current;
  if (next <= 0 || next == current || b == nullptr) return;
  // The partner gets the new move's defender side before either id changes, so its side already
  // matches once the id is seen. Both ids are then set to the same number.
  if (SeizeParticipant* pb = GetSeizeParticipant(b)) pb->side = &move->defender;
  DetachActiveId(*b).SetInt(next);
  DetachActiveId(*x).SetInt(next);
}

void Seize_Detach_Exit(StateControl* ctx) {
  Instance* x = ctx->owner;
  // Sent before the participant is looked up, so leaving the state raises the event even for a
  // character that has none.
  GetEventManager()->SendByName("evSeizeDetachExit", x, 0, nullptr, 0);
  SeizeParticipant* p = GetSeizeParticipant(x);
  if (p == nullptr) return;
  Instance* partner = GetInstance(p->partner);
  if (SeizeSession* s = GetSeizeSession(x)) {
    const SeizeParticipant* pp = GetSeizeParticipant(partner);
    // The attacker may always end the session. The defender may do so only while its partner still
    // refers back to it; otherwise the partner may already be in a seize with someone else.
    if (p->attacker != 0 || (pp != nullptr && GetInstance(pp->partner) == x)) s->state = SeizeState::kDetached;
  }
  const SeizePlacementSide* placed = p->placementSide;
  if (placed != nullptr) DropToGroundAfterSeize(x, nullptr, placed);
  SendSeizeOutcomeEvent(x, p->side, p->goal);
  if (p->side != nullptr) {
    if (p->goal == SeizeGoalStatus::kLost) {
      // The loser deals the damage to itself with the partner as source, and only where the seize
      // is decided. A draw brings neither damage nor reward.
      if (SeizeDecidesHere()) ApplySeizeDamage(x, &p->side->damage, partner, kDefeatDamage);
    } else if (p->goal == SeizeGoalStatus::kWon) {
      // The move lives in the attacker's object data.
      RewardWinner(*x, *p->side, partner, MeleeData::Of(p->attacker != 0 ? x : partner));
    }
  }
  if (placed != nullptr && placed->groundAlign != 0 &&
      (p->side == nullptr || !WouldSeizeDamageKill(x, &p->side->damage, kDefeatDamage))) {
    StraightenInstance(x, 0.0f);
  }
}

}  // namespace zyn
