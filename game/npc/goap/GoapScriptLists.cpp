/*
 * Creates the script objects that decide whether a goal or an action is open to an NPC, and asks
 * them. Both lists are indexed by goal or action number, so a missing class keeps its place as an
 * empty entry. The objects are built once and shared by the owners that ask through the same
 * lists, which is why an action script is bound to its owner again before each question.
 */
#include "game/npc/goap/GoapScriptLists.h"

#include <optional>

#include "engine/core/Ptr32.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptObject.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapScriptMethods.h"
#include "game/npc/goap/NsGoapActionBase.h"
#include "game/npc/goap/NsGoapGoalBase.h"

namespace {

// Does not check the index, so callers compare it with the list's size first; an empty entry gives
// null.
zyn::ScriptObject* EntryAt(const std::vector<zyn::GCObjectRef>& list, uint32_t index) {
  return static_cast<zyn::ScriptObject*>(list[index].Get());
}

/// The check method's answer with the owner bound, or nothing when the class has none.
std::optional<uint32_t> AskCheck(zyn::ScriptObject& object, AiControllerComponent* owner) {
  if (NsGoapActionBase* script = AsGoapActionScript(&object)) script->BindAiContext(owner);
  // The answer starts at 0, so a method that runs but sets no result reads as a refusal.
  return CallGoapMethod(object, GoapScriptMethod::kActionInfo, 0, nullptr, 0);
}

void Fill(std::vector<zyn::GCObjectRef>& list, zyn::ScriptType* const* classes, uint32_t count) {
  // Assigning fresh references drops the objects of an earlier build.
  list.assign(count, zyn::GCObjectRef());
  for (uint32_t i = 0; i < count && classes != nullptr; ++i) {
    CreateScriptObject(list[i], classes[i], nullptr);
    if (list[i].Get() != nullptr) EntryAt(list, i)->Init();
  }
}

}  // namespace

void CreateScriptObject(zyn::GCObjectRef& out, zyn::ScriptType* type, const zyn::InitialValueTable* arguments,
                        uint16_t requiredPackage, uint16_t requiredName) {
  // Cleared first, so that each early return below leaves the reference empty.
  out.Assign(nullptr);
  if (type == nullptr || !zyn::ScriptType::IsLive(type) || !type->IsLoaded() || !type->IsLinked()) return;
  // The class is checked when both symbols are given; one alone is ignored.
  if (requiredPackage != 0 && requiredName != 0 && !type->IsA(requiredPackage, requiredName)) return;
  zyn::ScriptObject* object = type->CreateObject(arguments);
  if (object == nullptr) return;
  out.Assign(object);
}

void GoapScriptLists::Build(zyn::ScriptType* const* goalClasses, uint32_t goalCount,
                            zyn::ScriptType* const* actionClasses, uint32_t actionCount) {
  Fill(goalConditions_, goalClasses, goalCount);
  Fill(actionChecks_, actionClasses, actionCount);
}

bool EvaluateActionCheck(const GoapScriptLists* scripts, int32_t actionType, AiControllerComponent* owner) {
  if (scripts == nullptr || actionType < 0 || static_cast<size_t>(actionType) >= scripts->ActionChecks().size()) return true;
  zyn::ScriptObject* check = EntryAt(scripts->ActionChecks(), static_cast<uint32_t>(actionType));
  if (check == nullptr) return false;
  // The low byte alone is the answer: a word of 0x0100 reads as false.
  return (AskCheck(*check, owner).value_or(0) & 0xFF) != 0;
}

bool EvaluateGoalCondition(const GoapScriptLists* scripts, int32_t goal, AiControllerComponent* owner) {
  if (scripts == nullptr || goal < 0 || static_cast<size_t>(goal) >= scripts->GoalConditions().size()) return true;
  zyn::ScriptObject* condition = EntryAt(scripts->GoalConditions(), static_cast<uint32_t>(goal));
  if (condition == nullptr) return true;
  if (NsGoapGoalBase* goalScript = AsGoapGoalScript(condition)) {
    // Without an owner the goal script is still asked, with a null asker in the query.
    zyn::ScriptObject* asker = owner != nullptr ? owner->ScriptObject() : nullptr;
    const GoapGoalQuery query{goal, zyn::Ptr32<zyn::ScriptObject>(asker).Word()};
    // A goal whose state answers nothing, or whose script leaves its answer unset, is taken.
    return (AskGoapGoal(*goalScript, query).value_or(1) & 0xFF) != 0;
  }
  // The default of 1 covers a method that could not be called; one that ran without setting a
  // result gives 0 and refuses the goal.
  return (AskCheck(*condition, owner).value_or(1) & 0xFF) != 0;
}
