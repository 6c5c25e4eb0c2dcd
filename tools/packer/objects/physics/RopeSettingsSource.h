#pragma once
// The rope simulation's thirteen settings as source lines give them, in their stored order:
// BEND ERROR-REDUCTION DAMPING GRAVITY ITERATIONS MASS-PER-LENGTH SEGMENT FRICTION REST-FRAMES
// REST-SPEED SOFTNESS SEGMENT-RATIO MASS-FALLOFF (the sweeps and rest frames whole).
//
//   zyn::RopeVisualSettings rope = {};
//   if (!packer::ReadRopeSettings(in, &rope)) return Fail(problem, "...");

#include <sstream>

#include "engine/physics/RopeSettingsRecord.h"

namespace packer {

/// Reads the thirteen settings; false when a number is missing or a whole one is not whole.
bool ReadRopeSettings(std::istringstream& in, zyn::RopeVisualSettings* rope);

}  // namespace packer
