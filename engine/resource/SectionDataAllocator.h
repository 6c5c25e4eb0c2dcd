#pragma once
// The allocator of section memory for the generic, collision, animation and design-data
// handlers: the default heap, so every block has a low address that fits a data word.

#include "engine/core/memory/Allocator.h"

namespace zyn {

/// The section data allocator: the default heap.
Allocator& SectionDataAllocator();

}  // namespace zyn
