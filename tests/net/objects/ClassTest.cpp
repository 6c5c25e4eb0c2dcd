// Class objects: the class table, the core declarations and their ids, names, kinds,
// sequential object ids, and RootDO's three remote actions.

#include <gtest/gtest.h>

#include <memory>

#include "net/kit/errors/LastError.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/CoreClasses.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/session/SessionClockExtension.h"
#include "net/objects/ObjectErrors.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

using Corvane::DDLDeclarations;
using Corvane::DOClass;

// A generated file's declarations: two classes after the core's.
class GameDeclarations final : public DDLDeclarations {
 public:
  // Nothing is registered on construction; the classes come into being when InitAll reaches Init,
  // so a test decides by its Link calls which ids they get.
  GameDeclarations() : DDLDeclarations(0) {}
  void Init() override {
    // Read at the time Init runs, because the value depends on the declarations initialised
    // before: 7 after the core alone, 13 when the session clock has come in between.
    uint32_t base = GetNextClassID();
    // The pointer is not kept. Constructing a class enters it in the class table under its id,
    // where FromClassID finds it, and TearDown empties that table with DeleteAll.
    new Corvane::_DOC_RootDO(base);
    new Corvane::_DOC_RootDO(base + 1);
    // Moves the next free id past the two just used, so 7 becomes 9. Without it the next
    // declarations would be handed the same base.
    AdvanceClassID(2);
    // Counts the real runs of Init, which GetInitCount cannot show: after two InitAll calls that
    // count is 2 while this one is still 1.
    ++inits;
  }
  int inits = 0;
};

// The class table, the list of declarations and the well-known handles are static state shared by
// every test in the process, so each test has to leave them empty.
class DeclarationsTest : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so the list of declarations is reset while
  // game and core, which may be linked in it, still exist.
  void TearDown() override {
    DOClass::DeleteAll();
    DDLDeclarations::ResetAll();
    Corvane::WellKnownDOHandle::ResetAll();
  }
  // Neither member is linked by the fixture. Each test links what it needs, in the order it wants
  // to examine.
  GameDeclarations game;
  Corvane::DOCoreDDLDeclarations core;
};

TEST_F(DeclarationsTest, TheTableGrowsBy128BeforeStoringAnIdAtItsSize) {
  // Brings the table to size 0, where even a small id such as 2 must give null.
  DOClass::DeleteAll();
  EXPECT_EQ(DOClass::GetTableSize(), 0u);
  EXPECT_EQ(DOClass::FromClassID(2), nullptr);
  // The first class takes the table from 0 to 128 entries, which hold the ids 0 to 127.
  new Corvane::_DOC_RootDO(5);
  EXPECT_EQ(DOClass::GetTableSize(), 128u);
  // 128 is the first id that no longer fits, so the table must grow to 256 before the store.
  // Growing only for ids above the size would write one entry past the end.
  auto* high = new Corvane::_DOC_RootDO(128);
  EXPECT_EQ(DOClass::GetTableSize(), 256u);
  EXPECT_EQ(DOClass::FromClassID(128), high);
  // The entry made before the growth has to be carried over to the larger table.
  EXPECT_NE(DOClass::FromClassID(5), nullptr);
  // An id beyond the table, 300 against 256, gives null. The highest class id is the highest one
  // registered, 128, not the last index of the table, 255.
  EXPECT_EQ(DOClass::FromClassID(300), nullptr);
  EXPECT_EQ(DOClass::GetHighestClassID(), 128u);
}

