// The planner search: backwards from a goal over the actions of the agent's settings, in the
// one shared candidate buffer, cheapest candidate first. Nothing is allocated but the plan.
#include <cstring>
#include <memory>

#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapKindCounts.h"
#include "game/npc/goap/GoapKindRegistry.h"
#include "game/npc/goap/GoapScriptLists.h"

namespace {

/// Empties the shared buffer when a search returns, whichever way it returns.
class SearchEnd {
 public:
  explicit SearchEnd(GoapSearchBuffer& buffer) : buffer_(buffer) {}
  ~SearchEnd() {
    buffer_.candidateCount = 0;
    buffer_.startState = nullptr;  // it may be an agent's, which need not outlive the search
  }
  SearchEnd(const SearchEnd&) = delete;
  SearchEnd& operator=(const SearchEnd&) = delete;

 private:
  GoapSearchBuffer& buffer_;
};

/// Every fact the goal or a precondition may want: a world-state key and value.
GoapCondition WantedOf(const GoapActionParams& params) { return GoapCondition{params.key, params.value}; }

}  // namespace

void GoapAgent::PrepareSearch(const WorldState* startState) {
  RecomputeRemainingCost();
  GoapSearchBuffer& buffer = Candidates();
  buffer.startState = startState != nullptr ? startState : &state_;
  buffer.candidateCount = 0;
}

std::unique_ptr<GoapPlan> GoapAgent::FindPlan(int32_t goalIndex, float costLimit, const GoapActionParams* params,
                                             uint32_t now) {
  GoapSearchBuffer& buffer = Candidates();
  if (buffer.startState == nullptr) buffer.startState = &state_;
  SearchEnd end(buffer);
  const GoapGoalRow* goal = definition_ != nullptr ? definition_->Goal(goalIndex) : nullptr;
  if (goal == nullptr) return nullptr;
  buffer.candidateCount = 0;
  AddSuccessors(goal->fact, -1, 0, 0, 0, params, now);
  while (buffer.candidateCount > 0) {
    const int32_t chosen = ChooseCandidate();
    const auto c = static_cast<uint32_t>(chosen);
    if (costLimit >= 0.0f && buffer.candidates[c].cost >= costLimit) return nullptr;
    const GoapCandidate& candidate = buffer.candidates[c];
    const WorldState& state = (candidate.flags & GoapCandidate::kOwnState) != 0 ? candidate.state : *buffer.startState;
    if (Expand(c, state, now) > 0) {
      RemoveCandidate(c);  // its successors, if any, carry it on
      continue;
    }
    if (std::unique_ptr<GoapPlan> plan = SimulateNewestStep(c, goalIndex)) return plan;
  }
  return nullptr;
}

std::unique_ptr<GoapPlan> GoapAgent::SimulateNewestStep(uint32_t c, int32_t goalIndex) {
  GoapSearchBuffer& buffer = *candidates_;
  GoapCandidate& candidate = buffer.candidates[c];
  if (candidate.done >= kGoapMaxSteps || candidate.pending == 0) {
    RemoveCandidate(c);
    return nullptr;
  }
  const uint32_t from = candidate.NewestPendingSlot();
  const uint8_t to = candidate.done;
  candidate.steps[to] = candidate.steps[from];
  for (uint32_t s = 0; s < kGoapMaxSteps; ++s) {
    if (candidate.steps[s].parent == static_cast<int8_t>(from)) candidate.steps[s].parent = static_cast<int8_t>(to);
  }
  --candidate.pending;
  ++candidate.done;
  const GoapPlanStep& step = candidate.steps[to];
  const GoapActionRow* row = definition_->Row(step.actionType);
  const GoapKeyTypes& keys = definition_->keys;
  if (candidate.pending > 0) {
    if ((candidate.flags & GoapCandidate::kOwnState) == 0) {
      candidate.state = *buffer.startState;
      candidate.flags |= GoapCandidate::kOwnState;
    }
    if (step.parent >= 0) candidate.steps[step.parent].announcedMask |= 1u << step.slotInParent;
    if (row->effectAnyValue == 0) WorldState::Set(candidate.state, keys, row->effect->key, row->effect->value);
    return nullptr;
  }
  const GoapGoalRow& goal = definition_->goals[goalIndex];
  const WorldState& state = (candidate.flags & GoapCandidate::kOwnState) != 0 ? candidate.state : *buffer.startState;
  const bool writesGoal = row->effect->key == goal.fact.key &&
                          WorldState::ValueEquals(keys, goal.fact.key, row->effect->value, goal.fact.value);
  if (!WorldState::Holds(state, keys, goal.fact) && !writesGoal) {
    RemoveCandidate(c);
    return nullptr;
  }
  // The search's satisfied-precondition marks are its own bookkeeping: the running plan
  // starts with no child announced to its parent, so each announcement reaches OnEvent.
  GoapPlanStep steps[kGoapMaxSteps];
  for (uint8_t s = 0; s < candidate.done; ++s) {
    steps[s] = candidate.steps[s];
    steps[s].announcedMask = 0;
  }
  auto plan = std::make_unique<GoapPlan>();
  plan->Init(this, goalIndex, candidate.rootParams, candidate.cost, candidate.done, steps);
  return plan;
}

