// A replicated instance's birth: the master's record of the instance it binds, the duplica's
// birth from that record with every index a peer sent checked, the present-parts mask, the
// composites' view of it, the ride on a carrier, the skip variable and the datasets' dump.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectNetRecord.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/net/instances/InstanceUberReplicas.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/objects/NetVector3.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/ObjectErrors.h"
#include "tests/game/net/DebugViewManager.h"
#include "tests/game/net/NetInstanceWorld.h"
#include "tests/engine/instance/objects/ObjectTestSupport.h"
#include "tests/support/InstanceFixtures.h"
#include "tools/packer/objects/ObjectSources.h"

namespace {

constexpr int32_t kUnit = 12;
constexpr uint32_t kCrateObject = 31;
constexpr float kNotANumber = std::numeric_limits<float>::quiet_NaN();

// A unit loaded in slot 0 and a resident crate object for the test's lifetime.
class LoadedWorld {
 public:
  // The unit and the object record are written straight into their tables, with no loader
  // involved. Both must be in their ready state, kLoaded and kObjectResident, or a birth that
  // names them would find nothing to use.
  LoadedWorld() {
    zyn::StreamUnit& slot = zyn::GetStreamUnits()[0];
    slot.unitId = kUnit;
    slot.state = zyn::StreamUnit::kLoaded;
    zyn::ObjectRecord* record = zyn::CreateObjectRecord(kCrateObject);
    record->state = zyn::kObjectResident;
    record->facts.objectId = kCrateObject;
  }
  // The instances point at object data in the record, so the record can be erased only once they
  // are removed. Resetting slot 0 to a default unit keeps the loaded unit from showing up in the
  // next test.
  ~LoadedWorld() {
    zyn::RemoveAllInstances();  // before the object data goes
    zyn::EraseObjectRecord(kCrateObject);
    zyn::GetStreamUnits()[0] = zyn::StreamUnit{};
  }
  // A copy would erase the same object record and reset the same slot a second time when it is
  // destroyed.
  LoadedWorld(const LoadedWorld&) = delete;
  LoadedWorld& operator=(const LoadedWorld&) = delete;
};

class NetInstanceBirthTest : public ::testing::Test, public test::NetInstanceWorld {
 protected:
  // A duplica whose birth record names an object born from its id in the loaded unit.
  zyn::NetInstance* ObjectDuplica(uint32_t objectId, int32_t recordedObject) {
    // The record is filled in but nothing is born yet: the caller may still spoil a field and then
    // runs Initialize. recordedObject is stored unchecked, so a test can pass an id that names no
    // object. The birth place and the position dataset agree at (4, 5, 6).
    zyn::NetInstance* copy = Duplica(objectId);
    copy->m_dsBirth.m_birthFlags = zyn::NetInstance::kBirthObject;
    copy->m_dsBirth.m_objectUniqID = recordedObject;
    copy->m_dsBirth.m_streamUnitID = kUnit;
    copy->m_dsBirth.m_origPos = zyn::ToNetVector({4.0f, 5.0f, 6.0f, 0.0f});
    copy->m_dsPos.m_x = 4.0f;
    copy->m_dsPos.m_y = 5.0f;
    copy->m_dsPos.m_z = 6.0f;
    return copy;
  }

