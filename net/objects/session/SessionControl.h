#pragma once
// Hosting and ending a session: the first station of a session becomes its master (its
// station object takes id 1, the session and promotion referee objects are made and
// published, every class gets its ID generator, the session is announced through the current
// discovery protocol); the session master ends the session for
// every station at once.
//
//   if (!Corvane::SessionControl::CreateSession(u"harbour", true)) ...   // no session
//   Corvane::SessionControl::TerminateSession();                         // on the master
//
// Everything here runs under the store lock.

#include <cstdint>
#include <vector>

#include "net/kit/text/String.h"
#include "net/transport/urls/StationURLList.h"

namespace Corvane {

class CallContext;

class SessionControl {
 public:
  using SessionStartHook = void (*)();

  /// The well-known objects were not all made and published.
  static constexpr uint32_t kErrorWellKnownMissing = 0xE003000Au;
  /// Why a creation was abandoned (0: the protocol did not start, 2: the session was not
  /// published, 3: the session object was not made, 4: the referee was not published,
  /// 6: a well-known object is missing, 7: the local station was not made).
  enum AbortCode : uint32_t {
    kAbortProtocol = 0,
    kAbortSessionPublish = 2,
    kAbortSessionObject = 3,
    kAbortReferee = 4,
    kAbortWellKnown = 6,
    kAbortLocalStation = 7,
  };
  /// Abort codes from which the session, when it exists, is marked terminating first.
  static constexpr uint32_t kFirstTerminatingAbort = 3;
  static constexpr uint32_t kLastAbort = 8;
  /// The trace flag of a failed creation.
  static constexpr uint32_t kTraceCreation = 4;

  /// This station hosts a new session; with `startProtocol` the object-duplication
  /// protocol starts first (on the kit's default port, else one the transport chooses).
  static bool CreateSession(const String& name, bool startProtocol);
  /// Codes 3 to 8 mark the session terminating; 0 to 8 stop the protocol.
  static void AbortSessionCreation(uint32_t code);
  /// Makes, fills and publishes the local station's object (Creating); the local station
  /// takes its handle when it has none.
  static bool CreateLocalStation();
  /// Errors of a join that could not start or did not succeed.
  static constexpr uint32_t kErrorJoinFailed = 0xE0030012u;
  static constexpr uint32_t kErrorJoinDenied = 0xE0030011u;
  static constexpr uint32_t kErrorAlreadyInSession = 0xE003000Bu;
  static constexpr uint32_t kErrorMixedRVCIDs = 0xE0000016u;
  /// How long a join without a call context of the caller's is waited for.
  static constexpr uint32_t kJoinWaitMs = 120000;

  /// This station joins the session of the first URL that answers. With a call context the
  /// join runs on and completes it; without one it is waited for here (outside the store
  /// lock) and its outcome becomes an error code and a log line.
  static bool JoinSession(CallContext* call, const StationURLList& urls);
  /// The error code and log line of a join that ended with the outcome (no error code for
  /// an outcome of the game's own).
  static void ReportJoinFailure(uint32_t outcome);
  /// On the session master: every station, this one too, runs LeaveSession. False elsewhere.
  static bool TerminateSession();

  /// The connectivity tests must have passed before a session is made or joined: true when
  /// they need not have or did.
  static bool ConnectivityAllows();

  /// Hooks run once each, in order, when this station creates a session.
  static void AddSessionStartHook(SessionStartHook hook);
  /// Removes every occurrence.
  static void RemoveSessionStartHook(SessionStartHook hook);

 private:
  static std::vector<SessionStartHook>& StartHooks();
  static bool StartJoin(CallContext& call, const StationURLList& urls);
};

}  // namespace Corvane
