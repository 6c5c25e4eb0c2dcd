// Station connections through the session master: only the routed connection modes switch
// the transport's routing on, and in them the master keeps a route to every station it
// admits, under the station's route number, with the joiner's address as its URL; a
// joiner's connection to another station then travels through the relay; and when the
// session master fails nothing is routed any more.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/kit/core/CoreSettings.h"
#include "net/kit/session/AuthenticationInfo.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/protocol/DOCoreProtocols.h"
#include "net/objects/protocol/JobConnectStation.h"
#include "net/objects/protocol/ObjDupProtocol.h"
#include "net/objects/protocol/StationConnectionManager.h"
#include "net/objects/session/JobJoinSession.h"
#include "net/objects/session/JobProcessJoinRequest.h"
#include "net/objects/session/SessionControl.h"
#include "net/objects/session/StationEnvironment.h"
#include "net/transport/adapter/TransportAdapter.h"
#include "net/transport/routing/RoutingTable.h"
#include "net/transport/statistics/TransportStatistics.h"
#include "tests/net/objects/ObjectWorld.h"
#include "tests/net/transport/PRUDPPair.h"

namespace objects_test {
namespace {

using Corvane::StationConnectionManager;

/// The connection mode the kit's station connection manager is built in, for one scope.
class ScopedConnectionMode {
 public:
  explicit ScopedConnectionMode(uint32_t mode) : previous_(Corvane::GetConnectionMode()) {
    Corvane::SetConnectionMode(mode);
  }
  ~ScopedConnectionMode() { Corvane::SetConnectionMode(previous_); }
  ScopedConnectionMode(const ScopedConnectionMode&) = delete;
  ScopedConnectionMode& operator=(const ScopedConnectionMode&) = delete;

 private:
  uint32_t previous_;
};

/// A join request the host accepts, as it arrives.
Corvane::AuthenticationInfo AcceptedRequest() {
  Corvane::ByteStream stream;
  stream.AppendValue<uint8_t>(2);
  stream.AppendValue<uint8_t>(2);
  stream.AppendValue<uint8_t>(20);
  stream.AppendValue(Corvane::JobJoinSession::kKitVersion);
  stream.AppendValue(Corvane::JobJoinSession::kKitBuild);
  stream.AppendValue<uint32_t>(0);
  stream.AppendValue<uint32_t>(0);
  stream.Seek(0);
  Corvane::AuthenticationInfo request;
  EXPECT_TRUE(request.Read(stream, false));
  return request;
}

/// An adapter that lets no address a peer connected from join its URLs, current for its
/// lifetime (the built-in one after it).
class RefusingSourcesAdapter final : public Corvane::TransportAdapter {
 public:
  RefusingSourcesAdapter() { Corvane::RegisterTransportAdapter(this); }
  ~RefusingSourcesAdapter() override { Corvane::RegisterTransportAdapter(nullptr); }
  RefusingSourcesAdapter(const RefusingSourcesAdapter&) = delete;
  RefusingSourcesAdapter& operator=(const RefusingSourcesAdapter&) = delete;
  bool IsSourceURLUsable(const Corvane::StationURL&) override { return false; }
};

/// A kit whose DO stream runs on transport A of a recorded pair, in the connection mode
/// each test asks for.
class StationRoutingTest : public ::testing::Test {
 protected:
  StationRoutingTest() {
    declarations.Link();
    Corvane::DDLDeclarations::InitAll();
  }
  ~StationRoutingTest() override {
    std::vector<DuplicatedObject*> left;
    for (DuplicatedObject* o : core.GetStore().GetAll()) left.push_back(o);
    for (DuplicatedObject* o : left) o->DeleteMain();
    protocols.reset();
    Corvane::DOClass::DeleteAll();
    Corvane::DDLDeclarations::ResetAll();
    Corvane::WellKnownDOHandle::ResetAll();
  }
  /// The kit's protocols built in the mode (the mode itself goes back at once).
  void Build(uint32_t mode) {
    ScopedConnectionMode scoped(mode);
    protocols.reset();
    protocols = std::make_unique<Corvane::DOCoreProtocols>(kit.GetScheduler(), &pair.a);
  }
  /// The host makes the station of a joiner from 10.0.0.2 in the mode, with an adapter that
  /// publishes no address a peer connected from: in the routed mode its route leads there
  /// and that address is its URL all the same; otherwise it has no route and no URL.
  void Admit(uint32_t mode) {
    RefusingSourcesAdapter refusing;
    AdmitThroughAdapter(mode);
  }
  void AdmitThroughAdapter(uint32_t mode) {
    Build(mode);
    ScopedConnectionMode scoped(mode);  // the host's steps read it too
    ASSERT_TRUE(Corvane::SessionControl::CreateSession(u"harbour", false));
    Corvane::PRUDPEndPoint* from = protocols->GetDOStream().CreateEndPoint(prudp_test::PRUDPPair::URLOf(pair.addressB));
    auto* host = new Corvane::JobProcessJoinRequest(protocols->GetStationManager(), from, AcceptedRequest(),
                                                    Corvane::JoinData{});
    host->CreateStation();
    EXPECT_EQ(host->GetCurrentStep().name, std::u16string(u"JobProcessJoinRequest::ApproveJoinOperation"));
    const DOHandle joiner = host->GetNewStation();
    const auto* station = static_cast<Corvane::Station*>(Corvane::DOCore::FindObject(joiner));
    ASSERT_NE(station, nullptr);
    const bool routed = mode == Corvane::kConnectionModeRouted;
    Corvane::InetAddress route;
    EXPECT_EQ(Routes().GetAddress(StationConnectionManager::GetRouteNumber(joiner), route), routed);
    if (routed) {
      EXPECT_EQ(route, pair.addressB);
    }
    EXPECT_EQ(station->GetURL(0).Length() != 0, routed);
    EXPECT_EQ(from->GetConnectionID(), joiner.GetValue());
    host->Release();
    protocols->GetDOStream().ReleaseEndPoint(from);
  }
  Corvane::RoutingTable& Routes() { return *pair.a.GetRoutingTable(); }
  StationConnectionManager& Connections() { return protocols->GetConnectionManager(); }

