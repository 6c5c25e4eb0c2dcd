/*
 * Loads planner mesh resources into a planner's layers as tiles and takes them out again. Adding
 * verifies the tag, brings the data to native byte order, then walks the chunks, checking each
 * before it becomes a tile, and attaches links once at the end. Removing walks the same chunks and
 * looks up each one's tile by the chunk's address, so the resource must stay where it was in
 * memory between the two. The chunk callbacks only find the planner and pass the reader's body on.
 */
#include "bfx/planner/planner/MeshResourceHandler.h"

#include "bfx/planner/layers/NavTile.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/links/PlannerLinks.h"
#include "bfx/planner/mesh/MeshByteOrder.h"
#include "bfx/planner/mesh/MeshChunkCheck.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/debug/LogDevice.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/resources/ByteOrder.h"
#include "bfx/runtime/resources/ChunkReader.h"
#include "bfx/runtime/resources/PlacementRecord.h"
#include "bfx/runtime/system/Space.h"

namespace bfx {
namespace {

// Walks the chunks the resource's chunk count names, as far as their sizes can be
// followed inside the resource: visit(chunk, index, bytes left) for each, which answers
// whether the walk can go on past it. The bytes walked.
template <typename Visit>
size_t ForEachChunk(uint8_t* resource, size_t length, Visit&& visit) {
  const auto chunks = static_cast<int32_t>(LoadWord(resource + offsetof(MeshResourceHeader, chunkCount), false));
  size_t at = sizeof(MeshResourceHeader);
  // The subtraction is unsigned, so `visit` must answer false for a chunk larger than the bytes
  // left; otherwise `at` would pass `length` and the difference would wrap to a huge number. With
  // 112 bytes and a 12-byte header, a chunk of 100 bytes brings `at` to 112, leaving 0, and the
  // walk ends.
  for (int32_t c = 0; c < chunks && length - at >= sizeof(MeshChunk); ++c) {
    uint8_t* chunk = resource + at;
    if (!visit(reinterpret_cast<MeshChunk*>(chunk), c, length - at)) break;
    // The size is added only after `visit` has accepted the chunk, so a chunk that stops the walk
    // is not part of the returned total.
    at += LoadWord(chunk + offsetof(MeshChunk, chunkBytes), false);
  }
  return at;
}

// Chunks are later read through a MeshChunk pointer, hence the alignment test beside the length
// test.
bool IsReadableResource(const uint8_t* resource, size_t length) {
  return reinterpret_cast<uintptr_t>(resource) % sizeof(uint32_t) == 0 && length >= sizeof(MeshResourceHeader);
}

}  // namespace

bool IsPlannerMesh(const uint8_t* resource, size_t length) {
  if (!IsReadableResource(resource, length)) return false;
  // Zero is zero in either byte order, so this word can be read before the order is known.
  const bool swapped = LoadWord(resource + offsetof(MeshResourceHeader, byteOrder), false) != 0;
  return IsPlannerMeshTag(swapped, resource);
}

// No length is tested here; the caller must make sure the header is there, as IsPlannerMesh does.
bool IsPlannerMeshTag(bool swapped, const void* resource) {
  return LoadWord(static_cast<const uint8_t*>(resource) + offsetof(MeshResourceHeader, tag), swapped) == PlannerMeshTag;
}

size_t AddMeshResource(Planner& planner, uint8_t* resource, size_t length, const PlacementRecord& placement) {
  if (!IsReadableResource(resource, length)) {
    LogWarning("Navigation mesh skipped: shorter than its header or not on a 4-byte boundary\n");
    return 0;
  }
  if (!IsPlannerMesh(resource, length)) {
    LogWarning("Navigation mesh skipped: not a planner mesh resource\n");
    return 0;
  }
  // Conversion has to come before the walk, which reads the chunk count and sizes in native order.
  if (LoadWord(resource, false) != 0) ConvertMeshByteOrder(resource, length);
  Space* space = planner.GetSpace();
  const TilePlacement place{space->WorldToLocal(placement.position), space->ToSpaceOrientation(placement.orientation),
                            placement.layerOffset};
  Array<uint32_t> starts(kCategoryPlanner);
  uint32_t grown = 0;
  const size_t walked = ForEachChunk(resource, length, [&](MeshChunk* chunk, int32_t index, size_t bytesLeft) {
    const MeshChunkFault fault = CheckMeshChunk(reinterpret_cast<uint8_t*>(chunk), bytesLeft, &starts);
    if (fault != MeshChunkFault::kNone) {
      LogWarning("Navigation mesh chunk %d skipped: %s\n", index, MeshChunkFaultText(fault));
      // A chunk whose size cannot be trusted hides where the next one starts.
      return fault != MeshChunkFault::kMisaligned && fault != MeshChunkFault::kBadChunkSize;
    }
    // The sum is unsigned, so a negative result fails the range test too: layer 2 with offset -3
    // gives 4294967295. Each layer that takes a tile sets its bit, so layers 0 and 3 make `grown`
    // 9.
    const uint32_t layer = static_cast<uint32_t>(chunk->layer) + static_cast<uint32_t>(placement.layerOffset);
    if (layer < Planner::kLayerCount && planner.GetOrCreateLayer(layer)->AddTile(chunk, place)) grown |= 1u << layer;
    return true;
  });
  // The layers that gained areas may now hold links' ends.
  if (grown != 0) AttachLinks(planner, planner.GetLinks(), grown);
  return walked;
}

void RemoveMeshResource(Planner& planner, uint8_t* resource, size_t length) {
  // Nothing is converted here: a resource is accepted only if its first word is zero and its tag
  // reads in native order.
  if (!IsReadableResource(resource, length) || LoadWord(resource, false) != 0 ||
      LoadWord(resource + offsetof(MeshResourceHeader, tag), false) != PlannerMeshTag) {
    return;
  }
  // Only chunks that were placed have tiles, and those passed their check when added.
  ForEachChunk(resource, length, [&](MeshChunk* chunk, int32_t, size_t bytesLeft) {
    const uint32_t bytes = chunk->chunkBytes;
    // A size of 0 would keep the walk on the same chunk, and one that is not a multiple of 4 would
    // misalign the next.
    if (bytes < sizeof(MeshChunk) || bytes > bytesLeft || bytes % sizeof(uint32_t) != 0) return false;
    if (NavTile* tile = planner.FindTileOfChunk(chunk)) tile->layer->RemoveTile(tile);
    return true;
  });
}

bool AddPlannerChunk(Space* space, uint32_t, ChunkReader* reader, const PlacementRecord* placement) {
  Planner* planner = GetPlanner(space);
  if (planner == nullptr) return false;
  const PlacementRecord atOrigin;
  // The walked total includes the header, so a recognised mesh reports success even if some of its
  // chunks were skipped.
  return AddMeshResource(*planner, reader->Body(), reader->ChunkSize(), placement != nullptr ? *placement : atOrigin) != 0;
}

void RemovePlannerChunk(Space* space, uint32_t, ChunkReader* reader) {
  if (Planner* planner = GetPlanner(space)) RemoveMeshResource(*planner, reader->Body(), reader->ChunkSize());
}

}  // namespace bfx
