#pragma once
// Writes a unit's camera splines into its contents: per spline its points with their
// tangents, its placement matrix and its track keys (angles in degrees, as stored). The unit
// word stays 0; the camera writes the unit in when it fetches the spline.
//
//   packer::CameraSplineSource spline;
//   spline.points = {{.position = {0, 0, 0}, .tangent = {30, 0, 0}}, {.position = {10, 0, 0}, .tangent = {30, 0, 0}}};
//   spline.keys = {{.time = 0.0f, .kind = zyn::kCameraTrackFieldOfView, .value = 60.0f}};
//   packer::LayOutCameraSplines(out, contents, {spline});

#include <cstdint>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct CameraSplinePointSource {
  float position[3] = {};
  float tangent[3] = {};
};

struct CameraSplineKeySource {
  float time = 0.0f;
  uint32_t kind = 0;
  float value = 0.0f;
  float z = 0.0f;
  uint32_t interpolation = 0;
};

struct CameraSplineSource {
  std::vector<CameraSplinePointSource> points = {};
  std::vector<CameraSplineKeySource> keys = {};
  /// Row-vector placement; the identity by default.
  float placement[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

/// Appends the spline records with their point and key arrays; the contents record at
/// `contents` points at them.
void LayOutCameraSplines(ByteLayout& out, uint32_t contents, const std::vector<CameraSplineSource>& splines);
/// The records alone, the first at offset 0 (fixtures that test splines without a unit).
ByteLayout LayOutCameraSplineRecords(const std::vector<CameraSplineSource>& splines);

}  // namespace packer
