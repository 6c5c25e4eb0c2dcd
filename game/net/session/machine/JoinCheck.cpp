/*
 * Tests the refusals in a fixed order and returns the first that applies, so a closing session
 * answers with its loss even while busy.
 */
#include "game/net/session/machine/JoinCheck.h"

#include "game/net/session/JoinFailure.h"

namespace zyn {
namespace {

constexpr uint16_t kStateLoadLevel = 7;
constexpr uint16_t kStateInGame = 9;
constexpr uint16_t kStateLeaving = 15;

}  // namespace

uint32_t EvaluateJoin(const JoinFacts& facts) {
  if (facts.inSession && facts.closing) return kJoinReasonSessionLost;
  if (facts.busy) return kJoinReasonMigrationInProgress;
  if (facts.currentState >= kStateLeaving) return kJoinReasonSessionLost;
  // Both ends count; an unranked session in state 8 still reaches success.
  const bool matchInProgress = facts.currentState >= kStateLoadLevel && facts.currentState <= kStateInGame;
  if (facts.ranked && (matchInProgress || facts.countdownRunning)) return kJoinReasonRankedMatchInProgress;
  return kJoinReasonSuccess;
}

}  // namespace zyn
