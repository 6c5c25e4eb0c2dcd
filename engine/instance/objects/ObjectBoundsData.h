#pragma once
// Checks the bounds an object's section carries for its drawables before anything reads
// them: the object data's box margin and transform box, each model's own box and its bone
// bounds, which must lie inside the section and hold finite, ordered values.
//
//   if (const char* why = zyn::FindObjectBoundsFault(*data, block, size)) FatalError(...);

#include <cstdint>

namespace zyn {

struct ObjectSectionData;

/// Why the bounds of the object data in the `size` bytes at `block` cannot be used, or null
/// when they can. The model table and every model it names lie inside the block (an empty
/// slot takes the shared default model later).
const char* FindObjectBoundsFault(const ObjectSectionData& data, const uint8_t* block, uint32_t size);

}  // namespace zyn
