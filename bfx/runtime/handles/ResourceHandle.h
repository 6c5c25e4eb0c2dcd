#pragma once
// A one-word counted reference to a middleware object through its handle block: callers
// keep these, never raw pointers. An empty handle (no block) is a valid value that names
// nothing; a handle whose object went answers IsValid false until it is released.
//
//   bfx::ResourceHandle space = bfx::ResourceHandle::To(bfx::GetDefaultSpace());
//   if (space.IsValid()) use(space.Resolve());
//   space.Reset();

#include <cstdint>

namespace bfx {

class HandleBlock;
class HandleTargetBase;

class ResourceHandle {
 public:
  /// An empty handle. Takes no lock.
  ResourceHandle() = default;
  ResourceHandle(const ResourceHandle& other) { CopyFrom(other); }
  ResourceHandle& operator=(const ResourceHandle& other) {
    Assign(other);
    return *this;
  }
  ~ResourceHandle() { Release(); }

  /// A handle to `target` (empty for null).
  static ResourceHandle To(HandleTargetBase* target);
  /// A handle that takes over one reference the caller already holds on `block`.
  static ResourceHandle Adopt(HandleBlock* block);

  /// Takes the other handle's block and a reference to it (this handle must be empty).
  void CopyFrom(const ResourceHandle& other);
  /// Drops this handle's block and takes the other's; nothing when both name one block.
  void Assign(const ResourceHandle& other);
  /// Drops the block; the handle is empty afterwards.
  void Reset();
  /// As Reset, but nothing at all once no context exists.
  void Release();

  /// The handle has a block and the block a target.
  bool IsValid() const;
  /// The target, or null.
  HandleTargetBase* Resolve() const;
  /// Both name the same target (empty handles a null one).
  bool SameTarget(const ResourceHandle& other) const;
  /// The block's state (0 for an empty handle).
  int32_t GetState() const;
  HandleBlock* GetBlock() const { return block_; }

 private:
  HandleBlock* block_ = nullptr;
};

}  // namespace bfx
