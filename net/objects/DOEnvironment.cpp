#include "net/objects/DOEnvironment.h"

#include "net/objects/DOOperations.h"

namespace Corvane {

void LeastDOEnvironment::QueueOnStation(DOHandle, DOOperation* operation) { delete operation; }

zyn::ServiceSlot<DOEnvironment>& DOEnvironmentSlot() {
  static LeastDOEnvironment least;
  static zyn::ServiceSlot<DOEnvironment> slot(least);
  return slot;
}

}  // namespace Corvane
