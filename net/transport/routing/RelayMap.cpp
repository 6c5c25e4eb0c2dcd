#include "net/transport/routing/RelayMap.h"

#include "net/kit/time/KitClock.h"

namespace Corvane {

void RelayMap::PurgeExpired(Time now) {
  for (auto at = entries_.begin(); at != entries_.end();) {
    at = at->second.expiry.value < now.value ? entries_.erase(at) : std::next(at);
  }
}

bool RelayMap::Add(const InetAddress& destination, const InetAddress& relay, bool replace) {
  const Time now = GetKitTimeNow();
  PurgeExpired(now);
  if (relay.GetAddress() == 0 || relay == destination) return false;
  const Entry entry{relay, Time{now.value + lifetime_}};
  const auto [at, added] = entries_.emplace(destination, entry);
  if (added) return true;
  if (!replace) return false;
  at->second = entry;
  return true;
}

bool RelayMap::Lookup(const InetAddress& destination, InetAddress& relay) {
  const Time now = GetKitTimeNow();
  PurgeExpired(now);
  const auto at = entries_.find(destination);
  if (at == entries_.end()) return false;
  at->second.expiry = Time{now.value + lifetime_};
  relay = at->second.relay;
  return true;
}

bool RelayMap::Remove(const InetAddress& destination) { return entries_.erase(destination) != 0; }

}  // namespace Corvane
