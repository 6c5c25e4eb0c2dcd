// Global object discovery: objects of the session's space go from their master to every
// station that may receive them (participating ones, joining ones only well-known and
// joining-allowed objects), once each, to connected stations only; the session master
// asks participating stations to receive each other's station objects; the extension
// registers the callback with the DOCore.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "engine/core/statics/Service.h"
#include "net/kit/components/SystemComponent.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/DOClassTemplate.h"
#include "net/objects/DOOperations.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/builtin/StationHooks.h"
#include "net/objects/session/GlobalDiscovery.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

using Corvane::GlobalDiscovery;
using Corvane::Station;

constexpr uint32_t kSpaceClass = 42;
constexpr uint32_t kPlainClass = 43;

/// An object of the session's space; joining stations may have it when `joining` is set.
class SpaceObject : public Corvane::RootDO {
 public:
  bool BelongsToSessionSpace() override { return space; }
  bool IsDuplicatedToJoiningStations() override { return joining; }
  bool space = true;
  bool joining = false;
};

class SpaceClass : public Corvane::DOClassTemplate<SpaceObject, Corvane::_DOC_RootDO> {
 public:
  using DOClassTemplate::DOClassTemplate;
  const char16_t* GetClassName() const override { return u"Space"; }
};

/// Stations the test says are connected.
class ConnectedStations : public Corvane::StationHooks {
 public:
  bool IsConnected(DOHandle station) override { return connected.count(station.GetObjectId()) != 0; }
  void TraceEndPoint(DOHandle, uint32_t) override {}
  void DisconnectStation(Station&) override {}
  void StationDestroyed(Station&) override {}
  std::set<uint32_t> connected;
};

class GlobalDiscoveryTest : public ::testing::Test {
 protected:
  GlobalDiscoveryTest() {
    core.SetLocalStation(StationHandle(1));
    env.sessionRole = 1;
    core.GetOperationRegistry().RegisterOperationCallback(&discovery);
  }
  ~GlobalDiscoveryTest() override {
    core.GetOperationRegistry().UnregisterOperationCallback(&discovery);
    std::vector<DuplicatedObject*> left;
    for (DuplicatedObject* o : core.GetStore().GetAll()) left.push_back(o);
    for (DuplicatedObject* o : left) o->DeleteMain();
  }
  /// A station object that arrived from its own station, in the state.
  Station* Arrive(uint32_t id, uint16_t state) {
    const DOHandle handle = StationHandle(id);
    auto* s = static_cast<Station*>(DuplicatedObject::MakeDuplica(handle, Corvane::MasterStationRef(handle, 1)));
    s->m_dsStationState.m_ui16State = state;
    env.connections[handle.GetValue()] = Corvane::DOEnvironment::Connection::kConnected;
    Corvane::AddToStoreOperation add(s, handle, false);
    Corvane::ExecuteOperation(*s, add);
    return s;
  }
  /// The state as it arrives in dataset 4 from the station's master.
  void Receive(Station& station, uint16_t state) {
    Corvane::ByteStream stream;
    stream.AppendValue<uint16_t>(state);
    stream.Seek(0);
    Corvane::UpdateDataSetOperation update(&station, station.PeekHandle(), false, Station::kState, &stream);
    Corvane::ExecuteOperation(station, update);
  }
  SpaceObject* Publish(uint32_t classId, uint32_t id, bool joining = false) {
    auto* o = static_cast<SpaceObject*>(DuplicatedObject::CreateWithID(StationHandle(1), classId, id));
    o->joining = joining;
    o->space = classId == kSpaceClass;
    o->Publish(0);
    return o;
  }
  /// (object id, station id) of every object sent whole, in order.
  std::vector<std::pair<uint32_t, uint32_t>> Created() const {
    std::vector<std::pair<uint32_t, uint32_t>> created;
    for (const SentMessage& m : outbox.Sent("CREATE")) created.emplace_back(m.object.GetObjectId(), m.station.GetObjectId());
    return created;
  }
  /// (station object asked, station to add) of every AddDuplicaLocation request.
  std::vector<std::pair<uint32_t, uint32_t>> LocationRequests() const {
    const uint16_t method = Corvane::MethodIDGenerator::GetID(Corvane::RootDO::kAddDuplicaLocationName);
    std::vector<std::pair<uint32_t, uint32_t>> asked;
    for (const SentMessage& m : outbox.Sent("ACTION")) {
      if (m.extra != method) continue;
      uint32_t station = 0;
      std::memcpy(&station, m.bytes.data() + sizeof(uint32_t), sizeof station);  // after the origin
      asked.emplace_back(m.object.GetObjectId(), DOHandle(station).GetObjectId());
    }
    return asked;
  }

  DispatchedCore kit;
  FakeEnvironment env;
  RecordingOutbox outbox;
  ConnectedStations hooks;
  zyn::ScopedService<Corvane::DOEnvironment> useEnv{Corvane::DOEnvironmentSlot(), env};
  zyn::ScopedService<Corvane::DOOutbox> useOutbox{Corvane::DOOutboxSlot(), outbox};
  zyn::ScopedService<Corvane::StationHooks> useHooks{Corvane::StationHooksSlot(), hooks};
  Corvane::_DOC_Station stations{Station::kClassId};
  SpaceClass spaces{kSpaceClass};
  SpaceClass plains{kPlainClass};
  Corvane::DOCore core;
  GlobalDiscovery discovery;
};

