// The station object: the state rule over received states (forward changes kept, others
// undone, Faulted starting the fault handling every time it arrives), URL slots filled
// and replaced by address, URLs listed in slot order, the observer priority cached per
// pair for a second, a published state, the four datasets read back as written, and a
// station object taking its connection with it when it goes; a connection job that finds
// a station still Creating tries its object again until it participates, and one that
// finds it Leaving fails.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/log/Log.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/builtin/SessionOperations.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/builtin/StationHooks.h"
#include "net/objects/calls/DOCallContext.h"
#include "net/objects/protocol/DOCoreProtocols.h"
#include "net/objects/protocol/JobConnectStation.h"
#include "net/objects/protocol/JobDisconnectStation.h"
#include "net/transport/adapter/TransportAdapter.h"
#include "net/transport/network/Network.h"
#include "net/transport/prudp/EndPoint.h"
#include "net/transport/urls/StationURL.h"
#include "tests/net/kit/RecordingLogDevice.h"
#include "tests/net/objects/ObjectWorld.h"
#include "tests/net/transport/PRUDPPair.h"

namespace objects_test {
namespace {

using Corvane::Station;
using Corvane::StationURL;

// Class id shared by the class registration in the fixture and the CreateWithID and DOHandle::Make
// calls in the observer tests; they must agree for an observer to be created and found by handle.
constexpr uint32_t kObserverClass = 41;

/// An observer whose priority the test sets.
class Observer : public Corvane::RootDO {
 public:
  // Hands back whatever the test last stored. Changing the field between two calls is how a cached
  // priority is told from a fresh one.
  float GetUpdatePriority() override { return priority; }
  float priority = 0.5f;
};

// Ties the class id to Observer, with the root class as its parent, so that
// DuplicatedObject::CreateWithID can make one from the id alone.
class ObserverClass : public Corvane::DOClassTemplate<Observer, Corvane::_DOC_RootDO> {
 public:
  using DOClassTemplate::DOClassTemplate;
  const char16_t* GetClassName() const override { return u"Observer"; }
};

/// Records the stations whose connection is asked to close; no station is connected.
class RecordingHooks : public Corvane::StationHooks {
 public:
  bool IsConnected(DOHandle) override { return false; }
  void TraceEndPoint(DOHandle, uint32_t) override {}
  // Keeps the handle and not the pointer, because tests read the list after the station object has
  // been deleted.
  void DisconnectStation(Station& station) override { disconnected.push_back(station.PeekHandle()); }
  void StationDestroyed(Station&) override {}
  std::vector<DOHandle> disconnected;
};

class StationTest : public ::testing::Test {
 protected:
  StationTest() { core.SetLocalStation(StationHandle(1)); }
  ~StationTest() override {
    // DeleteMain can take an object out of the store, so the pointers are collected first and the
    // store is not walked while it changes. This runs in the destructor's body, while the core,
    // the classes and the services are all still in place.
    std::vector<DuplicatedObject*> left;
    for (DuplicatedObject* o : core.GetStore().GetAll()) left.push_back(o);
    for (DuplicatedObject* o : left) o->DeleteMain();
  }
  /// A station object mastered by itself (a duplica here unless it is station 1).
  Station* AddStation(uint32_t id) {
    // Station and master are the same handle, so for any id but 1 the object is a copy of
    // something mastered elsewhere.
    auto* s = static_cast<Station*>(
        DuplicatedObject::MakeDuplica(StationHandle(id), Corvane::MasterStationRef(StationHandle(id), 1)));
    // The origin given is the station itself. For a remote id that adds a plain object; for id 1
    // the origin is the local station, which also starts a fetch, so tests that build protocols
    // add station 1 before them.
    Corvane::AddToStoreOperation add(s, StationHandle(id), false);
    Corvane::ExecuteOperation(*s, add);
    return s;
  }
  /// The state as it arrives in dataset 4 from the station's master.
  void Receive(Station& station, uint16_t state) {
    // The update reads from the stream's current position, so the stream is rewound after writing;
    // without the Seek there would be nothing left to read.
    Corvane::ByteStream stream;
    stream.AppendValue<uint16_t>(state);
    stream.Seek(0);
    Corvane::UpdateDataSetOperation update(&station, station.PeekHandle(), false, Station::kState, &stream);
    Corvane::ExecuteOperation(station, update);
  }

  // Members are built in this order and destroyed in reverse. Each recording object precedes the
  // ScopedService that points a slot at it, so the slot is given back before its target dies, and
  // the core comes last so that the services and classes outlive it.
  DispatchedCore kit;
  FakeEnvironment env;
  RecordingOutbox outbox;
  zyn::ScopedService<Corvane::DOEnvironment> useEnv{Corvane::DOEnvironmentSlot(), env};
  zyn::ScopedService<Corvane::DOOutbox> useOutbox{Corvane::DOOutboxSlot(), outbox};
  RecordingHooks hooks;
  zyn::ScopedService<Corvane::StationHooks> useHooks{Corvane::StationHooksSlot(), hooks};
  Corvane::_DOC_Station stations{Station::kClassId};
  ObserverClass observers{kObserverClass};
  Corvane::DOCore core;
};

TEST_F(StationTest, TheStateRuleKeepsForwardChangesAndUndoesTheOthers) {
  struct Case {
    uint16_t held, received, kept;
  };
  // Not every larger number wins: 1 <- 3 is kept as 3, but 1 <- 2 stays 1 and 2 <- 5 stays 2.
  // Going back is undone, as in 4 <- 3, and an equal state stays as it is.
  const Case cases[] = {
      {1, 2, 1}, {1, 3, 3}, {0, 5, 5}, {1, 5, 5}, {3, 5, 5}, {4, 5, 5}, {2, 5, 2},
      {2, 3, 3}, {3, 4, 4}, {4, 3, 4}, {5, 3, 5}, {3, 3, 3}, {0, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.held) + " <- " + std::to_string(c.received));
    EXPECT_EQ(Station::ApplyStateRule(c.held, c.received), c.kept);
  }

