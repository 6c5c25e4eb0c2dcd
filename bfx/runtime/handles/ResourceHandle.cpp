/*
 * Passes block references between handles, taking the middleware lock around each count change and
 * target read. The lock guards the block, not block_ itself, so two threads must not change one
 * handle at once. A handle keeps its block alive, not the target.
 */
#include "bfx/runtime/handles/ResourceHandle.h"

#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/handles/HandleTargetBase.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {

ResourceHandle ResourceHandle::To(HandleTargetBase* target) { return Adopt(HandleTargetBase::GetHandle(target)); }

// Adds no reference, since GetHandle already counted one for the caller.
ResourceHandle ResourceHandle::Adopt(HandleBlock* block) {
  ResourceHandle handle;
  handle.block_ = block;
  return handle;
}

void ResourceHandle::CopyFrom(const ResourceHandle& other) {
  if (other.block_ == nullptr) return;
  const MiddlewareLock lock;
  block_ = other.block_;
  block_->AddRef();
}

void ResourceHandle::Assign(const ResourceHandle& other) {
  // Also covers self-assignment, which could otherwise drop the last reference before taking it
  // again.
  if (block_ == other.block_) return;
  const MiddlewareLock lock;
  if (block_ != nullptr) block_->Release();
  block_ = other.block_;
  if (block_ != nullptr) block_->AddRef();
}

void ResourceHandle::Reset() {
  if (block_ == nullptr) return;
  const MiddlewareLock lock;
  block_->Release();
  block_ = nullptr;
}

void ResourceHandle::Release() {
  // Without a context block_ is left as it stands, so static handles may outlive the system.
  if (g_system != nullptr) Reset();
}

bool ResourceHandle::IsValid() const { return Resolve() != nullptr; }

HandleTargetBase* ResourceHandle::Resolve() const {
  if (block_ == nullptr) return nullptr;
  const MiddlewareLock lock;
  return block_->GetTarget();
}

// Two handles whose targets are gone compare equal, as both resolve to null.
bool ResourceHandle::SameTarget(const ResourceHandle& other) const { return Resolve() == other.Resolve(); }

int32_t ResourceHandle::GetState() const {
  if (block_ == nullptr) return 0;
  const MiddlewareLock lock;
  // The state field read as a signed 4-bit value.
  return static_cast<int32_t>(static_cast<uint32_t>(block_->GetState()) << 28) >> 28;
}

}  // namespace bfx
