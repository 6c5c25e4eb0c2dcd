/*
 * Presents the store to the kit as a transport: user ids become station URLs, and the addresses in
 * those URLs lead back to lobby members when candidates are tested. The adapter owns the driver
 * and the tester, and puts the driver in force for its own lifetime. The tester only starts
 * probes; their answers arrive later through the socket context, so Select or Receive must keep
 * being called for the test call to finish.
 */
#include "game/net/store/SteamTransportAdapter.h"

#include "game/net/store/SteamSocketContext.h"
#include "net/kit/calls/CallContext.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/text/String.h"
#include "net/transport/sockets/SocketDriver.h"
#include "net/transport/urls/StationURL.h"
#include "platform/store/StoreNetworking.h"

namespace Corvane {
namespace {

SteamTransportAdapter* g_current = nullptr;

}  // namespace

StationURL SteamTransportAdapter::URLOfUser(uint64_t user) {
  char text[16];
  SteamSocketContext::FormatAddress(SteamSocketContext::AddressOf(user), text);
  StationURL url(u"prudp:/");
  url.SetAddress(String(text).GetText());
  return url;
}

bool SteamConnectivityTester::Test(CallContext& context, ConnectivityTestList& tests, uint32_t /*timeoutMs*/) {
  SteamSocketContext* socket = SteamSocketContext::Get();
  if (socket == nullptr) return false;
  if (context.GetState() != CallContext::kCallInProgress && !context.Start()) return false;
  // This clears earlier tests, so it has to come before the first StartTest.
  socket->BeginTests(&context);
  const uint64_t lobby = GetSessionLobbyId();
  for (ConnectivityTestRecord& record : tests) {
    // Each URL gets its own probe. A record with two URLs has two pending tests sharing one
    // candidate, and the later answer overwrites the earlier result.
    for (const StationURL& url : record.urls.GetURLs()) {
      uint32_t address = 0;
      const String text = url.GetAddress();
      if (!SteamSocketContext::ParseAddress(text.GetText(), address) || !socket->StartTest(lobby, address, record)) {
        socket->FailTests();
        // True means the call has been dealt with, here by failing it; probes already started are
        // forgotten with it.
        return true;
      }
    }
  }
  // Nothing to probe: every candidate has answered.
  if (socket->GetPendingTestCount() == 0 && context.GetState() == CallContext::kCallInProgress) {
    // Detaching the call first leaves the context with no pointer to a call that is already
    // complete.
    socket->BeginTests(nullptr);
    context.SetSuccess(Result(kOutcomeSuccess));
  }
  return true;
}

SteamTransportAdapter::SteamTransportAdapter() : TransportAdapter(&driver_) {
  g_current = this;
  SetSocketDriver(&driver_);
}

SteamTransportAdapter::~SteamTransportAdapter() {
  SteamSocketContext::Close();
  // The globals are cleared only if they still point here, so a driver or adapter installed since
  // stays in force. It must happen in this body, because driver_ is destroyed right after it.
  if (Corvane::GetSocketDriver() == &driver_) Corvane::SetSocketDriver(nullptr);
  if (&GetTransportAdapter() == this) RegisterTransportAdapter(nullptr);
  g_current = nullptr;
}

SteamTransportAdapter* SteamTransportAdapter::GetCurrent() { return g_current; }

bool SteamTransportAdapter::GetLocalURLs(StationURLList& urls) {
  platform::StoreNetworking* store = platform::GetStoreNetworking();
  if (store == nullptr) return false;
  // The URL is appended, so entries already in the list stay.
  urls.push_back(URLOfUser(store->GetUserId()));
  return true;
}

void SteamTransportAdapter::ResolveURL(CallContext& context, const StationURL& url) {
  context.Reset();
  if (context.GetState() == CallContext::kIdle) context.Start();
  const String address = url.GetAddress();
  if (address.GetText() != nullptr && address.GetText()[0] != u'\0') context.SetSuccess(Result(kOutcomeSuccess));
}

// The manager is given a member of this adapter, so Uninstall belongs before the adapter's
// destruction.
void SteamTransportAdapter::Install(ConnectivityManager& manager) { manager.SetTester(&tester_); }

bool SteamTransportAdapter::Uninstall(ConnectivityManager& manager) { return manager.ClearTester(); }

}  // namespace Corvane