  Station* remote = AddStation(2);
  Receive(*remote, Station::kJoining);
  // The same rule through a real update: Creating after Joining is the 1 <- 2 row, so the object
  // goes back to Joining and no fault handling starts.
  Receive(*remote, Station::kCreating);
  EXPECT_EQ(remote->GetState(), Station::kJoining);
  EXPECT_TRUE(env.faulted.empty());
  Receive(*remote, Station::kFaulted);
  Receive(*remote, Station::kFaulted);  // unchanged, and handled again
  EXPECT_EQ(remote->GetState(), Station::kFaulted);
  // Two entries for two arrivals: the handling follows the arrival of Faulted, not a change of the
  // stored value.
  ASSERT_EQ(env.faulted.size(), 2u);
  EXPECT_EQ(env.faulted[0], StationHandle(2));

  Station* creating = AddStation(3);
  Receive(*creating, Station::kCreating);
  // An undone Faulted must not start the handling either, so the recorded count stays at the two
  // from station 2.
  Receive(*creating, Station::kFaulted);  // Creating -> Faulted is undone
  EXPECT_EQ(creating->GetState(), Station::kCreating);
  EXPECT_EQ(env.faulted.size(), 2u);
}

TEST_F(StationTest, TheWelcomesURLTableListsEveryStationWithItsURLs) {
  Station* first = AddStation(1);
  Station* second = AddStation(2);
  first->SetURL(0, Corvane::String(u"prudp:/address=127.0.0.31;port=4"));
  // Slot 2 is used with slots 0 and 1 empty, so finding this URL at urls[0] below shows that the
  // table carries the set slots without gaps.
  second->SetURL(2, Corvane::String(u"prudp:/address=127.0.0.32;port=4"));
  Corvane::DOCoreProtocols protocols(kit.GetScheduler());
  Corvane::ByteStream table;
  // One manager writes the table and reads it back, so the test covers both directions of the wire
  // form; the rewind between them is needed because both use the same stream position.
  protocols.GetStationManager().WriteURLTable(table);
  table.Seek(0);
  ASSERT_TRUE(protocols.GetStationManager().ReadURLTable(table));
  Corvane::URLTexts urls;
  ASSERT_TRUE(protocols.GetStationManager().GetTableURLs(StationHandle(2), urls));
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(std::u16string(urls[0].GetText()), std::u16string(StationURL(u"prudp:/address=127.0.0.32;port=4").GetURL().GetText()));
  ASSERT_TRUE(protocols.GetStationManager().GetTableURLs(StationHandle(1), urls));
  EXPECT_EQ(urls.size(), 1u);
}

TEST_F(StationTest, ALeavingStationJoinsNoDuplicationSet) {
  Station* leaving = AddStation(2);
  // Written straight into the dataset, which bypasses the state rule and any publishing; just the
  // approval below is under test.
  leaving->m_dsStationState.m_ui16State = Station::kLeaving;
  Corvane::ChangeDupSetOperation add(leaving, StationHandle(2), true, 0, false);
  // The operation is put to ApproveOperation and not executed, so the answer is seen without any
  // change to the duplication set.
  EXPECT_FALSE(leaving->ApproveOperation(add));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorInvalidOperation);
  // The same operation with its flag false removes a station. That stays allowed while leaving,
  // since a leaving station still has to be taken out of sets.
  Corvane::ChangeDupSetOperation remove(leaving, StationHandle(2), false, 0, false);
  EXPECT_TRUE(leaving->ApproveOperation(remove));
}

TEST_F(StationTest, AddURLTakesTheFirstFreeSlotOrTheOneWithTheSameAddress) {
  Station* station = AddStation(2);
  const char16_t* others[] = {u"prudp:/address=127.0.0.10;port=1", u"prudp:/address=127.0.0.11;port=1",
                              u"prudp:/address=127.0.0.12;port=1"};
  // Three different addresses go to slots 0, 1 and 2 in order, which leaves slots 3 and 4 free.
  for (const char16_t* text : others) station->AddURL(StationURL(text));
  // The address of slot 2 on another port replaces it, though slot 4 is free.
  station->AddURL(StationURL(u"prudp:/address=127.0.0.12;port=1;RVCID=7"));
  EXPECT_EQ(std::u16string(station->GetURL(2).GetText()), std::u16string(StationURL(u"prudp:/address=127.0.0.12;port=1;RVCID=7").GetURL().GetText()));
  EXPECT_EQ(station->GetURL(3).Length(), 0u);

  // These two take slots 3 and 4, so all five slots are now in use.
  station->AddURL(StationURL(u"prudp:/address=127.0.0.13;port=1"));
  station->AddURL(StationURL(u"prudp:/address=127.0.0.14;port=1"));
  // A copy of all five texts, so that a sixth address can be shown to change none of them: with no
  // free slot and no matching address, AddURL drops it.
  std::vector<std::u16string> before;
  for (uint32_t slot = 0; slot < 5; ++slot) before.emplace_back(station->GetURL(slot).GetText());
  station->AddURL(StationURL(u"prudp:/address=127.0.0.15;port=1"));  // every slot holds another
  for (uint32_t slot = 0; slot < 5; ++slot) EXPECT_EQ(std::u16string(station->GetURL(slot).GetText()), before[slot]);
  // A slot number past the last one gives an empty string, the same answer as for an unset slot.
  EXPECT_EQ(station->GetURL(7).Length(), 0u);
}

