#pragma once
// The caller's side of the session object's three methods: each prepares the call on the
// session object, writes its arguments and gives the places of its results. On the
// session master the station URLs are read from the local store and the call completes
// at once.
//
//   Corvane::RMCContext call(Corvane::DOHandle(), false);
//   Corvane::StationURLList urls;
//   if (Corvane::SessionMethodCalls::RetrieveURLs(call, station, &urls) == kStarted) ...

#include <cstdint>

#include "net/kit/objects/DOHandle.h"
#include "net/transport/urls/StationURLList.h"

namespace Corvane {

class RMCContext;

class SessionMethodCalls {
 public:
  /// What asking the session master for a station's URLs gave.
  enum class URLRequest : uint8_t { kNoSession = 0, kStarted = 1, kNotStarted = 2 };

  /// The station's URLs into `urls` (null: read and dropped) once the call completes;
  /// kNoSession without a session object, kNotStarted when the call could not go.
  static URLRequest RetrieveURLs(RMCContext& call, DOHandle station, StationURLList* urls);
  /// The session ends on the stations the call's flags name; false when it could not go.
  static bool LeaveSession(RMCContext& call);
  /// Asks the session master whether the station may terminate now; `granted` (null:
  /// dropped) holds the answer once the call completes.
  static bool SynchronizeTermination(RMCContext& call, bool* granted, DOHandle leavingStation);
};

}  // namespace Corvane
