#pragma once
// Which relay reaches each routed destination, ordered by destination address. Every entry
// lives for the map's lifetime from its addition or its last lookup; expired entries are
// purged whenever the map is looked up or added to.
//
//   Corvane::RelayMap relays;
//   relays.Construct(3 * pingPeriod);
//   relays.Add(sender, relay, false);       // learned from a routed DATA packet
//   Corvane::InetAddress relay;
//   if (relays.Lookup(destination, relay)) ...   // renews the entry

#include <cstddef>
#include <cstdint>
#include <map>

#include "net/kit/time/Time.h"
#include "net/transport/inet/InetAddress.h"

namespace Corvane {

class RelayMap {
 public:
  struct Entry {
    InetAddress relay;
    Time expiry;
  };

  /// The lifetime (ms) every entry gets when added or looked up.
  void Construct(uint32_t lifetimeMs) { lifetime_ = lifetimeMs; }
  /// Refuses a relay of address 0 or equal to the destination; adds a new entry, or
  /// replaces an existing one only when asked. True when an entry was added or replaced.
  bool Add(const InetAddress& destination, const InetAddress& relay, bool replace);
  /// The destination's relay, its lifetime renewed; false when none.
  bool Lookup(const InetAddress& destination, InetAddress& relay);
  bool Remove(const InetAddress& destination);
  void Clear() { entries_.clear(); }

  uint32_t GetLifetime() const { return lifetime_; }
  size_t GetCount() const { return entries_.size(); }

 private:
  void PurgeExpired(Time now);

  uint32_t lifetime_ = 0;
  std::map<InetAddress, Entry> entries_;
};

}  // namespace Corvane
