/*
 * Takes the session's role and master from the session object and holds the slot that starts out
 * on these least answers.
 */
#include "net/objects/DOEnvironment.h"

#include "net/objects/DOOperations.h"
#include "net/objects/builtin/Session.h"

namespace Corvane {

uint32_t LeastDOEnvironment::GetSessionRole() { return Session::GetLocalRole(); }

DOHandle LeastDOEnvironment::GetSessionMasterStation() {
  Session* session = Session::GetInstance();
  return session != nullptr ? session->GetMasterStation().GetHandle() : DOHandle();
}

// Ownership came with the call, so dropping the operation means deleting it.
void LeastDOEnvironment::QueueOnStation(DOHandle, DOOperation* operation) { delete operation; }

zyn::ServiceSlot<DOEnvironment>& DOEnvironmentSlot() {
  static LeastDOEnvironment least;
  static zyn::ServiceSlot<DOEnvironment> slot(least);
  return slot;
}

}  // namespace Corvane
