#pragma once
// Writes an object's joint definition table in the layout the physics joint component reads
// (game/physics/components/JointDefs.h): the 32-byte table, the 216-byte definitions, the limit and
// motor sets (a count, then 32 bytes each), the ranges and any effect lists. Pointer words
// are noted in the layout, for the section's relocations or a placed test fixture.
//
//   packer::JointTableSource table;
//   table.joints.push_back({.type = 4, .marker = 1});
//   packer::ByteLayout bytes = packer::WriteJointDefTable(table);

#include <array>
#include <cstdint>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct JointDefSource {
  uint8_t type = 0;
  int32_t anchorKind = 0;  ///< 0 model marker, 1 ragdoll part marker, 2 body marker
  uint8_t model = 0;
  uint8_t marker = 0;
  uint8_t fixedMarker = 0;    ///< pulleys
  int32_t ragdollPart = 0;
  uint32_t markerRef = 0;     ///< kinds 1 and 2
  uint16_t gearOwnIndex = 0;  ///< gears
  float ratio = 1.0f;         ///< gears and pulleys
  bool makesRope = false;     ///< ropes
  std::vector<uint8_t> effects = {};  ///< played at creation when not empty
};

struct JointRangeSource {
  uint8_t type = 0;
  int32_t axis = 0;
  float words[2] = {0.0f, 0.0f};
  uint8_t selector = 0;
};

struct JointTableSource {
  std::vector<JointDefSource> joints;
  std::vector<std::array<uint8_t, 32>> limitSets;
  std::vector<std::array<uint8_t, 32>> motorSets;
  std::vector<JointRangeSource> ranges;
};

ByteLayout WriteJointDefTable(const JointTableSource& source);

}  // namespace packer
