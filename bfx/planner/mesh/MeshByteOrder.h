#pragma once
// Converts a planner mesh resource stored big-endian into the machine's order, in place.
// Every length the conversion follows is read from the bytes it converts, so each step
// first checks that what it is about to convert lies inside its chunk, and inside the
// resource; a chunk whose sizes do not hold ends the conversion there (the chunk checks
// refuse it afterwards).
//
//   if (header->byteOrder != 0) bfx::ConvertMeshByteOrder(resource, resourceBytes);

#include <cstddef>
#include <cstdint>

namespace bfx {

/// Converts the `length` bytes of the resource at `resource` (at least its 12-byte header):
/// the byte-order word toggles to 0, then the header, each chunk's header, areas, edges and
/// area tree are converted.
void ConvertMeshByteOrder(uint8_t* resource, size_t length);

}  // namespace bfx
