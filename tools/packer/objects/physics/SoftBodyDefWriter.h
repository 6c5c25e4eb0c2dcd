#pragma once
// Writes a soft-body definition in the layout the soft-body component reads
// (game/physics/cloth/SoftBodyComponent.h): the 28-byte definition, its sets (group index lists) and
// groups (32-byte links). Pointer words are noted in the layout; the definition is at 0.
//
//   packer::SoftBodySource tail;
//   tail.groups = {{packer::SoftBodyLinkSource{.boneA = 1, .boneB = 2}}};
//   tail.sets = {{0}};
//   packer::ByteLayout bytes = packer::WriteSoftBodyDef(tail);

#include <cstdint>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct SoftBodyLinkSource {
  int16_t boneA = 1;
  int16_t boneB = 2;
  float inertiaFactor = 1.0f;
  float omega = 0.5f;
  float zeta = 0.3f;
  float droop = 0.0f;
  float baseCoupling = 1.0f;
  float maxAngularSpeed = 0.5f;
  float maxAngle = 1.0f;
};

struct SoftBodySource {
  int32_t defaultActiveSet = 0;
  std::vector<std::vector<int32_t>> sets;  ///< group indices of each set
  std::vector<std::vector<SoftBodyLinkSource>> groups;
  int32_t scratchSize = 0;
};

ByteLayout WriteSoftBodyDef(const SoftBodySource& source);

}  // namespace packer
