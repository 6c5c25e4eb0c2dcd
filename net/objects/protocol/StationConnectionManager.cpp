/*
 * Decides which incoming connections are accepted and keeps the transport's routing in step with
 * the connection mode. The connection data written for an outgoing connect is the same pair of
 * handles that validation reads on the other side, so writer and reader must change together.
 * Validation leans on the object store and on the station manager's jobs to tell whether a station
 * is known. The routing methods share one lookup of the route table and do nothing when the
 * transport has none.
 */
#include "net/objects/protocol/StationConnectionManager.h"

#include "net/kit/core/CoreSettings.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/log/Log.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/DOCore.h"
#include "net/objects/protocol/JobChangeConnection.h"
#include "net/objects/protocol/ObjDupProtocol.h"
#include "net/objects/protocol/StationManager.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/routing/RoutingTable.h"
#include "net/transport/udp/RootTransport.h"

namespace Corvane {

namespace {

/// Connection modes that connect directly, and through the relay.
bool ConnectsDirectly(uint32_t mode) { return mode == kConnectionModeDirect || mode == kConnectionModeBoth; }
bool ConnectsRouted(uint32_t mode) { return mode == kConnectionModeRouted || mode == kConnectionModeBoth; }

constexpr uint32_t kNoBufferLogLevel = kLogWarning;
constexpr uint32_t kUnreadableLogLevel = kLogError;
constexpr uint32_t kWrongTargetLogLevel = kLogFatal;

}  // namespace

StationConnectionManager::StationConnectionManager(ObjDupProtocol& protocol, StationManager& stations,
                                                   RootTransport* transport)
    : ConnectionManager(ConnectsDirectly(GetConnectionMode()), ConnectsRouted(GetConnectionMode())),
      stations_(stations),
      transport_(transport) {
  SetEndPointHandler(&protocol);
  // Routing is switched on only when there is a table and the mode passed to the base class allows
  // routed connections; in a purely direct mode the table is left as it is.
  if (RoutingTable* routes = GetRoutingTable(); routes != nullptr && AllowsRoutedConnections()) {
    MainLockHold hold;
    routes->SetEnabled(true);
  }
}

RoutingTable* StationConnectionManager::GetRoutingTable() const {
  return transport_ != nullptr ? transport_->GetRoutingTable() : nullptr;
}

// Object ids up to 65535 are used unchanged. An id of 70000 gives 0 instead of being cut down to
// 4464, which would point at another station's route.
uint16_t StationConnectionManager::GetRouteNumber(DOHandle station) {
  const uint32_t id = station.GetObjectId();
  return id <= UINT16_MAX ? static_cast<uint16_t>(id) : 0;
}

bool StationConnectionManager::RegisterStationAddress(DOHandle station, const InetAddress& address) {
  MainLockHold hold;
  RoutingTable* routes = GetRoutingTable();
  const uint16_t number = GetRouteNumber(station);
  if (!AllowsRoutedConnections() || routes == nullptr || number == 0) return false;
  routes->AddRoute(number, address);
  return true;
}

void StationConnectionManager::StopRouting() {
  MainLockHold hold;
  if (RoutingTable* routes = GetRoutingTable()) routes->SetEnabled(false);
}

// Eight bytes, source before target, the order in which ValidateConnection extracts them. The
// buffer is newly allocated and handed out as a plain pointer.
Buffer* StationConnectionManager::MakeConnectionData(DOHandle source, DOHandle target) {
  auto* data = new Buffer;
  ByteStream stream(data);
  stream.AppendValue<uint32_t>(source.GetValue());
  stream.AppendValue<uint32_t>(target.GetValue());
  return data;
}

// A station without an object still counts as known while its latest job is a connect. If a
// disconnect is queued behind that connect, the disconnect is the latest job and the station is
// unknown.
bool StationConnectionManager::IsKnown(DOHandle station) const {
  if (DOCore::FindObject(station) != nullptr) return true;
  const JobChangeConnection* job = stations_.GetConnectionJob(station);
  return job != nullptr && job->IsConnection();
}

bool StationConnectionManager::ValidateConnection(Buffer* payload, PRUDPEndPoint* endPoint) {
  MainLockHold hold;
  EventLog& log = EventLog::GetInstance();
  if (payload == nullptr) {
    if (log.Passes(kNoBufferLogLevel)) {
      Trace(kNoBufferLogLevel, "StationConnectionManager received an invalid connection request (no connection buffer)");
    }
    return false;
  }
  ByteStream in(payload);
  uint32_t source = 0;
  uint32_t target = 0;
  if (!in.ExtractValue(source) || !in.ExtractValue(target)) {
    if (log.Passes(kUnreadableLogLevel)) {
      Trace(kUnreadableLogLevel,
            "StationConnectionManager received an invalid connection request.  Failed to extract the connection data.");
    }
    return false;
  }
  const uint32_t local = DOCore::GetLocalStation().GetValue();
  // With the local handle 0x500, a target of 0x500 or 0 passes and 0x600 is refused. While the
  // local handle is still 0 every target passes, since there is nothing to compare it with.
  if (target == 0 || local == 0 || target == local) {
    if (source != 0 && !acceptUnknown_ && !IsKnown(DOHandle(source))) return false;
    endPoint->SetConnectionID(source);
    // The handles have been used up: an accepted payload is left empty, while a refused one keeps
    // its bytes.
    payload->SetLength(0);
    return true;
  }
  if (log.Passes(kWrongTargetLogLevel)) {
    Trace(kWrongTargetLogLevel,
          "StationConnectionManager received an invalid connection request.  0x%x connected to 0x%x, thinking it was 0x%x.",
          source, local, target);
  }
  return false;
}

}  // namespace Corvane
