/*
 * Answers a lookup from the installed name table, or through getaddrinfo when there is none. A
 * name missing from the table fails without falling back to the system. Tables nest through a
 * shared pointer, so they must be destroyed in reverse order of construction.
 */
#include "platform/net/Resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <utility>

namespace platform {
namespace {

// Installed by tests on the main thread before they ask, like the interface list.
const std::map<std::string, uint32_t>* gScriptedNames = nullptr;
std::atomic<uint32_t> gLookups{0};

bool ResolveWithSystem(const char* name, uint32_t& address) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Naming one socket type keeps getaddrinfo from repeating an address for each type.
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* answers = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &answers) != 0 || answers == nullptr) return false;
  bool found = false;
  for (const addrinfo* a = answers; a != nullptr && !found; a = a->ai_next) {
    if (a->ai_family != AF_INET || a->ai_addr == nullptr) continue;
    address = ntohl(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
    found = true;
  }
  freeaddrinfo(answers);
  return found;
}

}  // namespace

bool ResolveIPv4(const char* name, uint32_t& address) {
  // Counted before the checks, so null and empty names count too. Relaxed is enough for a tally
  // that orders no other data.
  gLookups.fetch_add(1, std::memory_order_relaxed);
  if (name == nullptr || *name == 0) return false;
  if (gScriptedNames != nullptr) {
    const auto found = gScriptedNames->find(name);
    if (found == gScriptedNames->end()) return false;
    address = found->second;
    return true;
  }
  return ResolveWithSystem(name, address);
}

uint32_t GetResolverLookupCount() { return gLookups.load(std::memory_order_relaxed); }

ScopedResolverTable::ScopedResolverTable(std::map<std::string, uint32_t> names)
    : names_(std::move(names)), previous_(gScriptedNames) {
  gScriptedNames = &names_;
}

ScopedResolverTable::~ScopedResolverTable() { gScriptedNames = previous_; }

}  // namespace platform
