#pragma once
// The check of a volume chunk before any of it is built: every word is read through the
// chunk reader (which converts it in place for an image in the other byte order), every
// count is checked against the words left in the chunk, and every portal, face and volume
// index against its set's counts. A chunk that passes is described set by set; one that
// fails names its fault.
//
//   bfx::VolumeChunkLayout layout;
//   const bfx::VolumeChunkFault fault = bfx::CheckVolumeChunk(reader, &layout);
//   if (fault != bfx::VolumeChunkFault::kNone) LogWarning("%s\n", bfx::VolumeChunkFaultText(fault));

#include <cstdint>

#include "bfx/planner3d/volumes/VolumeChunkLayout.h"
#include "bfx/runtime/containers/Array.h"

namespace bfx {

class ChunkReader;

enum class VolumeChunkFault {
  kNone,
  kTruncated,         // a count reaches past the chunk's end
  kBadVersion,        // the version is not 2
  kTooManyPlanes,     // a volume has more planes than the planner keeps
  kBadPortalRef,      // a volume names a portal or face its set does not have
  kBadPortalVolume,   // a portal names a volume its set does not have
  kBadVertexCount,    // a portal has fewer than 3 vertices or more than the planner keeps
};

/// One set of a checked chunk: its header and its records, in order.
struct VolumeSetLayout {
  VolumeSetHeader* header;
  int32_t firstVolume;  // index into VolumeChunkLayout::volumes
  int32_t firstPortal;  // index into VolumeChunkLayout::portals
};

struct VolumeChunkLayout {
  VolumeChunkLayout();
  Array<VolumeSetLayout> sets;
  Array<VolumeRecordHeader*> volumes;
  Array<VolumePortalRecordHeader*> portals;
};

/// Reads the chunk body at the reader's cursor.
VolumeChunkFault CheckVolumeChunk(ChunkReader* reader, VolumeChunkLayout* layout);
const char* VolumeChunkFaultText(VolumeChunkFault fault);

}  // namespace bfx