uint32_t GoapAgent::Expand(uint32_t c, const WorldState& state, uint32_t now) {
  GoapSearchBuffer& buffer = Candidates();
  // Successors are added behind the candidate: its slot and fields stay where they are.
  const GoapCandidate& candidate = buffer.candidates[c];
  if (candidate.pending == 0 || definition_ == nullptr) return 0;
  const auto slot = static_cast<uint8_t>(candidate.NewestPendingSlot());
  const GoapPlanStep& step = candidate.steps[slot];
  const GoapActionRow* row = definition_->Row(step.actionType);
  const uint32_t conditions = row != nullptr ? kGoapParamSlots : 0;
  uint32_t unmet = 0;
  for (uint32_t i = 0; i < conditions; ++i) {
    const GoapActionParams& wanted = step.childParams[i];
    if (wanted.key == kGoapNoKey || (step.announcedMask & (1u << i)) != 0) continue;
    if (WorldState::Holds(state, definition_->keys, WantedOf(wanted))) continue;
    ++unmet;
    if (candidate.done + candidate.pending > kGoapMaxSteps - 1) break;  // a plan has at most eight steps
    AddSuccessors(WantedOf(wanted), static_cast<int32_t>(c), slot, static_cast<uint8_t>(i),
                  static_cast<uint8_t>(step.depth + 1), nullptr, now);
    if (row->expandOneOnly != 0) break;
  }
  return unmet;
}

bool GoapAgent::UsesActionType(const GoapCandidate& candidate, int32_t actionType) {
  for (uint32_t s = 0; s < candidate.done; ++s)
    if (candidate.steps[s].actionType == actionType) return true;
  for (uint32_t s = candidate.NewestPendingSlot(); s < kGoapMaxSteps; ++s)
    if (candidate.steps[s].actionType == actionType) return true;
  return false;
}

