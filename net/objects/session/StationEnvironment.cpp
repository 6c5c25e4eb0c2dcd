/*
 * Answers the duplicated objects' questions about stations and the session by forwarding them to
 * the protocol's managers and the session object. Work for a remote station starts with
 * ConnectStation; while that reports connecting, QueueOnStation hands the operation to the running
 * connection job. Installation lasts as long as the object, and the protocols passed in must
 * outlive it.
 */
#include "net/objects/session/StationEnvironment.h"

#include "net/kit/core/MainLockHold.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOStore.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/protocol/DOCoreProtocols.h"
#include "net/objects/protocol/JobConnectStation.h"
#include "net/objects/session/JobListenOnWellKnown.h"
#include "net/objects/session/JobProcessFault.h"
#include "net/transport/prudp/PRUDPEndPoint.h"

namespace Corvane {

StationEnvironment::StationEnvironment(DOCoreProtocols& protocols)
    : protocols_(protocols), use_(DOEnvironmentSlot(), *this) {}

uint32_t StationEnvironment::GetSessionRole() { return Session::GetLocalRole(); }

DOEnvironment::Connection StationEnvironment::ConnectStation(DOHandle station) {
  switch (protocols_.GetStationManager().Connect(station)) {
    case StationManager::kUsable: return Connection::kConnected;
    case StationManager::kConnecting: return Connection::kConnecting;
    default: return Connection::kUnreachable;
  }
}

// Takes ownership of the operation: it is either parked in the job or deleted here, so the caller
// must not use it afterwards. The lock spans lookup and parking, keeping the two steps together.
void StationEnvironment::QueueOnStation(DOHandle station, DOOperation* operation) {
  MainLockHold hold;
  auto* job = dynamic_cast<JobConnectStation*>(protocols_.GetStationManager().GetConnectionJob(station));
  if (job == nullptr) {
    delete operation;  // the connection ended meanwhile: nothing will run it
    return;
  }
  job->ParkOperation(operation);
}

bool StationEnvironment::IsSessionDestroying() {
  return Session::GetInstance() != nullptr && Session::GetSessionState() == Session::kTerminating;
}

bool StationEnvironment::IsStationLeaving(DOHandle station) {
  auto* object = dynamic_cast<Station*>(DOCore::FindObject(station));
  // A handle with no station object behind it counts as not leaving.
  return object != nullptr && object->GetState() == Station::kLeaving;
}

DOHandle StationEnvironment::FindStationToTakeOver() {
  MainLockHold hold;
  DOCore* core = DOCore::GetInstance();
  if (core == nullptr) return DOHandle();
  const DOHandle local = DOCore::GetLocalStation();
  StationLinks& links = protocols_.GetStationLinks();
  DOHandle found;
  for (DuplicatedObject* object : core->GetStore().GetAll()) {
    auto* station = dynamic_cast<Station*>(object);
    if (station == nullptr) continue;
    const DOHandle handle = station->PeekHandle();
    if (handle == local || station->GetState() != Station::kParticipating || !links.IsConnected(handle) ||
        links.IsEndPointFaulty(handle)) {
      continue;
    }
    // Keeps the lowest handle value, so the result does not depend on the store's order. Among
    // candidates 5, 3 and 9, where 3 has a faulty end point, 5 is chosen. With no candidate the
    // handle stays empty.
    if (found.IsEmpty() || handle.GetValue() < found.GetValue()) found = handle;
  }
  return found;
}

void StationEnvironment::SignalEndPointFault(DOHandle station, uint32_t) {
  // Only forces the end point to fail, and the reason is not passed on. Giving the station's
  // objects new masters belongs to StationFaulted, which starts its own job.
  protocols_.GetStationLinks().ForceEndPointFault(station, false);
}

bool StationEnvironment::GetRoundTrip(DOHandle station, uint32_t* milliseconds) {
  const PRUDPEndPoint* endPoint = protocols_.GetStationLinks().GetEndPoint(station);
  // On false the output is left unwritten, so callers must test the result first.
  if (endPoint == nullptr) return false;
  *milliseconds = endPoint->GetRoundTrip();
  return true;
}

DOHandle StationEnvironment::GetSessionMasterStation() {
  Session* session = Session::GetInstance();
  return session != nullptr ? session->GetMasterStation().GetHandle() : DOHandle();
}

void StationEnvironment::StationFaulted(DOHandle station, uint32_t /*reason*/) { JobProcessFault::Start(station); }

void StationEnvironment::ListenOnWellKnown() {
  protocols_.GetProtocol().GetScheduler().Queue(new JobListenOnWellKnown);
}

uint16_t StationEnvironment::GetPublicPort() { return protocols_.GetProtocol().GetPort(); }

// The station argument is ignored: routing stops as a whole, not just through that station.
void StationEnvironment::StopRoutingThrough(DOHandle) { protocols_.GetConnectionManager().StopRouting(); }

}  // namespace Corvane
