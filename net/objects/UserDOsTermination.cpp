#include "net/objects/UserDOsTermination.h"

#include "net/kit/core/MainLockHold.h"
#include "net/objects/DOSubset.h"

namespace Corvane {

JobClearUserDOs::JobClearUserDOs(DOSubset& subset) : StepSequenceJob(u"JobClearUserDOs"), subset_(subset) {
  subset_.AddRef();
  SetNextStep(Step(&JobClearUserDOs::ClearUserDOs, u"JobClearUserDOs::ClearUserDOs"));
}

JobClearUserDOs::~JobClearUserDOs() { subset_.Release(); }

void JobClearUserDOs::ClearUserDOs() {
  MainLockHold hold;
  if (subset_.Terminate() == SystemComponent::kTerminated) {
    Finish();
  } else {
    Delay(kRetryMs);
  }
}

}  // namespace Corvane