  // Members are destroyed in reverse order, so LoadedWorld removes the instances while
  // InstanceWorld is still there. Keep this declaration ahead of loaded.
  test::InstanceWorld instances;
  LoadedWorld loaded;
  zyn::ObjectNetProperties net;
  zyn::ObjectData crateData;
};

TEST_F(NetInstanceBirthTest, TheMasterRecordsItsInstanceWithTheOverrideIdAndTheSynchronisedAxes) {
  net.mode = 1;
  net.overrideObjectId = 77;
  net.position = {true, {true, true, false}, false};  // x and y; the z axis from the base
  net.rotation = {false, {true, true, true}, true};   // the group off: no rotation bits
  // The instance's own object is 31 while its net properties override it with 77. The two ids
  // differ so that the checks below can tell which one ends up in the birth record and which one
  // the master keeps.
  crateData.objectId = kCrateObject;
  crateData.netProperties = &net;
  zyn::Instance& crate = instances.Add(600);
  crate.objectData = &crateData;
  // Place and rotation are set before BindToInstance because the binding copies them into the
  // birth record and the datasets. A later change to the crate would not show in the birth values
  // checked here.
  crate.position = {1.0f, 2.0f, 3.0f, 0.0f};
  crate.rotation = {0.0f, 0.0f, 1.25f, zyn::kEulerOrderDefault};
  zyn::NetInstance* object = MasterInstance(40);
  // Binding links both ways: the crate gets the object's handle in netHandle, and the object gets
  // the crate as its game instance. It also copies the birth flags as given.
  ASSERT_TRUE(object->BindToInstance(crate, zyn::NetInstance::kBirthObject | zyn::NetInstance::kBirthRunEffects, true));
  EXPECT_EQ(crate.netHandle, object->GetHandle().GetValue());
  EXPECT_EQ(object->GetGameInstance(), &crate);
  EXPECT_EQ(object->m_dsBirth.m_birthFlags, zyn::NetInstance::kBirthObject | zyn::NetInstance::kBirthRunEffects);
  EXPECT_EQ(object->m_dsBirth.m_objectUniqID, 77) << "duplicas are born from the override";
  // The crate is bound by object and not by a placement entry or as a part, so the entry and the
  // attach slot hold their "none" values. The cast to uint8_t on the slot makes a signed byte
  // compare by its bits and not as a negative number.
  EXPECT_EQ(object->m_dsBirth.m_introUniqID, zyn::NetInstance::kNoEntry);
  EXPECT_EQ(static_cast<uint8_t>(object->m_dsBirth.m_sectionIndex), zyn::NetInstance::kNoAttachSlot);
  EXPECT_EQ(object->m_dsBirth.m_origPos.m_z, 3.0f);
  // The rotation dataset holds thousandths in an integer, so 1.25 becomes 1250, while the birth
  // record keeps the heading as a float.
  EXPECT_EQ(object->m_dsRot.m_z, 1250);
  EXPECT_FLOAT_EQ(object->m_dsBirth.m_origRot.m_z, 1.25f);
  EXPECT_EQ(object->m_dsPos.m_y, 2.0f);
  // x and y together give 0x03. The remaining 0x08 goes with a position group whose keep value is
  // false, since the same axes with keep-position give 0x03 in the net line test further down. The
  // rotation group is off, so its three axes add nothing even though they are set.
  EXPECT_EQ(object->GetSynchronizationFlags(), 0x0B);
  EXPECT_EQ(object->GetSyncObjectId(), kCrateObject) << "the settled master keeps its own id";
  // A part whose parent has no replicated instance is refused with the kit's error.
  zyn::Instance& wing = instances.Add(601);
  // The wing has a parent, but clearing the crate's netHandle cuts the way from that parent to its
  // replicated object. The bind looks through the handle, so it finds none, although the object
  // bound above still exists.
  wing.parent = &crate;
  crate.netHandle = 0;
  // The last error is cleared first, so that the code read below can come only from the refused
  // bind.
  Corvane::SignalErrorCode(0);
  zyn::NetInstance* orphan = MasterInstance(41);
  EXPECT_FALSE(orphan->BindToInstance(wing, zyn::NetInstance::kBirthPart, false));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kWarningEmptyReference);
  // A refused bind leaves no half link: the object has no instance and the wing has no handle.
  EXPECT_EQ(orphan->GetGameInstance(), nullptr);
  EXPECT_EQ(wing.netHandle, 0u);
}

