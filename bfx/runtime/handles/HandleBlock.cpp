/*
 * Ties a target object to a counted block through which handles reach it. GetHandle creates and
 * binds a block on first request, and the target's destructor detaches it. The mode chosen at
 * creation decides whether the last Release also deletes the target.
 */
#include "bfx/runtime/handles/HandleBlock.h"

#include "bfx/runtime/handles/HandleTargetBase.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/tasks/SystemMCore.h"

namespace bfx {
HandleBlock* HandleBlock::Create(Mode mode) {
  HandleBlock* block = new (kCategorySystem) HandleBlock();
  block->word_ = uint32_t{mode} << kModeShift;
  return block;
}

void HandleBlock::Bind(HandleTargetBase* target) {
  if (target_ != nullptr) return;
  SetState(kBound);
  if (target == nullptr) return;
  target_ = target;
  target->block_ = this;
  // In counted modes the target holds one reference itself, which its destructor gives back, so
  // the block lasts at least as long as its target.
  if (IsCounted()) AddRef();
}

void HandleBlock::MarkPending() {
  if (GetState() == kUnbound) SetState(kPending);
  else if (GetState() == kBound) SetState(kBoundPending);
}

void HandleBlock::Release() {
  SetCount(GetCount() - 1);
  if (GetCount() != 0) return;
  if (GetMode() == kOwning) {
    // Pending tasks are cancelled while the target and the block still exist.
    if (IsPending()) g_system->multicore->CancelTasksFor(this);
    delete target_;
  }
  delete this;
}

HandleTargetBase::~HandleTargetBase() {
  if (block_ == nullptr || block_->GetTarget() != this) return;
  const MiddlewareLock lock;
  block_->LoseTarget();
  if (block_->IsCounted()) block_->Release();
}

HandleBlock* HandleTargetBase::GetHandle(HandleTargetBase* target) {
  if (target == nullptr) return nullptr;
  const MiddlewareLock lock;
  if (target->block_ == nullptr) HandleBlock::Create(HandleBlock::kCounted)->Bind(target);
  target->block_->AddRef();
  return target->block_;
}

}  // namespace bfx
