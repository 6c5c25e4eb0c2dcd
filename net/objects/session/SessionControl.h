#pragma once
// Hosting and ending a session: the first station of a session becomes its master (its
// station object takes id 1, the session and promotion referee objects are made and
// published, every class gets its ID generator); the session master ends the session for
// every station at once.
//
//   if (!Corvane::SessionControl::CreateSession(u"harbour", true)) ...   // no session
//   Corvane::SessionControl::TerminateSession();                         // on the master
//
// Everything here runs under the store lock.

#include <cstdint>
#include <vector>

#include "net/kit/text/String.h"

namespace Corvane {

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
};

}  // namespace Corvane
