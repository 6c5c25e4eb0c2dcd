#pragma once
// Writes IK set-up records in the layout the engine reads (engine/anim/ik/IKSetupData.h):
// the 48-byte header, then the chain descriptors and their joints, the joint-limit sets, the
// bone groups, the exclusion groups and the speed-limit sets. Pointer words are written as
// offsets from the record's start; `pointers` lists where they are, for the section's
// relocations or PlaceIKSetup.
//
//   packer::IKSetupWriter setup = packer::IKSetupWriter::Leg(1);   // hip, knee, ankle from bone 1
//   packer::WrittenIKSetup written = setup.Write();

#include <array>
#include <cstdint>
#include <vector>

namespace packer {

struct IKJointSource {
  uint16_t bone;
  float stiffness = 1.0f;
  bool twoBone = false;
};

struct IKChainSource {
  uint32_t id = 0;
  std::vector<IKJointSource> joints;
  uint32_t solverKind = 2;
  uint32_t jointOrder = 0;
  uint32_t startMode = 1;
  int16_t limitSet = -1;
  float weight = 1.0f;
  float reachLimit = 0.0f;
  float blendOutTime = 0.0f;
  bool pin = false;
};

struct IKLimitSource {
  int16_t bone;
  uint32_t kind;
  std::array<float, 3> axis;
  std::array<float, 6> angles;
};

struct IKGroupSource {
  int16_t bone;
  std::vector<int32_t> chains;
};

struct IKSpeedSetSource {
  float maxSpeed;
  std::vector<std::pair<int16_t, float>> bones;
};

struct WrittenIKSetup {
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> pointers;   // offsets of the pointer words
};

class IKSetupWriter {
 public:
  uint32_t iterations = 4;
  float tolerance = 0.01f;
  int32_t speedLimitSet = -1;
  std::vector<IKChainSource> chains;
  std::vector<std::vector<IKLimitSource>> limitSets;
  std::vector<IKGroupSource> boneGroups;
  std::vector<std::vector<int32_t>> exclusionGroups;
  std::vector<IKSpeedSetSource> speedLimitSets;

  /// The record.
  WrittenIKSetup Write() const;
  /// A three-joint leg chain (hip, knee, ankle at bones first .. first + 2) with a hinge at the knee.
  static IKSetupWriter Leg(uint16_t first);
};

/// Adds `address` (the record's own address) to every nonzero pointer word of a written record.
void PlaceIKSetup(uint8_t* record, const std::vector<uint32_t>& pointers, uint32_t address);

}  // namespace packer
