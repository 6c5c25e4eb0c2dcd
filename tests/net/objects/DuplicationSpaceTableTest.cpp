// The duplication-space table and its extension: nothing without the switch, spaces
// registered and let go, matches scheduled by operations (once for a pending global
// check), periodic matching only of spaces with a period, the session space feeding
// stations while its switch is on, and the global check's keep and discard rules.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "engine/core/statics/Service.h"
#include "net/kit/components/SystemComponent.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOClassTemplate.h"
#include "net/objects/DOOperations.h"
#include "net/objects/RefTemplate.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/builtin/StationHooks.h"
#include "net/objects/spaces/DefaultCell.h"
#include "net/objects/spaces/DupSpaceExtension.h"
#include "net/objects/spaces/DupSpaceOperation.h"
#include "net/objects/spaces/DuplicationSpaceTable.h"
#include "net/objects/spaces/SessionSpace.h"
#include "tests/net/kit/ManualTimeSource.h"
#include "tests/net/objects/GridSpace.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

using Corvane::DupSpaceExtension;
using Corvane::DuplicationSpaceTable;
using Corvane::SessionSpace;
using Corvane::Station;

constexpr uint32_t kSessionThingClass = 44;

/// An object of the session's space.
class SessionThing : public Corvane::RootDO {
 public:
  // Puts the object under the session space, whose matching and global check then decide where it
  // is needed.
  bool BelongsToSessionSpace() override { return true; }
};

// Serves two class ids: the fixture registers it under kSessionThingClass and again under
// Session::kClassId, so objects made with the latter are taken for the session's own object.
class SessionThingClass : public Corvane::DOClassTemplate<SessionThing, Corvane::_DOC_RootDO> {
 public:
  using DOClassTemplate::DOClassTemplate;
  const char16_t* GetClassName() const override { return u"SessionThing"; }
};

/// Every station is connected.
class AllConnected : public Corvane::StationHooks {
 public:
  // Separate from env.connections, which holds the environment's view of each station and is
  // filled in by Arrive.
  bool IsConnected(DOHandle) override { return true; }
  void TraceEndPoint(DOHandle, uint32_t) override {}
  void DisconnectStation(Station&) override {}
  void StationDestroyed(Station&) override {}
};

/// A grid space that counts its matches and the sessions it hears of.
class CountingSpace : public GridSpace {
 public:
  // Counts matches begun, including those that find nothing to match, so it tells that an
  // operation ran and not that anything was in range.
  void OnMatchBegin(Corvane::DupSpaceOperation&) override { ++matchOperations; }
  void OnSessionCreated() override { ++sessionsCreated; }
  int matchOperations = 0;
  int sessionsCreated = 0;
};

// Runs station 1 with the duplication-space extension switched on, over fakes for time,
// environment and messages. Matches run as jobs, so a test changes objects, moves `clock` where a
// delay or period matters, calls Dispatch and then looks at duplication sets or the outbox.
class DuplicationSpaceTableTest : public ::testing::Test {
 protected:
  // A job may schedule another one, so Dispatch goes round several times to let such chains
  // finish, with 20 as the bound.
  static constexpr int kMaxDispatches = 20;

