#pragma once
// The objective manager as scripts see it ("missionobjectivemanager"): find an objective by
// its key, make one current, walk the active counted objectives and mark instances as an
// objective's targets. The value itself holds nothing; an objective value's first word is
// the objective's key (checked against the manager on every use, so a released objective
// is simply not found).
//
//   zyn::InstallBuiltNatives("NtMissionObjectiveManager", MissionObjectiveManagerNatives());
//
// Game thread only.

#include <span>

#include "engine/script/natives/BuiltNatives.h"

/// Natives 0 to 6.
std::span<const zyn::BuiltNative> MissionObjectiveManagerNatives();
