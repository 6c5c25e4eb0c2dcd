#include "net/objects/protocol/JobChangeConnection.h"

#include "net/objects/protocol/StationManager.h"

namespace Corvane {

JobChangeConnection::JobChangeConnection(DOHandle station, bool connects, const char16_t* name)
    : Job(name), station_(station), connects_(connects) {}

JobChangeConnection::~JobChangeConnection() { NotifyDone(); }

void JobChangeConnection::NotifyDone() {
  StationManager* manager = manager_;
  manager_ = nullptr;
  if (manager != nullptr) manager->OnJobDone(*this);
}

}  // namespace Corvane