  DuplicationSpaceTableTest() {
    SessionSpace::Get();  // the session's space is in the list in every order of the tests
    core.SetLocalStation(StationHandle(1));
    env.sessionRole = 1;
    // Has to come before the extension is made: with the switch off CreateWhenEnabled returns
    // null.
    Corvane::SetDuplicationSpacesEnabled(true);
    extension = DupSpaceExtension::CreateWhenEnabled(group);
    group.Initialize();
    group.GetState();
    Dispatch();  // the periodic job's first run, over an empty store
    self = static_cast<Station*>(DuplicatedObject::CreateWithID(StationHandle(1), Station::kClassId, 1));
    // Set before Publish, so whatever the publication triggers already sees a participating
    // station.
    self->m_dsStationState.m_ui16State = Station::kParticipating;
    self->Publish(0);
  }
  ~DuplicationSpaceTableTest() override {
    // Termination leaves the release of the spaces to a job. The dispatch below runs that job
    // while the core and `space` still exist.
    group.Terminate();
    group.GetState();
    Dispatch();  // the spaces' unregistering
    // DeleteMain takes objects out of the store, so the pointers are copied first and the store is
    // not walked while it changes.
    std::vector<DuplicatedObject*> left;
    for (DuplicatedObject* o : core.GetStore().GetAll()) left.push_back(o);
    for (DuplicatedObject* o : left) o->DeleteMain();
    // These settings outlive the fixture, so they are put back for the next test. The session
    // space's switch goes back on because making the extension turned it off.
    Corvane::SetDuplicationSpacesEnabled(false);
    Corvane::SetSessionSpaceActive(true);
    Corvane::GlobalMatchTriggers().Get() = savedTriggers;
    Corvane::WellKnownDOHandle::ResetAll();
  }
  void Dispatch() {
    for (int i = 0; i < kMaxDispatches; ++i) kit.GetScheduler().Dispatch(0, 0);
  }
  DuplicationSpaceTable& Table() { return extension->GetTable(); }
  /// A station object that arrived from its own station (station 1 is this one's master).
  Station* Arrive(uint32_t id, uint16_t state) {
    const DOHandle handle = StationHandle(id);
    auto* s = static_cast<Station*>(DuplicatedObject::MakeDuplica(handle, Corvane::MasterStationRef(handle, 1)));
    // Written straight into the data before the object enters the store, so the first match
    // already sees this state.
    s->m_dsStationState.m_ui16State = state;
    env.connections[handle.GetValue()] = Corvane::DOEnvironment::Connection::kConnected;
    // The station adding the object is its own master, so it enters as an arrived copy and no
    // fetch is started.
    Corvane::AddToStoreOperation add(s, handle, false);
    Corvane::ExecuteOperation(*s, add);
    return s;
  }
  // Makes an object mastered by this station under a chosen id and publishes it, which is what can
  // trigger a match. The fixture's destructor deletes it if the test has not.
  DuplicatedObject* Local(uint32_t classId, uint32_t id) {
    DuplicatedObject* o = DuplicatedObject::CreateWithID(StationHandle(1), classId, id);
    o->Publish(0);
    return o;
  }
  // Makes a copy whose master is the given station. That station need not have arrived: one test
  // uses master 2 without a station object for it.
  DuplicatedObject* Remote(uint32_t classId, uint32_t id, uint32_t master) {
    DuplicatedObject* d =
        DuplicatedObject::MakeDuplica(DOHandle::Make(classId, id), Corvane::MasterStationRef(StationHandle(master), 1));
    Corvane::AddToStoreOperation add(d, StationHandle(master), false);
    Corvane::ExecuteOperation(*d, add);
    return d;
  }
  /// Object ids a "DeleteDuplica" was sent for.
  std::vector<uint32_t> DeleteDuplicaRequests() const {
    // ACTION messages carry the method's id in `extra`, so the name is turned into its id and
    // other actions are passed over. The result keeps the order of sending.
    const uint16_t method = Corvane::MethodIDGenerator::GetID(Corvane::RootDO::kDeleteDuplicaName);
    std::vector<uint32_t> ids;
    for (const SentMessage& m : outbox.Sent("ACTION")) {
      if (m.extra == method) ids.push_back(m.object.GetObjectId());
    }
    return ids;
  }
  /// The session space in force with its filters, as a kit would have it with the switch on.
  void ActivateSessionSpace() {
    Corvane::SetSessionSpaceActive(true);
    SessionSpace::Get().SetDefaultFilters();
  }

  kit_test::ManualTimeSource clock;
  Corvane::ScopedKitTimeSource useClock{&clock};
  DispatchedCore kit;
  FakeEnvironment env;
  RecordingOutbox outbox;
  AllConnected hooks;
  // The fakes are declared before these scoped services, and the services before `core`. Members
  // are destroyed in reverse, so the core goes while its services are still installed, and they
  // are withdrawn before the fakes they refer to.
  zyn::ScopedService<Corvane::DOEnvironment> useEnv{Corvane::DOEnvironmentSlot(), env};
  zyn::ScopedService<Corvane::DOOutbox> useOutbox{Corvane::DOOutboxSlot(), outbox};
  zyn::ScopedService<Corvane::StationHooks> useHooks{Corvane::StationHooksSlot(), hooks};
  Corvane::_DOC_Station stations{Station::kClassId};
  SessionThingClass sessionThings{kSessionThingClass};
  SessionThingClass sessions{Corvane::Session::kClassId};  // objects standing for the session
  // Viewers observe and markers are observed: a marker is sent to a station that masters a viewer
  // in its range.
  GridClass viewers{kGridViewerClass, u"Viewer", Corvane::DuplicationSpace::kRoleObserver};
  GridClass markers{kMarkerClass, u"Marker", Corvane::DuplicationSpace::kRoleObject};
  CountingSpace space;  // made before the extension registers the spaces
  // Copied before the constructor's body runs, so it holds the values from before the extension or
  // a test could change them.
  Corvane::MatchOperationTriggers savedTriggers = Corvane::GlobalMatchTriggers().Get();
  Corvane::WellKnownDOHandle wellKnown;  // registered by the test that needs one
  Corvane::DOCore core;
  Corvane::SystemComponentGroup group{u"DOCore"};
  DupSpaceExtension* extension = nullptr;
  Station* self = nullptr;  // this station's object
};

