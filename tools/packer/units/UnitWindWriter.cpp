/*
 * Reads a unit's wind statements line by line into a source structure and later writes that
 * structure into the unit's contents. The reader keeps one piece of state between lines, the wind
 * opened last, and that decides where a following node line goes. Lines must therefore be read in
 * file order, and the layout step runs on the finished structure. Parsing and writing of a single
 * wind are left to the shared wind source helpers, so this code handles only placement: unit-wide,
 * per part or per volume.
 */
#include "tools/packer/units/UnitWindWriter.h"

#include <cstddef>

#include "engine/instance/units/UnitData.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace {

using zyn::UnitWindVolume;

// Both overrides are read as byte values from 0 to 255, in the order unit-wide, then part.
bool ReadFlags(std::istringstream& tokens, WindSourceContents* wind) {
  return Read(tokens, &wind->overridesUnitWide, 0, 255) && Read(tokens, &wind->overridesUnitPart, 0, 255);
}

bool ShapeOf(const std::string& name, uint8_t* shape) {
  if (name == "sphere") *shape = UnitWindVolume::kSphere;
  else if (name == "path") *shape = UnitWindVolume::kPath;
  else if (name == "ring") *shape = UnitWindVolume::kRing;
  else return false;
  return true;
}

bool VolumeLine(std::istringstream& tokens, UnitWindsSource* winds, std::string* problem) {
  constexpr const char* kUsage = "expected wind-volume sphere|path|ring OVERRIDES-UNIT OVERRIDES-PART X Y Z [X Y Z ...]";
  UnitWindVolumeSource volume;
  std::string shape;
  if (!(tokens >> shape) || !ShapeOf(shape, &volume.shape) || !ReadFlags(tokens, &volume.wind))
    return Fail(problem, kUsage);
  std::array<float, 3> point = {};
  // The first coordinate decides whether another point begins; once it is read, the other two must
  // follow. "1 2 3 4 5" is refused because its second point lacks a third number.
  while (ReadFloat(tokens, &point[0])) {
    if (!ReadFloat(tokens, &point[1]) || !ReadFloat(tokens, &point[2])) return Fail(problem, kUsage);
    volume.points.push_back(point);
  }
  // The loop also stops at a token that is no number, and the end-of-line test tells that apart
  // from a finished list: "0 0 1 x" is refused here. A volume needs at least one point.
  if (volume.points.empty() || !tokens.eof()) return Fail(problem, kUsage);
  // The volume is stored only after the whole line has passed, so a refused line leaves the
  // earlier volumes and the open wind as they were.
  winds->volumes.push_back(volume);
  winds->open = UnitWindsSource::Open::kVolume;
  return true;
}

bool NodeLine(std::istringstream& tokens, UnitWindsSource* winds, std::string* problem) {
  // Each statement that opens a wind stores it before setting this state. That is why the optional
  // can be dereferenced and the last list element taken without a check; any new code that sets
  // the state has to keep that order.
  switch (winds->open) {
    case UnitWindsSource::Open::kUnit:
      return AddWindNode(tokens, &*winds->unit, problem);
    case UnitWindsSource::Open::kPart:
      return AddWindNode(tokens, &winds->parts.back().wind, problem);
    case UnitWindsSource::Open::kVolume: {
      UnitWindVolumeSource& volume = winds->volumes.back();
      // Node i belongs to point i, so a volume with 3 points refuses a fourth node. Fewer nodes
      // than points pass here.
      if (volume.wind.nodes.size() >= volume.points.size()) return Fail(problem, "a wind volume has a point for each node");
      return AddWindNode(tokens, &volume.wind, problem);
    }
    case UnitWindsSource::Open::kNone:
      break;
  }
  return Fail(problem, "wind-node comes after wind, part-wind or wind-volume");
}

}  // namespace

