#pragma once
// Blocks of fixed-size slots for one type of dynamic object. A block's memory holds its
// constructed objects; its free slots are a stack (slot 0 on top when it is new). Slots come
// from the last block first, then a new block, then the earlier blocks; a block that has been
// entirely free for long enough is given back by Trim.
//
//   zyn::DynObjBase* object = nullptr;
//   const uint32_t handle = pool.Alloc(&object, nowMs);   // slot part 0xFFF: none left
//   pool.Free(handle, nowMs);

#include <cstdint>
#include <vector>

namespace zyn {

class DynObjBase;

/// Makes a block's `count` objects (constructed) for the user data's type; frees them.
using DynObjTypeCreate = void* (*)(uint32_t count, uint32_t userData);
using DynObjTypeDestroy = void (*)(void* memory, uint32_t userData);
/// The object of a slot in a block's memory.
using DynObjAt = DynObjBase* (*)(void* memory, uint32_t slot);

struct DynObjBlock {
  uint32_t slotCount = 0;
  uint32_t elementSize = 0;
  void* memory = nullptr;
  std::vector<uint16_t> freeSlots;  ///< a stack: back() is popped first
  uint32_t idleSince = 0;           ///< game milliseconds when it last became entirely free
  DynObjTypeCreate create = nullptr;
  DynObjTypeDestroy destroy = nullptr;
  uint32_t userData = 0;

  bool EntirelyFree() const { return freeSlots.size() == slotCount; }
};

class DynObjPool {
 public:
  /// The slot part of a handle that names no slot.
  static constexpr uint32_t kNoSlot = 0xFFFu;
  static constexpr uint32_t kBlockShift = 12;
  static constexpr uint32_t kSlotMask = 0xFFFu;
  /// Trim gives back a block entirely free for longer than this.
  static constexpr uint32_t kIdleMilliseconds = 20000;

  DynObjPool(uint32_t type, DynObjTypeCreate create, DynObjTypeDestroy destroy, DynObjAt at, uint32_t slotsPerBlock,
             uint32_t elementSize, uint32_t maxBlocks);
  /// Destroys every block.
  ~DynObjPool();
  DynObjPool(const DynObjPool&) = delete;
  DynObjPool& operator=(const DynObjPool&) = delete;

  /// A slot's pool handle with its object in `out`; kNoSlot in the slot part (out null) when
  /// every block is full and no block may be added.
  uint32_t Alloc(DynObjBase** out, uint32_t nowMs);
  /// Returns the handle's slot to its block (a handle naming no block or slot is ignored).
  void Free(uint32_t poolHandle, uint32_t nowMs);
  /// Gives back the blocks entirely free for more than kIdleMilliseconds, never the first
  /// and never one whose number a live object's handle holds: only trailing blocks go.
  void Trim(uint32_t nowMs);

  uint32_t BlockCount() const { return static_cast<uint32_t>(blocks_.size()); }
  uint32_t Type() const { return type_; }

 private:
  DynObjBlock* NewBlock(uint32_t nowMs);
  void DestroyBlock(DynObjBlock* block);
  DynObjBase* Take(uint32_t blockIndex, uint32_t* handle);

  uint32_t type_;
  DynObjTypeCreate create_;
  DynObjTypeDestroy destroy_;
  DynObjAt at_;
  uint32_t slotsPerBlock_;
  uint32_t elementSize_;
  std::vector<DynObjBlock*> blocks_;
  uint32_t maxBlocks_;
};

}  // namespace zyn
