/*
 * Holds the connectivity tester of a kit instance and runs it on request, first ruling out cases
 * where no test is wanted and clearing old results.
 */
#include "net/transport/adapter/ConnectivityManager.h"

#include "net/kit/instances/KitGlobals.h"
#include "net/kit/settings/NamedParameter.h"
#include "net/transport/network/Network.h"
#include "net/transport/streams/StreamSettings.h"
#include "net/transport/udp/UDPTransport.h"

namespace Corvane {

// The port is read once, so a later change of the setting does not reach this object.
ConnectivityManager::ConnectivityManager() : PseudoSingleton(kSlot), defaultPort_(DefaultPort.Get()) {
  SetObject(this);
}

bool ConnectivityManager::SetTester(ConnectivityTester* tester) {
  if (tester_ != nullptr) return false;
  tester_ = tester;
  return true;
}

bool ConnectivityManager::RunTest(CallContext& context, ConnectivityTestList& tests, uint32_t timeoutMs) {
  if (tester_ == nullptr) return false;
  if (FindNamedParameter(u"RunningAsBackEnd") == nullptr) {
    Network* network = Network::GetInstance();
    // Without a network there is no such stream, and the test goes ahead.
    const bool rvSecStream = network != nullptr &&
                             network->GetTransport()->GetStreamSlotTable().HasStreamType(kStreamTypeRVSec);
    if (rvSecStream && flag_ == 0) return false;
  }
  // Records are cleared only after the early returns, so a refused test leaves them untouched.
  for (ConnectivityTestRecord& record : tests) {
    record.resultURL = StationURL(u"");
    record.result = ConnectivityTestRecord::kUntested;
  }
  return tester_->Test(context, tests, timeoutMs);
}

}  // namespace Corvane
