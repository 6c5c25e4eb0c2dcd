#pragma once
// The script objects of a planning domain: one per goal that names a script condition and one
// per action that names a script check (entries without a class stay empty), and the way the
// planner creates the script object of a running action.
//
//   GoapScriptLists scripts;
//   scripts.Build(goalClasses, goalCount, actionClasses, actionCount);
//   const bool usable = EvaluateActionCheck(&scripts, type, owner);

#include <cstdint>
#include <vector>

#include "engine/script/gc/GCObjectRef.h"

class AiControllerComponent;
namespace zyn {
class ScriptObject;
class ScriptType;
struct InitialValueTable;
}  // namespace zyn

/// Makes `out` hold a new object of `type` (cleared first): nothing without a type, for a type
/// not loaded and linked, or, with both required symbols given, for a type that neither has
/// nor derives from that package and name. `arguments` give the object's first member values.
/// The object is not started: its maker binds what it needs first, then calls its Init.
void CreateScriptObject(zyn::GCObjectRef& out, zyn::ScriptType* type, const zyn::InitialValueTable* arguments,
                        uint16_t requiredPackage = 0, uint16_t requiredName = 0);

class GoapScriptLists {
 public:
  /// One object per class given (null classes give empty entries), started, none bound to an
  /// owner yet.
  void Build(zyn::ScriptType* const* goalClasses, uint32_t goalCount, zyn::ScriptType* const* actionClasses,
             uint32_t actionCount);

  const std::vector<zyn::GCObjectRef>& GoalConditions() const { return goalConditions_; }
  const std::vector<zyn::GCObjectRef>& ActionChecks() const { return actionChecks_; }

 private:
  std::vector<zyn::GCObjectRef> goalConditions_;
  std::vector<zyn::GCObjectRef> actionChecks_;
};

/// An action's script check for the owner: true beyond the list, false for an empty entry,
/// else the check's answer (false when it gives none).
bool EvaluateActionCheck(const GoapScriptLists* scripts, int32_t actionType, AiControllerComponent* owner);
/// A goal's script condition for the owner: true beyond the list, for an empty entry or a
/// condition without a check method; else its answer. A "goapgoalbase" goal holds the query
/// (the goal and the owner's script object) while its position-0 handler answers.
bool EvaluateGoalCondition(const GoapScriptLists* scripts, int32_t goal, AiControllerComponent* owner);
