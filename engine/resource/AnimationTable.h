#pragma once
// The animation table: loaded animations by id (0 to 21999), each a block of section memory
// with a use count. The animation section handler fills it; object data maps its animation
// lists through it.
//
//   uint32_t answer = zyn::AllocateAnimation(id, size);   // odd: the block is new, read it
//   memcpy(zyn::GetAnimationData(id), bytes, size);
//   ...
//   zyn::ReleaseAnimation(id);                            // the last use frees the block

#include <cstdint>

namespace zyn {

/// Animation ids run from 0 to this count minus one.
inline constexpr uint32_t kAnimationIdCount = 22000;

/// One more use of the id: (id * 2) + 1 when it had none (a block of `size` is taken), else id * 2.
/// Fatal for an id outside the table.
uint32_t AllocateAnimation(uint32_t id, uint32_t size);
/// The id when it is in use, else -1.
int32_t FindAnimation(uint32_t id);
/// Uses of the id (0 outside the table).
uint32_t GetAnimationUseCount(uint32_t id);
/// One use less; the last frees the block.
void ReleaseAnimation(uint32_t id);
/// One more use and true when the id is in use, else false.
bool TryAddAnimationUse(uint32_t id);
/// One row of an object's animation list.
struct AnimationListRecord {
  uint16_t id;          // 0: none
  int16_t resolved;     // the id while its data is loaded, else -1
  uint32_t eventOwner;  // the row's event owner record
  uint32_t word;
};
static_assert(sizeof(AnimationListRecord) == 12);

/// Sets each row's resolved id: the id when it is not 0 and loaded, else -1.
void ResolveAnimationList(AnimationListRecord* records, uint32_t count);
/// Empties the table: every block is freed and every count becomes 0 (game initialisation,
/// with the object list).
void ClearAnimationTables();
/// Marks a loaded id whose data failed its check: it keeps its uses and block until the last
/// release, but Find, GetAnimationData and TryAddAnimationUse no longer hand it out.
void RefuseAnimation(uint32_t id);
/// The block of an id in use, refused or not (for the loader, which fills and checks it).
void* GetAnimationBlock(uint32_t id);
/// The usable size of that block, 0 when the id is not in use.
uint32_t GetAnimationBlockSize(uint32_t id);
/// The block of a loaded animation, null when not loaded or refused.
void* GetAnimationData(uint32_t id);
/// The usable size of a loaded animation's block, 0 when not loaded.
uint32_t GetAnimationSize(uint32_t id);

}  // namespace zyn
