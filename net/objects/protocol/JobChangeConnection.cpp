/*
 * Reports a station's connection job to its manager as done, at most once, with the destructor as
 * the last chance.
 */
#include "net/objects/protocol/JobChangeConnection.h"

#include "net/objects/protocol/StationManager.h"

namespace Corvane {

JobChangeConnection::JobChangeConnection(DOHandle station, bool connects, const char16_t* name)
    : StepSequenceJob(name), station_(station), connects_(connects) {}

JobChangeConnection::~JobChangeConnection() { NotifyDone(); }

void JobChangeConnection::NotifyDone() {
  if (notified_) return;
  // Set before the manager is called, so a nested call returns at once.
  notified_ = true;
  StationManager* manager = manager_;
  manager_ = nullptr;
  if (manager != nullptr) manager->OnJobDone(*this);
}

}  // namespace Corvane
