/*
 * Keeps the agent's lookups and switches for planning, costs the rest of a running plan, and hands
 * out the search buffer that all agents share. Goals and actions are switched through masks of
 * disabled bits, so a zeroed mask leaves everything enabled. Candidates binds the shared buffer to
 * the agent, and the destructor later withdraws the agent's own state from it.
 */
#include "game/npc/goap/GoapAgent.h"

#include "game/npc/goap/GoapAction.h"

namespace {

/// The word and bit of an index in a mask of `words` words; false beyond it.
bool IndexBit(int32_t index, uint32_t words, uint32_t& word, uint32_t& bit) {
  // With 4 words, indices 0 to 127 pass: 37 gives word 1 and bit 1 << 5, while 128 is refused and
  // leaves both outputs untouched.
  if (index < 0 || static_cast<uint32_t>(index) >= words * 32) return false;
  word = static_cast<uint32_t>(index) / 32;
  bit = 1u << (static_cast<uint32_t>(index) % 32);
  return true;
}

void SetIndexBit(uint32_t* mask, uint32_t words, int32_t index, bool set) {
  uint32_t word = 0;
  uint32_t bit = 0;
  if (!IndexBit(index, words, word, bit)) return;
  mask[word] = set ? mask[word] | bit : mask[word] & ~bit;
}

bool HasIndexBit(const uint32_t* mask, uint32_t words, int32_t index) {
  uint32_t word = 0;
  uint32_t bit = 0;
  return IndexBit(index, words, word, bit) && (mask[word] & bit) != 0;
}

}  // namespace

std::unique_ptr<GoapAgent> GoapAgent::Create(float value) { return std::unique_ptr<GoapAgent>(new GoapAgent(value)); }

GoapAgent::~GoapAgent() {
  // The shared buffer outlives the agent, so a start state still pointing at state_ would dangle.
  // One set from elsewhere is left alone.
  if (candidates_ != nullptr && candidates_->startState == &state_) candidates_->startState = nullptr;
}

const GoapActionSettings* GoapAgent::FindSettings(int32_t actionType) const {
  if (settings_ == nullptr || settings_->entries == nullptr) return nullptr;
  for (uint32_t i = 0; i < settings_->count; ++i) {
    if (settings_->entries[i].actionType == actionType) return &settings_->entries[i];
  }
  return nullptr;
}

void GoapAgent::RecomputeRemainingCost() {
  GOAP::Action* current = plan_ != nullptr ? plan_->CurrentAction() : nullptr;
  if (current == nullptr) return;
  const GoapActionSettings* settings = FindSettings(current->ActionType());
  // An action type without settings is costed from its own step's cost.
  const GoapPlanStep* step = plan_->StepAt(plan_->CurrentStep());
  const float baseCost = settings != nullptr ? settings->baseCost : (step != nullptr ? step->cost : 0.0f);
  PublishParams(*current);
  float remaining = current->GetCost(baseCost);
  // With the current step 1 of 4, the stored costs of steps 2 and 3 are added; finished steps
  // count nothing.
  for (uint32_t i = plan_->CurrentStep() + 1u; i < plan_->StepCount(); ++i) remaining += plan_->StepAt(static_cast<uint8_t>(i))->cost;
  plan_->SetRemainingCost(remaining);
}

bool GoapAgent::IsCurrentActionUninterruptible() const {
  const GOAP::Action* current = plan_ != nullptr ? plan_->CurrentAction() : nullptr;
  if (current == nullptr) return false;
  const GoapActionSettings* settings = FindSettings(current->ActionType());
  // An action type without a settings entry can be interrupted.
  return settings != nullptr && (settings->flags & GoapActionSettings::kUninterruptible) != 0;
}

void GoapAgent::PublishParams(const GOAP::Action& action) {
  // This keeps a pointer, not a copy, so it is valid only while the action's parameter record
  // lives.
  currentParams_ = action.GetParams();
  currentArgument_ = 0;
}

void GoapAgent::SetGoalEnabled(int32_t goal, bool enabled) { SetIndexBit(&disabledGoals_, 1, goal, !enabled); }
void GoapAgent::SetActionEnabled(int32_t action, bool enabled) {
  SetIndexBit(disabledActions_, kMaxActions / 32, action, !enabled);
}
// An index outside the mask, such as -1 or 32, can never be disabled and reads as enabled.
bool GoapAgent::IsGoalEnabled(int32_t goal) const { return !HasIndexBit(&disabledGoals_, 1, goal); }
bool GoapAgent::IsActionEnabled(int32_t action) const { return !HasIndexBit(disabledActions_, kMaxActions / 32, action); }

int32_t GoapAgent::FindActionRowByClass(int8_t nativeClass) const {
  if (definition_ == nullptr) return -1;
  for (uint32_t i = 0; i < definition_->actionCount; ++i) {
    if (definition_->actions[i].nativeClass == nativeClass) return static_cast<int32_t>(i);
  }
  return -1;
}

void GoapAgent::FillPreconditionSlots(int32_t actionType, GoapPlanStep& step) const {
  const GoapActionRow* row = definition_ != nullptr ? definition_->Row(actionType) : nullptr;
  const uint32_t count = row != nullptr && row->preconditions != nullptr ? row->preconditionCount : 0;
  // The loop covers every slot, so keys left from an earlier use of the step are overwritten.
  // Preconditions beyond kGoapParamSlots are dropped, and unused slots keep their old value and
  // arguments.
  for (uint32_t k = 0; k < kGoapParamSlots; ++k) {
    GoapActionParams& slot = step.childParams[k];
    if (k < count) {
      slot.key = row->preconditions[k].key;
      slot.value = row->preconditions[k].value;
    } else {
      slot.key = kGoapNoKey;
    }
  }
}

GoapSearchBuffer& GoapAgent::Candidates() {
  // One buffer for every agent, made on first use and destroyed at exit.
  static GoapSearchBuffer shared;
  candidates_ = &shared;
  return shared;
}