TEST_F(GlobalDiscoveryTest, APublishedSpaceObjectGoesToEveryStationThatMayHaveItAndNothingElseDoes) {
  hooks.connected = {2, 3, 4, 5, 6, 7};
  Arrive(2, Station::kParticipating);
  Arrive(3, Station::kJoining);
  Arrive(4, Station::kLeaving);
  Arrive(5, Station::kCreating);
  Arrive(6, Station::kFaulted);
  Arrive(7, Station::kUnknown);
  outbox.sent.clear();
  Publish(kSpaceClass, 10);
  Publish(kSpaceClass, 11, true);  // joining stations may have it
  Publish(kPlainClass, 12);        // not of the session's space
  using Sent = std::vector<std::pair<uint32_t, uint32_t>>;
  EXPECT_EQ(Created(), (Sent{{10, 2}, {11, 2}, {11, 3}}));
  EXPECT_TRUE(GlobalDiscovery::IsSessionSpaceObject(*Corvane::DOCore::FindObject(DOHandle::Make(kSpaceClass, 10))));
  EXPECT_FALSE(GlobalDiscovery::IsSessionSpaceObject(*Corvane::DOCore::FindObject(StationHandle(2))));
}

TEST_F(GlobalDiscoveryTest, AStationGetsTheObjectsOnceConnectedAndNeverTwice) {
  Publish(kSpaceClass, 10);
  Publish(kPlainClass, 12);
  Station* late = Arrive(2, Station::kParticipating);
  EXPECT_TRUE(Created().empty());  // not connected yet
  hooks.connected = {2};
  Receive(*late, Station::kParticipating);  // the next update of its object
  using Sent = std::vector<std::pair<uint32_t, uint32_t>>;
  EXPECT_EQ(Created(), (Sent{{10, 2}}));
  Receive(*late, Station::kParticipating);
  GlobalDiscovery::DiscoverObjectsFor(*late);
  EXPECT_EQ(Created(), (Sent{{10, 2}}));  // held already
  // The local station's own object is never sent anything.
  Station* local = Arrive(1, Station::kParticipating);
  GlobalDiscovery::DiscoverObjectsFor(*local);
  EXPECT_EQ(Created(), (Sent{{10, 2}}));
}

TEST_F(GlobalDiscoveryTest, TheSessionMasterAsksParticipatingStationsToHoldEachOthersObjects) {
  hooks.connected = {2, 3, 4};
  Station* first = Arrive(2, Station::kParticipating);
  Arrive(4, Station::kJoining);
  // A joiner's object still mastered here during its join.
  auto* hosted = static_cast<Station*>(DuplicatedObject::CreateWithID(StationHandle(1), Station::kClassId, 5));
  hosted->m_dsStationState.m_ui16State = Station::kParticipating;
  hosted->Publish(0);
  outbox.sent.clear();
  Station* second = Arrive(3, Station::kParticipating);
  using Asked = std::vector<std::pair<uint32_t, uint32_t>>;
  EXPECT_EQ(LocationRequests(), (Asked{{3, 2}, {2, 3}}));  // the joining and the hosted ones are left out
  outbox.sent.clear();
  GlobalDiscovery::ConnectStations(*hosted);  // its master is not itself
  EXPECT_TRUE(LocationRequests().empty());

  env.sessionRole = 2;  // not the session master: only its requests connect stations
  Receive(*first, Station::kParticipating);
  Receive(*second, Station::kParticipating);
  EXPECT_TRUE(LocationRequests().empty());
}

TEST_F(GlobalDiscoveryTest, TheExtensionOfTheDOCoreGroupRegistersTheCallbackWhenInitialised) {
  core.GetOperationRegistry().UnregisterOperationCallback(&discovery);
  {
    Corvane::SystemComponentGroup group(u"DOCore");
    Corvane::GlobalDiscoveryExtension* extension = Corvane::GlobalDiscoveryExtension::Create(group);
    ASSERT_NE(extension, nullptr);
    group.Initialize();
    group.GetState();  // the members follow
    EXPECT_EQ(std::u16string(extension->GetName().GetText()), u"GlobalDiscovery extension");
    EXPECT_EQ(std::u16string(extension->GetTypeName()), u"GlobalDiscoveryExtension");
    EXPECT_TRUE(extension->IsReady());
    hooks.connected = {2};
    Arrive(2, Station::kParticipating);
    Publish(kSpaceClass, 10);
    EXPECT_EQ(Created().size(), 1u);
  }
  Publish(kSpaceClass, 11);  // the extension went, and its callback with it
  EXPECT_EQ(Created().size(), 1u);
  core.GetOperationRegistry().RegisterOperationCallback(&discovery);
}

}  // namespace
}  // namespace objects_test