uint32_t GoapAgent::AddSuccessors(const GoapCondition& wanted, int32_t parent, uint8_t parentSlot,
                                  uint8_t parentCondition, uint8_t depth, const GoapActionParams* params,
                                  uint32_t now) {
  if (settings_ == nullptr || settings_->entries == nullptr || definition_ == nullptr) return 0;
  GoapSearchBuffer& buffer = Candidates();
  const GoapKeyTypes& keys = definition_->keys;
  uint32_t added = 0;
  // The list ends at its first negative type, and never beyond its count.
  for (uint32_t e = 0; e < settings_->count; ++e) {
    const GoapActionSettings& settings = settings_->entries[e];
    if (settings.actionType < 0) break;
    const int32_t type = settings.actionType;
    const GoapActionRow* row = definition_->Row(type);
    if (row == nullptr || row->effect == nullptr || row->effect->key != wanted.key) continue;
    if (row->effectAnyValue == 0 && !WorldState::ValueEquals(keys, wanted.key, row->effect->value, wanted.value)) continue;
    if (!IsActionEnabled(type)) continue;
    if (buffer.candidateCount >= GoapSearchBuffer::kMaxCandidates) break;
    const GoapCandidate* from = parent >= 0 ? &buffer.candidates[parent] : nullptr;
    if (from != nullptr) {
      if (from->done + from->pending >= kGoapMaxSteps) break;
      // Without the any-value flag an action's effect is one value: a second use would repeat it.
      if (row->effectAnyValue == 0 && UsesActionType(*from, type)) continue;
    }
    GoapActionParams cleared{};
    if (RecallRemaining(now, type, cleared, false) != 0) continue;  // failed lately, whatever the parameters

    GoapCandidate& next = buffer.candidates[buffer.candidateCount];
    if (from != nullptr) {
      memcpy(next.steps, from->steps, sizeof next.steps);
      next.rootParams = from->rootParams;
    } else {
      next.rootParams = params != nullptr ? *params : GoapActionParams{};
      next.rootParams.key = wanted.key;
      next.rootParams.value = wanted.value;
    }
    GoapActionParams& stepParams = from != nullptr ? next.steps[parentSlot].childParams[parentCondition] : next.rootParams;
    const uint32_t slot = kGoapMaxSteps - 1 - (from != nullptr ? from->pending : 0);
    GoapPlanStep& step = next.steps[slot];
    buffer.scratchCost = settings.baseCost;
    buffer.scratchAction = type;
    FillPreconditionSlots(type, step);
    buffer.scratchStep = &step;
    // The wanted effect is handed over in place: what the precondition chooses into it (an
    // attack's target and band) is what the running action reads. A refused action's writes go
    // with its candidate, which the next action rebuilds from its source.
    const bool usable = TestPreconditions(type, stepParams, stepParams, 0);
    buffer.scratchStep = nullptr;
    if (!usable) continue;
    if (RecallRemaining(now, type, stepParams, true) != 0) continue;  // failed lately with these very parameters

    next.cost = (from != nullptr ? from->cost : 0.0f) + buffer.scratchCost;
    next.done = from != nullptr ? from->done : 0;
    next.flags = from != nullptr ? from->flags : 0;
    if ((next.flags & GoapCandidate::kOwnState) != 0) next.state = from->state;
    next.pending = static_cast<uint8_t>((from != nullptr ? from->pending : 0) + 1);
    step.parent = from != nullptr ? static_cast<int8_t>(parentSlot) : -1;
    step.slotInParent = parentCondition;
    step.depth = depth;
    step.actionType = type;
    step.cost = buffer.scratchCost;
    step.announcedMask = 0;
    step.status = kGoapRunning;
    ++buffer.candidateCount;
    ++added;
  }
  return added;
}

bool GoapAgent::TestGoal(int32_t goalIndex, GoapActionParams* goalParams, uint32_t argument) {
  SetCurrentParams(nullptr, argument);
  const GoapGoalRow* goal = definition_ != nullptr ? definition_->Goal(goalIndex) : nullptr;
  if (goal == nullptr) return false;
  const GoapGoalKind kind = GoapGoalKindAt(goal->nativeKind);
  if (goal->nativeKind >= 0 && kind.check != nullptr) {
    ++GetGoapKindCounts().goalChecks[goal->nativeKind];
    GoapActionParams scratch{};
    return kind.check(*this, goalParams != nullptr ? *goalParams : scratch);
  }
  return EvaluateGoalCondition(definition_->scripts, goalIndex, owner_);
}

bool GoapAgent::TestPreconditions(int32_t actionType, GoapActionParams& params, const GoapActionParams& wanted,
                                  uint32_t argument) {
  SetCurrentParams(&params, argument);
  const GoapActionRow* row = definition_ != nullptr ? definition_->Row(actionType) : nullptr;
  if (row == nullptr) return false;
  const GoapActionKind kind = GoapActionKindAt(row->nativeClass);
  const uint8_t before = flags_;
  flags_ |= kCheckingActionInfo;
  const bool usable = row->nativeClass >= 0 && kind.precondition != nullptr
                          ? kind.precondition(*this, wanted, params, Candidates().scratchCost)
                          : EvaluateActionCheck(definition_->scripts, actionType, owner_);
  flags_ = static_cast<uint8_t>((flags_ & ~kCheckingActionInfo) | (before & kCheckingActionInfo));
  return usable;
}
