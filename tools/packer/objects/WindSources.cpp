/*
 * Collects wind-node lines into a WindSourceContents and lays the result out as loaded data.
 * AddWindNode parses each line through ReadWindNode and keeps the nodes in line order.
 * WriteWindSource then fills a source record whose place the caller has already chosen and appends
 * the nodes as one array. The node limit is checked while lines are added, not while the record is
 * written.
 */
#include "tools/packer/objects/WindSources.h"

#include <cstddef>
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
  // The chain stops at the first bad word and AtEnd refuses extra ones, so the order of the calls
  // is the order of the words.
  const bool ok = Read(in, &read.active, 0, 255) && Read(in, &read.options, 0, 255) && ReadFloat(in, &read.outerRadius) &&
                  ReadFloat(in, &read.innerRadius) && ReadFloat(in, &read.intervalB) && ReadFloat(in, &read.intervalA) &&
                  ReadFloat(in, &read.strengthB) && ReadFloat(in, &read.strengthA) && ReadFloat(in, &read.angleB) &&
                  ReadFloat(in, &read.angleA) && ReadFloat(in, &read.rippleSpeed) && ReadFloat(in, &read.ripplePeriod) &&
                  ReadFloat(in, &read.strength) && ReadFloat(in, &startAngle) && AtEnd(in);
  if (!ok) return Fail(problem, kUsage);
  read.angle = startAngle * kRadiansPerDegree;
  read.currentRippleSpeed = read.rippleSpeed;
  read.currentRipplePeriod = read.ripplePeriod;
  *node = read;
  return true;
}

bool AddWindNode(std::istringstream& in, WindSourceContents* wind, std::string* problem) {
  // Tested before parsing, so a line beyond the limit gets this message even if malformed. The
  // text spells out the number and has to change with kMostNodes.
  if (wind->nodes.size() >= zyn::WindSourceData::kMostNodes) return Fail(problem, "a wind source has at most 19 nodes");
  zyn::WindNodeRecord node{};
  if (!ReadWindNode(in, &node, problem)) return false;
  wind->nodes.push_back(node);
  return true;
}

void WriteWindSource(ByteLayout& out, uint32_t at, const WindSourceContents& wind) {
  out.Put<uint8_t>(at + offsetof(zyn::WindSourceData, overridesUnitWide), wind.overridesUnitWide);
  out.Put<uint8_t>(at + offsetof(zyn::WindSourceData, overridesUnitPart), wind.overridesUnitPart);
  out.Put<uint32_t>(at + offsetof(zyn::WindSourceData, nodeCount), static_cast<uint32_t>(wind.nodes.size()));
  // The count above is written even when it is zero; the pointer is written only when there are
  // nodes.
  if (!wind.nodes.empty()) out.Point(at + offsetof(zyn::WindSourceData, nodes), out.AppendArray(wind.nodes));
}

}  // namespace packer
