#pragma once
// Handlers whose resources are plain blocks of section memory: the generic section (type 0)
// and collision meshes (type 13). The handle is the block's low address as a 32-bit value,
// so Find answers its argument: a resource-id relocation to such a section keeps the id.
//
//   ResolveHandle h = generic.Allocate(id, param, size, &existed);   // existed stays false
//   generic.Fill(h, bytes, count, offset);                            // copies to block + offset

#include "engine/resource/ResolveSection.h"

namespace zyn {

class BlockSection : public ResolveSection {
 public:
  /// A fresh block of `size` bytes from the section data allocator.
  ResolveHandle Allocate(uint32_t id, uint16_t param, uint32_t size, bool* existed) override;
  /// Frees the block.
  void ReleaseResource(ResolveHandle handle) override;
  /// Copies to the block + offset; takes everything.
  uint32_t Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t offset) override;
  void Loaded(ResolveHandle handle, const ResolveSectionRecord& record) override;
  /// The block.
  void* GetData(ResolveHandle handle) override;
  /// The allocator's block size.
  uint32_t GetSize(ResolveHandle handle) override;
  /// 1: a block has one user.
  int32_t GetUseCount(ResolveHandle handle) override;
  int32_t GetUseCountOrZero(ResolveHandle handle) override;
  /// The id itself.
  ResolveHandle Find(uint32_t id) override;
};

/// Section type 0.
class GenericSection final : public BlockSection {};
/// Section type 13.
class CollisionMeshSection final : public BlockSection {};

/// Section type 1: sections whose bytes are dropped.
class EmptySection final : public ResolveSection {
 public:
  /// existed = true, handle 0: nothing is read.
  ResolveHandle Allocate(uint32_t id, uint16_t param, uint32_t size, bool* existed) override;
  uint32_t Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t offset) override;
  void Loaded(ResolveHandle handle, const ResolveSectionRecord& record) override;
  void* GetData(ResolveHandle handle) override;
  uint32_t GetSize(ResolveHandle handle) override;
  int32_t GetUseCount(ResolveHandle handle) override;
  int32_t GetUseCountOrZero(ResolveHandle handle) override;
  /// -1: never found.
  ResolveHandle Find(uint32_t id) override;
};

}  // namespace zyn