TEST(DuplicationSpacesSwitch, OffNothingIsDeclaredOrMadeAndOnTheDeclarationsBuildTheDefaultCell) {
  using Corvane::DDLDeclarations;
  DDLDeclarations::ResetAll();
  Corvane::SystemComponentGroup group(u"DOCore");
  EXPECT_EQ(DupSpaceExtension::CreateWhenEnabled(group), nullptr);
  EXPECT_EQ(group.GetComponentCount(), 0u);
  EXPECT_EQ(DuplicationSpaceTable::GetInstance(), nullptr);
  // With the switch off this links nothing, so the InitAll that follows leaves the declarations'
  // init count at 0.
  DupSpaceExtension::LinkDeclarationsWhenEnabled();
  DDLDeclarations::InitAll();
  EXPECT_EQ(Corvane::DupSpaceExtDDLDeclarations::Get().GetInitCount(), 0);
  EXPECT_FALSE(Corvane::DefaultCell::IsDeclared());

  Corvane::SetDuplicationSpacesEnabled(true);
  DupSpaceExtension::LinkDeclarationsWhenEnabled();
  // Read before InitAll, which hands out class ids from this counter. The cell's class lies at a
  // fixed offset from it, and the counter moves on by the number of ids taken.
  const uint32_t counter = DDLDeclarations::GetNextClassID();
  DDLDeclarations::InitAll();
  // Switched off again before the first ASSERT, so the switch does not stay on if that assertion
  // ends the test. What was declared remains usable.
  Corvane::SetDuplicationSpacesEnabled(false);
  ASSERT_TRUE(Corvane::DefaultCell::IsDeclared());
  const uint32_t cellClass = Corvane::DefaultCell::GetClassId();
  EXPECT_EQ(cellClass, counter + Corvane::DupSpaceExtDDLDeclarations::kClassOffset);
  EXPECT_EQ(DDLDeclarations::GetNextClassID(), counter + Corvane::DupSpaceExtDDLDeclarations::kClassIdsTaken);
  EXPECT_NE(SessionSpace::Get().GetID(), 0u);
  Corvane::DOClass* c = Corvane::DOClass::FromClassID(cellClass);
  EXPECT_EQ(std::u16string(c->GetClassName()), u"DefaultCell");
  EXPECT_EQ(std::u16string(c->GetDataSetName(Corvane::DefaultCell::kParameterDataSet)), u"DefaultCellParameter");

  // The cell's space id travels with the whole object.
  auto* cell = static_cast<Corvane::DefaultCell*>(c->CreateObject());
  EXPECT_TRUE(cell->BelongsToSessionSpace());
  EXPECT_TRUE(cell->SurvivesMasterFault());
  EXPECT_TRUE(cell->MigratesOnLocalLeave(0));
  EXPECT_EQ(cell->PeekHandle().GetClassId(), cellClass);
  cell->m_dsParam.m_idDupSpace = 9;
  Corvane::ByteStream stream;
  c->WriteAllDataSets(*cell, DOHandle(), stream);
  // Writing leaves the position at the end of the stream, so it has to go back to the start before
  // the read.
  stream.Seek(0);
  auto* copy = static_cast<Corvane::DefaultCell*>(c->CreateObject());
  c->ReadAllDataSets(*copy, stream);
  EXPECT_EQ(copy->m_dsParam.m_idDupSpace, 9u);

  // Default cells are the cells of a space that matches all pairs.
  GridSpace grid;
  grid.Acquire();
  EXPECT_FALSE(grid.IsCell(*cell, Corvane::DuplicationSpace::kMasterCells));
  grid.Release();
  // The same cell is refused before this flag is set and accepted after it, so the answer depends
  // on the space and not on the cell.
  grid.allPairs = true;
  grid.Acquire();
  EXPECT_TRUE(grid.IsCell(*cell, Corvane::DuplicationSpace::kMasterCells));
  grid.Release();
  // Both objects are deleted through their class, so they have to go before the class itself does.
  c->DeleteObject(copy);
  c->DeleteObject(cell);
  delete c;
  DDLDeclarations::ResetAll();
}