TEST_F(StationTest, GetURLsListsTheSetSlotsInSlotOrder) {
  Station* station = AddStation(2);
  station->SetURL(0, Corvane::String(u"prudp:/address=127.0.0.20;port=2"));
  station->SetURL(3, Corvane::String(u"prudp:/address=127.0.0.23;port=2"));
  // The vector starts with an unrelated URL. Ending with exactly two entries shows that GetURLs
  // replaces the contents and does not append to them.
  std::vector<StationURL> urls{StationURL(u"prudp:/address=127.0.0.99;port=1")};
  station->GetURLs(urls);
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_EQ(std::u16string(urls[0].GetAddress().GetText()), u"127.0.0.20");
  EXPECT_EQ(std::u16string(urls[1].GetAddress().GetText()), u"127.0.0.23");
}

TEST_F(StationTest, AStationsTraceListsItsSetURLsOneLevelInWhenEveryAskedFlagIsTraced) {
  Station* empty = AddStation(1);
  Station* station = AddStation(2);
  station->SetURL(0, Corvane::String(u"prudp:/address=127.0.0.20;port=2"));
  station->SetURL(3, Corvane::String(u"prudp:/address=127.0.0.23;port=2"));
  // Two flag bits, 0x10 and 0x1, so that a recording with just one of them on can tell "every
  // flag" from "some flag".
  constexpr uint32_t kAsked = 0x11;
  {
    // The inner block ends this recording before the next one, with other flags, is set up on the
    // same trace log.
    kit_test::ScopedLogRecording traces(Corvane::TraceLog::GetInstance(), kAsked);
    station->Trace(kAsked);
    empty->Trace(kAsked);
    const std::vector<std::u16string>& lines = traces.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(u"  URLs: prudp:/address=127.0.0.20;port=2 prudp:/address=127.0.0.23;port=2"),
              std::u16string::npos);
    // A station without URLs still writes its line, which stops right after the label; 7 is the
    // length of the label with its two leading spaces.
    EXPECT_EQ(lines[1].substr(lines[1].size() - 7), u"  URLs:");
  }
  kit_test::ScopedLogRecording traces(Corvane::TraceLog::GetInstance(), 0x10);
  station->Trace(kAsked);  // bit 0x1 is not traced
  EXPECT_TRUE(traces.Lines().empty());
}

TEST_F(StationTest, TheObserverPriorityIsCachedPerPairForASecond) {
  Station* station = AddStation(2);
  auto* observer = static_cast<Observer*>(DuplicatedObject::CreateWithID(StationHandle(1), kObserverClass, 1));
  observer->Publish(0);
  DuplicatedObject* a = DuplicatedObject::CreateWithID(StationHandle(1), kObserverClass, 2);
  a->Publish(0);
  DuplicatedObject* b = DuplicatedObject::CreateWithID(StationHandle(1), kObserverClass, 3);
  b->Publish(0);
  // The station refers to its observer by handle, so the observer has to be in the store for a
  // priority to be worked out.
  station->m_dsInfo.m_hObserver = observer->PeekHandle();
  EXPECT_FLOAT_EQ(station->GetObserverPriority(a->PeekHandle()), 0.5f);
  // Changed right after the first reading, well inside the cache time, so the next call for the
  // same object must still give 0.5.
  observer->priority = 0.9f;
  EXPECT_FLOAT_EQ(station->GetObserverPriority(a->PeekHandle()), 0.5f);  // cached
  EXPECT_FLOAT_EQ(station->GetObserverPriority(b->PeekHandle()), 0.9f);  // another object
  // Id 70 was not created, so the handle resolves to no object and the answer is -1, a value that
  // cannot be mistaken for either priority used here.
  EXPECT_FLOAT_EQ(station->GetObserverPriority(DOHandle::Make(kObserverClass, 70)), -1.0f);
}

// An update pass shares one reading of the kit clock among its stations: none is taken while
// the observer does not resolve, and a reading handed in is the one the cache is judged at.
TEST_F(StationTest, TheObserverPriorityReadsTheClockOnlyWhenItNeedsItAndSharesTheReading) {
  Station* station = AddStation(2);
  auto* observer = static_cast<Observer*>(DuplicatedObject::CreateWithID(StationHandle(1), kObserverClass, 1));
  observer->Publish(0);
  DuplicatedObject* a = DuplicatedObject::CreateWithID(StationHandle(1), kObserverClass, 2);
  a->Publish(0);
  // The time is passed by reference, and 0 stands for "no reading taken yet"; the call fills it in
  // when it needs the clock.
  uint64_t kitTime = 0;
  EXPECT_FLOAT_EQ(station->GetObserverPriority(a->PeekHandle(), kitTime), -1.0f);  // no observer
  // Without an observer the call returns before it needs a time, so the zero is left untouched.
  EXPECT_EQ(kitTime, 0u);
  station->m_dsInfo.m_hObserver = observer->PeekHandle();
  EXPECT_FLOAT_EQ(station->GetObserverPriority(a->PeekHandle(), kitTime), 0.5f);
  ASSERT_NE(kitTime, 0u);
  observer->priority = 0.9f;
  // The limit is inclusive: an entry exactly kObserverCacheMs old is still used, and one a
  // millisecond older is read again. Handing in chosen times tests both sides of the limit without
  // waiting.
  uint64_t withinASecond = kitTime + Station::kObserverCacheMs;
  EXPECT_FLOAT_EQ(station->GetObserverPriority(a->PeekHandle(), withinASecond), 0.5f);
  uint64_t pastASecond = kitTime + Station::kObserverCacheMs + 1;
  EXPECT_FLOAT_EQ(station->GetObserverPriority(a->PeekHandle(), pastASecond), 0.9f);
}

