/*
 * Collects function pointers and their arguments under a mutex, then runs them in posting order on
 * the thread that calls Run. Both Post forms fill the same list and leave the other kind's pointer
 * null, which is how Run tells them apart.
 */
#include "game/net/session/NetDeferredCalls.h"

#include <utility>

#include "game/net/objects/NetObject.h"
#include "net/objects/RefTemplate.h"

namespace zyn {

// The argument is kept as a bare pointer: what it points to must last until Run has made the call.
void NetDeferredCalls::Post(Call call, void* argument) {
  std::lock_guard<std::mutex> hold(mutex_);
  records_.push_back({Corvane::DOHandle(), call, nullptr, argument});
}

void NetDeferredCalls::Post(Corvane::DOHandle object, ObjectCall call, void* argument) {
  std::lock_guard<std::mutex> hold(mutex_);
  records_.push_back({object, nullptr, call, argument});
}

void NetDeferredCalls::Run() {
  std::vector<Record> due;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    // Taking the whole list lets the calls run unlocked, so one that posts again does not deadlock
    // on the non-recursive mutex.
    due.swap(records_);
  }
  for (const Record& record : due) {
    if (record.call != nullptr) {
      record.call(record.argument);
      continue;
    }
    // A handle that no longer resolves skips its call.
    Corvane::RefTemplate<NetObject> target(record.object);
    if (NetObject* object = target.GetTyped()) record.objectCall(*object, record.argument);
  }
}

size_t NetDeferredCalls::GetPendingCount() {
  std::lock_guard<std::mutex> hold(mutex_);
  return records_.size();
}

}  // namespace zyn
