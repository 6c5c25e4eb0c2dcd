#pragma once
// Writes a rope definition in the layout the rope object reads (game/physics/components/RopeDef.h): 128
// bytes with no pointer words (bodies and the sound are the owner's, given at run time).
//
//   packer::RopeSource rope{.endB = {50, 0, 100}, .holdB = true};
//   std::vector<uint8_t> bytes = packer::WriteRopeDef(rope);

#include <array>
#include <cstdint>
#include <vector>

namespace packer {

struct RopeSource {
  std::array<float, 3> endA{0.0f, 0.0f, 0.0f};
  std::array<float, 3> endB{0.0f, 0.0f, 0.0f};
  float ropeGravity = 0.9492f;
  float insetA = 0.0f;
  float insetB = 0.0f;
  float ropeMassPerLength = 0.1f;
  float jiggleStrength = 0.0f;
  float jointSoftness = 0.0f;
  bool holdA = false;
  bool holdB = false;
  float tensionLow = 0.0f;
  float tensionHigh = 0.0f;
};

std::vector<uint8_t> WriteRopeDef(const RopeSource& source);

}  // namespace packer
