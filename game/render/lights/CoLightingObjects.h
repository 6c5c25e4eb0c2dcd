#pragma once
// The objects registered with the co-lighting renderer: at most 128, in the order they came;
// the renderer reads the list each frame. Runtime only; an entry is an object's address and
// is never followed here.
//
//   zyn::AddCoLightingObject(object);     // false when the list is full
//   zyn::RemoveCoLightingObject(object);  // the last entry takes its place
//
// Main thread only.

#include <cstdint>
#include <span>

namespace zyn {

inline constexpr uint32_t kCoLightingObjectCapacity = 128;

/// Appends the object; false, and nothing changes, when the list is full.
bool AddCoLightingObject(const void* object);
/// Removes the first entry of the object, moving the last entry into its place; false when
/// it is not listed.
bool RemoveCoLightingObject(const void* object);
std::span<const void* const> CoLightingObjects();
void ClearCoLightingObjects();

}  // namespace zyn
