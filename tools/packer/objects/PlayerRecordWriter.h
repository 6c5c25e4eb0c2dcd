#pragma once
// Lays out the tagged record of the player object (family 130): its head, the count of its
// controllers and a pointer to their definitions, which follow the record with all they
// point at.
//
//   std::vector<packer::StateControlDefinitionSource> controllers = ...;   // one per controller
//   const packer::ByteLayout record = packer::PlayerRecord(controllers);
//   object.record = record.bytes;  object.recordPointers = record.pointers;

#include <vector>

#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/objects/StateControlWriter.h"

namespace packer {

ByteLayout PlayerRecord(const std::vector<StateControlDefinitionSource>& controllers);

}  // namespace packer
