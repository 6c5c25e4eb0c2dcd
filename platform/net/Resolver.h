#pragma once
// Host names to IPv4 addresses through the system's resolver, synchronously. Tests script
// a table of names instead and count the lookups; they never resolve real names.
//
//   uint32_t address = 0;                      // host order: first octet high
//   if (platform::ResolveIPv4("example.host", address)) ...
//   platform::ScopedResolverTable table({{"peer.test", 0x7F000001}});

#include <cstdint>
#include <map>
#include <string>

namespace platform {

/// The first IPv4 address of the name, in host order; false when it has none.
bool ResolveIPv4(const char* name, uint32_t& address);
/// Lookups made since the process started (scripted ones included).
uint32_t GetResolverLookupCount();

/// Answers lookups from the table for its lifetime (names not in it fail); the previous
/// answerer comes back after.
class ScopedResolverTable {
 public:
  explicit ScopedResolverTable(std::map<std::string, uint32_t> names);
  ~ScopedResolverTable();
  ScopedResolverTable(const ScopedResolverTable&) = delete;
  ScopedResolverTable& operator=(const ScopedResolverTable&) = delete;

 private:
  std::map<std::string, uint32_t> names_;
  const std::map<std::string, uint32_t>* previous_;
};

}  // namespace platform
