#pragma once
// Writes a hard-accessory definition (engine/anim/layered/bones/HardAccessorySet.h): the definition
// record, then its body descriptions, the list pointer noted in the layout.
//
//   uint32_t definition = packer::WriteHardAccessories(layout, {belt, quiver});

#include <cstdint>
#include <vector>

#include "engine/anim/layered/bones/HardAccessorySet.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

/// Appends the definition and its descriptions; returns the definition's offset.
uint32_t WriteHardAccessories(ByteLayout& out, const std::vector<zyn::HardAccessoryDescription>& bodies);

}  // namespace packer
