#pragma once
// The mesh records an object's data names for its birth (a prop's family record at +36): a
// list whose type word is negative when it is to be applied, followed by its records, one
// 32-bit segment mask each. They apply as the variation of multi-piece objects does: to a mesh
// that hides no segment yet (nothing has overridden it), each mask shows one of its segments
// at random and hides the rest.
//
//   if (!zyn::ApplyMeshRecords(*prop, list, section, size)) Log("its mesh records are refused");

#include <cstddef>
#include <cstdint>

namespace zyn {

class Instance;

/// The head of a mesh record list; `count` uint32_t masks follow it (bit p: segment 31 - p).
struct MeshRecordList {
  int32_t type;    ///< negative: applied; 0 or above: kept but not applied
  uint32_t count;  ///< masks after the head
};
static_assert(sizeof(MeshRecordList) == 8 && offsetof(MeshRecordList, count) == 4);

/// The type the packer writes: a list to apply.
inline constexpr int32_t kAppliedMeshRecords = -1;

/// The masks of a list.
inline const uint32_t* MeshRecordMasks(const MeshRecordList& list) { return reinterpret_cast<const uint32_t*>(&list + 1); }

/// Applies the list when it and its masks lie inside [section, section + size); false
/// (nothing applied) when they do not. A list that is not to be applied, or a mesh that
/// already hides a segment, is left as it is (true).
bool ApplyMeshRecords(Instance& instance, const MeshRecordList* list, const void* section, size_t size);

}  // namespace zyn
