#pragma once
// An environment the proxy settings read instead of the process's: tests set its
// variables, and hand ReadFakeEnvironment to Feldra::ReadProxySettings.

#include <map>
#include <string>

namespace feldra_test {

inline std::map<std::string, std::string>& FakeEnvironment() {
  static std::map<std::string, std::string> variables;
  return variables;
}

inline const char* ReadFakeEnvironment(const char* name) {
  const auto found = FakeEnvironment().find(name);
  return found == FakeEnvironment().end() ? nullptr : found->second.c_str();
}

}  // namespace feldra_test
