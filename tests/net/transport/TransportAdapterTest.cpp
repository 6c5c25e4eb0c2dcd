#include "net/transport/adapter/TransportAdapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/kit/calls/CallContext.h"
#include "net/kit/log/Log.h"
#include "net/transport/adapter/URLList.h"
#include "platform/net/NetworkInterfaces.h"
#include "tests/net/kit/RecordingLogDevice.h"
#include "tests/support/RecordingSocketDriver.h"

namespace {

using Corvane::StationURL;
using Corvane::StationURLList;
using platform::InterfaceKind;

std::vector<std::u16string> Texts(const StationURLList& urls) {
  std::vector<std::u16string> texts;
  for (const StationURL& url : urls) texts.emplace_back(url.GetURL().GetText());
  return texts;
}

StationURLList URLs(std::initializer_list<const char16_t*> texts) {
  StationURLList urls;
  for (const char16_t* text : texts) urls.emplace_back(text);
  return urls;
}

TEST(TransportAdapter, LocalURLsAreOnePrudpURLPerInterfaceWithPortZero) {
  Corvane::TransportAdapter adapter;
  {
    platform::ScopedInterfaceList one({{1, InterfaceKind::kEthernet, {192, 168, 1, 20}, {255, 255, 255, 0}, {}}});
    StationURLList urls;
    ASSERT_TRUE(adapter.GetLocalURLs(urls));
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls.front().GetType(), StationURL::kSchemePRUDP);
    EXPECT_EQ(urls.front().GetAddress(), Corvane::String(u"192.168.1.20"));
    EXPECT_EQ(urls.front().GetPortNumber(), 0);
  }
  platform::ScopedInterfaceList two({{1, InterfaceKind::kLoopback, {127, 0, 0, 1}, {255, 0, 0, 0}, {}},
                                     {2, InterfaceKind::kEthernet, {127, 0, 0, 2}, {255, 0, 0, 0}, {}},
                                     {3, InterfaceKind::kEthernet, {127, 0, 0, 3}, {255, 0, 0, 0}, {}}});
  StationURLList urls = URLs({u"udp:/address=127.0.0.9;port=1"});  // appended after what is there
  ASSERT_TRUE(adapter.GetLocalURLs(urls));
  EXPECT_EQ(Texts(urls), (std::vector<std::u16string>{u"udp:/address=127.0.0.9;port=1", u"prudp:/address=127.0.0.2",
                                                      u"prudp:/address=127.0.0.3"}));
}

TEST(TransportAdapter, NoInterfaceIsAWarningAndAFailure) {
  platform::ScopedInterfaceList none({});
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  Corvane::TransportAdapter adapter;
  StationURLList urls;
  EXPECT_FALSE(adapter.GetLocalURLs(urls));
  EXPECT_TRUE(urls.empty());
  ASSERT_EQ(recording.Lines().size(), 1u);
  EXPECT_NE(recording.Lines()[0].find(u"TransportAdapter::GetLocalURLs: no interface present. Check if there is at "
                                      u"least one network adapter set up."),
            std::u16string::npos);
}

TEST(TransportAdapter, ResolvingCompletesTheCallAtOnceAndTheAddressIsInHostOrder) {
  Corvane::TransportAdapter adapter;
  Corvane::CallContext context;
  const StationURL url(u"prudp:/address=10.1.2.3;port=3074");
  adapter.ResolveURL(context, url);
  EXPECT_EQ(context.GetState(), Corvane::CallContext::kSucceeded);
  EXPECT_EQ(context.GetOutcome().GetCode(), Corvane::kOutcomeSuccess);
  adapter.ResolveURL(context, url);  // a finished call is reset and completed again
  EXPECT_EQ(context.GetState(), Corvane::CallContext::kSucceeded);
  EXPECT_EQ(adapter.GetURLAddress(url), 0x0A010203u);
  EXPECT_TRUE(adapter.IsSourceURLUsable(url));
}

