#pragma once
// The natives of a goal of the NPC planner written in script ("goapgoalbase"): the class-level
// answers a goal gives when its script leaves them alone (accept, no preconditions, the value
// handed in), the AI that the planner's query names, and the calls that only take arguments.
//
//   zyn::InstallBuiltNatives("NsGoapGoalBase", GoapGoalNatives());
//
// Game thread only.

#include <span>

#include "engine/script/natives/BuiltNatives.h"

/// Natives 0 to 8.
std::span<const zyn::BuiltNative> GoapGoalNatives();