TEST_F(StationTest, AMastersStateIsPublishedAndTheDatasetsReadBackAsWritten) {
  Station* local = AddStation(1);
  Station* remote = AddStation(2);
  env.sessionRole = 1;
  // Marks station 2 as connected before the local station's object is duplicated to it, so that it
  // counts as a holder to whom updates can go.
  env.connections[remote->PeekHandle().GetValue()] = Corvane::DOEnvironment::Connection::kConnected;
  ObjectWorld::Duplicate(*local, remote->PeekHandle());
  ASSERT_TRUE(local->GetDuplicationSet().Contains(remote->PeekHandle()));
  // The duplication itself may have sent messages; clearing them leaves just what SetState causes.
  outbox.sent.clear();
  local->SetState(Station::kParticipating);
  const auto updates = outbox.Sent("UPDATE");
  ASSERT_EQ(updates.size(), 1u);
  // The low byte of the message's extra value holds the dataset id, hence the mask.
  EXPECT_EQ(updates[0].extra & 0xFF, Station::kState);
  // Participating is 3, written as a 16-bit value with the low byte first.
  EXPECT_EQ(updates[0].bytes, (std::vector<unsigned char>{3, 0}));
  // The local station reaching Participating also moves the core's join processing to ready, so
  // SetState does more than publish a dataset.
  EXPECT_EQ(core.GetJoinProcessing().GetSetState(), Corvane::SystemComponent::kReady);

  // From here at least one field in each of the datasets gets a value that a new object would not
  // have, so a dataset that is skipped or read out of order shows up in the copy.
  local->m_dsConnectionInfo.m_bURLInitialized = true;
  local->SetURL(1, Corvane::String(u"prudp:/address=127.0.0.5;port=3"));
  local->m_dsConnectionInfo.m_uiOutputLatency = 77;
  local->m_dsIdentification.m_strProcessName = Corvane::String(u"vallorn");
  local->m_dsIdentification.m_uiProductVersion = 12;
  local->m_dsInfo.m_uiMachineUID = 0xABCD;
  Corvane::ByteStream whole;
  stations.WriteAllDataSets(*local, remote->PeekHandle(), whole);
  whole.Seek(0);
  // The copy is not added to the store, so neither the store nor the fixture's destructor would
  // delete it; DeleteObject at the end of the test does.
  auto* copy = static_cast<Station*>(
      DuplicatedObject::MakeDuplica(StationHandle(4), Corvane::MasterStationRef(StationHandle(4), 1)));
  stations.ReadAllDataSets(*copy, whole);
  // The reader must not run past what the writer produced, which would leave the stream in error.
  EXPECT_FALSE(whole.HasError());
  EXPECT_TRUE(copy->m_dsConnectionInfo.m_bURLInitialized);
  EXPECT_EQ(std::u16string(copy->GetURL(1).GetText()), u"prudp:/address=127.0.0.5;port=3");
  EXPECT_EQ(copy->m_dsConnectionInfo.m_uiOutputLatency, 77u);
  EXPECT_EQ(std::u16string(copy->m_dsIdentification.m_strProcessName.GetText()), u"vallorn");
  EXPECT_EQ(copy->m_dsIdentification.m_uiProductVersion, 12u);
  EXPECT_EQ(copy->m_dsInfo.m_uiMachineUID, 0xABCDu);
  EXPECT_EQ(copy->GetState(), Station::kParticipating);
  EXPECT_EQ(std::u16string(stations.GetDataSetName(Station::kIdentification)), u"StationIdentification");
  stations.DeleteObject(copy);
}

