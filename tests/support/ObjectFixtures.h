#pragma once
// Object sources for tests that pack object sections.

#include <cstdint>

#include "tools/packer/archives/ObjectFileWriter.h"

namespace test {

/// An object with the given id and every other field at its default.
inline packer::ObjectContents ObjectOf(uint32_t objectId) {
  packer::ObjectContents object;
  object.objectId = objectId;
  return object;
}

}  // namespace test
