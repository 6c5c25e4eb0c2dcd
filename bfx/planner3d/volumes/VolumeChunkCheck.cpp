/*
 * Walks a volume chunk front to back, converting and checking it, and notes where each record
 * lies. CheckVolumeChunk reads the chunk header and hands each set to CheckSet, which reads
 * volumes, then portals, then goes back over the volumes' portal references. Records are not
 * copied: the layout points into the chunk, so the chunk has to outlive it. The first fault ends
 * the walk and leaves a partly filled layout, to be used only after kNone.
 */
#include "bfx/planner3d/volumes/VolumeChunkCheck.h"

#include "bfx/planner3d/volumes/VolumeGeometry.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/resources/ByteOrder.h"
#include "bfx/runtime/resources/ChunkReader.h"

namespace bfx {
namespace {

// Reads `count` words; the first one's address, or null when the chunk ends before them.
uint8_t* ReadWords(ChunkReader* reader, uint64_t count) {
  // A count of 0 also returns null, so callers must not ask for nothing and take null for a
  // truncated chunk. A huge count costs no more than the words that are really there, as the loop
  // stops at the first missing one.
  uint8_t* first = nullptr;
  for (uint64_t i = 0; i < count; ++i) {
    uint8_t* word = reader->ReadWord();
    if (word == nullptr) return nullptr;
    if (i == 0) first = word;
  }
  return first;
}

template <typename Record>
Record* ReadRecord(ChunkReader* reader) {
  // A record must consist of 32-bit words alone: a VolumeSetHeader of 32 bytes is read as 8 words.
  return reinterpret_cast<Record*>(ReadWords(reader, sizeof(Record) / sizeof(uint32_t)));
}

// The sign is tested before the cast, because a negative index would turn into a large unsigned
// one. kConsumedIndex is refused too.
bool IndexBelow(int32_t index, uint32_t count) { return index >= 0 && static_cast<uint32_t>(index) < count; }

VolumeChunkFault CheckSet(ChunkReader* reader, VolumeChunkLayout* layout) {
  auto* header = ReadRecord<VolumeSetHeader>(reader);
  if (header == nullptr) return VolumeChunkFault::kTruncated;
  // Pushed before the set's own records, so the counts are its first indices. After a set with 3
  // volumes and 2 portals the next one starts at volume 3 and portal 2.
  layout->sets.Push({header, layout->volumes.Count(), layout->portals.Count()});
  const int32_t firstVolume = layout->volumes.Count();
  for (uint32_t v = 0; v < header->volumeCount; ++v) {
    auto* volume = ReadRecord<VolumeRecordHeader>(reader);
    if (volume == nullptr) return VolumeChunkFault::kTruncated;
    if (volume->planeCount > static_cast<uint32_t>(kMaxVolumePlanes)) return VolumeChunkFault::kTooManyPlanes;
    // Counted in 64 bits, since a portalRefCount near the 32-bit limit would wrap when doubled.
    // With 6 planes and 4 references this gives 6 x 4 + 4 x 2 = 32 words.
    const uint64_t words = uint64_t{volume->planeCount} * (sizeof(VolumePlaneRecord) / sizeof(uint32_t)) +
                           uint64_t{volume->portalRefCount} * (sizeof(VolumePortalRef) / sizeof(uint32_t));
    if (words > 0 && ReadWords(reader, words) == nullptr) return VolumeChunkFault::kTruncated;
    layout->volumes.Push(volume);
  }
  for (uint32_t p = 0; p < header->portalCount; ++p) {
    auto* portal = ReadRecord<VolumePortalRecordHeader>(reader);
    if (portal == nullptr) return VolumeChunkFault::kTruncated;
    // Three vertices are the least that give the portal a plane.
    if (portal->vertexCount < 3 || portal->vertexCount > static_cast<uint32_t>(kMaxPortalVertices)) {
      return VolumeChunkFault::kBadVertexCount;
    }
    if (ReadWords(reader, uint64_t{portal->vertexCount} * kVertexWords) == nullptr) return VolumeChunkFault::kTruncated;
    if (!IndexBelow(portal->volumeA, header->volumeCount) || !IndexBelow(portal->volumeB, header->volumeCount)) {
      return VolumeChunkFault::kBadPortalVolume;
    }
    layout->portals.Push(portal);
  }
  // The references, now that the portal count is known to be backed by records.
  for (int32_t v = firstVolume; v < layout->volumes.Count(); ++v) {
    const VolumeRecordHeader* volume = layout->volumes[v];
    const auto* refs = reinterpret_cast<const VolumePortalRef*>(reinterpret_cast<const VolumePlaneRecord*>(volume + 1) +
                                                                volume->planeCount);
    for (uint32_t r = 0; r < volume->portalRefCount; ++r) {
      if (!IndexBelow(refs[r].portal, header->portalCount) || !IndexBelow(refs[r].face, volume->planeCount)) {
        return VolumeChunkFault::kBadPortalRef;
      }
    }
  }
  return VolumeChunkFault::kNone;
}

}  // namespace

VolumeChunkLayout::VolumeChunkLayout()
    : sets(kCategoryPlanner3D), volumes(kCategoryPlanner3D), portals(kCategoryPlanner3D) {}

VolumeChunkFault CheckVolumeChunk(ChunkReader* reader, VolumeChunkLayout* layout) {
  auto* header = ReadRecord<VolumeChunkHeader>(reader);
  if (header == nullptr) return VolumeChunkFault::kTruncated;
  // Tested before any set is read, since the record layouts hold for this version only.
  if (header->version != kVolumeChunkVersion) return VolumeChunkFault::kBadVersion;
  for (uint32_t s = 0; s < header->setCount; ++s) {
    const VolumeChunkFault fault = CheckSet(reader, layout);
    if (fault != VolumeChunkFault::kNone) return fault;
  }
  return VolumeChunkFault::kNone;
}

const char* VolumeChunkFaultText(VolumeChunkFault fault) {
  switch (fault) {
    case VolumeChunkFault::kNone: return "sound";
    case VolumeChunkFault::kTruncated: return "a count reaches past the chunk's end";
    case VolumeChunkFault::kBadVersion: return "not version 2";
    case VolumeChunkFault::kTooManyPlanes: return "a volume has more planes than the planner keeps";
    case VolumeChunkFault::kBadPortalRef: return "a volume names a portal or face its set does not have";
    case VolumeChunkFault::kBadPortalVolume: return "a portal names a volume its set does not have";
    case VolumeChunkFault::kBadVertexCount: return "a portal has too few or too many vertices";
  }
  // Reached only by a value outside the enumeration.
  return "unknown fault";
}

}  // namespace bfx
