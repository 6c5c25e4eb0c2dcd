#pragma once
// An NPC's planner state: its definition, its per-action settings, the plan it runs, a
// short-term memory of up to eight facts and the candidate plans the search offers. The search
// works backwards from a goal in one buffer shared by every agent (main thread only); the
// runner starts, updates and finishes the plan it found.
//
//   auto agent = GoapAgent::Create(value);
//   agent->SetDefinition(index, &definition);
//   agent->PrepareSearch(&agent->State());
//   if (auto plan = agent->FindPlan(goal, -1.0f, nullptr, NpcNow())) agent->SetPlan(std::move(plan));
//   plan->StartSteps();  ...  agent->Update(dt);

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
  /// Bits of `Flags()`: a plan is being made (or an action graph's planning is open); a new
  /// plan waits for its start; an action graph's planning is open; an action-info
  /// (precondition) check is running.
  static constexpr uint8_t kBusy = 1u << 0;
  static constexpr uint8_t kPlanNeedsStart = 1u << 1;
  static constexpr uint8_t kGraphPlanning = 1u << 2;
  static constexpr uint8_t kCheckingActionInfo = 1u << 3;
  /// `Update` statuses beyond the action statuses.
  static constexpr int32_t kFailed = 2;
  static constexpr int32_t kNoPlan = 4;
  /// Goals and action rows a mask can name.
  static constexpr uint32_t kMaxGoals = 32;
  static constexpr uint32_t kMaxActions = 128;
  /// What each precondition not met in a candidate's state adds to its cost.
  static constexpr float kUnmetPreconditionCost = 0.025f;

  static std::unique_ptr<GoapAgent> Create(float value);
  /// Lets go of the shared search buffer's start state when it is this agent's.
  ~GoapAgent();
  GoapAgent(const GoapAgent&) = delete;
  GoapAgent& operator=(const GoapAgent&) = delete;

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
  /// Aborts and destroys the current plan and takes over `plan`, which waits for its start;
  /// a null plan is ignored.
  void SetPlan(std::unique_ptr<GoapPlan> plan);
  /// SetPlan for a plan, and in any case clears the busy and graph-planning bits.
  void SetPlanQuiet(std::unique_ptr<GoapPlan> plan);
  /// Ends the plan with `result` (1 or 4 count as success): aborted and destroyed.
  void FinishPlan(int32_t result);
  /// The plan's step: running 0, succeeded 1, failed 2, no plan 4; any end finishes the plan.
  int32_t Update(float dt);
  /// Finishes the plan unsuccessfully first when `restartFlag` is set (and clears it).
  int32_t UpdateWithRestart(uint8_t& restartFlag, float dt);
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
  /// Sets the current parameters (and the word after them) directly.
  void SetCurrentParams(GoapActionParams* params, uint32_t argument = 0) {
    currentParams_ = params;
    currentArgument_ = argument;
  }
  GoapActionParams* CurrentParams() const { return currentParams_; }
  uint32_t CurrentArgument() const { return currentArgument_; }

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
  /// Every fact expires at once (each expiry set to a millisecond before `now`); they drop at
  /// the next recall.
  void ExpireFacts(uint32_t now);
  uint8_t FactCount() const { return factCount_; }
  const GoapFact& FactAt(uint8_t index) const { return facts_[index]; }

  /// The candidate plan to run: the cheapest once the unmet preconditions of its pending steps
  /// are charged, the first of equal ones; -1 without candidates.
  int32_t ChooseCandidate() const;
  /// Removes candidate i, the last one taking its place.
  void RemoveCandidate(uint32_t index);
  /// The shared search buffer, made this agent's (and made on first use).
  GoapSearchBuffer& Candidates();
  uint32_t CandidateCount() const { return candidates_ != nullptr ? candidates_->candidateCount : 0; }

  /// Recomputes the running plan's remaining cost, takes the shared buffer, empties it and
  /// starts searches from `startState` (null: the agent's own state).
  void PrepareSearch(const WorldState* startState);
  /// A plan of at most eight steps that brings about the goal, searched backwards from it;
  /// null when none costs less than `costLimit` (negative: no limit) or the goal is unknown.
  /// `params` (null: zero) become the goal's parameters. Allocates nothing but the plan.
  std::unique_ptr<GoapPlan> FindPlan(int32_t goalIndex, float costLimit, const GoapActionParams* params, uint32_t now);
  /// Counts the newest pending step's unmet preconditions, adding the candidates that would
  /// meet each (only the first with the row's expand-one flag) while the plan has room.
  uint32_t Expand(uint32_t candidate, const WorldState& state, uint32_t now);
  /// Adds a candidate for every usable action (in settings order) whose effect gives `wanted`;
  /// `parent` -1 starts from the goal with `params`. Returns how many were added.
  uint32_t AddSuccessors(const GoapCondition& wanted, int32_t parent, uint8_t parentSlot, uint8_t parentCondition,
                         uint8_t depth, const GoapActionParams* params, uint32_t now);
  /// The goal's native test (which may fill `goalParams`, null: a scratch record) or its
  /// script condition; true without either, false for an unknown goal.
  bool TestGoal(int32_t goalIndex, GoapActionParams* goalParams, uint32_t argument);
  /// The action's native precondition or its script check, over the step's parameters;
  /// `wanted` is what the step is to bring about. May change the search's scratch cost.
  bool TestPreconditions(int32_t actionType, GoapActionParams& params, const GoapActionParams& wanted, uint32_t argument);

 private:
  explicit GoapAgent(float value) : creationValue_(value) {}
  void RemoveFactAt(uint8_t index);
  /// Simulates candidate c's newest pending step; the finished plan, or null.
  std::unique_ptr<GoapPlan> SimulateNewestStep(uint32_t candidate, int32_t goalIndex);
  /// True when a step of the candidate already uses the action type.
  static bool UsesActionType(const GoapCandidate& candidate, int32_t actionType);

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
  uint32_t currentArgument_ = 0;
  GoapFact facts_[kMaxFacts]{};
  GoapSearchBuffer* candidates_ = nullptr;  // the shared buffer once this agent searched
  WorldState state_{};
};