TEST_F(StationTest, ARemovalMarksAFetchingStationLeavingReportsTheLeaveOnItsMasterAndDisconnectsARemoteOne) {
  // The master picks how the object is made: 1 creates and publishes it here, anything else makes
  // a copy. An origin of 1 on a copy is what sets the fetching flag, as in the third row. The
  // reports pair a station's object id with true for the begin hook and false for the end hook.
  struct Case {
    uint32_t id, master, origin;
    bool fetching;
    std::vector<std::pair<uint32_t, bool>> reports;
    std::vector<uint32_t> disconnected;
  };
  const Case cases[] = {
      {2, 2, 2, false, {}, {2}},                    // a remote station's own object
      {3, 1, 1, false, {{3, true}, {3, false}}, {3}},  // a joiner's object mastered here
      {4, 2, 1, true, {}, {4}},                     // asked for here, still being fetched
  };
  // The hooks are lambdas without captures, so they reach the test's list through a static
  // pointer. It is set again on each run because the list is a local variable.
  static std::vector<std::pair<uint32_t, bool>>* heard = nullptr;
  std::vector<std::pair<uint32_t, bool>> reports;
  heard = &reports;
  // The previous hooks are kept and put back after the loop, since they are shared by the whole
  // process and these refer to a list that dies with the test.
  auto previousBegin = Corvane::SessionOperations::SetOperationBeginHook(
      [](Corvane::SessionOperation& op) { heard->emplace_back(op.GetTarget()->PeekHandle().GetObjectId(), true); });
  auto previousEnd = Corvane::SessionOperations::SetOperationEndHook(
      [](Corvane::SessionOperation& op) { heard->emplace_back(op.GetTarget()->PeekHandle().GetObjectId(), false); });
  for (const Case& c : cases) {
    reports.clear();
    hooks.disconnected.clear();
    Station* s = nullptr;
    if (c.master == 1) {
      s = static_cast<Station*>(DuplicatedObject::CreateWithID(StationHandle(1), Station::kClassId, c.id));
      s->Publish(0);
    } else {
      s = static_cast<Station*>(
          DuplicatedObject::MakeDuplica(StationHandle(c.id), Corvane::MasterStationRef(StationHandle(c.master), 1)));
      Corvane::AddToStoreOperation add(s, StationHandle(c.origin), false);
      Corvane::ExecuteOperation(*s, add);
    }
    EXPECT_EQ(s->HasFlag(DuplicatedObject::kFlagFetching), c.fetching) << c.id;
    // A known state before the removal, so that Leaving afterwards can have come from nothing but
    // the removal.
    s->m_dsStationState.m_ui16State = Station::kParticipating;
    // The removal can drop the last other reference. This one keeps the object alive until its
    // state has been compared, and the matching release at the end of the round lets it go.
    s->AcquireUserReference();
    Corvane::RemoveFromStoreOperation remove(s, true, false, StationHandle(c.master));
    Corvane::ExecuteOperation(*s, remove);
    // Just the station still being fetched is marked Leaving; the other two keep Participating
    // through their removal.
    EXPECT_EQ(s->GetState(), c.fetching ? Station::kLeaving : Station::kParticipating) << c.id;
    EXPECT_EQ(reports, c.reports) << c.id;
    std::vector<uint32_t> disconnected;
    for (DOHandle station : hooks.disconnected) disconnected.push_back(station.GetObjectId());
    EXPECT_EQ(disconnected, c.disconnected) << c.id;
    s->ReleaseUserReference();
  }
  Corvane::SessionOperations::SetOperationBeginHook(previousBegin);
  Corvane::SessionOperations::SetOperationEndHook(previousEnd);
  // The local station's own object closes no connection.
  hooks.disconnected.clear();
  // Deleting the object of station 1 must not ask for a disconnection, because there is no
  // connection from this station to itself.
  AddStation(1)->DeleteMain();
  EXPECT_TRUE(hooks.disconnected.empty());
}

TEST_F(StationTest, AFaultRecoveryThatLeavesTheMasterHereDeletesTheFaultedStation) {
  AddStation(1);
  Station* failed = AddStation(2);
  {
    // Names station 1, the local one, as the new master. The operation holds its target, so inside
    // this block the object can still be read although it has already been deleted from the core's
    // point of view.
    Corvane::FaultRecoveryOperation recovery(failed, StationHandle(1), 2);
    EXPECT_TRUE(Corvane::ExecuteOperation(*failed, recovery));
    EXPECT_EQ(failed->GetState(), Station::kFaulted);
    // The main reference is already gone here; what keeps the object alive is the operation.
    EXPECT_FALSE(failed->HasFlag(DuplicatedObject::kFlagMainRef));
  }
  // Gone once the operation lets its target go.
  EXPECT_EQ(core.FindObject(StationHandle(2)), nullptr);
  // Deleting the object also asks for its connection to be closed, and exactly once.
  EXPECT_EQ(hooks.disconnected, std::vector<DOHandle>{StationHandle(2)});

  // Where another station takes over, the object stays as it was.
  Station* other = AddStation(3);
  // Station 4 is not the local one, so this recovery changes nothing about the object's life here:
  // it is still in the store and not Faulted.
  Corvane::FaultRecoveryOperation elsewhere(other, StationHandle(4), 2);
  Corvane::ExecuteOperation(*other, elsewhere);
  ASSERT_EQ(core.FindObject(StationHandle(3)), other);
  EXPECT_NE(other->GetState(), Station::kFaulted);
}

TEST_F(StationTest, MastershipOfItsOwnObjectFillsTheLocalStationsURLsAndMachineId) {
  // Paired with ReleaseNetwork at the end of the test; the local URLs are added to this shared
  // object.
  Corvane::Network* network = Corvane::Network::AcquireNetwork();
  // The dotted-only lookup takes the address as written, so no name resolution can slow the test
  // or change its result.
  const StationURL privateURL(u"prudp:/address=10.1.1.4;port=5000;type=1", Corvane::InetAddress::Lookup::kDottedOnly);
  const StationURL publicURL(u"prudp:/address=80.2.2.9;port=5000;type=3", Corvane::InetAddress::Lookup::kDottedOnly);
  network->AddLocalURL(publicURL);
  network->AddLocalURL(privateURL);
  // The local station's own object, but mastered by station 2 at first, so that the change further
  // down really hands mastership to this station.
  auto* own = static_cast<Station*>(
      DuplicatedObject::MakeDuplica(StationHandle(1), Corvane::MasterStationRef(StationHandle(2), 1)));
  Corvane::AddToStoreOperation add(own, StationHandle(2), false);
  ASSERT_TRUE(Corvane::ExecuteOperation(*own, add));
  Station* host = AddStation(2);
  // The control case: station 2's object also gets station 1 as its master, but it does not
  // describe the local station, so its URLs must stay empty.
  Corvane::ChangeMasterStationOperation away(host, StationHandle(2), StationHandle(2),
                                             Corvane::MasterStationRef(StationHandle(1), 2), {},
                                             Corvane::ChangeMasterStationOperation::kReasonMigration);
  Corvane::ExecuteOperation(*host, away);
  EXPECT_EQ(host->GetURL(0).Length(), 0u);  // not the local station's object

  Corvane::ChangeMasterStationOperation change(own, StationHandle(2), StationHandle(2),
                                               Corvane::MasterStationRef(StationHandle(1), 2), {},
                                               Corvane::ChangeMasterStationOperation::kReasonMigration);
  Corvane::ExecuteOperation(*own, change);
  // The public URL ends up in slot 0 and the private one in slot 1, and the remaining slots stay
  // empty.
  EXPECT_EQ(std::u16string(own->GetURL(0).GetText()), std::u16string(publicURL.GetURL().GetText()));
  EXPECT_EQ(std::u16string(own->GetURL(1).GetText()), std::u16string(privateURL.GetURL().GetText()));
  EXPECT_EQ(own->GetURL(2).Length(), 0u);
  EXPECT_EQ(own->m_dsInfo.m_uiMachineUID, Corvane::GetTransportAdapter().GetMachineUID(publicURL));
  // Checked as well because the comparison above would also hold if both sides were zero.
  EXPECT_NE(own->m_dsInfo.m_uiMachineUID, 0u);
  Corvane::Network::ReleaseNetwork();
}