TEST_F(DuplicationSpaceTableTest, TheExtensionRegistersItsSpacesAndLetsThemGoInAJobAfterItsTermination) {
  EXPECT_FALSE(Corvane::IsSessionSpaceActive());  // turned off as the extension is made
  EXPECT_EQ(std::u16string(extension->GetTypeName()), u"DupSpaceExtension");
  EXPECT_EQ(std::u16string(extension->GetName().GetText()), u"DupSpace extension");
  EXPECT_TRUE(extension->IsReady());
  EXPECT_EQ(DuplicationSpaceTable::GetInstance(), &Table());
  ASSERT_EQ(Table().GetSpaces().count(kGridSpaceId), 1u);
  EXPECT_EQ(Table().GetSpaces().at(kGridSpaceId), &space);
  // The one use is the table's registration, which the job after termination gives back.
  EXPECT_EQ(space.GetUseCount(), 1u);
  EXPECT_TRUE(Table().IsPeriodicMatchRunning());

  group.Terminate();
  group.GetState();
  EXPECT_FALSE(Table().IsPeriodicMatchRunning());
  EXPECT_EQ(space.GetUseCount(), 1u);  // until the job runs
  Dispatch();
  EXPECT_EQ(space.GetUseCount(), 0u);
  EXPECT_TRUE(Table().GetSpaces().empty());
}

TEST_F(DuplicationSpaceTableTest, AnObjectArrivingIsMatchedSoonWhenItsSpaceIsMatchedOnOperations) {
  Arrive(2, Station::kParticipating);
  // The viewer is mastered by station 2, so a marker in its range has to be duplicated there.
  Remote(kGridViewerClass, 1, 2);
  DuplicatedObject* m5 = Local(kMarkerClass, 5);
  EXPECT_FALSE(m5->GetDuplicationSet().Contains(StationHandle(2)));  // in a job, not at once
  Dispatch();
  EXPECT_TRUE(m5->GetDuplicationSet().Contains(StationHandle(2)));
  EXPECT_GE(space.matchOperations, 1);

  // From here a publication schedules no match for this space: the counter stands still and marker
  // 6 is not sent, although the viewer is still there.
  space.GetTriggers().onOperations = false;
  const int matched = space.matchOperations;
  DuplicatedObject* m6 = Local(kMarkerClass, 6);
  Dispatch();
  EXPECT_EQ(space.matchOperations, matched);
  EXPECT_FALSE(m6->GetDuplicationSet().Contains(StationHandle(2)));
}

TEST_F(DuplicationSpaceTableTest, AMatchRunsAfterItsDelayAndSkipsAnObjectThatIsGone) {
  // Keeps arrivals and publications from starting matches, so those counted below come from
  // ScheduleMatch.
  space.GetTriggers().onOperations = false;
  Arrive(2, Station::kParticipating);
  Remote(kGridViewerClass, 1, 2);
  DuplicatedObject* m5 = Local(kMarkerClass, 5);
  Dispatch();
  const int before = space.matchOperations;
  // No marker 99 exists. The match still runs and simply finds nothing, so an object may go
  // between scheduling and matching.
  Corvane::ScheduleMatch(&space, Corvane::MatchOperation::kMatchObject, DOHandle::Make(kMarkerClass, 99), 0);
  Corvane::ScheduleMatch(&space, Corvane::MatchOperation::kNothing, DOHandle(), 0);
  Dispatch();
  EXPECT_EQ(space.matchOperations, before + 2);  // each begins and ends, neither matches anything
  EXPECT_TRUE(space.ranges.empty());

  // With the clock standing still the job waits; 30 ms later it is due. The one pair then tested
  // is marker 5 against viewer 1.
  Corvane::ScheduleMatch(&space, Corvane::MatchOperation::kMatchAsObject, m5->GetHandle(), 30);
  Dispatch();
  EXPECT_TRUE(space.ranges.empty());
  clock.now += 30;
  Dispatch();
  EXPECT_EQ(space.ranges, (std::vector<std::string>{"m5-v1"}));
}

TEST_F(DuplicationSpaceTableTest, EverySpaceHearsOfTheSessionWhenItsObjectIsMadeHere) {
  Remote(Corvane::Session::kClassId, 1, 2);  // a session joined
  EXPECT_EQ(space.sessionsCreated, 0);
  // The notice comes from making the session's object as master here, not from a copy arriving,
  // and it comes at once, without a Dispatch.
  Local(Corvane::Session::kClassId, 2);
  EXPECT_EQ(space.sessionsCreated, 1);
}

