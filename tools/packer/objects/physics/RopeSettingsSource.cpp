/*
 * Reads the rope settings through a table of pointers whose order is the order of the numbers on
 * the line.
 */
#include "tools/packer/objects/physics/RopeSettingsSource.h"

#include <cmath>

#include "tools/packer/script/SourceLines.h"

namespace packer {

bool ReadRopeSettings(std::istringstream& in, zyn::RopeVisualSettings* rope) {
  float iterations = 0.0f;
  float restFrames = 0.0f;
  // The two whole settings go through float locals, as ReadFloat fills floats; the others are
  // stored directly, so a failure can leave `rope` partly filled.
  float* values[] = {&rope->bendStiffness, &rope->errorReduction, &rope->damping,       &rope->gravity,
                     &iterations,          &rope->massPerLength,  &rope->segmentLength, &rope->friction,
                     &restFrames,          &rope->restSpeed,      &rope->constraintSoftness, &rope->segmentRatio,
                     &rope->massFalloff};
  for (float* value : values) {
    if (!ReadFloat(in, value)) return false;
  }
  // Tested before the casts, which would cut 7.5 to 7.
  if (iterations != std::floor(iterations) || restFrames != std::floor(restFrames)) return false;
  rope->iterations = static_cast<int32_t>(iterations);
  rope->restTime = static_cast<int32_t>(restFrames);
  return true;
}

}  // namespace packer