TEST_F(DeclarationsTest, TheCoreDeclarationsComeFirstAndTheGameTakesIdsAfterThem) {
  // The game links before the core and still gets its ids after it, as the values 2 to 6 and 7 to
  // 8 below show.
  game.Link();
  core.Link();
  core.Link();  // linked once only
  DDLDeclarations::InitAll();
  struct Case {
    uint32_t id;
    const char16_t* name;
  } cases[] = {{2, u"RootDO"}, {3, u"Station"}, {4, u"Session"}, {5, u"IDGenerator"}, {6, u"PromotionReferee"}};
  for (const Case& c : cases) {
    ASSERT_NE(DOClass::FromClassID(c.id), nullptr) << c.id;
    EXPECT_EQ(std::u16string(DOClass::FromClassID(c.id)->GetClassName()), c.name);
    EXPECT_TRUE(DOClass::FromClassID(c.id)->IsAKindOf(1));
    // Kind 2 is RootDO, which the other four derive from, and a class also counts as a kind of
    // itself. IsExactly in contrast accepts the class's own id.
    EXPECT_TRUE(DOClass::FromClassID(c.id)->IsAKindOf(2));
    EXPECT_TRUE(DOClass::FromClassID(c.id)->IsExactly(c.id));
  }
  // Station and Session are siblings under RootDO, so neither is a kind of the other.
  EXPECT_FALSE(DOClass::FromClassID(3)->IsAKindOf(4));
  // The core ends at 6, so the first user id is 7. The game's two classes take 7 and 8, which
  // leaves 9 as the next one.
  EXPECT_EQ(DDLDeclarations::GetFirstUserClassID(), 7u);
  EXPECT_NE(DOClass::FromClassID(7), nullptr);
  EXPECT_NE(DOClass::FromClassID(8), nullptr);
  EXPECT_EQ(DDLDeclarations::GetNextClassID(), 9u);
  // A handle keeps the class id above the low 22 bits and the object id in them: 6 << 22 is
  // 0x01800000, plus object 1. The session's is 4 << 22, or 0x01000000, plus object 2.
  EXPECT_EQ(Corvane::DOCoreDDLDeclarations::PromotionRefereeEntry().GetHandle().GetValue(), 0x01800001u);
  EXPECT_EQ(Corvane::DOCoreDDLDeclarations::SessionEntry().GetHandle().GetValue(), 0x01000002u);
  EXPECT_TRUE(Corvane::WellKnownDOHandle::IsWellKnown(Corvane::DOHandle(0x01000002u)));

  DDLDeclarations::InitAll();  // already initialised: nothing is built again
  EXPECT_EQ(game.inits, 1);
  // Each InitAll raises the count even when nothing is built, and ReleaseAll lowers it by one, so
  // one release after two calls leaves 1.
  EXPECT_EQ(core.GetInitCount(), 2);
  DDLDeclarations::ReleaseAll();
  EXPECT_EQ(core.GetInitCount(), 1);
  EXPECT_EQ(game.GetInitCount(), 1);
}

TEST_F(DeclarationsTest, TheSessionClockTakesClassTwelveAndTheGameStartsAtThirteen) {
  // This is a shared instance, not a fixture member, so it lives on after the test; the ResetAll
  // in TearDown matters for it too.
  Corvane::SessionClockExtDDLDeclarations& clock = Corvane::SessionClockExtDDLDeclarations::Get();
  game.Link();   // the game's registration links first,
  clock.Link();  // then the extensions,
  core.Link();   // and the core heads the list
  DDLDeclarations::InitAll();
  ASSERT_NE(DOClass::FromClassID(12), nullptr);
  EXPECT_EQ(std::u16string(DOClass::FromClassID(12)->GetClassName()), u"SessionClock");
  // The clock's id does not follow on from the core's: 7, the game's first id in the test above,
  // stays empty here.
  EXPECT_EQ(DOClass::FromClassID(7), nullptr);
  // User ids start one after the clock's 12. The game's two classes take 13 and 14, so the next
  // free id is 15.
  EXPECT_EQ(DDLDeclarations::GetFirstUserClassID(), 13u);
  EXPECT_EQ(std::u16string(DOClass::FromClassID(13)->GetClassName()), u"RootDO");  // the game's first
  EXPECT_EQ(DDLDeclarations::GetNextClassID(), 15u);
  // The third well-known handle, after the referee's and the session's.
  EXPECT_EQ(Corvane::SessionClockExtDDLDeclarations::ClockEntry().GetHandle(), Corvane::DOHandle::Make(12, 3));
}

