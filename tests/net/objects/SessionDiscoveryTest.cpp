// Session discovery: the table's protocols (found by name without regard to case, the
// current one announcing the local session), a search that fills the caller's list with
// one entry per session for exactly its time limit, and the LAN protocol over the
// loopback: a session master answers a probe, the prober lists the session at the address
// that answered, and whatever does not decipher, check, answer the last probe or name its
// host by number is dropped.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/kit/calls/CallContext.h"
#include "net/kit/core/ProductInfo.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/instances/KitGlobals.h"
#include "net/kit/session/SessionDescription.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/DOCore.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/discovery/LANDiscoverySettings.h"
#include "net/objects/discovery/LANSessionDiscovery.h"
#include "net/objects/discovery/SessionDiscoveryProtocol.h"
#include "net/objects/discovery/SessionDiscoveryTable.h"
#include "net/transport/network/Network.h"
#include "net/transport/urls/StationURL.h"
#include "platform/net/UdpSocket.h"
#include "tests/net/kit/ManualTimeSource.h"
#include "tests/net/objects/ObjectWorld.h"
#include "tests/net/transport/TransportFixture.h"

namespace objects_test {
namespace {

using Corvane::CallContext;
using Corvane::LANSessionDiscovery;
using Corvane::SessionDescription;
using Corvane::SessionDiscoveryTable;
using Corvane::StationURL;

/// A protocol that writes down what the table asks of it.
class RecordingProtocol : public Corvane::SessionDiscoveryProtocol {
 public:
  explicit RecordingProtocol(const char16_t* name) : name_(name) {}
  const char16_t* GetName() const override { return name_; }
  void StartDiscovery() override { calls.push_back("start"); }
  void EndDiscovery() override { calls.push_back("end"); }
  void Activate(const SessionDescription& d) override { calls.push_back("activate " + Text(d.GetOrigin())); }
  void RegisterSession(const SessionDescription& d) override { calls.push_back("register " + Text(d.GetOrigin())); }
  void UnregisterSession(const SessionDescription& d) override {
    calls.push_back("unregister " + Text(d.GetOrigin()));
  }
  bool ProcessDatagram(Corvane::Buffer&, const StationURL&) override {
    calls.push_back("datagram");
    return takes;
  }
  static std::string Text(const Corvane::String& s) {
    std::string out;
    for (const char16_t* c = s.GetText(); c != nullptr && *c != u'\0'; ++c) out.push_back(static_cast<char>(*c));
    return out;
  }

  std::vector<std::string> calls;
  bool takes = true;

 private:
  const char16_t* name_;
};

SessionDescription Described(uint32_t sessionId, const char16_t* product = u"VN9",
                             uint32_t build = Corvane::NetKitProductInfo::kBuild) {
  SessionDescription d;
  d.SetProductName(product);
  d.SetSessionName(u"harbour");
  d.SetSecondNumber(Corvane::NetKitProductInfo::kVersion);
  d.SetThirdNumber(build);
  d.SetFourthNumber(sessionId);
  d.SetHostURL(u"prudp:/address=10.1.2.3;port=3074");
  d.SetAttribute(u"MapID", u"3");
  return d;
}

/// A port nobody listens on now.
uint16_t FreeLoopbackPort() {
  platform::UdpSocket socket;
  platform::UdpEndpoint local{0x7F000001, 0};
  EXPECT_TRUE(socket.Open() && socket.Bind(local));
  return local.port;
}

class SessionDiscoveryTest : public ::testing::Test {
 protected:
  SessionDiscoveryTest() : settings_(Corvane::GetLANDiscoverySettings()) {
    Corvane::LANDiscoverySettings& lan = Corvane::GetLANDiscoverySettings();
    lan.enabled = true;
    lan.port = FreeLoopbackPort();
    lan.broadcastAddress = u"127.0.0.1";
  }
  ~SessionDiscoveryTest() override {
    lan.reset();
    Corvane::GetLANDiscoverySettings() = settings_;
  }
  SessionDiscoveryTable& Table() { return core.GetSessionDiscoveryTable(); }
  void OpenLAN() {
    lan = std::make_unique<LANSessionDiscovery>();
    Table().AddProtocol(lan.get(), false);
  }
  /// The time limit passes and the scheduler runs what fell due.
  void PassTime(uint32_t ms) {
    source.now += ms;
    kit.GetScheduler().Dispatch(Corvane::Scheduler::kNoTimeout, 0);
  }
  /// A sealed message: type, probe id and, for an answer, the description.
  Corvane::Buffer* Message(uint32_t type, uint32_t probe, const SessionDescription* description = nullptr) {
    auto* buffer = new Corvane::Buffer;
    Corvane::ByteStream out(buffer);
    out.AppendValue(type);
    out.AppendValue(probe);
    if (description != nullptr) {
      EXPECT_TRUE(description->Write(out));
    }
    EXPECT_TRUE(lan->Seal(*buffer));
    return buffer;
  }
  bool Deliver(Corvane::Buffer* message, const char16_t* from = u"prudp:/address=127.0.0.9;port=4000") {
    const bool taken = lan->ProcessDatagram(*message, StationURL(from, Corvane::InetAddress::Lookup::kDottedOnly));
    message->Release();
    return taken;
  }
  Corvane::UDPTransport& Transport() { return *Corvane::Network::GetInstance()->GetTransport(); }