TEST_F(NetInstanceBirthTest, ThePresentPartsMaskKeepsItsBitsAndIgnoresIndicesBeyondIt) {
  zyn::NetInstance* object = MasterInstance(42);
  object->SetPartPresent(0, true);
  object->SetPartPresent(5, true);
  object->SetPartPresent(31, true);
  object->SetPartPresent(32, true);  // beyond the mask
  // Bits 0, 5 and 31 are 0x00000001, 0x00000020 and 0x80000000, which add up to 0x80000021. Index
  // 32 changed nothing.
  EXPECT_EQ(object->m_dsBirth.m_sectionsAlive, 0x80000021u);
  object->SetPartPresent(5, false);
  EXPECT_TRUE(object->IsPartPresent(0));
  EXPECT_FALSE(object->IsPartPresent(5));
  EXPECT_FALSE(object->IsPartPresent(-1));
  EXPECT_FALSE(object->IsPartPresent(40));
  // Index -1 means the whole mask when setting: with false it clears 0x80000001, what is left
  // after part 5 went, down to 0. When asking, as above, -1 names no part and gives false.
  object->SetPartPresent(-1, false);
  EXPECT_EQ(object->m_dsBirth.m_sectionsAlive, 0u);
  // The composites see the mask through their replicated instance.
  zyn::InstanceUberReplicas replicas;
  // Part 3 is set again because the mask was just emptied. The replicas hold no state of their own
  // for it: they reach the mask through the handle, and handle 0 finds no composite.
  object->SetPartPresent(3, true);
  const uint32_t handle = object->GetHandle().GetValue();
  EXPECT_EQ(replicas.FindComposite(handle), zyn::UberReplicaLookup::kFound);
  EXPECT_EQ(replicas.FindComposite(0), zyn::UberReplicaLookup::kMissing);
  EXPECT_TRUE(replicas.SectionExists(handle, 3));
  EXPECT_FALSE(replicas.SectionExists(handle, 4));
  // 99 is 3 modulo 32 and part 3 is present, so this would be true if the index were wrapped onto
  // the mask.
  EXPECT_FALSE(replicas.SectionExists(handle, 99));
  // The removal is written back to the replicated instance's own mask, where IsPartPresent then
  // sees it.
  replicas.SectionRemoved(handle, 3);
  EXPECT_FALSE(object->IsPartPresent(3));
}

TEST_F(NetInstanceBirthTest, ADuplicaIsBornFromAResidentObjectAtItsBirthPlaceAndBound) {
  zyn::NetInstance* copy = ObjectDuplica(50, kCrateObject);
  // The object is resident and its unit is loaded, so one Initialize is enough to create the
  // instance, place it and link it by handle. Compare the barrel below, which needs a second call
  // after loading.
  copy->Initialize();
  zyn::Instance* born = copy->GetGameInstance();
  ASSERT_NE(born, nullptr);
  EXPECT_TRUE(copy->IsInitialized());
  EXPECT_EQ(born->netHandle, copy->PeekHandle().GetValue());
  EXPECT_EQ(born->objectData->objectId, kCrateObject);
  EXPECT_EQ(born->position.y, 5.0f);
  // The new instance belongs to the unit named in the record, 12, and not merely to whichever unit
  // is loaded.
  EXPECT_EQ(zyn::GetStreamComponent(born)->currentUnitId, kUnit);
}

TEST_F(NetInstanceBirthTest, ARecordThatNamesNothingHereBirthsNothingAndTheObjectStaysPending) {
  // The fields replace the parts of a record that would otherwise be born, so each row fails for
  // the reason in its name. The slot matters to the row for a part, which gives slot 2 but has no
  // parent recorded.
  struct Case {
    const char* name;
    uint8_t kind;
    int32_t entry;
    int32_t object;
    int32_t unit;
    uint8_t slot;
  };
  const Case cases[] = {
      {"an object id beyond the list", zyn::NetInstance::kBirthObject, -1, 4000, kUnit, 255},
      {"object id 0", zyn::NetInstance::kBirthObject, -1, 0, kUnit, 255},
      {"a placement entry the unit lacks", zyn::NetInstance::kBirthIntro, 9999, kCrateObject, kUnit, 255},
      {"no placement entry", zyn::NetInstance::kBirthIntro, -1, kCrateObject, kUnit, 255},
      {"a part without a parent", zyn::NetInstance::kBirthPart, -1, kCrateObject, kUnit, 2},
      {"a unit not loaded here", zyn::NetInstance::kBirthObject, -1, kCrateObject, 99, 255},
      {"no birth kind", 0, -1, kCrateObject, kUnit, 255},
  };
  uint32_t objectId = 60;
  for (const Case& c : cases) {
    // Each row gets a fresh duplica with its own id, 60 to 66, so no state carries over from an
    // earlier row. The id left over, 67, serves the broken birth place after the loop.
    zyn::NetInstance* copy = ObjectDuplica(objectId++, c.object);
    copy->m_dsBirth.m_birthFlags = static_cast<int8_t>(c.kind);
    copy->m_dsBirth.m_introUniqID = c.entry;
    copy->m_dsBirth.m_streamUnitID = c.unit;
    copy->m_dsBirth.m_sectionIndex = static_cast<int8_t>(c.slot);
    copy->Initialize();
    EXPECT_EQ(copy->GetGameInstance(), nullptr) << c.name;
    EXPECT_FALSE(copy->IsInitialized()) << c.name;
    // IsBirthAttempted tells a record that can't be born from one that waits for its object to
    // load. None of these rows asks the loader for anything, so it stays false, unlike for the
    // barrel that is not yet resident.
    EXPECT_FALSE(copy->IsBirthAttempted()) << c.name << ": nothing to load";
  }
  // A birth place that is not finite births nothing either.
  zyn::NetInstance* broken = ObjectDuplica(objectId, kCrateObject);
  // Only the birth record's place is spoiled. The position dataset still holds the finite (4, 5,
  // 6), so the refusal comes from checking m_origPos and there is no falling back to m_dsPos.
  broken->m_dsBirth.m_origPos = zyn::ToNetVector({kNotANumber, 0.0f, 0.0f, 0.0f});
  broken->Initialize();
  EXPECT_EQ(broken->GetGameInstance(), nullptr);
}

