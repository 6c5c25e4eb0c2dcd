#include "game/npc/goap/NsGoapGoalBase.h"

#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/events/EventRows.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptObject.h"

namespace {

/// Positions 0 to 2 are script methods; only position 0 is ever called, as the goal's answer.
constexpr uint32_t kScriptPositions = 3;
constexpr uint32_t kAnswerPosition = 0;
/// The answer of a handler that leaves its result unset: the goal is taken, as native 0 does.
constexpr uint32_t kUnsetAnswer = 1;

// Recorded when the base binds, main thread only.
int32_t g_handlerRows[kScriptPositions] = {zyn::kNoEventRow, zyn::kNoEventRow, zyn::kNoEventRow};

}  // namespace

NsGoapGoalBase* AsGoapGoalScript(zyn::ScriptObject* object) {
  return object != nullptr ? dynamic_cast<NsGoapGoalBase*>(object) : nullptr;
}

std::optional<uint32_t> AskGoapGoal(NsGoapGoalBase& goal, const GoapGoalQuery& query) {
  const int32_t row = g_handlerRows[kAnswerPosition];
  if (row == zyn::kNoEventRow || goal.Members() == nullptr || goal.GetStateHandler(static_cast<uint32_t>(row)) == nullptr)
    return std::nullopt;
  auto* result = static_cast<uint32_t*>(zyn::ScriptAlloc(sizeof(uint32_t)));
  if (result == nullptr) return std::nullopt;
  *result = kUnsetAnswer;
  goal.query_ = &query;
  zyn::RunEventRow(&goal, row, 0, nullptr, result);
  goal.query_ = nullptr;
  const uint32_t word = *result;
  zyn::ScriptFree(result);
  return word;
}

bool NsGoapGoalBase_ScriptType::Bind(zyn::ScriptType* type) {
  const bool bound = TableNativeType::Bind(type);
  if (BoundType() != type || type->Record() == nullptr) return bound;  // a derived class shares the base's rows
  for (uint32_t position = 0; position < kScriptPositions; ++position)
    g_handlerRows[position] = zyn::EventRowOf(type->View(), position);
  return bound;
}

zyn::ScriptObject* NsGoapGoalBase_ScriptType::CreateObject(zyn::ScriptType* type) {
  auto* object = new NsGoapGoalBase(type);
  object->SetExpansion(new zyn::NeGameBase(object));
  return object;
}
