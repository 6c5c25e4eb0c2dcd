/*
 * Copies a rope's source values field by field into a RopeDef and returns that record's raw bytes.
 */
#include "tools/packer/objects/physics/RopeDefWriter.h"

#include <cstring>

#include "game/physics/components/RopeDef.h"

namespace packer {

std::vector<uint8_t> WriteRopeDef(const RopeSource& source) {
  // The braces give the fields that are not assigned below a defined value too.
  zyn::RopeDef def{};
  def.endA = zyn::Vector3{source.endA[0], source.endA[1], source.endA[2], 0.0f};
  def.endB = zyn::Vector3{source.endB[0], source.endB[1], source.endB[2], 0.0f};
  def.ropeGravity = source.ropeGravity;
  def.insetA = source.insetA;
  def.insetB = source.insetB;
  def.ropeMassPerLength = source.ropeMassPerLength;
  def.jiggleStrength = source.jiggleStrength;
  def.jointSoftness = source.jointSoftness;
  def.holdA = source.holdA ? 1 : 0;
  def.holdB = source.holdB ? 1 : 0;
  def.tensionLow = source.tensionLow;
  def.tensionHigh = source.tensionHigh;
  std::vector<uint8_t> bytes(sizeof(def));
  // The bytes are the struct as it lies in memory, so their order and padding follow this build.
  std::memcpy(bytes.data(), &def, sizeof(def));
  return bytes;
}

}  // namespace packer
