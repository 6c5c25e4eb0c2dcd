// The agent's choice among the candidate plans the search offered.
#include "game/npc/goap/GoapAgent.h"

// Picks the candidate with the lowest sum of its own cost and a penalty for its pending steps'
// preconditions, or -1 when there is no buffer or no candidate. The penalty counts towards this
// choice only: the stored cost stays as it was.
int32_t GoapAgent::ChooseCandidate() const {
  if (candidates_ == nullptr || candidates_->candidateCount == 0) return -1;
  const GoapKeyTypes keys = definition_ != nullptr ? definition_->keys : GoapKeyTypes{};
  int32_t best = -1;
  float bestCost = 0.0f;
  // Candidates without their own state stand on the search's start state.
  const WorldState& start = candidates_->startState != nullptr ? *candidates_->startState : state_;
  for (uint32_t i = 0; i < candidates_->candidateCount && i < GoapSearchBuffer::kMaxCandidates; ++i) {
    const GoapCandidate& candidate = candidates_->candidates[i];
    const WorldState& state = (candidate.flags & GoapCandidate::kOwnState) != 0 ? candidate.state : start;
    float cost = candidate.cost;
    const uint32_t pending = candidate.pending < kGoapMaxSteps ? candidate.pending : kGoapMaxSteps;
    // Walks the pending slots from the top down. With two pending of eight slots it visits 7, then
    // 6, and stops. The clamp above keeps the subtraction from wrapping below zero.
    for (uint32_t s = kGoapMaxSteps; s-- > kGoapMaxSteps - pending;) {
      const GoapPlanStep& step = candidate.steps[s];
      const GoapActionRow* row = definition_ != nullptr ? definition_->Row(step.actionType) : nullptr;
      if (row == nullptr || row->preconditions == nullptr) continue;
      for (uint32_t k = 0; k < row->preconditionCount && k < kGoapParamSlots; ++k) {
        const int32_t key = row->preconditions[k].key;
        if (key == kGoapNoKey) continue;
        // The wanted value comes from the step, not from the row, which supplies only the key.
        if (row->alwaysPenalise != 0 || !WorldState::Holds(state, keys, GoapCondition{key, step.childParams[k].value})) {
          cost += kUnmetPreconditionCost;
        }
      }
    }
    // The strict comparison lets the earlier of two equally cheap candidates win.
    if (best < 0 || cost < bestCost) {
      best = static_cast<int32_t>(i);
      bestCost = cost;
    }
  }
  return best;
}

void GoapAgent::RemoveCandidate(uint32_t index) {
  if (candidates_ == nullptr || index >= candidates_->candidateCount) return;
  --candidates_->candidateCount;
  // The last candidate fills the gap, so order is not kept and an index held for that last one
  // goes stale. Removing 1 of 5 moves 4 into 1.
  if (index < candidates_->candidateCount) candidates_->candidates[index] = candidates_->candidates[candidates_->candidateCount];
}
