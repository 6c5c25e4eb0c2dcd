#pragma once
// What a station object asks of the layer that keeps its connection (end point and
// bundles) and the station manager: whether it is connected, the end point's trace inside
// the station's trace, the closing of the connection when a remote station's object is
// removed, and its end when the object goes. Until a kit instance installs its
// own, the least default answers as a kit with no connection to any station.
//
//   Corvane::GetStationHooks().TraceEndPoint(station, flags);

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "net/kit/objects/DOHandle.h"

namespace Corvane {

class Station;

class StationHooks {
 public:
  virtual ~StationHooks() = default;
  /// True while the station's end point is set and connected.
  virtual bool IsConnected(DOHandle station) = 0;
  /// The trace of the station's end point with the flags (nothing without one).
  virtual void TraceEndPoint(DOHandle station, uint32_t flags) = 0;
  /// A remote station's object was removed from the store: its connection is closed.
  virtual void DisconnectStation(Station& station) = 0;
  /// The station's object is being destroyed: a connected one is traced with the jobs
  /// kept for it, a remote one that left or faulted is remembered as departed, and its
  /// bundles and end point go.
  virtual void StationDestroyed(Station& station) = 0;
};

/// No connection to any station: nothing to trace or to let go.
class LeastStationHooks final : public StationHooks {
 public:
  bool IsConnected(DOHandle) override { return false; }
  void TraceEndPoint(DOHandle, uint32_t) override {}
  void DisconnectStation(Station&) override {}
  void StationDestroyed(Station&) override {}
};

zyn::ServiceSlot<StationHooks>& StationHooksSlot();
inline StationHooks& GetStationHooks() { return StationHooksSlot().Get(); }

}  // namespace Corvane