  Corvane::LANDiscoverySettings settings_;
  kit_test::ManualTimeSource source;
  Corvane::ScopedKitTimeSource useSource{&source};
  transport_test::ScopedLoopbackKit loopback{false};
  DispatchedCore kit;
  Corvane::DOCore core;
  std::unique_ptr<LANSessionDiscovery> lan;
};

TEST_F(SessionDiscoveryTest, ProtocolsAreFoundByNameAndTheCurrentOneAnnouncesTheSessionUnderItsName) {
  RecordingProtocol store(u"Store"), other(u"Other");
  Table().AddProtocol(&store, false);
  Table().AddProtocol(&other, true);
  Table().AddProtocol(&store, false);
  EXPECT_EQ(Table().GetCurrentProtocol(), &other);
  EXPECT_EQ(Table().FindProtocol(u"sTORE"), &store);
  EXPECT_EQ(Table().FindProtocol(u"Stor"), nullptr);
  EXPECT_FALSE(Table().SetCurrentProtocol(u"LAN"));
  ASSERT_TRUE(Table().SetCurrentProtocol(u"store"));

  Table().RegisterSession();
  Table().UnregisterSession();
  EXPECT_EQ(store.calls, (std::vector<std::string>{"register Store", "unregister Store"}));
  EXPECT_EQ(RecordingProtocol::Text(Table().GetDescription().GetOrigin()), "Store");

  // A new master announces through the protocol its description names.
  Table().GetDescription().SetOrigin(u"other");
  Table().ActivateCurrent();
  EXPECT_EQ(Table().GetCurrentProtocol(), &other);
  EXPECT_EQ(other.calls, std::vector<std::string>{"activate other"});

  // Every entry goes; a removed current protocol announces nothing more.
  Table().RemoveProtocol(&other);
  Table().RemoveProtocol(&store);
  EXPECT_EQ(Table().GetProtocolCount(), 0u);
  EXPECT_EQ(Table().GetCurrentProtocol(), nullptr);
  Table().RegisterSession();
  EXPECT_EQ(other.calls.size(), 1u);
}

TEST_F(SessionDiscoveryTest, ADatagramGoesToTheLANProtocolAndToTheCurrentOneWhenThatIsAnother) {
  RecordingProtocol lanLike(u"lan"), store(u"Store");
  Table().AddProtocol(&lanLike, false);
  Corvane::Buffer datagram;
  const StationURL sender;
  EXPECT_TRUE(Table().ForwardDatagram(datagram, sender));
  EXPECT_EQ(lanLike.calls.size(), 1u);
  Table().AddProtocol(&store, true);
  lanLike.takes = false;
  EXPECT_TRUE(Table().ForwardDatagram(datagram, sender));
  EXPECT_EQ(lanLike.calls.size(), 2u);
  EXPECT_EQ(store.calls.size(), 1u);
  ASSERT_TRUE(Table().SetCurrentProtocol(u"LAN"));
  EXPECT_FALSE(Table().ForwardDatagram(datagram, sender));
  EXPECT_EQ(lanLike.calls.size(), 3u);  // once, though it is also the current one
}

TEST_F(SessionDiscoveryTest, ASearchLastsItsTimeLimitCompletingEmptyAndDropsWhatComesAfter) {
  RecordingProtocol store(u"Store");
  Table().AddProtocol(&store, false);
  std::vector<SessionDescription> found;
  auto* search = new CallContext;
  Corvane::SignalErrorCode(0);
  EXPECT_FALSE(Corvane::Session::DiscoverSessions(*search, nullptr, false, 2000));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::Session::kErrorNoResultList);

  ASSERT_TRUE(Corvane::Session::DiscoverSessions(*search, &found, false, 2000));
  EXPECT_EQ(store.calls, std::vector<std::string>{"start"});
  EXPECT_TRUE(Table().IsDiscovering());
  PassTime(1999);
  EXPECT_EQ(search->GetState(), CallContext::kCallInProgress);
  PassTime(1);
  EXPECT_EQ(search->GetState(), CallContext::kSucceeded);
  EXPECT_EQ(search->GetOutcome().GetCode(), SessionDiscoveryTable::kSearchComplete);
  EXPECT_EQ(store.calls, (std::vector<std::string>{"start", "end"}));
  EXPECT_TRUE(found.empty());
  Table().AddResult(Described(5));
  EXPECT_TRUE(found.empty());

