#pragma once
// The DOCore's session discovery: the protocols that find sessions, the one that
// announces the local session (the current protocol), the local session's description
// and the list a search in progress fills.
//
//   std::vector<Corvane::SessionDescription> found;
//   table.DiscoverSessions(*context, &found, &SessionDiscoveryTable::IsSameProduct, 1000);
//   ...                                  // after 1000 ms the context succeeds; `found` is full
//
// A search lasts exactly its time limit: answers that come later are dropped. The session
// object tells the table whether a session exists and whether this station masters it;
// only a master's protocols answer other stations.

#include <cstdint>
#include <vector>

#include "net/kit/session/SessionDescription.h"
#include "net/kit/threads/CriticalSection.h"

namespace Corvane {

class Buffer;
class CallContext;
class Job;
class SessionDiscoveryProtocol;
class StationURL;

class SessionDiscoveryTable {
 public:
  using ResultList = std::vector<SessionDescription>;
  /// Whether a found description goes into the list.
  using ResultFilter = bool (*)(const SessionDiscoveryTable& table, const SessionDescription& description);
  /// Run when the game changed the local description.
  using ChangeCallback = void (*)();

  /// The level of both locks.
  static constexpr uint32_t kLockLevel = kLockLevelDefault;
  /// The outcome of a search whose time is up.
  static constexpr uint32_t kSearchComplete = 0x00010001u;

  /// The table of the current DOCore; null without one.
  static SessionDiscoveryTable* GetInstance();

  SessionDiscoveryTable() = default;
  SessionDiscoveryTable(const SessionDiscoveryTable&) = delete;
  SessionDiscoveryTable& operator=(const SessionDiscoveryTable&) = delete;

  /// Appends the protocol (not owned); with `current` it announces the local session.
  void AddProtocol(SessionDiscoveryProtocol* protocol, bool current);
  /// Removes every entry of the protocol; a current one is current no more.
  void RemoveProtocol(SessionDiscoveryProtocol* protocol);
  /// The protocol of the name, compared without regard to case; null when none.
  SessionDiscoveryProtocol* FindProtocol(const char16_t* name) const;
  /// False when no protocol has the name.
  bool SetCurrentProtocol(const char16_t* name);
  SessionDiscoveryProtocol* GetCurrentProtocol() const { return current_; }
  size_t GetProtocolCount() const { return protocols_.size(); }

  /// The protocol named in the description's protocol field becomes current and
  /// announces the session again (this station just became its master).
  void ActivateCurrent();
  /// The current protocol announces the local session, or withdraws it; its name goes
  /// into the description first.
  void RegisterSession();
  void UnregisterSession();

  /// Every protocol asks for sessions; found descriptions that pass the filter (null:
  /// all) go into `list`, one per session id, until the time limit, when the context
  /// succeeds. Cancelling the context ends the search at once. False when the context
  /// cannot start or no scheduler can keep the time.
  bool DiscoverSessions(CallContext& context, ResultList* list, ResultFilter filter, uint32_t timeLimitMs);
  /// A copy goes into the list of the search in progress when the filter passes it and
  /// no description of its session id is there yet.
  void AddResult(const SessionDescription& description);
  /// Whether a search is in progress.
  bool IsDiscovering() const { return results_ != nullptr; }
  /// To the "LAN" protocol and, when it is another, the current one; true when one took it.
  bool ForwardDatagram(Buffer& datagram, const StationURL& sender);

  /// The product filter: the local product name and the upper half of the local build.
  static bool IsSameProduct(const SessionDiscoveryTable& table, const SessionDescription& description);

  /// The local session's description, which the protocols announce.
  SessionDescription& GetDescription() { return description_; }
  const SessionDescription& GetDescription() const { return description_; }
  /// The game changed the description: the callback (when set) publishes it.
  void SetDescriptionChangeCallback(ChangeCallback callback) { changed_ = callback; }
  void DescriptionChanged();

  void SetSessionMaster(bool master) { sessionMaster_ = master; }
  bool IsSessionMaster() const { return sessionMaster_; }
  void SetHasSession(bool has) { hasSession_ = has; }
  bool HasSession() const { return hasSession_; }

 private:
  class SearchCancelled;
  void ClearResults();
  static bool EndSearch(Job* job, uintptr_t* registerKey);

  mutable CriticalSection lock_{kLockLevel};
  std::vector<SessionDiscoveryProtocol*> protocols_;
  SessionDiscoveryProtocol* current_ = nullptr;
  CriticalSection resultLock_{kLockLevel};
  ResultList* results_ = nullptr;
  ResultFilter filter_ = nullptr;
  SessionDescription description_;
  ChangeCallback changed_ = nullptr;
  bool sessionMaster_ = false;
  bool hasSession_ = false;
};

}  // namespace Corvane