// The object loader over a memory file system, beside the replicated-instance world.
class NetInstanceLoadTest : public zyn::test::ObjectTest, public test::NetInstanceWorld {
 protected:
  // The body runs before members and bases are destroyed, so the object loader is still up when
  // the barrel is released. The instances go first because they use the barrel's data. The release
  // gives back the use that the tests take by loading it.
  ~NetInstanceLoadTest() override {
    zyn::RemoveAllInstances();
    zyn::ReleaseObject(kBarrelObject);
  }
  static constexpr uint32_t kBarrelObject = 32;
  test::InstanceWorld instances;
  LoadedWorld loaded;
};

TEST_F(NetInstanceLoadTest, AnObjectNotResidentIsAskedForOnceAndBornWhenItArrives) {
  // The first line of the list is the number of entries, and each entry is an id and a name. The
  // name must match the one given to AddObject below, or the loader has no contents for id 32.
  AddObjectList("2\n31,crate\n32,barrel\n");
  zyn::ReadObjectList();
  packer::ObjectContents barrel;
  std::string error;
  ASSERT_TRUE(packer::ParseObjectSource("id 32\n", "barrel.object.txt", &barrel, &error)) << error;
  AddObject("barrel", barrel);
  zyn::NetInstance* copy = Duplica(70);
  copy->m_dsBirth.m_birthFlags = zyn::NetInstance::kBirthObject;
  copy->m_dsBirth.m_objectUniqID = kBarrelObject;
  copy->m_dsBirth.m_streamUnitID = kUnit;
  // The first call finds that the barrel is listed but not resident, asks the loader for it and
  // returns without an instance. It leaves the duplica uninitialised so that it can be tried
  // again.
  copy->Initialize();
  EXPECT_TRUE(copy->IsBirthAttempted());
  EXPECT_EQ(copy->GetGameInstance(), nullptr);
  EXPECT_FALSE(copy->IsInitialized()) << "offered again next frame";
  // Pump lets the loader finish, which makes the record resident. Without it the second Initialize
  // would find the same situation as the first.
  Pump();
  ASSERT_NE(zyn::IsObjectResident(kBarrelObject), nullptr);
  // The count is read before the second Initialize, so the one use is the request made by the
  // first.
  EXPECT_EQ(zyn::GetObjectUseCount(zyn::GetLoadedObjectData(kBarrelObject)), 1) << "asked for once";
  copy->Initialize();
  ASSERT_NE(copy->GetGameInstance(), nullptr);
  EXPECT_TRUE(copy->IsInitialized());
  EXPECT_EQ(copy->GetGameInstance()->objectData->objectId, kBarrelObject);
}

TEST_F(NetInstanceBirthTest, TheSkipVariableKeepsTheNetworkOffADuplicaButNotAForcedPosition) {
  zyn::Instance& crate = instances.Add(610);
  crate.position = {1.0f, 1.0f, 1.0f, 0.0f};
  zyn::NetInstance* copy = Duplica(80);
  // The crate is linked directly, with no birth, because the test is only about what reaches an
  // instance that is already bound.
  copy->SetGameInstance(&crate);
  copy->m_dsPos.m_x = 9.0f;
  copy->m_dsRot.m_z = 700;
  // The variable belongs to this instance. While it is set, the datasets still hold the received
  // values, x 9 and heading 700, but neither of the two steps below passes them on.
  zyn::VariableRef::MakeInstanceVariable(crate, "mp_skip_synchronization").SetBool(1);
  copy->SynchronizeToInstance();
  copy->ApplyFromDuplica();
  EXPECT_EQ(crate.position.x, 1.0f);
  EXPECT_EQ(crate.rotation.z, 0.0f);
  // The call queues the position and the next SynchronizeToInstance applies it, so x goes from 1
  // to 3 although the variable is still set.
  copy->RMC_ForcePosition(zyn::ToNetVector({3.0f, 3.0f, 3.0f, 0.0f}), false);
  copy->SynchronizeToInstance();
  EXPECT_EQ(crate.position.x, 3.0f) << "a forced position still lands";
  zyn::VariableRef::MakeInstanceVariable(crate, "mp_skip_synchronization").SetBool(0);
  // With the variable cleared, the ordinary position takes over again. Nothing new was received:
  // the 9 was in the dataset all along.
  copy->SynchronizeToInstance();
  EXPECT_EQ(crate.position.x, 9.0f);
}