TEST_F(StationTest, SignalAsFaultyReachesEveryStationAndSetsTheEndPointsPendingFault) {
  AddStation(1);
  AddStation(2);
  Station* failed = AddStation(3);
  // Adding the stations may have sent messages, so the outbox is emptied before the call under
  // test.
  outbox.sent.clear();
  failed->SignalAsFaulty(7);
  const uint16_t method = Corvane::MethodIDGenerator::GetID(Station::kSignalAsFaultyName);
  std::vector<uint32_t> told;
  for (const SentMessage& m : outbox.Sent("ACTION")) {
    EXPECT_EQ(m.object, StationHandle(3));
    EXPECT_EQ(m.extra, method);
    // The reason 7 as a 32-bit value with the low byte first, which is the action's whole
    // argument.
    EXPECT_EQ(m.bytes, (std::vector<unsigned char>{7, 0, 0, 0}));
    told.push_back(m.station.GetObjectId());
  }
  // Stations 2 and 3 are told, so the failed station itself is among them. The local station gets
  // no message, as it runs the method directly.
  EXPECT_EQ(told, (std::vector<uint32_t>{2, 3}));
  // This station runs it at once: its end point to the failed station has the reason.
  EXPECT_EQ(env.endPointFaults, (std::vector<std::pair<uint32_t, uint32_t>>{{3, 7}}));

  // As it arrives from another station; other methods go to the root's dispatch.
  env.endPointFaults.clear();
  Corvane::ByteStream in;
  in.AppendValue<uint32_t>(9);
  in.Seek(0);
  EXPECT_TRUE(stations.ExecuteAction(*failed, method, in));
  Corvane::ByteStream empty;
  // With no bytes to hold a reason the action fails, and the list checked next still has the
  // single entry from the good call.
  EXPECT_FALSE(stations.ExecuteAction(*failed, method, empty));
  EXPECT_EQ(env.endPointFaults, (std::vector<std::pair<uint32_t, uint32_t>>{{3, 9}}));
  // An id that matches no known method is refused by the root's dispatch too.
  EXPECT_FALSE(stations.ExecuteAction(*failed, 0xFFFF, in));
}

TEST_F(StationTest, AStationFaultIsSpreadOutsideConnectionModeZeroAndAlwaysStartsTheFaultProcessing) {
  // One row per situation: the connection mode, this station's role and who the session master is,
  // followed by the messages, end point faults and routing stops expected when station 3 fails
  // with reason 6.
  struct Case {
    uint32_t mode, role, sessionMaster;
    size_t actions;  // SignalAsFaulty to the other stations
    std::vector<std::pair<uint32_t, uint32_t>> endPointFaults;
    size_t routingStopped;
  };
  // In the second row four messages go to stations 2, 3, 4 and 5, and the local end point to 3
  // gets the reason 6. In the third and fourth rows the faults go to 2 and 4: 1 is local, 3 is the
  // failed one and 5 is unknown. They carry 5, not the 6 passed in.
  const Case cases[] = {
      {0, 1, 3, 0, {}, 0},                         // the game's mode: straight to fault processing
      {1, 1, 1, 4, {{3, 6}}, 0},                   // the session master tells everyone
      {2, 2, 3, 0, {{2, 5}, {4, 5}}, 1},           // the failed one was the session master
      {3, 2, 3, 0, {{2, 5}, {4, 5}}, 0},           // ... in a mode that routes nothing
      {3, 2, 2, 0, {}, 0},                         // a plain station, not the master, failed
  };
  AddStation(1);
  AddStation(2);
  AddStation(3);
  AddStation(4);
  AddStation(5)->m_dsStationState.m_ui16State = Station::kUnknown;  // not yet known: left alone
  for (const Case& c : cases) {
    Corvane::SetConnectionMode(c.mode);
    env.sessionRole = c.role;
    env.sessionMaster = StationHandle(c.sessionMaster);
    env.endPointFaults.clear();
    env.routingStopped.clear();
    env.faulted.clear();
    outbox.sent.clear();
    // Set again for each row, so that a state left by the row before cannot decide which stations
    // are told.
    for (uint32_t id = 2; id <= 4; ++id) {
      static_cast<Station*>(core.FindObject(StationHandle(id)))->m_dsStationState.m_ui16State = Station::kParticipating;
    }
    Station::HandleStationFault(StationHandle(3), 6);
    EXPECT_EQ(outbox.Sent("ACTION").size(), c.actions) << c.mode;
    EXPECT_EQ(env.endPointFaults, c.endPointFaults) << c.mode;
    EXPECT_EQ(env.routingStopped.size(), c.routingStopped) << c.mode;
    // Exactly one fault handling for station 3 in every row, whatever was or was not spread before
    // it.
    EXPECT_EQ(env.faulted, std::vector<DOHandle>{StationHandle(3)}) << c.mode;
  }
  // The mode is a process-wide setting, so it goes back to 0 for the tests that follow.
  Corvane::SetConnectionMode(0);
}

