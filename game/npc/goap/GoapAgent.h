#pragma once
// An NPC's planner state: its definition, its per-action settings, the plan it runs, a
// short-term memory of up to eight facts and the candidate plans the search offered.
//
//   auto agent = GoapAgent::Create(value);
//   agent->SetDefinition(index, &definition);
//   agent->Remember(NpcNow(), 5.0f, type, params, sizeof(zyn::InstanceHandle));
//   const int32_t chosen = agent->ChooseCandidate();

#include <cstdint>
#include <memory>

#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapDefinition.h"
#include "game/npc/goap/GoapFact.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/goap/WorldState.h"

class AiControllerComponent;
namespace GOAP {
class Action;
}

class GoapAgent {
 public:
  static constexpr uint32_t kMaxFacts = 8;
  /// Bits of `Flags()`: a plan is being made; a new plan waits for its start; an action-info
  /// (precondition) check is running.
  static constexpr uint8_t kBusy = 1u << 0;
  static constexpr uint8_t kPlanNeedsStart = 1u << 1;
  static constexpr uint8_t kCheckingActionInfo = 1u << 3;
  /// `Update` statuses beyond the action statuses.
  static constexpr int32_t kNoPlan = 4;
  /// Goals and action rows a mask can name.
  static constexpr uint32_t kMaxGoals = 32;
  static constexpr uint32_t kMaxActions = 128;
  /// What each precondition not met in a candidate's state adds to its cost.
  static constexpr float kUnmetPreconditionCost = 0.025f;

  static std::unique_ptr<GoapAgent> Create(float value);

  void SetDefinition(int32_t index, const GoapAgentDefinition* definition) {
    definitionIndex_ = index;
    definition_ = definition;
  }
  int32_t DefinitionIndex() const { return definitionIndex_; }
  const GoapAgentDefinition* Definition() const { return definition_; }
  void SetSettings(const GoapSettingsList* settings) { settings_ = settings; }
  void SetOwner(AiControllerComponent* owner) { owner_ = owner; }
  AiControllerComponent* Owner() const { return owner_; }
  GoapPlan* Plan() const { return plan_.get(); }
  /// Takes over the plan (null: none); a former plan is destroyed with its actions.
  void SetPlan(std::unique_ptr<GoapPlan> plan) { plan_ = std::move(plan); }
  /// Ends the plan with `result` (1 or 4 count as success): aborted and destroyed.
  void FinishPlan(int32_t result);
  int32_t LastGoal() const { return lastGoal_; }
  bool LastSucceeded() const { return lastSucceeded_ != 0; }
  /// Seconds the running action keeps the plan from being replaced; counts down in Update.
  float CommitTime() const { return commitTime_; }
  void SetCommitTime(float seconds) { commitTime_ = seconds; }
  float CreationValue() const { return creationValue_; }
  uint8_t Flags() const { return flags_; }
  void SetFlags(uint8_t flags) { flags_ = flags; }
  WorldState& State() { return state_; }
  const WorldState& State() const { return state_; }

  /// The settings entry of an action type; null without a list or an entry.
  const GoapActionSettings* FindSettings(int32_t actionType) const;
  /// The current action's cost from its settings' base cost plus the costs of the steps after
  /// the current one, into the plan's remaining cost; nothing without a current action.
  void RecomputeRemainingCost();
  /// True when the current action's settings say it is not to be interrupted.
  bool IsCurrentActionUninterruptible() const;
  /// Stores the action's parameters as the current ones before one of its operations runs.
  void PublishParams(const GOAP::Action& action);
  GoapActionParams* CurrentParams() const { return currentParams_; }

  /// Keeps a goal (an action row) in planning or out of it; beyond the masks nothing.
  void SetGoalEnabled(int32_t goal, bool enabled);
  void SetActionEnabled(int32_t action, bool enabled);
  bool IsGoalEnabled(int32_t goal) const;
  bool IsActionEnabled(int32_t action) const;
  /// The first action row of the native class, or -1.
  int32_t FindActionRowByClass(int8_t nativeClass) const;
  /// Gives the step's parameter slots the action row's preconditions (key -1 beyond them).
  void FillPreconditionSlots(int32_t actionType, GoapPlanStep& step) const;

  /// Remembers a fact for `duration` seconds from `now`; an equal fact only lives longer.
  /// Identifying bytes beyond the parameter record are not compared.
  void Remember(uint32_t now, float duration, int32_t key, const GoapActionParams& data, uint8_t length);
  /// Forgets the first fact with the key.
  void Forget(int32_t key);
  /// Milliseconds left of the first fact matching the key and the data's value (and, with
  /// `compareData`, its identifying bytes); 0 when none. Expired facts are dropped.
  uint32_t RecallRemaining(uint32_t now, int32_t key, const GoapActionParams& data, bool compareData);
  uint8_t FactCount() const { return factCount_; }
  const GoapFact& FactAt(uint8_t index) const { return facts_[index]; }

  /// The candidate plan to run: the cheapest once unmet preconditions are charged, the first
  /// of equal ones; -1 without candidates.
  int32_t ChooseCandidate() const;
  /// Removes candidate i, the last one taking its place.
  void RemoveCandidate(uint32_t index);
  /// The candidate buffer, made on first use.
  GoapCandidates& Candidates();
  uint32_t CandidateCount() const { return candidates_ != nullptr ? candidates_->count : 0; }

 private:
  explicit GoapAgent(float value) : creationValue_(value) {}
  void RemoveFactAt(uint8_t index);

  int32_t lastGoal_ = -1;
  uint8_t lastSucceeded_ = 0;
  int32_t definitionIndex_ = -1;
  const GoapAgentDefinition* definition_ = nullptr;
  const GoapSettingsList* settings_ = nullptr;
  AiControllerComponent* owner_ = nullptr;
  std::unique_ptr<GoapPlan> plan_;
  float commitTime_ = 0.0f;
  float creationValue_ = 0.0f;
  uint8_t factCount_ = 0;
  uint8_t flags_ = 0;
  uint32_t disabledGoals_ = 0;
  uint32_t disabledActions_[kMaxActions / 32] = {};
  GoapActionParams* currentParams_ = nullptr;
  GoapFact facts_[kMaxFacts]{};
  std::unique_ptr<GoapCandidates> candidates_;
  WorldState state_{};
};
