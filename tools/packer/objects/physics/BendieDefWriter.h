#pragma once
// Writes a bendable prop's definition in the layout the bendie component reads
// (game/physics/components/BendieDefs.h): the 44-byte definition and its 60-byte bone records. Pointer
// words are noted in the layout.
//
//   packer::BendieSource bush;
//   bush.bones.push_back(packer::BendieBoneSource{.bone = 1});
//   packer::ByteLayout bytes = packer::WriteBendieDef(bush);   // the definition at 0

#include <cstdint>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct BendieBoneSource {
  float mass = 1.0f;
  float offsetGain = 1.0f;
  float shearGain = 1.0f;
  float frequency = 0.5f;
  float damping = 0.2f;
  float windStrength = 1.0f;
  float gustRate = 0.0f;
  int16_t bone = 0;
  float shakeThreshold = 0.5f;
  float touchThreshold = 0.2f;
  float baseCoupling = 0.0f;
  float pushBase = 1.0f;
  float pushSpeedFactor = 0.0f;
  float pushSpeedSquaredFactor = 0.0f;
  int32_t pushFalloffPercent = 100;
};

struct BendieSource {
  uint16_t touchRadius = 8;
  int16_t touchCentre[3] = {0, 0, 0};
  float activeDistance = 0.0f;
  uint32_t swaySound = 0;
  uint32_t secondSound = 0;
  float swayThreshold = 0.1f;
  std::vector<BendieBoneSource> bones;
};

ByteLayout WriteBendieDef(const BendieSource& source);

}  // namespace packer
