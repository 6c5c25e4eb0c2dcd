#pragma once
// Design data (section type 7): designer tables kept as blocks per resource id, each with a
// 16-byte header in front of the data, and the resource-type handlers told when a block of
// their kind is loaded, constructed and released.
//
//   const LightDescription* light = static_cast<const LightDescription*>(zyn::FindDTPData(id));
//   if (light == nullptr) ...                // not loaded, or not constructed yet

#include <cstdint>

#include "engine/core/containers/HashTable.h"
#include "engine/resource/ResolveSection.h"

namespace zyn {

class DTPDataSection final : public ResolveSection {
 public:
  /// The header in front of each block's data.
  struct BlockHeader {
    uint16_t useCount;
    uint16_t param;
    uint8_t state;         // kLoading or kReady
    uint8_t resourceType;  // picks the resource-type handler
    uint8_t reserved0[2];
    uint32_t recordSize;   // the bytes the section record gave
    uint8_t reserved1[4];
  };
  static_assert(sizeof(BlockHeader) == 16);
  static constexpr uint8_t kReady = 0;
  static constexpr uint8_t kLoading = 1;

  ~DTPDataSection() override;

  /// One more use of an existing block (existed), else a new block of size + 16 bytes.
  ResolveHandle AllocateTyped(uint32_t id, uint8_t subType, uint16_t param, uint32_t size, bool* existed) override;
  /// A new block of the new record's size under the same id, keeping the use count.
  void Replace(ResolveHandle handle, const ResolveSectionRecord& record) override;
  /// One use less; the last tells the resource type and frees the block.
  void ReleaseResource(ResolveHandle handle) override;
  /// One use less; the last frees the block without telling the resource type.
  void ReleaseIncompleteResource(ResolveHandle handle) override;
  uint32_t Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t offset) override;
  /// Tells the resource type that the bytes are in.
  void Loaded(ResolveHandle handle, const ResolveSectionRecord& record) override;
  /// Marks the block ready and tells the resource type.
  void Construct(ResolveHandle handle, const ResolveSectionRecord& record) override;
  bool MatchesFirstRecordKind(const ResolveSectionRecord& record) override;
  void* GetData(ResolveHandle handle) override;
  uint32_t GetSize(ResolveHandle handle) override;
  /// The record's size (0 when absent).
  uint32_t GetRecordSize(ResolveHandle handle) override;
  int32_t GetUseCount(ResolveHandle handle) override;
  int32_t GetUseCountOrZero(ResolveHandle handle) override;
  uint16_t GetParam(ResolveHandle handle) override;
  /// The id while its block exists and is in use, else -1.
  ResolveHandle Find(uint32_t id) override;

  /// The data of a constructed block, null otherwise; `size` (optional) gets its record's bytes.
  void* FindReady(uint32_t id, uint32_t* size = nullptr) const;
  /// True when a block exists for the id.
  bool Has(uint32_t id) const { return blocks_.Contains(id); }

 private:
  BlockHeader* BlockOf(ResolveHandle handle) const;
  BlockHeader* NewBlock(uint32_t size, uint16_t useCount, uint16_t param, uint8_t resourceType);
  void Remove(ResolveHandle handle, bool tellResourceType);

  HashMap<uint32_t, BlockHeader*> blocks_;
};
static_assert(sizeof(DTPDataSection::BlockHeader) == 16);

/// The data of a constructed design-data resource, null when absent or not ready.
void* FindDTPData(uint32_t id);
/// As FindDTPData, also giving the bytes of the block's record (0 when absent).
void* FindDTPData(uint32_t id, uint32_t* size);
/// True when a design-data block exists for the id.
bool HasDTPData(uint32_t id);

}  // namespace zyn
