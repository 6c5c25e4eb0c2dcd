#include "net/kit/threads/CriticalSection.h"

namespace Corvane {

void CriticalSection::Lock() {
  section_.Enter();
  ++lockedDepth_;  // under the lock
}

void CriticalSection::Unlock() {
  --lockedDepth_;
  section_.Leave();
}

}  // namespace Corvane
