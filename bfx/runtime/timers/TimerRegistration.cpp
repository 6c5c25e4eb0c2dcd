/*
 * Chains timers into a global doubly linked list, newest at the front, and numbers them as they
 * are constructed.
 */
#include "bfx/runtime/timers/TimerRegistration.h"

namespace bfx {
namespace {
// Written during static initialisation and at exit only.
TimerRegistration* g_firstTimer = nullptr;
// A constant initialiser, so the count is ready before timers in other source files are
// constructed.
int32_t g_timerCount = 0;
}  // namespace

TimerRegistration::TimerRegistration(const char* name) : next_(g_firstTimer), name_(name), index_(g_timerCount++) {
  if (next_ != nullptr) next_->previous_ = this;
  g_firstTimer = this;
}

// The count is not lowered, so the remaining indices stay valid and none is reused.
TimerRegistration::~TimerRegistration() {
  if (g_firstTimer == this) g_firstTimer = next_;
  if (previous_ != nullptr) previous_->next_ = next_;
  if (next_ != nullptr) next_->previous_ = previous_;
}

TimerRegistration* TimerRegistration::GetFirst() { return g_firstTimer; }

int32_t TimerRegistration::GetCount() { return g_timerCount; }

}  // namespace bfx
