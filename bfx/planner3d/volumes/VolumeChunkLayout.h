#pragma once
// The volume chunk of navigation data images (chunk id 0x20000, version 2): 32-bit words in
// the image's byte order, converted in place as they are read. After the chunk header come
// its sets, each a header, then its volumes, then its portals:
//
//   chunk:  VolumeChunkHeader, set 0, set 1, ...
//   set:    VolumeSetHeader, volume records, portal records
//   volume: VolumeRecordHeader, planeCount x VolumePlaneRecord, portalRefCount x VolumePortalRef
//   portal: VolumePortalRecordHeader, vertexCount x 3 floats
//
// A plane's normal points out of its volume; a point q is inside when normal . q - d is at
// most kVolumeInsideTolerance.

#include <cstddef>
#include <cstdint>

namespace bfx {

inline constexpr uint32_t kVolumeChunkVersion = 2;
inline constexpr float kVolumeInsideTolerance = 1.0f / 1024.0f;
/// A portal index or volume index of a record the loader has already consumed.
inline constexpr int32_t kConsumedIndex = -1;

struct VolumeChunkHeader {
  uint32_t version;
  uint32_t setCount;
};
static_assert(sizeof(VolumeChunkHeader) == 8);

struct VolumeSetHeader {
  float boxMin[3];
  float boxMax[3];
  uint32_t volumeCount;
  uint32_t portalCount;
};
static_assert(sizeof(VolumeSetHeader) == 32);
static_assert(offsetof(VolumeSetHeader, volumeCount) == 24);
static_assert(offsetof(VolumeSetHeader, portalCount) == 28);

struct VolumeRecordHeader {
  uint32_t mask;
  uint32_t planeCount;
  uint32_t portalRefCount;
};
static_assert(sizeof(VolumeRecordHeader) == 12);

struct VolumePlaneRecord {
  float normal[3];
  float d;
};
static_assert(sizeof(VolumePlaneRecord) == 16);

struct VolumePortalRef {
  int32_t portal;  // index within the set
  int32_t face;    // index of the volume's plane that holds the portal
};
static_assert(sizeof(VolumePortalRef) == 8);

struct VolumePortalRecordHeader {
  int32_t volumeA;
  int32_t volumeB;
  uint32_t vertexCount;
};
static_assert(sizeof(VolumePortalRecordHeader) == 12);

inline constexpr size_t kVertexWords = 3;

}  // namespace bfx