TEST_F(DuplicationSpaceTableTest, OnlySpacesWithAPeriodAreMatchedPeriodically) {
  SessionSpace& session = SessionSpace::Get();
  ASSERT_FALSE(session.GetTriggers().periodic);
  // The accumulated weight grows when a space is matched, so comparing it before and after shows
  // whether a periodic run took place.
  const float sessionRuns = session.GetStatistics().accumulatedWeight;
  const float gridRuns = space.GetStatistics().accumulatedWeight;
  // One millisecond past the period makes the periodic job due. The session space has its periodic
  // trigger off and is passed over.
  clock.now += Corvane::MatchOperationTriggers::kDefaultPeriodMs + 1;
  Dispatch();
  EXPECT_GT(space.GetStatistics().accumulatedWeight, gridRuns);
  EXPECT_EQ(session.GetStatistics().accumulatedWeight, sessionRuns);
}

TEST_F(DuplicationSpaceTableTest, ARemovalSchedulesOneGlobalCheckWhileNoneIsPendingAndNotWhenTheCheckIsDue) {
  DuplicatedObject* a = Local(kSessionThingClass, 1);
  DuplicatedObject* b = Local(kSessionThingClass, 2);
  DuplicatedObject* c = Local(kSessionThingClass, 3);
  // Runs what the publications scheduled, so the pending count below comes from the removals.
  Dispatch();
  a->Delete();  // within the global period: a check in 100 ms
  EXPECT_EQ(Table().GetPendingChecks(), 1u);
  b->Delete();  // one is pending
  EXPECT_EQ(Table().GetPendingChecks(), 1u);
  // Moving the clock by exactly the delay is enough for the check to run, which brings the pending
  // count back to 0.
  clock.now += DuplicationSpaceTable::kGlobalCheckDelayMs;
  Dispatch();
  EXPECT_EQ(Table().GetPendingChecks(), 0u);

  // Past the period the removal restarts it and leaves the check to the periodic job.
  clock.now += Corvane::MatchOperationTriggers::kDefaultPeriodMs + 1;
  c->Delete();
  EXPECT_EQ(Table().GetPendingChecks(), 0u);
}

TEST_F(DuplicationSpaceTableTest, TheSessionSpaceSendsItsObjectsToAStationWhoseStateChangesOnlyWhileItsSwitchIsOn) {
  DuplicatedObject* thing = Local(kSessionThingClass, 1);
  Station* early = Arrive(3, Station::kParticipating);
  Station* joiner = Arrive(2, Station::kJoining);
  // Plays a state update sent by the station itself: the state goes into a stream as 16 bits, the
  // stream is rewound and the operation executed. The Dispatch is needed because the resulting
  // match runs as a job.
  auto receive = [&](Station& station, uint16_t state) {
    Corvane::ByteStream stream;
    stream.AppendValue<uint16_t>(state);
    stream.Seek(0);
    Corvane::UpdateDataSetOperation update(&station, station.PeekHandle(), false, Station::kState, &stream);
    Corvane::ExecuteOperation(station, update);
    Dispatch();
  };
  // The filters alone do not bring the space into force: with the switch off neither a state
  // update nor IsInRange itself gives a match.
  SessionSpace::Get().SetDefaultFilters();  // the switch still off
  receive(*early, Station::kParticipating);
  EXPECT_FALSE(thing->GetDuplicationSet().Contains(early->PeekHandle()));
  EXPECT_FALSE(SessionSpace::Get().IsInRange(*thing, *early, Corvane::DuplicationSpace::kMatching));

  ActivateSessionSpace();
  receive(*joiner, Station::kJoining);  // a joining station gets no ordinary object
  EXPECT_FALSE(thing->GetDuplicationSet().Contains(joiner->PeekHandle()));
  // The same station got nothing one step earlier, so it is the change to Participating that sends
  // the object.
  receive(*joiner, Station::kParticipating);
  EXPECT_TRUE(thing->GetDuplicationSet().Contains(joiner->PeekHandle()));
}

