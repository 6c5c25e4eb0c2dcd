/*
 * Converts a shake source to one fixed-size record and returns its bytes. AxisRecord and
 * SpringRecord build the small parts, and WriteCameraShakeRecord places them among the timing and
 * repeat fields. Numbers pass through unchanged; bools become 0 or 1.
 */
#include "tools/packer/CameraShakeWriter.h"

#include <cstring>

#include "engine/camera/shake/CameraShakeRecord.h"

namespace packer {
namespace {

zyn::CameraShakeAxisRecord AxisRecord(const CameraShakeAxisSource& axis) {
  // The empty braces value-initialise the last member, so it carries no stray bytes into the
  // output.
  return {axis.amplitude, static_cast<uint8_t>(axis.alternates ? 1 : 0), {}};
}

zyn::CameraShakeSpringRecord SpringRecord(const CameraShakeSpringSource& spring) {
  // The initialiser is positional: its order has to follow the fields of CameraShakeSpringRecord.
  return {spring.stiffness, spring.damping, spring.mass, spring.interval, spring.jitter};
}

}  // namespace

std::vector<uint8_t> WriteCameraShakeRecord(const CameraShakeSource& source) {
  using Record = zyn::CameraShakeRecord;
  Record record;
  std::memset(&record, 0, sizeof record);
  // The record's own index constants decide where each axis lands, so its array order need not be
  // x, y, z.
  record.position[Record::kPositionX] = AxisRecord(source.positionX);
  record.position[Record::kPositionY] = AxisRecord(source.positionY);
  record.position[Record::kPositionZ] = AxisRecord(source.positionZ);
  record.positionSpring = SpringRecord(source.positionSpring);
  record.positionOneAxis = source.positionOneAxis ? 1 : 0;
  record.rotation[Record::kRotationX] = AxisRecord(source.rotationX);
  record.rotation[Record::kRotationY] = AxisRecord(source.rotationY);
  record.rotation[Record::kRotationZ] = AxisRecord(source.rotationZ);
  record.rotationSpring = SpringRecord(source.rotationSpring);
  record.rotationOneAxis = source.rotationOneAxis ? 1 : 0;
  record.fieldOfView = AxisRecord(source.fieldOfView);
  record.fieldOfViewSpring = SpringRecord(source.fieldOfViewSpring);
  record.delay = source.delay;
  record.fadeIn = source.fadeIn;
  record.hold = source.hold;
  record.fadeOut = source.fadeOut;
  record.realTimeWeight = source.realTimeWeight;
  record.repeatMode = source.repeatMode;
  record.repeatAmount = source.repeatAmount;
  std::vector<uint8_t> bytes(sizeof record);
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

}  // namespace packer