TEST_F(StationTest, PendingWorkForAStationIsCancelledOnceAndItsIncomingEndPointLetGo) {
  Station* local = AddStation(1);  // before the protocols: its fetch of itself goes nowhere
  Corvane::DOCoreProtocols protocols(kit.GetScheduler());
  Corvane::StationManager& manager = protocols.GetStationManager();
  Station* s = AddStation(2);
  Station* other = AddStation(3);
  // The count before anything in the core refers to the station; the test ends by getting back to
  // it.
  const uint16_t references = s->GetTotalReferences();
  // The local station's master holds it in its duplication set, another copy in its cached set.
  env.connections[StationHandle(2).GetValue()] = Corvane::DOEnvironment::Connection::kConnected;
  {
    // In a block of its own so that the operation, and any hold it has on its objects, is gone
    // before references are counted.
    Corvane::ChangeDupSetOperation duplicate(local, StationHandle(2), true, 0, false);
    ASSERT_TRUE(Corvane::ExecuteOperation(*local, duplicate));
  }
  other->GetCachedDuplicationSet().Add(*s);
  // Proves that the two sets really hold references. Without this the final comparison could pass
  // with nothing ever having been released.
  ASSERT_GT(s->GetTotalReferences(), references);
  // A call in progress addressed to station 2. It is registered so that the cancellation can find
  // it by its station.
  Corvane::DOCallContext call(StationHandle(2), false);
  call.Start();
  ASSERT_TRUE(protocols.GetProtocol().GetCallRegister().Register(call));
  Corvane::EndPoint incoming(nullptr, StationURL());
  manager.SetIncomingEndPoint(StationHandle(2), &incoming);
  // Taken after all the setup, so the difference below counts nothing but jobs queued by
  // CancelPendingWork.
  const uint32_t before = kit.GetScheduler().CountJobs();
  manager.CancelPendingWork(*s);
  manager.CancelPendingWork(*s);
  EXPECT_EQ(kit.GetScheduler().CountJobs(), before + 1);  // one cancellation, however often asked
  EXPECT_EQ(manager.GetIncomingEndPoint(), nullptr);
  // Both sets have let the station go by the time the calls return, before the queued job has run.
  EXPECT_FALSE(local->GetDuplicationSet().Contains(StationHandle(2)));
  EXPECT_FALSE(other->GetCachedDuplicationSet().Contains(StationHandle(2)));
  // The waiting call is ended by running the queue; it fails with the outcome for a disconnected
  // target station.
  EXPECT_TRUE(kit.RunUntilIdle());
  EXPECT_EQ(call.GetState(), Corvane::CallContext::kFailed);
  EXPECT_EQ(call.GetOutcome().GetCode(), Corvane::kOutcomeErrorTargetStationDisconnect);
  EXPECT_EQ(s->GetTotalReferences(), references);  // nothing of the core holds it any more
}

TEST_F(StationTest, ADestroyedStationTakesItsConnectionWithItTracedWhileConnectedAndADepartedOneIsRemembered) {
  // Declared before the protocols so that it outlives them: the links can hold an end point that
  // belongs to this pair's stream.
  prudp_test::PRUDPPair pair;
  // Added from itself, the local station's object fetches itself; made before the
  // protocols, that fetch goes nowhere (the protocol would refuse it, which removes it).
  Station* local = AddStation(1);
  Corvane::DOCoreProtocols protocols(kit.GetScheduler());
  Corvane::StationManager& manager = protocols.GetStationManager();
  Corvane::StationLinks& links = protocols.GetStationLinks();
  Station* leaving = AddStation(2);
  Station* participating = AddStation(3);
  leaving->SetURL(0, Corvane::String(u"prudp:/address=127.0.0.20;port=2"));
  Receive(*leaving, Station::kLeaving);
  Receive(*participating, Station::kParticipating);
  // The local station is Leaving too, which sets up the check at the end that it is not remembered
  // as departed.
  Receive(*local, Station::kLeaving);
  Corvane::PRUDPEndPoint* endPoint = pair.Connect();  // the test's own reference
  ASSERT_TRUE(endPoint->IsConnected());
  links.SetEndPoint(StationHandle(2), endPoint);
  // Counted after the link was set, so it includes the link's own reference; the expected value
  // after the destruction is therefore one less.
  const uint32_t held = endPoint->GetRefCount();

  constexpr uint32_t kDestructionTrace = 1;
  kit_test::ScopedLogRecording traces(Corvane::TraceLog::GetInstance(), kDestructionTrace);
  // Called directly while the object still exists, so that the trace, the departed list and the
  // link can be checked apart from the object's deletion.
  manager.StationDestroyed(*leaving);  // as its object's end does while still connected
  const std::vector<std::u16string>& lines = traces.Lines();
  ASSERT_GE(lines.size(), 2u);
  // The last two lines are compared, not the first two, because other lines may come before them:
  // the station's URLs first, then its end point.
  EXPECT_NE(lines[lines.size() - 2].find(u"  URLs: prudp:/address=127.0.0.20;port=2"), std::u16string::npos);
  EXPECT_NE(lines.back().find(u"  EndPoint "), std::u16string::npos);
  EXPECT_NE(lines.back().find(u" state Connected"), std::u16string::npos);
  EXPECT_TRUE(manager.IsDeparted(StationHandle(2)));
  EXPECT_EQ(links.GetEndPoint(StationHandle(2)), nullptr);
  EXPECT_EQ(endPoint->GetRefCount(), held - 1);  // the link's reference went with it

  // Removed remote stations go once their disconnection has run; unconnected by then,
  // nothing more is traced, and a participating one or the local one has not departed.
  const size_t traced = lines.size();
  leaving->DeleteMain();
  participating->DeleteMain();
  constexpr int kPasses = 50;
  // A disconnection takes several passes, each needing time to move on by a poll interval before
  // the scheduler runs. The loop stops once both objects are gone, and the limit of 50 turns a
  // hang into a failed assertion.
  for (int i = 0; i < kPasses && (Corvane::DOCore::FindObject(StationHandle(2)) != nullptr ||
                                  Corvane::DOCore::FindObject(StationHandle(3)) != nullptr); ++i) {
    pair.Advance(Corvane::JobDisconnectStation::kPollMs);
    kit.GetScheduler().Dispatch(Corvane::Scheduler::kNoTimeout, 0);
  }
  ASSERT_EQ(Corvane::DOCore::FindObject(StationHandle(2)), nullptr);
  ASSERT_EQ(Corvane::DOCore::FindObject(StationHandle(3)), nullptr);
  EXPECT_EQ(env.wellKnownListens, 2);
  manager.StationDestroyed(*local);
  // The local station has no end point, so reporting its destruction adds no line.
  EXPECT_EQ(traces.Lines().size(), traced);
  EXPECT_FALSE(manager.IsDeparted(StationHandle(3)));
  // Station 1 was Leaving as station 2 was, but being the local station it is not recorded.
  EXPECT_FALSE(manager.IsDeparted(StationHandle(1)));
  // Gives back the test's own reference from Connect; the link's was dropped by StationDestroyed.
  pair.streamA.ReleaseEndPoint(endPoint);
}