TEST_F(DuplicationSpaceTableTest, TheGlobalCheckKeepsWhatIsHeldOrNeededAndDiscardsTheRest) {
  Arrive(2, Station::kParticipating);
  const DOHandle idle = Arrive(3, Station::kParticipating)->PeekHandle();  // masters nothing here
  const DOHandle sessionThing = Remote(kSessionThingClass, 7, 2)->PeekHandle();
  DuplicatedObject* held = Remote(kMarkerClass, 8, 2);
  const DOHandle inRange = Remote(kMarkerClass, 9, 2)->PeekHandle();
  const DOHandle outOfRange = Remote(kMarkerClass, 10, 2)->PeekHandle();
  Local(kGridViewerClass, 1);
  // Markers 8 and 10 are out of range of the local viewer 1, while 9 is in range. The check
  // therefore discards 10, keeps 9 for the viewer and keeps 8 because `hold` references it.
  space.outOfRange = {"m8-v1", "m10-v1"};
  Corvane::RefTemplate<> hold(held);
  auto resident = [](DOHandle handle) { return Corvane::DOCore::FindObject(handle) != nullptr; };

  // With the session space's switch off its objects and the stations are left alone.
  Table().CheckAllObjects();
  EXPECT_EQ(DeleteDuplicaRequests(), (std::vector<uint32_t>{10}));
  EXPECT_FALSE(resident(outOfRange));
  for (DOHandle kept : {idle, sessionThing, held->PeekHandle(), inRange}) EXPECT_TRUE(resident(kept));

  // Switched on, the session's objects are needed as this station may receive them: a
  // joining one keeps only those for joining stations, and keeps every station.
  ActivateSessionSpace();
  // Forgets the request for marker 10, so the next list holds the requests of the next check
  // alone.
  outbox.sent.clear();
  // Written directly and not through an operation, so no match is triggered and CheckAllObjects
  // simply finds the new state.
  self->m_dsStationState.m_ui16State = Station::kJoining;
  Table().CheckAllObjects();
  EXPECT_EQ(DeleteDuplicaRequests(), (std::vector<uint32_t>{7}));
  EXPECT_TRUE(resident(idle));

  // Participating, a station that holds nothing of the session here goes.
  const DOHandle laterThing = Remote(kSessionThingClass, 11, 2)->PeekHandle();
  self->m_dsStationState.m_ui16State = Station::kParticipating;
  outbox.sent.clear();
  Table().CheckAllObjects();
  // Station 3 masters nothing here, so its object is given up by the same kind of request as any
  // other duplica.
  EXPECT_EQ(DeleteDuplicaRequests(), (std::vector<uint32_t>{3}));
  EXPECT_FALSE(resident(idle));
  EXPECT_TRUE(resident(laterThing));
  EXPECT_TRUE(resident(StationHandle(2)));  // its objects hold it
  EXPECT_TRUE(resident(held->PeekHandle()));
}

TEST_F(DuplicationSpaceTableTest, AWellKnownDuplicaIsKeptUntilTheCoreCloses) {
  wellKnown.Register(kMarkerClass);
  ActivateSessionSpace();
  self->m_dsStationState.m_ui16State = Station::kLeaving;  // the session space needs nothing now
  Arrive(2, Station::kParticipating);
  // Neither marker is needed: there is no viewer here and nothing references them. They differ in
  // that `known` has the registered well-known id.
  const DOHandle known = Remote(kMarkerClass, wellKnown.GetHandle().GetObjectId(), 2)->PeekHandle();
  const DOHandle plain = Remote(kMarkerClass, 60, 2)->PeekHandle();
  Table().CheckAllObjects();
  EXPECT_EQ(DeleteDuplicaRequests(), (std::vector<uint32_t>{plain.GetObjectId()}));
  EXPECT_NE(Corvane::DOCore::FindObject(known), nullptr);
  // Once the core is terminating, being well known no longer keeps the copy, and the same check
  // discards it.
  core.GetCoreState().SetState(Corvane::SystemComponent::kTerminating);
  Table().CheckAllObjects();
  EXPECT_EQ(Corvane::DOCore::FindObject(known), nullptr);
  // Puts the core back to ready before the fixture's destructor terminates the group and deletes
  // what is left.
  core.GetCoreState().SetState(Corvane::SystemComponent::kReady, true);
}

TEST_F(DuplicationSpaceTableTest, AStationMasteringASessionObjectKeepsEveryStation) {
  Arrive(3, Station::kParticipating);
  // Station 3 masters nothing here and would be discarded if this station had no session object of
  // its own. Mastering one keeps it, so the check sends no request at all.
  Local(kSessionThingClass, 1);
  ActivateSessionSpace();
  Table().CheckAllObjects();
  EXPECT_TRUE(DeleteDuplicaRequests().empty());
}

}  // namespace
}  // namespace objects_test