TEST_F(DeclarationsTest, TheKitsClassesAnswerForSessionSpaceFaultsAndJoiningStations) {
  core.Link();
  DDLDeclarations::InitAll();
  // Each row gives the class id, then the expected answers in the order of the fields. RootDO says
  // no to all four questions and IDGenerator says yes to all four.
  struct Case {
    uint32_t id;
    bool sessionSpace, survives, migrates, joining;
  } cases[] = {{2, false, false, false, false},
               {3, false, true, false, true},
               {4, true, false, false, true},
               {5, true, true, true, true},
               {6, true, false, false, true}};
  for (const Case& c : cases) {
    // The object comes straight from its class, without CreateWithID or Publish. Its handle
    // already carries the class id, and the same class has to delete it.
    DuplicatedObject* o = DOClass::FromClassID(c.id)->CreateObject();
    EXPECT_EQ(o->PeekHandle().GetClassId(), c.id);
    EXPECT_EQ(o->BelongsToSessionSpace(), c.sessionSpace) << c.id;
    EXPECT_EQ(DOClass::FromClassID(c.id)->SurvivesMasterFault(*o), c.survives) << c.id;
    EXPECT_EQ(DOClass::FromClassID(c.id)->MigratesOnLocalLeave(*o, 0), c.migrates) << c.id;
    EXPECT_EQ(o->IsDuplicatedToJoiningStations(), c.joining) << c.id;
    EXPECT_TRUE(o->IsACoreDO());
    DOClass::FromClassID(c.id)->DeleteObject(o);
  }
  // The row for class 5 expects true with 0 as the argument, and the same question with 1 gives
  // false, so the answer depends on the argument and not on the class alone.
  DuplicatedObject* generator = DOClass::FromClassID(5)->CreateObject();
  EXPECT_FALSE(generator->MigratesOnLocalLeave(1));
  DOClass::FromClassID(5)->DeleteObject(generator);
}

TEST_F(DeclarationsTest, NamesByHandleAndUnknownDataSetsHaveTheirTexts) {
  // Class 3 is the one registered here, so 40 serves as a class the table does not know.
  new Corvane::_DOC_Station(3);
  EXPECT_EQ(std::u16string(DOClass::GetClassName(DOHandle::Make(3, 1))), u"Station");
  EXPECT_EQ(std::u16string(DOClass::GetClassName(DOHandle::Make(40, 1))), u"Invalid DOClass");
  // The class is looked up before the dataset index: index 9 gives the index text under the known
  // class 3 but the class text under 40.
  EXPECT_EQ(std::u16string(DOClass::GetDataSetName(DOHandle::Make(3, 1), 9)), u"Invalid dataset index");
  EXPECT_EQ(std::u16string(DOClass::GetDataSetName(DOHandle::Make(40, 1), 9)), u"Invalid DOClass");
  // The text is the class name followed by the whole handle in hex: 3 << 22 | 1 is c00001.
  EXPECT_EQ(DOClass::FormatHandle(DOHandle::Make(3, 1)), u"Station c00001");
  EXPECT_TRUE(DOClass::IsAKindOf(DOHandle::Make(3, 1), 2));
  // An unknown class is a kind of nothing, not even of 1, which holds for all the core's classes.
  EXPECT_FALSE(DOClass::IsAKindOf(DOHandle::Make(40, 1), 1));
}

constexpr uint32_t kRootClass = 21;

// Feeds actions to the class as raw argument bytes, the way they arrive from another station, and
// checks the result in the outbox and in the duplication sets.
class RootActionsTest : public ::testing::Test {
 protected:
  RootActionsTest() {
    s2 = world.AddStation(2);
    s3 = world.AddStation(3);
  }
  // Gives a master on the local station, with an empty duplication set until a test adds
  // locations.
  Corvane::RootDO* AddRoot(uint32_t objectId) {
    auto* o = static_cast<Corvane::RootDO*>(DuplicatedObject::CreateWithID(world.local, kRootClass, objectId));
    o->Publish(0);
    return o;
  }
  // Gives a duplica whose master is on the given station. It enters the store through an operation
  // with that station as origin, as an object arriving from elsewhere would.
  Corvane::RootDO* ArriveRoot(uint32_t objectId, DuplicatedObject* master) {
    auto* o = static_cast<Corvane::RootDO*>(DuplicatedObject::MakeDuplica(
        DOHandle::Make(kRootClass, objectId), Corvane::MasterStationRef(master->PeekHandle(), 2)));
    Corvane::AddToStoreOperation arrive(o, master->PeekHandle(), false);
    Corvane::ExecuteOperation(*o, arrive);
    return o;
  }
  bool Act(DuplicatedObject& o, const char16_t* name, std::initializer_list<uint32_t> words) {
    Corvane::ByteStream stream;
    for (uint32_t word : words) stream.AppendValue<uint32_t>(word);
    // Appending leaves the position at the end, so without this the action would find nothing to
    // read. An empty word list gives an empty stream, the case of missing arguments.
    stream.Seek(0);
    return roots.ExecuteAction(o, Corvane::MethodIDGenerator::GetID(name), stream);
  }
  // Writes the arguments in the order the action reads them: origin, station, the force flag in
  // one byte, and the requesting station, here 0. That makes 13 bytes.
  bool AddLocation(DuplicatedObject& o, uint32_t origin, DOHandle station, bool force = false) {
    Corvane::ByteStream stream;
    stream.AppendValue<uint32_t>(origin);
    stream.AppendValue<uint32_t>(station.GetValue());
    stream.AppendBool(force);
    stream.AppendValue<uint32_t>(0);
    stream.Seek(0);
    return roots.ExecuteAction(o, roots.GetAddDuplicaLocationID(), stream);
  }