TEST_F(NetInstanceBirthTest, ARiderLetsGoOfACarrierThatIsGoneAndABrokenOffsetPlacesNothing) {
  zyn::Instance& rider = instances.Add(620);
  zyn::NetInstance* object = MasterInstance(90);
  object->SetGameInstance(&rider);
  rider.position = {2.0f, 2.0f, 2.0f, 0.0f};
  // The finite check on the offset comes before anything is stored. The carrier's handle stays
  // empty too, so the rider never ends up attached with an unusable offset.
  object->RMC_ForceAttach(0x12345, 1, zyn::ToNetVector({kNotANumber, 0.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(object->m_dsPlatformInfo.m_PlatformHandle.IsEmpty()) << "a broken offset is not recorded";
  EXPECT_EQ(rider.position.x, 2.0f);
  // A carrier recorded earlier that no longer resolves: the master frame detaches.
  object->m_dsPlatformInfo.m_PlatformHandle = Corvane::DOHandle(0x12345);
  // The handle was just written straight into the dataset, past the checks of RMC_ForceAttach, and
  // no object answers to it. The messages are counted beforehand because the world has already
  // sent some.
  const uint32_t callsBefore = static_cast<uint32_t>(world.outbox.Sent("MESSAGE").size());
  object->PostUpdate();
  EXPECT_TRUE(object->m_dsPlatformInfo.m_PlatformHandle.IsEmpty());
  EXPECT_GT(world.outbox.Sent("MESSAGE").size(), callsBefore) << "the duplicas are told to detach";
}

TEST_F(NetInstanceBirthTest, TheDumpListsTheFourDatasetsOnTheSettledMasterOnly) {
  test::DebugViewManager manager;
  zyn::NetInstance* master = MasterInstance(95);
  master->DebugDumpDataSets();
  // The text is copied because the manager's buffer is cleared further down. The manager has to
  // exist before the dump, as it is what catches the output.
  const std::string text = manager.debugger.text.chars;
  // Position is three four-byte floats, so size 12, and rotation is three 16-bit integers, so size
  // 6. The lines are searched one by one, so their order and the values between the pieces are
  // left open.
  for (const char* line : {"\n    m_dsPos(", ") size(12)", "\n    m_dsRot(", "|0) size(6)", "\n    m_dsBirth(",
                           "\n    m_dsAnimationState(", ") size(7)"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  // Cleared so that the count below is of the duplica's output alone, which is none.
  manager.debugger.text.Clear();
  Duplica(96)->DebugDumpDataSets();
  EXPECT_EQ(manager.debugger.text.count, 0);
}


namespace object_net_record_test {

using NetRecordLoadTest = NetInstanceLoadTest;

// Follows the net line the whole way: parsed from source, packed, loaded, read into the record's
// facts and finally turned into a master's flags and birth record.
TEST_F(NetRecordLoadTest, AnObjectsNetLineReachesItsInstancesThroughTheLoadedRecord) {
  AddObjectList("1\n32,barrel\n");
  zyn::ReadObjectList();
  packer::ObjectContents barrel;
  std::string error;
  ASSERT_TRUE(packer::ParseObjectSource(
      "id 32\nnet 1 animation drift 0.5 follow 4 position xy keep-position rotation off override 77\n",
      "barrel.object.txt", &barrel, &error))
      << error;
  AddObject("barrel", barrel);
  // This takes the use of the barrel that the fixture's destructor releases. The record can be
  // asked for only after Pump has finished the load.
  zyn::LoadObject(kBarrelObject);
  Pump();
  const zyn::ObjectRecord* record = zyn::IsObjectResident(kBarrelObject);
  ASSERT_NE(record, nullptr);
  const zyn::ObjectNetProperties* net = record->facts.netProperties;
  ASSERT_NE(net, nullptr);
  EXPECT_EQ(net->mode, 1u);
  EXPECT_TRUE(net->networkAnimation);
  EXPECT_EQ(net->driftTolerance, 0.5f);
  EXPECT_EQ(net->followDivisor, 4.0f);
  EXPECT_TRUE(net->position.enabled);
  EXPECT_TRUE(net->position.axes[0] && net->position.axes[1] && !net->position.axes[2]);
  EXPECT_TRUE(net->position.keep);
  EXPECT_FALSE(net->rotation.enabled);
  EXPECT_EQ(net->overrideObjectId, 77u);
  // Its instance's replicated master takes the groups as synchronisation flags: x and y,
  // the rest kept, no rotation.
  zyn::Instance& crate = instances.Add(630);
  // The crate points into the loaded record and not at a copy, so the flags below come from what
  // was really loaded. The record must therefore outlive the crate, which the fixture's destructor
  // takes care of.
  crate.objectData = &record->facts;
  zyn::NetInstance* object = MasterInstance(99);
  ASSERT_TRUE(object->BindToInstance(crate, zyn::NetInstance::kBirthObject, false));
  EXPECT_EQ(object->GetSynchronizationFlags(), 0x03);
  EXPECT_EQ(object->m_dsBirth.m_objectUniqID, 77);
}

TEST(ObjectNetRecordTest, BrokenNetLinesAreRefusedAndBrokenStoredValuesMended) {
  // In order: a missing mode, a follow divisor below 1, a negative drift, an axis given twice, an
  // unknown axis, override id 0, an unknown word and a second net line. The source parser refuses
  // these outright and must also say why.
  const char* const broken[] = {
      "id 1\nnet\n",
      "id 1\nnet 1 follow 0.5\n",
      "id 1\nnet 1 drift -1\n",
      "id 1\nnet 1 position xx\n",
      "id 1\nnet 1 position w\n",
      "id 1\nnet 1 override 0\n",
      "id 1\nnet 1 sideways\n",
      "id 1\nnet 1\nnet 2\n",
  };
  for (const char* source : broken) {
    packer::ObjectContents object;
    std::string error;
    EXPECT_FALSE(packer::ParseObjectSource(source, "x.object.txt", &object, &error)) << source;
    EXPECT_FALSE(error.empty()) << source;
  }
  // A stored record is treated differently from a source line: the reader returns false but still
  // fills in usable values. So false means that something was mended and not that the values are
  // missing.
  zyn::StoredObjectNetRecord stored = {};
  stored.mode = 2;
  stored.followDivisor = 0.25f;  // below 1: closes the gap at once
  stored.driftTolerance = std::numeric_limits<float>::infinity();
  stored.positionGroup = 0xE1;  // unknown bits beside the enabled one
  // For this record the divisor 0.25 is raised to 1 and the infinite drift becomes 0. Of the group
  // byte 0xE1 the low bit counts as enabled, while the unknown bits 0xE0 are dropped and do not
  // turn up as axes.
  zyn::ObjectNetProperties values;
  EXPECT_FALSE(zyn::ReadObjectNetRecord(stored, values));
  EXPECT_EQ(values.followDivisor, 1.0f);
  EXPECT_EQ(values.driftTolerance, 0.0f);
  EXPECT_TRUE(values.position.enabled);
  EXPECT_FALSE(values.position.axes[0]);
  // A NaN makes every ordered comparison false, so a plain test for "below 1" would let it
  // through. Drift and group are valid now, so the divisor alone causes the false.
  stored.followDivisor = std::numeric_limits<float>::quiet_NaN();
  stored.driftTolerance = 1.0f;
  stored.positionGroup = 0;
  EXPECT_FALSE(zyn::ReadObjectNetRecord(stored, values));
  EXPECT_EQ(values.followDivisor, 1.0f);
  // Nothing but the divisor changes from the read before, and that alone turns the result to true,
  // with the 3 taken over unchanged.
  stored.followDivisor = 3.0f;
  EXPECT_TRUE(zyn::ReadObjectNetRecord(stored, values));
  EXPECT_EQ(values.followDivisor, 3.0f);
}

}  // namespace object_net_record_test

}  // namespace