  prudp_test::PRUDPPair pair;
  DispatchedCore kit;
  Corvane::DOCoreDDLDeclarations declarations;
  Corvane::DOCore core;
  std::unique_ptr<Corvane::DOCoreProtocols> protocols;
};

TEST_F(StationRoutingTest, OnlyTheRoutedModesSwitchRoutingOnAndRegisterAStationUnderItsRouteNumber) {
  const Corvane::InetAddress joiner(u"10.0.0.7", 3074, Corvane::InetAddress::Lookup::kDottedOnly);
  const DOHandle beyondRouteNumbers = DOHandle::Make(kStationClass, 0x10000);
  for (uint32_t mode : {Corvane::kConnectionModeDirect, Corvane::kConnectionModeRouted, Corvane::kConnectionModeBoth}) {
    SCOPED_TRACE(mode);
    Routes().SetEnabled(false);
    Build(mode);
    const bool routed = mode != Corvane::kConnectionModeDirect;
    EXPECT_EQ(Routes().IsEnabled(), routed);
    EXPECT_EQ(Routes().IsRegistered(), routed);
    EXPECT_EQ(Connections().AllowsRoutedConnections(), routed);

    EXPECT_EQ(Connections().RegisterStationAddress(StationHandle(5), joiner), routed);
    Corvane::InetAddress found;
    EXPECT_EQ(Routes().GetAddress(StationConnectionManager::GetRouteNumber(StationHandle(5)), found), routed);
    if (routed) {
      EXPECT_EQ(found, joiner);
    }
    // A station whose object id does not fit a route number gets no route, and none that
    // another station's number would lead to.
    EXPECT_EQ(StationConnectionManager::GetRouteNumber(beyondRouteNumbers), 0u);
    EXPECT_FALSE(Connections().RegisterStationAddress(beyondRouteNumbers, joiner));
    EXPECT_FALSE(Routes().GetAddress(0, found));
  }
}

TEST_F(StationRoutingTest, InTheRoutedModeTheHostRecordsAJoinersRouteAndNamesItByWhereItJoinedFrom) {
  Admit(Corvane::kConnectionModeRouted);
}

TEST_F(StationRoutingTest, InTheDirectModeTheHostKeepsNoRouteAndTheAdapterDecidesTheURL) {
  Admit(Corvane::kConnectionModeDirect);
}

TEST_F(StationRoutingTest, AJoinersConnectionToAnotherStationTravelsThroughTheRelay) {
  Build(Corvane::kConnectionModeRouted);
  ScopedConnectionMode scoped(Corvane::kConnectionModeRouted);
  const Corvane::InetAddress relay(u"10.0.0.9", 3074, Corvane::InetAddress::Lookup::kDottedOnly);
  Connections().SetRoutingAddress(relay);
  Corvane::StationManager& manager = protocols->GetStationManager();
  manager.SetState(Corvane::SystemComponent::kReady, true);
  // The DO stream sends from A's port, as a started protocol makes it.
  uint8_t id = 0;
  protocols->GetDOStream().Register(Corvane::ObjDupProtocol::kDOStreamId, id);
  protocols->GetDOStream().SetLocalPortOverride(pair.portA);
  // Station 7 opened an end point to this one.
  Corvane::PRUDPEndPoint* opened = protocols->GetDOStream().CreateEndPoint(prudp_test::PRUDPPair::URLOf(pair.addressB));
  opened->SetConnectionID(StationHandle(7).GetValue());
  ASSERT_EQ(manager.Connect(StationHandle(7)), Corvane::StationManager::kConnecting);
  auto* job = static_cast<Corvane::JobConnectStation*>(manager.GetConnectionJob(StationHandle(7)));
  ASSERT_NE(job, nullptr);
  job->AddRef();
  const size_t before = pair.driver.calls.size();
  for (int i = 0; i < 20 && pair.a.GetStatistics().Get(Corvane::TransportStatistics::kRoutedPacketsXmit).GetTotal() == 0;
       ++i) {
    kit.GetScheduler().Dispatch(Corvane::Scheduler::kNoTimeout, 0);
    pair.a.RunJob();
    pair.Advance(10);
  }
  EXPECT_GT(pair.a.GetStatistics().Get(Corvane::TransportStatistics::kRoutedPacketsXmit).GetTotal(), 0u);
  Corvane::InetAddress through;
  ASSERT_TRUE(Routes().GetStream().GetRelays().Lookup(pair.addressB, through));
  EXPECT_EQ(through, relay);
  bool toRelay = false;
  bool toStation = false;
  for (size_t i = before; i < pair.driver.calls.size(); ++i) {
    const auto& call = pair.driver.calls[i];
    if (call.kind != test_support::RecordingSocketDriver::Call::kSendTo) continue;
    toRelay = toRelay || call.address.address == relay.GetAddress();
    toStation = toStation || call.address.address == pair.addressB.GetAddress();
  }
  EXPECT_TRUE(toRelay);
  EXPECT_FALSE(toStation);  // nothing straight to the station
  EXPECT_EQ(opened->GetMaxSilence(), Corvane::PRUDPEndPoint::kDisabled);  // the relay's link has no silence limit
  job->Release();
  protocols->GetDOStream().ReleaseEndPoint(opened);
}

TEST_F(StationRoutingTest, WhenTheSessionMasterFailsNothingIsRoutedAnyMore) {
  Build(Corvane::kConnectionModeRouted);
  Corvane::StationEnvironment environment(*protocols);
  ASSERT_TRUE(Routes().IsEnabled());
  Corvane::GetDOEnvironment().StopRoutingThrough(StationHandle(1));
  EXPECT_FALSE(Routes().IsEnabled());
  EXPECT_FALSE(Routes().IsRegistered());
}

}  // namespace
}  // namespace objects_test