  // A cancelled search stops filling the list at once and never completes.
  ASSERT_TRUE(Corvane::Session::DiscoverSessions(*search, &found, false, 2000));
  EXPECT_TRUE(search->Cancel(CallContext::kCancelled));
  Table().AddResult(Described(5));
  EXPECT_TRUE(found.empty());
  PassTime(2000);
  EXPECT_EQ(search->GetState(), CallContext::kCancelled);
  search->Release();
}

TEST_F(SessionDiscoveryTest, OneEntryPerSessionAndTheProductFilterKeepsOnlyThisProductsBuildLine) {
  Table().GetDescription() = Described(1);
  std::vector<SessionDescription> found;
  auto* search = new CallContext;
  ASSERT_TRUE(Corvane::Session::DiscoverSessions(*search, &found, true, 1000));
  Table().AddResult(Described(7));
  Table().AddResult(Described(7));                                            // the same session again
  Table().AddResult(Described(8, u"VN8"));                                    // another product
  Table().AddResult(Described(9, u"VN9", (2268u << 16) | 2004));            // another build line
  Table().AddResult(Described(10, u"VN9", (Corvane::NetKitProductInfo::kBuild & 0xFFFF0000u) | 1));  // same line
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].GetFourthNumber(), 7u);
  EXPECT_EQ(found[1].GetFourthNumber(), 10u);
  PassTime(1000);
  search->Release();
}

TEST_F(SessionDiscoveryTest, ASessionMasterAnswersAProbeAndTheProberListsItAtTheAddressThatAnswered) {
  OpenLAN();
  ASSERT_TRUE(lan->IsOpen());
  EXPECT_EQ(lan->GetBoundPort(), Corvane::GetLANDiscoverySettings().port);
  Table().GetDescription() = Described(77);
  Table().SetHasSession(true);
  Table().SetSessionMaster(true);

  // The probe goes to the broadcast address on the LAN port, where this station listens.
  std::vector<SessionDescription> found;
  auto* search = new CallContext;
  ASSERT_TRUE(Corvane::Session::DiscoverSessions(*search, &found, false, 2000));
  EXPECT_EQ(lan->GetLastProbeId(), static_cast<uint32_t>(Corvane::GetKitTime()));
  ASSERT_TRUE(transport_test::PumpUntil({&Transport()}, [&] { return !found.empty(); }));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].GetFourthNumber(), 77u);
  EXPECT_EQ(RecordingProtocol::Text(found[0].GetOrigin()), "LAN");
  const StationURL host(found[0].GetHostURL());
  EXPECT_EQ(host.GetAddress(), Corvane::String(u"127.0.0.1"));
  EXPECT_EQ(host.GetPortNumber(), 3074);
  char16_t map[8] = {};
  EXPECT_TRUE(found[0].GetAttribute(u"MapID", map, 8));
  EXPECT_EQ(std::u16string(map), u"3");
  PassTime(2000);
  EXPECT_EQ(search->GetState(), CallContext::kSucceeded);
  search->Release();
}

TEST_F(SessionDiscoveryTest, AStationHoldingOnlyADuplicaOfTheSessionDoesNotAnswer) {
  OpenLAN();
  Table().GetDescription() = Described(77);
  Table().SetHasSession(true);
  Table().SetSessionMaster(false);
  std::vector<SessionDescription> found;
  auto* search = new CallContext;
  ASSERT_TRUE(Corvane::Session::DiscoverSessions(*search, &found, false, 2000));
  // The probe reaches this station's own port at once on the loopback; passes enough
  // for it and an answer would have brought one back.
  constexpr int kPasses = 50;
  for (int i = 0; i < kPasses; ++i) {
    Transport().ProcessReceives();
    Transport().RunJob();
  }
  EXPECT_TRUE(found.empty());
  PassTime(2000);
  EXPECT_EQ(search->GetState(), CallContext::kSucceeded);
  EXPECT_TRUE(found.empty());
  search->Release();
}