bool ReadUnitWindLine(const std::string& key, std::istringstream& tokens, UnitWindsSource* winds, bool* handled,
                      std::string* problem) {
  *handled = true;
  if (key == "wind") {
    WindSourceContents wind;
    if (!ReadFlags(tokens, &wind) || !AtEnd(tokens)) return Fail(problem, "expected wind OVERRIDES-UNIT OVERRIDES-PART");
    // Only the unit-wide wind is limited to one. Part winds are appended as they come, with no
    // check for a repeated part id.
    if (winds->unit) return Fail(problem, "wind given twice");
    winds->unit = wind;
    winds->open = UnitWindsSource::Open::kUnit;
    return true;
  }
  if (key == "part-wind") {
    UnitPartWindSource part;
    if (!Read(tokens, &part.partId, 0, 0xFFFFFFFFLL) || !ReadFlags(tokens, &part.wind) || !AtEnd(tokens))
      return Fail(problem, "expected part-wind PART-ID OVERRIDES-UNIT OVERRIDES-PART");
    winds->parts.push_back(part);
    winds->open = UnitWindsSource::Open::kPart;
    return true;
  }
  if (key == "wind-volume") return VolumeLine(tokens, winds, problem);
  if (key == "wind-node") return NodeLine(tokens, winds, problem);
  *handled = false;
  // With handled false this return means the key belongs to some other statement, and problem is
  // untouched. Callers have to look at handled before they treat false as an error.
  return false;
}

void LayOutUnitWinds(ByteLayout& out, uint32_t contents, const UnitWindsSource& winds) {
  if (winds.unit) {
    const uint32_t wind = out.Append(sizeof(zyn::WindSourceData));
    WriteWindSource(out, wind, *winds.unit);
    out.Point(contents + offsetof(zyn::UnitContents, wind), wind);
  }
  out.Put<uint32_t>(contents + offsetof(zyn::UnitContents, windPartCount), static_cast<uint32_t>(winds.parts.size()));
  if (!winds.parts.empty()) {
    // The array is taken whole before any wind is written into it, which keeps the parts evenly
    // spaced whatever the wind writer may append.
    const uint32_t parts = out.Append(winds.parts.size() * sizeof(zyn::UnitPartWind));
    out.Point(contents + offsetof(zyn::UnitContents, windParts), parts);
    for (size_t i = 0; i < winds.parts.size(); ++i) {
      const auto at = static_cast<uint32_t>(parts + i * sizeof(zyn::UnitPartWind));
      out.Put<uint32_t>(at + offsetof(zyn::UnitPartWind, partId), winds.parts[i].partId);
      WriteWindSource(out, at + offsetof(zyn::UnitPartWind, wind), winds.parts[i].wind);
    }
  }
  out.Put<uint32_t>(contents + offsetof(zyn::UnitContents, windVolumeCount), static_cast<uint32_t>(winds.volumes.size()));
  // Returns early, so anything added below the volumes would be skipped for a unit that has none.
  if (winds.volumes.empty()) return;
  const uint32_t volumes = out.Append(winds.volumes.size() * sizeof(UnitWindVolume));
  out.Point(contents + offsetof(zyn::UnitContents, windVolumes), volumes);
  for (size_t i = 0; i < winds.volumes.size(); ++i) {
    const UnitWindVolumeSource& source = winds.volumes[i];
    const auto at = static_cast<uint32_t>(volumes + i * sizeof(UnitWindVolume));
    out.Put<uint8_t>(at + offsetof(UnitWindVolume, dataType), UnitWindVolume::kWindData);
    out.Put<uint8_t>(at + offsetof(UnitWindVolume, shape), source.shape);
    WriteWindSource(out, at + offsetof(UnitWindVolume, wind), source.wind);
    out.Put<uint32_t>(at + offsetof(UnitWindVolume, pointCount), static_cast<uint32_t>(source.points.size()));
    // Points are spaced kPointFloats apart but only x, y and z are written; any further float of a
    // point keeps what the append left there.
    const uint32_t points = out.Append(source.points.size() * UnitWindVolume::kPointFloats * sizeof(float));
    for (size_t p = 0; p < source.points.size(); ++p) {
      for (uint32_t c = 0; c < 3; ++c)
        out.Put<float>(static_cast<uint32_t>(points + (p * UnitWindVolume::kPointFloats + c) * sizeof(float)), source.points[p][c]);
    }
    out.Point(at + offsetof(UnitWindVolume, points), points);
  }
}

}  // namespace packer
