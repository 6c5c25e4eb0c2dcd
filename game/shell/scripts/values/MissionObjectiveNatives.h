#pragma once
// An objective as scripts see it ("missionobjective"): the value's first word is the
// objective's key, looked up in the objective manager on every use, so a value of no key or
// of a released objective reads as none (nothing done, 0, "" or no objective). Its natives
// set its state, read its parent, texts, state, count, kind and total, and walk its
// sub-objectives (an index outside them is refused and logged).
//
//   zyn::InstallBuiltNatives("NtMissionObjective", MissionObjectiveNatives());
//
// Game thread only.

#include <span>

#include "engine/script/natives/BuiltNatives.h"

/// Natives 0 to 10.
std::span<const zyn::BuiltNative> MissionObjectiveNatives();
