#pragma once
// The optional connectivity tester the session join runs before it sends its join request
// (the store's tester, when the store's adapter is in use), kept in slot 11 of the kit
// instance.
//
//   Corvane::ConnectivityManager& manager = network->GetConnectivityManager();
//   manager.SetTester(&storeTester);                   // once
//   if (!manager.RunTest(context, tests, 5000)) fail(); // else wait on the context

#include <cstdint>
#include <list>

#include "net/kit/instances/InstanceControl.h"
#include "net/transport/adapter/URLList.h"

namespace Corvane {

class CallContext;

/// One entry of a connectivity test: the URLs to test and what answered.
struct ConnectivityTestRecord {
  /// What an untested record's result holds.
  static constexpr int32_t kUntested = -1;

  uint32_t id = 0;
  URLList urls;
  StationURL resultURL;
  int32_t result = kUntested;
  uint32_t value = 0;
};

using ConnectivityTestList = std::list<ConnectivityTestRecord>;

/// Tests which of the URLs answer; completes the call context when done.
class ConnectivityTester {
 public:
  virtual ~ConnectivityTester() = default;
  virtual bool Test(CallContext& context, ConnectivityTestList& tests, uint32_t timeoutMs) = 0;
};

class ConnectivityManager : public PseudoSingleton {
 public:
  static constexpr uint32_t kSlot = 11;

  /// Reads the kit's default port.
  ConnectivityManager();
  ConnectivityManager(const ConnectivityManager&) = delete;
  ConnectivityManager& operator=(const ConnectivityManager&) = delete;

  /// Installs the tester when none is; false (the first kept) otherwise.
  bool SetTester(ConnectivityTester* tester);
  /// Removes the tester; true when one was set.
  bool ClearTester() {
    const bool had = tester_ != nullptr;
    tester_ = nullptr;
    return had;
  }
  /// False without a tester, and when the test is not needed: not a back end, a stream of
  /// type 3 registered on the network's transport and the flag clear. Otherwise every
  /// record is reset and the tester's answer returned.
  bool RunTest(CallContext& context, ConnectivityTestList& tests, uint32_t timeoutMs);

  bool GetFlag() const { return flag_ != 0; }
  uint16_t GetDefaultPort() const { return defaultPort_; }
  ConnectivityTester* GetTester() const { return tester_; }

 private:
  uint8_t flag_ = 0;  // nothing in this program sets it
  uint16_t defaultPort_;
  ConnectivityTester* tester_ = nullptr;  // not owned
};

}  // namespace Corvane
