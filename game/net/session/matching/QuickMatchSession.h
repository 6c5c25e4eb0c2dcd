#pragma once
// What quick match asks of the session manager that owns it: its state, searching with the
// criteria and the sessions found, joining one of them, creating a session, cancelling the
// operation under way, the session events, stopping the communication layer, and ending the
// quick match with its outcome (the manager deletes the protocol then and raises the event).
//
//   if (!session.StartSearch(criteria)) -> refused
//   const NetSessionParams* found = session.GetFoundSession(0);
//   session.StopQuickMatch(dtp::kQuickMatchSucceeded);   // the protocol is gone afterwards

#include <cstdint>

#include "game/net/session/NetSessionManagerBase.h"
#include "game/net/session/NetSessionParams.h"
#include "game/net/session/SessionEvent.h"

namespace zyn {

class QuickMatchSession {
 public:
  using Subscriber = NetSessionManagerBase::Subscriber;

  virtual ~QuickMatchSession() = default;
  /// The session state machine's current state.
  virtual uint16_t GetCurrentStateId() = 0;
  /// Copies the criteria into the search state, clears the found list and asks for the LAN
  /// search (criteria link type 1) or the store search state; false when refused.
  virtual bool StartSearch(const NetSessionParams& criteria) = 0;
  /// The sessions the last search found.
  virtual uint32_t GetFoundSessionCount() = 0;
  /// The found session of the index, or null past the list.
  virtual const NetSessionParams* GetFoundSession(uint32_t index) = 0;
  /// Joins a found session for the user; false when refused.
  virtual bool JoinSessionFromSearch(const NetSessionParams& params, uint8_t user) = 0;
  /// Creates a session of the parameters for the user; false when refused.
  virtual bool CreateSession(const NetSessionParams& params, uint8_t user) = 0;
  /// Cancels the search, creation or join under way; false when there is none.
  virtual bool CancelCurrentOperation() = 0;
  virtual bool Subscribe(uint32_t mask, Subscriber* callback) = 0;
  virtual bool Unsubscribe(Subscriber* callback) = 0;
  virtual void StopComLayer() = 0;
  /// Ends the quick match with the outcome event (deletes the protocol, raises the event).
  virtual void StopQuickMatch(dtp::SessionEvent outcome) = 0;
};

}  // namespace zyn
