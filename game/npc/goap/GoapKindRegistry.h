#pragma once
// Where the native goal and action kinds plug into the planner: a goal kind's check, and an
// action kind's precondition and factory, by the native class a domain row names. An empty
// entry leaves the row to its script (or to a plain action); main thread only.
//
//   RegisterGoapActionKind(kGotoKind, {&GotoPrecondition, &CreateGotoAction});
//   GOAP::Action* action = CreatePlanAction(plan, step, actionType);

#include <cstdint>

#include "game/npc/goap/GoapRecords.h"

class GoapAgent;
class GoapPlan;
namespace GOAP {
class Action;
}

inline constexpr uint32_t kGoapGoalKinds = 24;
inline constexpr uint32_t kGoapActionKinds = 32;

struct GoapGoalKind {
  /// True when the agent may pursue the goal now; may adjust the goal's parameters.
  bool (*check)(GoapAgent& agent, GoapActionParams& goalParams) = nullptr;
};

struct GoapActionKind {
  /// True when the action can bring about the wanted effect; fills the step's parameters and
  /// may rewrite the cost (given as the base cost).
  bool (*precondition)(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost) = nullptr;
  /// The action object carrying the step; null leaves it to a plain action.
  GOAP::Action* (*create)(GoapPlan& plan, uint8_t step, int32_t actionType) = nullptr;
};

/// The entry of a kind; an empty one beyond the table.
GoapGoalKind GoapGoalKindAt(int32_t kind);
GoapActionKind GoapActionKindAt(int32_t kind);
/// Fills (or with an empty record, empties) a kind's entry; nothing beyond the table.
void RegisterGoapGoalKind(int32_t kind, const GoapGoalKind& entry);
void RegisterGoapActionKind(int32_t kind, const GoapActionKind& entry);

/// Makes the action for a plan step by its row's native kind (a plain action when the kind has
/// no factory or it gives none) and puts it on the plan's stack; null when the stack is full.
GOAP::Action* CreatePlanAction(GoapPlan& plan, uint8_t step, int32_t actionType);

/// An action kind's entry for a test's life, the former one restored after.
class ScopedGoapActionKind {
 public:
  ScopedGoapActionKind(int32_t kind, const GoapActionKind& entry) : kind_(kind), previous_(GoapActionKindAt(kind)) {
    RegisterGoapActionKind(kind, entry);
  }
  ~ScopedGoapActionKind() { RegisterGoapActionKind(kind_, previous_); }
  ScopedGoapActionKind(const ScopedGoapActionKind&) = delete;
  ScopedGoapActionKind& operator=(const ScopedGoapActionKind&) = delete;

 private:
  int32_t kind_;
  GoapActionKind previous_;
};
