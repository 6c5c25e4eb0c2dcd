#pragma once
// The planner's handler of planner mesh resources: the body of every image chunk with the
// planner's chunk id. Adding converts a big-endian resource in place, checks each mesh
// chunk and places the sound ones as tiles of their layers; a chunk that fails its check
// is skipped with a warning, and the other chunks still load. Removing takes out the tile
// of each chunk.
//
//   bfx::RegisterChunkHandler(bfx::kPlannerChunkId, &bfx::AddPlannerChunk, &bfx::RemovePlannerChunk,
//                             &bfx::IsPlannerMeshTag);

#include <cstddef>
#include <cstdint>

namespace bfx {

class ChunkReader;
class Planner;
class Space;
struct PlacementRecord;

/// True when the resource's tag (read in its stated order, the resource unchanged) is the
/// planner mesh tag.
bool IsPlannerMesh(const uint8_t* resource, size_t length);
/// Adds a mesh resource of `length` bytes to the planner; the bytes it consumed (12 and
/// every chunk size walked), 0 for a resource that is not a planner mesh.
size_t AddMeshResource(Planner& planner, uint8_t* resource, size_t length, const PlacementRecord& placement);
/// Removes the tiles of a mesh resource added before.
void RemoveMeshResource(Planner& planner, uint8_t* resource, size_t length);

/// The handler's tag test: the resource's tag word, read in the opposite byte order when
/// `swapped`, is the planner mesh tag.
bool IsPlannerMeshTag(bool swapped, const void* resource);
/// The chunk handler callbacks: the reader's open chunk body is the resource.
bool AddPlannerChunk(Space* space, uint32_t chunkId, ChunkReader* reader, const PlacementRecord* placement);
void RemovePlannerChunk(Space* space, uint32_t chunkId, ChunkReader* reader);

}  // namespace bfx
