#include "net/kit/threads/SingleThreadCallPolicy.h"

#include "net/kit/threads/ThreadVariable.h"

namespace Corvane {

void SingleThreadCallPolicy::Enter() {
  if (depth_ == 0) owner_ = GetCurrentThreadID();
  ++depth_;
}

void SingleThreadCallPolicy::Leave() {
  if (depth_ == 0) return;
  if (depth_ == 1) owner_ = kNoOwner;
  --depth_;
}

bool SingleThreadCallPolicy::IsOwner() const { return owner_ != kNoOwner && owner_ == GetCurrentThreadID(); }

}  // namespace Corvane
