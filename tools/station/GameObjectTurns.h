#pragma once
// What the station's runs of the game's generated classes share: turning the station until
// something holds, finding the duplicas another station masters here, publishing what was
// made, and a call to an object's master.
//
//   const bool arrived = TurnUntil(turn, deadline, [&] { return FindDuplica<K>(kit, id) != nullptr; });

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "net/kit/calls/CallContext.h"
#include "net/kit/core/MainLockHold.h"
#include "net/objects/DOStore.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/protocol/RMCContext.h"
#include "tools/station/StationKit.h"

namespace station {

/// One turn of the station's loop (the kit's scheduler and the station's own duties).
using Turn = std::function<void()>;

/// Turns until `done` (asked under the main lock) holds or the deadline passes; whether it held.
template <class Done>
bool TurnUntil(const Turn& turn, Clock::time_point deadline, Done done) {
  for (;;) {
    {
      Corvane::MainLockHold hold;
      if (done()) return true;
    }
    if (Clock::now() >= deadline) return false;
    turn();
  }
}

/// The objects of the class that other stations master here.
template <class K>
std::vector<K*> FindDuplicas(StationKit& kit, uint32_t classId) {
  std::vector<K*> found;
  for (Corvane::DuplicatedObject* object : kit.GetStore().GetDuplicas()) {
    if (object->PeekHandle().GetClassId() == classId && object->HasFlag(Corvane::DuplicatedObject::kFlagMainRef))
      found.push_back(static_cast<K*>(object));
  }
  return found;
}

/// The first object of the class that another station masters here, or null.
template <class K>
K* FindDuplica(StationKit& kit, uint32_t classId) {
  const std::vector<K*> found = FindDuplicas<K>(kit, classId);
  return found.empty() ? nullptr : found.front();
}

/// Publishes the object made (a master of this station); false when it is null or refused,
/// which it prints on a line that starts with `run` ("GAME", "WORLD").
template <class K>
bool PublishMade(K* object, const char* run, const char* what) {
  if (object == nullptr) {
    std::printf("%s failed: the %s could not be made\n", run, what);
    return false;
  }
  if (!object->Publish(0)) {
    std::printf("%s failed: the %s could not be published\n", run, what);
    return false;
  }
  return true;
}

/// A call to the object's master, answered.
inline Corvane::RMCContext* NewCallToMaster() {
  auto* call = new Corvane::RMCContext(Corvane::DOHandle(), false);
  call->AddFlags(Corvane::CallContext::kToMaster);
  return call;
}

/// Waits until every call ended; true when all succeeded. Releases them.
inline bool AwaitAnswers(std::vector<Corvane::RMCContext*>& calls, const Turn& turn, Clock::time_point deadline) {
  TurnUntil(turn, deadline, [&] {
    for (Corvane::RMCContext* call : calls)
      if (!Corvane::CallContext::IsTerminal(call->GetState())) return false;
    return true;
  });
  bool answered = true;
  for (Corvane::RMCContext* call : calls) {
    answered = answered && call->GetState() == Corvane::CallContext::kSucceeded;
    call->Release();
  }
  calls.clear();
  return answered;
}

}  // namespace station
