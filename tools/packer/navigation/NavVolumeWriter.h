#pragma once
// Writes the volume planner's chunk body (chunk id 0x20000, version 2) in either byte order:
// sets of convex volumes, each given as a box or as a list of outward planes (with the box it
// lies in), and the portals between touching boxes of one set (their shared face's overlap,
// when it has an area). Portals between sets are the loader's to make.
//
//   packer::NavVolumeSetSource hall;
//   hall.volumes.push_back(packer::BoxVolume({0, 0, 0}, {10, 10, 10}));
//   std::vector<uint8_t> body = packer::WriteVolumeChunk({hall}, packer::WordOrder::kLittle);

#include <cstdint>
#include <vector>

#include "bfx/runtime/geometry/Vec3.h"
#include "tools/packer/navigation/NavImageWriter.h"

namespace packer {

struct VolumeSourcePlane {
  bfx::Vec3 normal;  // unit, pointing out of the volume
  float d;           // inside: normal . q - d at most 1/1024
};

struct NavVolumeSource {
  bfx::Vec3 boxMin;
  bfx::Vec3 boxMax;
  /// Empty: the box itself (planes +x, -x, +y, -y, +z, -z); else the volume's planes.
  std::vector<VolumeSourcePlane> planes;
  uint32_t mask = 0xFFFFFFFFu;
};

struct NavVolumeSetSource {
  std::vector<NavVolumeSource> volumes;
};

NavVolumeSource BoxVolume(const bfx::Vec3& boxMin, const bfx::Vec3& boxMax, uint32_t mask = 0xFFFFFFFFu);
/// The six planes of a box, in the order a box volume is written.
std::vector<VolumeSourcePlane> BoxPlanes(const bfx::Vec3& boxMin, const bfx::Vec3& boxMax);
/// The chunk body: header, then each set.
std::vector<uint8_t> WriteVolumeChunk(const std::vector<NavVolumeSetSource>& sets, WordOrder order);

}  // namespace packer