TEST(TransportAdapter, PeerURLsAreOrderedByWhetherThePeerSharesOurPublicAddress) {
  const char16_t* kPrivate = u"prudp:/address=192.168.0.4;port=3074";
  const char16_t* kPublic = u"prudp:/address=203.0.113.7;port=3074;type=2";
  struct Case {
    const char* what;
    StationURLList local;
    StationURLList peer;
    std::vector<std::u16string> expected;
  } cases[] = {
      {"behind our public address: private first", URLs({u"prudp:/address=203.0.113.7;port=5000;type=2"}),
       URLs({kPrivate, kPublic}), {kPrivate, kPublic}},
      {"behind another address: public only", URLs({u"prudp:/address=198.51.100.1;port=5000;type=2"}),
       URLs({kPrivate, kPublic}), {kPublic}},
      {"no public URL: unchanged", URLs({u"prudp:/address=203.0.113.7;port=5000;type=2"}),
       URLs({kPrivate, u"prudp:/address=192.168.0.5;port=3074"}), {kPrivate, u"prudp:/address=192.168.0.5;port=3074"}},
      {"a contradicting RVCID is dropped", URLs({}),
       URLs({u"prudp:/address=192.168.0.4;port=1;RVCID=7", u"prudp:/address=192.168.0.5;port=1;RVCID=8",
             u"prudp:/address=192.168.0.6;port=1"}),
       {u"prudp:/address=192.168.0.4;port=1;RVCID=7", u"prudp:/address=192.168.0.6;port=1"}},
  };
  Corvane::TransportAdapter adapter;
  for (Case& c : cases) {
    adapter.SortURLs(c.local, c.peer);
    EXPECT_EQ(Texts(c.peer), c.expected) << c.what;
  }
}

TEST(TransportAdapter, RegisteringMakesAnAdapterCurrentWithItsDriverAndInitialisesIt) {
  class CountingAdapter : public Corvane::TransportAdapter {
   public:
    using TransportAdapter::TransportAdapter;
    void Initialize() override { ++initialized; }
    int initialized = 0;
  };
  test_support::RecordingSocketDriver driver;
  CountingAdapter adapter(&driver);
  Corvane::SocketDriver* before = Corvane::GetSocketDriver();
  Corvane::RegisterTransportAdapter(&adapter);
  EXPECT_EQ(&Corvane::GetTransportAdapter(), &adapter);
  EXPECT_EQ(Corvane::GetSocketDriver(), &driver);
  EXPECT_EQ(adapter.initialized, 1);
  Corvane::SetSocketDriver(before);
  Corvane::RegisterTransportAdapter(nullptr);
  EXPECT_NE(&Corvane::GetTransportAdapter(), &adapter);
  EXPECT_EQ(Corvane::GetTransportAdapter().GetSocketDriver(), nullptr);
}

TEST(URLList, AZeroRVCIDIsAlwaysAddedAndTheFirstNonZeroOneBindsTheList) {
  Corvane::URLList list;
  EXPECT_TRUE(list.Add(StationURL(u"prudp:/address=10.0.0.1;port=1")));
  EXPECT_EQ(list.GetRVConnectionID(), 0u);
  EXPECT_TRUE(list.Add(StationURL(u"prudp:/address=10.0.0.2;port=1;RVCID=5")));
  EXPECT_FALSE(list.Add(StationURL(u"prudp:/address=10.0.0.3;port=1;RVCID=6")));
  EXPECT_TRUE(list.Add(StationURL(u"prudp:/address=10.0.0.4;port=1;RVCID=5")));
  EXPECT_TRUE(list.Add(StationURL(u"prudp:/address=10.0.0.5;port=1")));
  EXPECT_EQ(list.GetRVConnectionID(), 5u);
  EXPECT_EQ(list.GetURLs().size(), 4u);
}

}  // namespace
