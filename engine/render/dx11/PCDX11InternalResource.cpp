/*
 * Ties a resource to its device manager's list from construction to destruction, and passes
 * asynchronous creation to the manager's queue. RequestCreate raises a pending flag, and both
 * waiting methods poll it until ClearPending lowers it.
 */
#include "engine/render/dx11/PCDX11InternalResource.h"

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "platform/threads/Thread.h"

namespace zyn {
namespace {
constexpr uint32_t kCreateWaitMs = 1;
}  // namespace

PCDX11InternalResource::PCDX11InternalResource(PCDX11DeviceManager* manager) : manager_(manager) {
  if (manager_ != nullptr) manager_->LinkResource(this);
}

PCDX11InternalResource::~PCDX11InternalResource() {
  if (manager_ != nullptr) manager_->UnlinkResource(this);
}

void PCDX11InternalResource::CreateIfDeviceExists() {
  // During a notification walk the call is left to the walk, which reaches this resource at the
  // list's tail; calling here too would create its objects twice.
  if (manager_ != nullptr && manager_->GetDevice() != nullptr && !manager_->IsNotifying()) OnCreateDevice();
}

PCDX11AsyncCreateResource::~PCDX11AsyncCreateResource() { CancelOrWaitForCreate(); }

void PCDX11AsyncCreateResource::CancelOrWaitForCreate() {
  if (!IsCreatePending() || GetManager() == nullptr) return;
  // Not taken yet: the worker skips it. Taken: wait until its creation is over.
  if (!GetManager()->CancelCreate(this)) {
    while (IsCreatePending()) platform::SleepMs(kCreateWaitMs);
  }
}

void PCDX11AsyncCreateResource::RequestCreate(uintptr_t argument) {
  // Raised before queueing: the worker may finish before QueueCreate returns, and a flag set
  // afterwards would stay up for good.
  pending_.store(true, std::memory_order_release);
  GetManager()->QueueCreate(this, argument);
}

void PCDX11AsyncCreateResource::WaitForCreate() {
  if (!IsCreatePending()) return;
  GetManager()->PromoteCreate(this);
  while (IsCreatePending()) platform::SleepMs(kCreateWaitMs);
}

}  // namespace zyn