TEST_F(SessionDiscoveryTest, OnlyAnswersToTheLastProbeWithAFormatOneDescriptionAndANumericHostCount) {
  OpenLAN();
  std::vector<SessionDescription> found;
  auto* search = new CallContext;
  ASSERT_TRUE(Corvane::Session::DiscoverSessions(*search, &found, false, 1000));
  const uint32_t probe = lan->GetLastProbeId();

  SessionDescription named = Described(3);
  named.SetHostURL(u"prudp:/address=host.test;port=3074");  // never looked up: dropped
  EXPECT_TRUE(Deliver(Message(LANSessionDiscovery::kResponse, probe, &named)));
  EXPECT_TRUE(Deliver(Message(LANSessionDiscovery::kResponse, probe - 1, &named)));
  const SessionDescription first = Described(4);
  EXPECT_TRUE(Deliver(Message(LANSessionDiscovery::kResponse, probe - 1, &first)));  // an older probe's
  EXPECT_TRUE(found.empty());

  // Format 2: the version byte stands right after the probe id.
  Corvane::Buffer* newer = Message(LANSessionDiscovery::kResponse, probe, &first);
  ASSERT_TRUE(lan->Unseal(*newer));
  newer->GetData()[8] = 2;
  ASSERT_TRUE(lan->Seal(*newer));
  EXPECT_TRUE(Deliver(newer));
  EXPECT_TRUE(found.empty());

  EXPECT_TRUE(Deliver(Message(LANSessionDiscovery::kResponse, probe, &first)));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(StationURL(found[0].GetHostURL()).GetAddress(), Corvane::String(u"127.0.0.9"));
  PassTime(1000);
  search->Release();
}

TEST_F(SessionDiscoveryTest, WhatDoesNotDecipherOrCheckIsRefusedAndAnUnknownTypeIsReadAndIgnored) {
  OpenLAN();
  Table().SetHasSession(true);
  Table().SetSessionMaster(true);
  Corvane::Buffer* garbage = new Corvane::Buffer;
  const uint8_t bytes[32] = {1, 2, 3};
  garbage->Write(bytes, sizeof(bytes));
  EXPECT_FALSE(Deliver(garbage));
  garbage = new Corvane::Buffer;
  garbage->Write(bytes, 5);  // not whole cipher blocks
  EXPECT_FALSE(Deliver(garbage));
  EXPECT_FALSE(Deliver(new Corvane::Buffer));

  // One enciphered byte changed: the digest no longer checks (or the padding breaks).
  Corvane::Buffer* tampered = Message(LANSessionDiscovery::kProbe, 5);
  tampered->GetData()[0] ^= 1;
  EXPECT_FALSE(Deliver(tampered));

  Transport().SetFlushOnSend(false);  // answers wait in the queue
  EXPECT_TRUE(Deliver(Message(3, 5)));
  EXPECT_EQ(Transport().GetOutgoingQueue().GetHead(), nullptr);  // no answer to type 3
  EXPECT_TRUE(Deliver(Message(LANSessionDiscovery::kProbe, 5)));
  EXPECT_NE(Transport().GetOutgoingQueue().GetHead(), nullptr);  // a probe is answered
  Transport().SetFlushOnSend(true);
}

TEST_F(SessionDiscoveryTest, WhenTheLANPortIsTakenOrZeroAFreePortIsUsedAndEachRefreshTriesTheLANPortAgain) {
  const uint16_t lanPort = Corvane::GetLANDiscoverySettings().port;
  {
    platform::UdpSocket taken;
    platform::UdpEndpoint local{0x7F000001, lanPort};
    ASSERT_TRUE(taken.Open() && taken.Bind(local));
    OpenLAN();
    ASSERT_TRUE(lan->IsOpen());
    EXPECT_NE(lan->GetBoundPort(), lanPort);
    EXPECT_NE(lan->GetBoundPort(), 0);
  }
  lan->Refresh();
  EXPECT_EQ(lan->GetBoundPort(), lanPort);
  lan->Close();
  EXPECT_FALSE(lan->IsOpen());
  EXPECT_EQ(lan->GetBoundPort(), 0);

  // Port 0 asks for any free port: the discovery opens on one of its own (never the
  // station's protocol socket) and stays there.
  Corvane::Network::AcquireNetwork();  // the station's socket outlives this discovery
  Table().RemoveProtocol(lan.get());
  lan.reset();
  uint16_t stationPort = 0;
  ASSERT_TRUE(Transport().Listen(0, &stationPort, false, 0));
  Corvane::GetLANDiscoverySettings().port = 0;
  OpenLAN();
  ASSERT_TRUE(lan->IsOpen());
  const uint16_t freePort = lan->GetBoundPort();
  EXPECT_NE(freePort, 0);
  EXPECT_NE(freePort, stationPort);
  lan->Refresh();
  EXPECT_EQ(lan->GetBoundPort(), freePort);
  lan->Close();
  lan->Refresh();  // closed, it opens again
  EXPECT_TRUE(lan->IsOpen());
  Transport().StopListening(stationPort);
  Corvane::Network::ReleaseNetwork();

  // Switched off: nothing opens and a probe goes nowhere.
  Table().RemoveProtocol(lan.get());
  lan.reset();
  Corvane::GetLANDiscoverySettings().enabled = false;
  OpenLAN();
  EXPECT_FALSE(lan->IsOpen());
  lan->StartDiscovery();
  EXPECT_EQ(Transport().GetOutgoingQueue().GetHead(), nullptr);
}

}  // namespace
}  // namespace objects_test