  ObjectWorld world;
  Corvane::_DOC_RootDO roots{kRootClass};
  DuplicatedObject* s2 = nullptr;
  DuplicatedObject* s3 = nullptr;
};

TEST_F(RootActionsTest, AMasterAddsAndDropsDuplicaLocationsAndTellsTheRest) {
  Corvane::RootDO* o = AddRoot(1);
  // Creating and publishing may already have sent something, and the counts below must start from
  // zero.
  world.outbox.sent.clear();
  ASSERT_TRUE(AddLocation(*o, 2u, s2->PeekHandle()));
  ASSERT_TRUE(AddLocation(*o, 2u, s3->PeekHandle()));
  ASSERT_TRUE(AddLocation(*o, 2u, s3->PeekHandle()));  // a member already
  // Three calls but two messages: adding a station that is already a member succeeds without
  // sending or growing the set.
  EXPECT_EQ(world.outbox.sent.size(), 2u);
  EXPECT_EQ(o->GetDuplicationSet().Size(), 2u);
  // Forced: the station leaves and joins again, and is sent the whole object again.
  ASSERT_TRUE(AddLocation(*o, 2u, s3->PeekHandle(), true));
  EXPECT_EQ(world.outbox.sent.size(), 3u);
  EXPECT_EQ(world.outbox.sent.back().kind, "CREATE");
  // The local station never joins its own object's duplication set.
  ASSERT_TRUE(AddLocation(*o, 2u, world.local));
  EXPECT_EQ(world.outbox.sent.size(), 3u);

  world.outbox.sent.clear();
  // The set holds both stations, so once station 2 is dropped only station 3 is left to be told.
  ASSERT_TRUE(Act(*o, Corvane::RootDO::kDeleteDuplicaName, {s2->PeekHandle().GetValue()}));
  EXPECT_FALSE(o->GetDuplicationSet().Contains(s2->PeekHandle()));
  ASSERT_EQ(world.outbox.sent.size(), 1u);
  EXPECT_EQ(world.outbox.sent[0].kind, "ACTION");
  EXPECT_EQ(world.outbox.sent[0].station, s3->PeekHandle());
  EXPECT_EQ(world.outbox.sent[0].extra, roots.GetRemoveFromCachedID());
  // The one argument is the handle of the dropped station, 0x00C00002, with its low byte first.
  EXPECT_EQ(world.outbox.sent[0].bytes, (std::vector<unsigned char>{0x02, 0x00, 0xC0, 0x00}));
  EXPECT_FALSE(Act(*o, Corvane::RootDO::kDeleteDuplicaName, {}));  // arguments missing
  // An action id the class does not know makes ExecuteAction return false. The temporary stream
  // lives until the end of the full expression, so the reference stays valid during the call.
  EXPECT_FALSE(roots.ExecuteAction(*o, 0x7FFF, *std::make_unique<Corvane::ByteStream>()));
}

