#pragma once
// The load-time check of an object's dynamic-markup block: the block, its slope bands and its
// rope parameters (a whole rope description) must lie inside the section that carries them, and its floats must be
// numbers, before the component follows any of its words.
//
//   zyn::InstallDynamicMarkupDataHooks();   // the instance system's set-up

#include <cstddef>

namespace zyn {

struct DynamicMarkupData;

bool DynamicMarkupDataFits(const DynamicMarkupData* data, const void* section, size_t size, const char** why);
/// Registers the check for "DynamicMarkupComponent" blocks.
void InstallDynamicMarkupDataHooks();

}  // namespace zyn
