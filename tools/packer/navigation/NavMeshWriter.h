#pragma once
// Writes planner mesh resources (format tag 35) as the planner reads them in place: one
// chunk per tile with its areas and edges, then the chunk's area tree. The writer works
// out what the format stores beside the polygons: each edge's neighbour (the area that
// lists the same edge the other way round), area-weighted centres, radii, the plane
// vertex, edge costs for the tile's unit length, open border edges, the chunk box and an
// area tree split at the median of the longest axis.
//
//   packer::NavMeshSource mesh;
//   packer::ParseNavMeshSource(text, "yard.nav.txt", &mesh, &error);
//   std::vector<uint8_t> image = packer::WriteNavMeshImage(mesh, packer::WordOrder::kLittle);

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/navigation/NavImageWriter.h"
#include "tools/packer/navigation/NavMeshSource.h"

namespace packer {

/// The mesh resource: its 12-byte header and one chunk per tile. Every tile needs an area.
std::vector<uint8_t> WriteNavMesh(const NavMeshSource& mesh, WordOrder order);
/// A navigation data image holding the mesh resource as its planner chunk, then the volume
/// chunk when the source has flight volumes.
std::vector<uint8_t> WriteNavMeshImage(const NavMeshSource& mesh, WordOrder order);

/// A *.nav.txt source into its image (little-endian); false with "name:line: problem".
bool ConvertNavMeshSource(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes,
                          std::string* error);

}  // namespace packer
