/*
 * Writes camera splines as fixed-size records in one run, followed by the point and key arrays
 * they point at. Both entry points append the whole run of records first and then let WriteSplines
 * fill them in. They differ in what refers to the run: a unit's contents record, or nothing, with
 * the run at the start of a fresh layout.
 */
#include "tools/packer/units/CameraSplineWriter.h"

#include <cstddef>

#include "engine/instance/units/UnitData.h"

namespace packer {

namespace {

// The records at `records` (already appended) with their arrays.
void WriteSplines(ByteLayout& out, uint32_t records, const std::vector<CameraSplineSource>& splines) {
  for (size_t i = 0; i < splines.size(); ++i) {
    const CameraSplineSource& source = splines[i];
    // The records form one unbroken run, so a record's offset follows from its index even while
    // arrays are appended behind the run.
    const auto spline = static_cast<uint32_t>(records + i * sizeof(zyn::CameraSplineData));
    out.Put<uint32_t>(spline + offsetof(zyn::CameraSplineData, pointCount), static_cast<uint32_t>(source.points.size()));
    if (!source.points.empty()) {
      std::vector<zyn::CameraSplinePoint> points;
      for (const CameraSplinePointSource& p : source.points) {
        // The fourth component is 1 for a position and 0 for a tangent, so the translation of a
        // row-vector matrix moves the points but leaves the tangents' direction and length alone.
        points.push_back({{p.position[0], p.position[1], p.position[2], 1.0f}, {p.tangent[0], p.tangent[1], p.tangent[2], 0.0f}});
      }
      out.Point(spline + offsetof(zyn::CameraSplineData, points), out.AppendArray(points));
    }
    for (uint32_t k = 0; k < 16; ++k) {
      out.Put<float>(spline + offsetof(zyn::CameraSplineData, placement) + k * sizeof(float), source.placement[k]);
    }
    out.Put<uint32_t>(spline + offsetof(zyn::CameraSplineData, keyCount), static_cast<uint32_t>(source.keys.size()));
    if (!source.keys.empty()) {
      std::vector<zyn::CameraSplineKey> keys;
      for (const CameraSplineKeySource& k : source.keys) keys.push_back({k.time, k.kind, k.value, k.z, k.interpolation});
      out.Point(spline + offsetof(zyn::CameraSplineData, keys), out.AppendArray(keys));
    }
  }
}

}  // namespace

void LayOutCameraSplines(ByteLayout& out, uint32_t contents, const std::vector<CameraSplineSource>& splines) {
  // The count is written before the early return, so a unit without splines has a count of 0 and
  // no pointer set here.
  out.Put<uint32_t>(contents + offsetof(zyn::UnitContents, cameraSplineCount), static_cast<uint32_t>(splines.size()));
  if (splines.empty()) return;
  const uint32_t records = out.Append(splines.size() * sizeof(zyn::CameraSplineData));
  out.Point(contents + offsetof(zyn::UnitContents, cameraSplines), records);
  WriteSplines(out, records, splines);
}

ByteLayout LayOutCameraSplineRecords(const std::vector<CameraSplineSource>& splines) {
  ByteLayout out;
  const uint32_t records = out.Append(splines.size() * sizeof(zyn::CameraSplineData));
  WriteSplines(out, records, splines);
  return out;
}

}  // namespace packer
