/*
 * Parses the fourteen words after a wind-node keyword into a local record, derives the node's
 * starting state from them, and copies the record out only once the whole line has been read.
 */
#include "tools/packer/objects/WindNodeSource.h"

#include <numbers>

#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
constexpr const char* kUsage =
    "expected wind-node ACTIVE OPTIONS OUTER INNER INTERVAL-B INTERVAL-A STRENGTH-B STRENGTH-A ANGLE-B ANGLE-A "
    "RIPPLE-SPEED RIPPLE-PERIOD STRENGTH ANGLE";

}  // namespace

bool ReadWindNode(std::istringstream& in, zyn::WindNodeRecord* node, std::string* problem) {
  zyn::WindNodeRecord read{};
  float startAngle = 0.0f;
  const bool ok = Read(in, &read.active, 0, 255) && Read(in, &read.options, 0, 255) && ReadFloat(in, &read.outerRadius) &&
                  ReadFloat(in, &read.innerRadius) && ReadFloat(in, &read.intervalB) && ReadFloat(in, &read.intervalA) &&
                  ReadFloat(in, &read.strengthB) && ReadFloat(in, &read.strengthA) && ReadFloat(in, &read.angleB) &&
                  ReadFloat(in, &read.angleA) && ReadFloat(in, &read.rippleSpeed) && ReadFloat(in, &read.ripplePeriod) &&
                  ReadFloat(in, &read.strength) && ReadFloat(in, &startAngle) && AtEnd(in);
  if (!ok) return Fail(problem, kUsage);
  // Only the start angle becomes radians, so 90 is stored as about 1.5708; angleB and angleA stay
  // in degrees as read.
  read.angle = startAngle * kRadiansPerDegree;
  // The current ripple values have no words of their own and start equal to the authored pair.
  read.currentRippleSpeed = read.rippleSpeed;
  read.currentRipplePeriod = read.ripplePeriod;
  *node = read;
  return true;
}

}  // namespace packer
