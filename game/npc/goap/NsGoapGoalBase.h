#pragma once
// The engine side of the script class "goapgoalbase": a goal of the planner written in script.
// Before the planner asks such a goal whether it takes the goal, it stores its query in the
// goal object; the goal's answer is the method its current state gives position 0.
//
//   zyn::InstallNativeDescriptor("NsGoapGoalBase", &zyn::NewHeapDescriptor<NsGoapGoalBase_ScriptType>);
//   const bool accepted = AskGoapGoal(*goal, {goalIndex, askerWord}).value_or(1) & 0xFF;
//
// Main thread only.

#include <cstdint>
#include <optional>

#include "engine/script/natives/TableNativeType.h"
#include "engine/script/natives/game/NsGameBase.h"

/// The planner's query while it asks a goal: the goal's index in its domain and the asking
/// AI's script object (its 32-bit word; 0: none).
struct GoapGoalQuery {
  int32_t goal = -1;
  uint32_t askerWord = 0;
};

class NsGoapGoalBase final : public zyn::NsGameBase {
 public:
  explicit NsGoapGoalBase(zyn::ScriptType* type) : NsGameBase(type) {}

  /// The query being asked, or null between questions.
  const GoapGoalQuery* Query() const { return query_; }

 private:
  friend std::optional<uint32_t> AskGoapGoal(NsGoapGoalBase& goal, const GoapGoalQuery& query);
  const GoapGoalQuery* query_ = nullptr;
};

/// The object as a "goapgoalbase" object, or null.
NsGoapGoalBase* AsGoapGoalScript(zyn::ScriptObject* object);

/// Stores the query in the goal, runs the handler its current state gives position 0 and
/// answers its result word (1 when the handler leaves it unset); nothing when the base is not bound or the state gives no handler.
/// The query is held only during the call.
std::optional<uint32_t> AskGoapGoal(NsGoapGoalBase& goal, const GoapGoalQuery& query);

class NsGoapGoalBase_ScriptType final : public zyn::TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// For "goapgoalbase" itself: records the state-handler rows of positions 0 to 2.
  bool Bind(zyn::ScriptType* type) override;
  /// Objects that can hold the planner's query.
  zyn::ScriptObject* CreateObject(zyn::ScriptType* type) override;
};
