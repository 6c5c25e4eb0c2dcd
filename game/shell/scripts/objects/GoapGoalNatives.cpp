#include "game/shell/scripts/objects/GoapGoalNatives.h"

#include <iterator>

#include "engine/script/natives/NativeArguments.h"

using zyn::BuiltNative;

namespace goap_goal_natives {
namespace {

// 0: a goal is accepted.
void Accepts(void*, uint32_t, const uint32_t*, void* result) { zyn::StoreBoolResult(result, true); }
// 1: no array of preconditions, and 8: no object of the planner's record: the planner stores
// no record in a script goal, so both answer none.
void NoObject(void*, uint32_t, const uint32_t*, void* result) { zyn::StoreIntResult(result, 0); }
// 2: the value handed in.
void SameValue(void*, uint32_t n, const uint32_t* a, void* result) { zyn::StoreIntResult(result, zyn::IntArgument(n, a, 0)); }
// 3 to 7: take their arguments and do nothing.
void TakesArguments(void*, uint32_t, const uint32_t*, void*) {}

constexpr BuiltNative kGoapGoalList[] = {{0, &Accepts},        {1, &NoObject},       {2, &SameValue},
                                         {3, &TakesArguments}, {4, &TakesArguments}, {5, &TakesArguments},
                                         {6, &TakesArguments}, {7, &TakesArguments}, {8, &NoObject}};
static_assert(std::size(kGoapGoalList) == 9);

}  // namespace
}  // namespace goap_goal_natives

std::span<const BuiltNative> GoapGoalNatives() { return goap_goal_natives::kGoapGoalList; }
