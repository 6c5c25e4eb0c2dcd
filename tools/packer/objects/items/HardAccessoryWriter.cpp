/*
 * Appends a definition record with a count and a pointer, then the descriptions as one array for
 * that pointer.
 */
#include "tools/packer/objects/items/HardAccessoryWriter.h"

#include <cstddef>

namespace packer {

uint32_t WriteHardAccessories(ByteLayout& out, const std::vector<zyn::HardAccessoryDescription>& bodies) {
  const uint32_t at = out.Append(sizeof(zyn::HardAccessoryDefinition));
  out.Put(at + offsetof(zyn::HardAccessoryDefinition, count), static_cast<uint32_t>(bodies.size()));
  // An empty list appends no array and leaves the pointer word untouched.
  if (!bodies.empty()) out.Point(at + offsetof(zyn::HardAccessoryDefinition, descriptions), out.AppendArray(bodies));
  return at;
}

}  // namespace packer
