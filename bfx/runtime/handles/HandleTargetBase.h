#pragma once
// The base of every middleware object a handle can name (spaces, resources, obstacles,
// links, movers, paths, repulsors, volumes). Its block is made when a handle to it is
// first asked for; when the object goes its block loses the target and reads gone.
//
//   bfx::ResourceHandle handle = bfx::ResourceHandle::To(space);
//   delete space;                // handle.IsValid() is false from here on

#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class HandleBlock;

class HandleTargetBase : public MemoryObject {
 public:
  HandleTargetBase() = default;
  virtual ~HandleTargetBase();
  HandleTargetBase(const HandleTargetBase&) = delete;
  HandleTargetBase& operator=(const HandleTargetBase&) = delete;

  /// The target's block (made and bound on first use) with one reference added for the
  /// caller; null for a null target.
  static HandleBlock* GetHandle(HandleTargetBase* target);
  HandleBlock* GetBlock() const { return block_; }

 private:
  friend class HandleBlock;
  HandleBlock* block_ = nullptr;
};

}  // namespace bfx