TEST_F(StationTest, AConnectionFindingTheStationCreatingTriesItsObjectAgainUntilItParticipatesAndFailsOnALeavingOne) {
  prudp_test::PRUDPPair pair;
  Corvane::DOCoreProtocols protocols(kit.GetScheduler());
  Corvane::StationManager& manager = protocols.GetStationManager();
  manager.SetState(Corvane::SystemComponent::kReady, true);
  Station* creating = AddStation(2);
  Receive(*creating, Station::kCreating);
  Corvane::PRUDPEndPoint* endPoint = pair.Connect();
  // The link already has a connected end point, so the job can go on to the station object without
  // building a connection first.
  protocols.GetStationLinks().SetEndPoint(StationHandle(2), endPoint);
  auto* job = new Corvane::JobConnectStation(manager, StationHandle(2));
  // The test's own reference keeps the job readable after the scheduler has finished with it.
  job->AddRef();
  manager.QueueJob(job);
  // Three rounds, each long enough for the next try to fall due. The job must neither give up nor
  // succeed while the station stays Creating.
  for (int pass = 0; pass < 3; ++pass) {
    kit.GetScheduler().Dispatch(Corvane::Scheduler::kNoTimeout, 0);
    pair.Advance(Corvane::JobConnectStation::kCreatingPollMs);
  }
  EXPECT_EQ(std::u16string(job->GetCurrentStep().name), u"JobConnectStation::TryConnectViaUndelete");
  EXPECT_NE(job->GetState(), Corvane::Job::kCompleted);
  // Set directly in the dataset, so that the job has to notice the change on its next try and is
  // not woken by an update.
  creating->m_dsStationState.m_ui16State = Station::kParticipating;
  // Time moves before the dispatch here, so a try is due in each pass; the loop ends as soon as
  // the job completes.
  for (int pass = 0; pass < 3 && job->GetState() != Corvane::Job::kCompleted; ++pass) {
    pair.Advance(Corvane::JobConnectStation::kCreatingPollMs);
    kit.GetScheduler().Dispatch(Corvane::Scheduler::kNoTimeout, 0);
  }
  EXPECT_EQ(std::u16string(job->GetCurrentStep().name), u"JobConnectStation::ConnectionSucceeded");
  job->Release();

  Station* leaving = AddStation(3);
  Receive(*leaving, Station::kLeaving);
  // The same end point serves for station 3, since just the state of the station object matters to
  // this part.
  protocols.GetStationLinks().SetEndPoint(StationHandle(3), endPoint);
  auto* refused = new Corvane::JobConnectStation(manager, StationHandle(3));
  refused->AddRef();
  manager.QueueJob(refused);
  // One dispatch is enough: unlike Creating, Leaving is not waited out, and the job ends as failed
  // at once.
  kit.GetScheduler().Dispatch(Corvane::Scheduler::kNoTimeout, 0);
  EXPECT_EQ(std::u16string(refused->GetCurrentStep().name), u"JobConnectStation::ConnectionFailed");
  EXPECT_EQ(refused->GetState(), Corvane::Job::kCompleted);
  refused->Release();
  // Both links let go of the end point before the test releases its own reference, so nothing in
  // the protocols still holds it when they are destroyed.
  protocols.GetStationLinks().SetEndPoint(StationHandle(2), nullptr);
  protocols.GetStationLinks().SetEndPoint(StationHandle(3), nullptr);
  pair.streamA.ReleaseEndPoint(endPoint);
}

}  // namespace
}  // namespace objects_test
