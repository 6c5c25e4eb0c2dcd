#pragma once
// Zeroed memory for vertex and stream declarations: from zyn::g_declAllocator when it is
// set, else the global heap.

#include <cstddef>

namespace zyn {

void* AllocDeclMemory(size_t bytes);
void FreeDeclMemory(void* block);

}  // namespace zyn
