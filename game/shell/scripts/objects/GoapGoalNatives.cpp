#include "game/shell/scripts/objects/GoapGoalNatives.h"

#include <iterator>

#include "engine/core/Ptr32.h"
#include "engine/script/gc/GCObject.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "game/npc/goap/NsGoapGoalBase.h"

using zyn::BuiltNative;

namespace goap_goal_natives {
namespace {

// 0: a goal is accepted.
void Accepts(void*, uint32_t, const uint32_t*, void* result) { zyn::StoreBoolResult(result, true); }
// 1: no array of preconditions.
void NoArray(void*, uint32_t, const uint32_t*, void* result) { zyn::StoreIntResult(result, 0); }
// 8: the AI that the planner's query names while it asks the goal; none between questions.
void AskingObject(void* self, uint32_t, const uint32_t*, void* result) {
  const NsGoapGoalBase* goal = AsGoapGoalScript(static_cast<zyn::ScriptObject*>(self));
  const uint32_t word = goal != nullptr && goal->Query() != nullptr ? goal->Query()->askerWord : 0;
  zyn::GCMarkIfMarking(zyn::Ptr32<zyn::ScriptObject>::FromWord(word).Get());
  if (result != nullptr) zyn::StoreWord(static_cast<uint8_t*>(result), word);
}
// 2: the value handed in.
void SameValue(void*, uint32_t n, const uint32_t* a, void* result) { zyn::StoreIntResult(result, zyn::IntArgument(n, a, 0)); }
// 3 to 7: take their arguments and do nothing.
void TakesArguments(void*, uint32_t, const uint32_t*, void*) {}

constexpr BuiltNative kGoapGoalList[] = {{0, &Accepts},        {1, &NoArray},        {2, &SameValue},
                                         {3, &TakesArguments}, {4, &TakesArguments}, {5, &TakesArguments},
                                         {6, &TakesArguments}, {7, &TakesArguments}, {8, &AskingObject}};
static_assert(std::size(kGoapGoalList) == 9);

}  // namespace
}  // namespace goap_goal_natives

std::span<const BuiltNative> GoapGoalNatives() { return goap_goal_natives::kGoapGoalList; }
