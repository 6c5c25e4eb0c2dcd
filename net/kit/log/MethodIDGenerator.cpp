/*
 * Keeps one process-wide table from method name to number, built on first use; its lock guards
 * both the map and the next number.
 */
#include "net/kit/log/MethodIDGenerator.h"

#include <map>

#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/Log.h"
#include "net/kit/text/String.h"
#include "net/kit/threads/CriticalSection.h"

namespace Corvane {

namespace {

constexpr uint16_t kFirstMethodId = 1;

struct MethodIds {
  std::map<String, uint16_t> ids;  // ordered by String's ordinal order
  uint16_t next = kFirstMethodId;
  CriticalSection lock{kLockLevelDefault};
};

MethodIds& Ids() {
  static MethodIds ids;
  return ids;
}

}  // namespace

uint16_t MethodIDGenerator::Register(const char16_t* name) {
  MethodIds& ids = Ids();
  ScopedCS hold(ids.lock);
  // A known name keeps its entry and the offered number goes unused, so next moves on only for a
  // new one: registering A, B, A gives 1, 2, 1.
  const auto [entry, added] = ids.ids.try_emplace(String(name), ids.next);
  if (added) ++ids.next;
  return entry->second;
}

uint16_t MethodIDGenerator::GetID(const char16_t* name) {
  MethodIds& ids = Ids();
  {
    ScopedCS hold(ids.lock);
    const auto found = ids.ids.find(String(name));
    if (found != ids.ids.end()) return found->second;
  }
  if (EventLog::GetInstance().Passes(kLogError)) {
    StringStream text;
    text.Append("MethodIDGenerator::GetID - Method ").Append(name).Append(" is incorrectly defined");
    Trace(kLogError, text);
  }
  SignalErrorCode(kWarningCallbackNotDefined);
  return 0;
}

void MethodIDGenerator::Reset() {
  MethodIds& ids = Ids();
  ScopedCS hold(ids.lock);
  ids.ids.clear();
  ids.next = kFirstMethodId;
}

}  // namespace Corvane