TEST_F(RootActionsTest, ADuplicaForwardsToItsMasterAndTheSendersRefuseTheWrongRole) {
  Corvane::RootDO* d = ArriveRoot(2, s2);
  // Put in by hand so that the remove action further down has an entry to take out.
  d->GetCachedDuplicationSet().Add(*s3);
  world.outbox.sent.clear();
  ASSERT_TRUE(AddLocation(*d, 9u, s3->PeekHandle()));
  ASSERT_EQ(world.outbox.sent.size(), 1u);
  // A duplica does not change the set itself. It passes the same action on to its master's
  // station.
  EXPECT_EQ(world.outbox.sent[0].station, s2->PeekHandle());
  EXPECT_EQ(world.outbox.sent[0].extra, roots.GetAddDuplicaLocationID());
  // origin, station, force, then the local station as the requesting one
  EXPECT_EQ(world.outbox.sent[0].bytes, (std::vector<unsigned char>{9, 0, 0, 0, 3, 0, 0xC0, 0, 0, 1, 0, 0xC0, 0}));
  ASSERT_TRUE(Act(*d, Corvane::RootDO::kRemoveFromCachedName, {s3->PeekHandle().GetValue()}));
  EXPECT_TRUE(d->GetCachedDuplicationSet().IsEmpty());

  // The senders check the role of the object they are called on: this one is for masters, while
  // AddDuplicaLocation and DeleteDuplica are for duplicas. The wrong role returns false and sets
  // the last error.
  EXPECT_FALSE(d->RemoveFromCachedDuplicationSet(s3->PeekHandle()));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorNeedsMaster);
  EXPECT_TRUE(d->DeleteDuplica(world.local));
  Corvane::RootDO* o = AddRoot(3);
  EXPECT_FALSE(o->AddDuplicaLocation(DOHandle(), s2->PeekHandle(), false, world.local));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorNeedsDuplica);
  EXPECT_FALSE(o->DeleteDuplica(s2->PeekHandle()));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorNeedsDuplica);
}

TEST_F(RootActionsTest, CallsTheClassDoesNotKnowFailAndDatasetsItLacksAreRefused) {
  Corvane::RootDO* o = AddRoot(4);
  Corvane::CallMethodOperation call(o, 0x1234, s2->PeekHandle());
  // The operation itself runs, so this is true; that the method is unknown shows only in the
  // result of the call.
  EXPECT_TRUE(Corvane::ExecuteOperation(*o, call));
  EXPECT_EQ(call.GetResult(), 0x80060007u);
  // Null asks for all datasets. RootDO has none, so there is nothing to do and the call succeeds.
  EXPECT_TRUE(roots.UpdateDataSets(*o, nullptr, Corvane::Time{0}));
  // The object's own address serves as a pointer that matches none of the class's datasets.
  EXPECT_FALSE(roots.RefreshDataSets(*o, reinterpret_cast<Corvane::DataSet*>(o), Corvane::Time{0}));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorUnknownDataSet);
}

TEST_F(RootActionsTest, ObjectIdsAreSequentialUntilTheClassHasAnIDGenerator) {
  uint32_t id = 0;
  // The first id is 1, not 0, and each call adds one.
  for (uint32_t expected = 1; expected <= 3; ++expected) {
    ASSERT_TRUE(roots.GenerateObjectID(&id, 0));
    EXPECT_EQ(id, expected);
  }
  Corvane::_DOC_IDGenerator generators{Corvane::DOClass::kIDGeneratorClassId};
  // The generator's object id is the id of the class it serves, here 21, which ties it to the
  // objects of roots.
  DuplicatedObject* generator = DuplicatedObject::CreateWithID(world.local, Corvane::DOClass::kIDGeneratorClassId, kRootClass);
  ASSERT_NE(generator, nullptr);
  // Once a generator exists there is no falling back to the sequence: with no id from it the call
  // fails, and the sequential counter reads as retired.
  EXPECT_FALSE(roots.GenerateObjectID(&id, 0));  // the generator here gives none yet
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorNoObjectId);
  EXPECT_EQ(roots.GetNextSequentialID(), Corvane::DOClass::kSequentialRetired);
  // Deleted by hand while its class, a local of this test, still exists.
  generator->DeleteMain();
}

TEST_F(RootActionsTest, DeletingAnObjectNobodyDuplicatesSendsNothing) {
  Corvane::RootDO* o = AddRoot(5);
  // Cleared after the publish, so whatever the outbox holds at the end could only come from
  // Delete.
  world.outbox.sent.clear();
  ASSERT_TRUE(o->Delete());
  EXPECT_TRUE(world.outbox.sent.empty());
}

}  // namespace
}  // namespace objects_test
