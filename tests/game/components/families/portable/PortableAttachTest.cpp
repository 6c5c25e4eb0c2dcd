// The family-50 portable's grab and hand-overs: a checkpoint restore that grabs it again
// (now, or once its carrier is born), a non-player carrier's insert at its hold point, the
// hand-over to a new carrier, the engagement list, and the nearest point of a body.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/PlannerObstacles.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideSettings.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/components/CollideSettings.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/BirthWaits.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "game/components/families/FamilyObstacle.h"
#include "game/components/families/HolderMessage.h"
#include "game/components/families/portable/PortableBirth.h"
#include "game/components/families/portable/PortableCarry.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "tests/game/components/families/portable/PortableFixtures.h"

namespace portable_attach_test {

using namespace zyn;
using ::test::CarriedCrate;

// The crate's family-50 handler as its object routine, so the restore's message reaches it.
void RouteToPortable(Instance& crate) {
  // The routine is given its payload as a pointer while the family handler takes an integer word,
  // so the pointer's bits are repacked unchanged into the message.
  GetObjectComponent(&crate)->handlers.message = [](Instance* instance, uint32_t id, const void* data) {
    PortableMessageHandler(instance, {id, reinterpret_cast<uintptr_t>(data)});
  };
}

// Query 23's snapshot bytes, copied out of the shared answer.
std::vector<std::byte> Snapshot(Instance& crate) {
  // The query answers with an integer that holds the address of a StateBlob, so it is cast back
  // before the byte pointer and count are read.
  const auto* blob = reinterpret_cast<const StateBlob*>(PortableQuery(&crate, 23));
  const auto* bytes = static_cast<const std::byte*>(blob->bytes);
  // The copy lets a test wipe the crate's state, or query again, and still hold the bytes as they
  // were at this moment.
  return std::vector<std::byte>(bytes, bytes + blob->byteCount);
}

/// Keeps the waits for a carrier not yet born and runs them when told it is.
class HeldBirthWaits final : public BirthWaits {
 public:
  // An instance that already exists gets its callback at once and leaves no entry behind.
  // Otherwise the four arguments are stored until Born names the id, so the owner pointer has to
  // stay valid until then.
  void RunWhenInstanceExists(Instance* owner, uint32_t introId, BirthWaitCallback fn, uintptr_t user) override {
    if (Instance* live = FindInstanceByIntroID(introId)) {
      fn(owner, live, user);
      return;
    }
    waits.push_back({owner, introId, fn, user});
  }
  // Runs the stored callbacks whose id equals the new instance's uniqueId. Entries stay in the
  // list afterwards, so its size counts the waits ever queued, not those still open. A callback
  // must not queue another wait from inside this loop, because push_back could move the vector
  // being walked.
  void Born(Instance& instance) {
    for (const Wait& wait : waits) {
      if (wait.id == instance.uniqueId) wait.fn(wait.owner, &instance, wait.user);
    }
  }
  struct Wait {
    Instance* owner;
    uint32_t id;
    BirthWaitCallback fn;
    uintptr_t user;
  };
  std::vector<Wait> waits;
};

// Saves a carried crate, wipes its carry state, then restores it twice: first with a size one byte
// short, which must leave the wiped state alone, then with the full size. The carrier is alive
// throughout, so the grab happens inside ApplySavedData without any wait.
TEST(PortableRestore, ACarriedCrateIsGrabbedAgainByItsLiveCarrier) {
  InitEventSystem();
  CarriedCrate c;
  // Bone 3 and grip index 9 differ from the wiped values set below, so finding them again shows
  // that they came from the saved bytes.
  c.state->carryBone = 3;
  c.state->grip.index = 9;
  const std::vector<std::byte> saved = Snapshot(c.crate);
  // The snapshot has to be taken before this wipe, since it must record the crate as carried. With
  // the fields cleared, the later checks can pass only through the restore.
  c.state->carrier = {0, 0};
  c.state->carryState = 0;
  c.state->carryBone = -1;
  c.state->grip = {};
  // Routing has to be in place before ApplySavedData, because the restore reaches the portable
  // through the crate's object routine.
  RouteToPortable(c.crate);
  ApplySavedData(c.crate, saved.data(), static_cast<uint32_t>(saved.size()) - 1, nullptr, 0);
  EXPECT_EQ(c.state->carryState, 0u) << "a short record changes nothing";
  ApplySavedData(c.crate, saved.data(), static_cast<uint32_t>(saved.size()), nullptr, 0);
  EXPECT_EQ(c.state->carryState, Portable::kCarried);
  EXPECT_EQ(c.state->carryBone, 3);
  EXPECT_EQ(c.state->grip.index, 9u);
  EXPECT_EQ(c.state->carrier, c.carrier.handle) << "the player took it again at once";
  UpdateEventSystem(0.0f, 0.0f);
}

TEST(PortableRestore, ACarrierNotYetBornGrabsTheCrateWhenItAppears) {
  InitEventSystem();
  HeldBirthWaits waits;
  // The waits object is declared before the scope that installs it, so it is destroyed after the
  // service slot has let go of it.
  ScopedService<BirthWaits> use(BirthWaitsSlot(), waits);
  CarriedCrate c;
  // The record is built by hand rather than taken by Snapshot, so it can name a carrier id that
  // has no instance in the world.
  PortableSnapshot record = {};
  record.carryState = Portable::kCarried;
  record.carrierIntroId = 77;  // not born yet
  record.carryBone = 2;
  RouteToPortable(c.crate);
  c.state->carrier = {0, 0};
  ApplySavedData(c.crate, &record, sizeof record, nullptr, 0);
  EXPECT_FALSE(c.state->carrier.IsSet());
  // One queued wait, together with the unset carrier above, shows that the restore deferred the
  // grab. This is an ASSERT because the rest of the test depends on that wait.
  ASSERT_EQ(waits.waits.size(), 1u);
  Instance& late = c.scene.family.world.Add(77);
  // The player flag is set before Born, so the callback already sees a player; a non-player
  // carrier is held to different results in the insert tests below.
  late.flags |= Instance::kPlayerFlag;
  waits.Born(late);
  EXPECT_EQ(c.state->carrier, late.handle);
  // A record without a carrier (-2) waits for nobody.
  record.carrierIntroId = PortableSnapshot::kNoCarrier;
  // The first wait is still in the list after Born, so a size of 1 here means that this second
  // restore added nothing.
  ApplySavedData(c.crate, &record, sizeof record, nullptr, 0);
  EXPECT_EQ(waits.waits.size(), 1u);
  UpdateEventSystem(0.0f, 0.0f);
}

// A non-player carrier that answers its hold point and logs what it is told.
struct Guard {
  // Logs the id and the raw payload pointer. The pair is read during the call and its first
  // instance kept, because the payload may not outlive the send; the tests look just at the logged
  // ids, not through the logged pointers.
  static void Message(Instance*, uint32_t id, const void* data) {
    told().push_back({id, data});
    if (id == 0x2055703C) handedTo() = static_cast<const InstancePairMessage*>(data)->first;
  }
  // The handlers are static functions without an object of their own, so what they record lives in
  // function-local statics. These last from test to test, which is why tests clear the log before
  // using it.
  static Instance*& handedTo() {
    static Instance* to = nullptr;
    return to;
  }
  // Query 382 is answered with the address of the shared hold record, so a test sets the hold
  // point by writing to hold() beforehand. Other queries get 0.
  static uintptr_t Query(Instance*, uint32_t id) { return id == 382 ? reinterpret_cast<uintptr_t>(&hold()) : 0; }
  static std::vector<std::pair<uint32_t, const void*>>& told() {
    static std::vector<std::pair<uint32_t, const void*>> log;
    return log;
  }
  static PortableHoldRecord& hold() {
    static PortableHoldRecord record;
    return record;
  }
};

// Runs the same grab with the record's grab value 0 and 1. Both runs must change the state and
// tell the guard once, but the crate moves to the hold point just for 1: guard at (100, 0, 0) plus
// an offset of 40 on z gives (100, 0, 40). For 0 it stays at the origin.
TEST(PortableInsert, ANonPlayerCarrierHoldsTheCrateAtItsHoldPoint) {
  for (const uint8_t grab : {uint8_t{0}, uint8_t{1}}) {
    CarriedCrate c;
    Guard::told().clear();
    Guard::hold() = {{0, 0, 40, 0}, {0, 0, 0, 0}};
    Instance& guard = c.scene.family.world.Add(30, &Guard::Message, &Guard::Query);
    guard.position = {100, 0, 0, 0};
    RouteToPortable(c.crate);
    c.state->hasRecord = true;
    c.state->record.grab = grab;
    // Starting with two other state bits set makes the exact comparison below prove that both are
    // dropped, not merely that kHeldByOther was added.
    c.state->carryState = Portable::kCarried | Portable::kRetrieved;
    // The crate starts at the origin so that an unmoved crate reads 0 on x and z, clearly apart
    // from the hold point.
    c.crate.position = {};
    OnPortableGrabbed(c.crate, &guard, -1);
    EXPECT_EQ(c.state->carryState, Portable::kHeldByOther) << int(grab);
    EXPECT_EQ(c.state->carrier, guard.handle);
    // An ASSERT, because the next check indexes the first log entry, which must exist.
    ASSERT_EQ(Guard::told().size(), 1u);
    EXPECT_EQ(Guard::told()[0].first, 0x4CDE55BAu) << "the carrier hears the insert";
    EXPECT_FLOAT_EQ(c.crate.position.x, grab != 0 ? 100.0f : 0.0f) << int(grab);
    EXPECT_FLOAT_EQ(c.crate.position.z, grab != 0 ? 40.0f : 0.0f) << int(grab);
  }
}

// The same hold point arithmetic as the test above, reached through the component's message
// handler instead of the family-50 state: 100 on x from the guard and 40 on z from its hold
// record.
TEST(PortableInsert, APlacedComponentCrateGoesToItsNewHoldersHoldPoint) {
  ::test::CrateScene s;
  Guard::told().clear();
  Guard::hold() = {{0, 0, 40, 0}, {0, 0, 0, 0}};
  Instance& guard = s.scene.family.world.Add(30, &Guard::Message, &Guard::Query);
  guard.position = {100, 0, 0, 0};
  s.portable->data.placeByQuery = 1;
  // The new holder travels as the second instance of the pair; the first is left null here.
  const InstancePairMessage place = {nullptr, &guard};
  HandlePortableMessage(*s.portable, {kObjectInsertId, reinterpret_cast<uintptr_t>(&place)});
  EXPECT_FLOAT_EQ(s.crate.position.x, 100.0f);
  EXPECT_FLOAT_EQ(s.crate.position.z, 40.0f);
  EXPECT_EQ(s.portable->holder, guard.handle);
  // The mask looks at two bits together: kPlaced must be set and kHeld clear. Other state flags
  // are left out of the comparison.
  EXPECT_EQ(s.portable->stateFlags & (PortableComponent::kHeld | PortableComponent::kPlaced), PortableComponent::kPlaced);
  ASSERT_EQ(Guard::told().size(), 1u);
  EXPECT_EQ(Guard::told()[0].first, 0x4CDE55BAu);
}

// Starts with the guard as holder and sends an uninsert whose HolderMessage names the player and
// bone 5. The crate must end up plainly carried by the player, and the guard must get exactly one
// message, whose pair names the new carrier first.
TEST(PortableInsert, AHandOverTellsTheOldCarrierAndPutsTheCrateInTheNewHands) {
  CarriedCrate c;
  Guard::told().clear();
  Instance& guard = c.scene.family.world.Add(30, &Guard::Message, &Guard::Query);
  c.state->carrier = guard.handle;
  c.state->carryState = Portable::kHeldByOther;
  HolderMessage take;
  take.holder = &c.carrier;
  take.bone = 5;
  c.Send(kObjectUninsertId, reinterpret_cast<uintptr_t>(&take));
  EXPECT_EQ(c.state->carryState, Portable::kCarried);
  EXPECT_EQ(c.state->carrier, c.carrier.handle);
  EXPECT_EQ(c.state->carryBone, 5);
  ASSERT_EQ(Guard::told().size(), 1u);
  EXPECT_EQ(Guard::told()[0].first, 0x2055703Cu);
  EXPECT_EQ(Guard::handedTo(), &c.carrier) << "the old carrier hears who has it now";
}

// A family-50 record with an engagement list after its words.
std::vector<std::byte> RecordWithEngagements(const std::vector<uint32_t>& ids, uint32_t offset) {
  // The vector starts zeroed, so words not written here read as 0. The entries are placed right
  // after the words whatever offset is passed; the offset is stored as given, which lets a test
  // point the record at a wrong place. An id fills the first 4 bytes of its entry.
  std::vector<std::byte> bytes(PortableRecord::kSize + ids.size() * PortableRecord::kEngagementBytes);
  const ObjectFamilyTag head = {0, 50, ObjectFamilyTag::kTag};
  std::memcpy(bytes.data(), &head, sizeof head);
  const uint32_t count = static_cast<uint32_t>(ids.size());
  std::memcpy(bytes.data() + PortableRecord::kEngagementOffset, &offset, sizeof offset);
  std::memcpy(bytes.data() + PortableRecord::kEngagementCount, &count, sizeof count);
  for (size_t i = 0; i < ids.size(); ++i)
    std::memcpy(bytes.data() + PortableRecord::kSize + i * PortableRecord::kEngagementBytes, &ids[i], 4);
  return bytes;
}

TEST(PortableEngagement, AnIdChoosesItsEntryAndTheSnapshotNamesItsIndex) {
  CarriedCrate c;
  // The id 10000 is given a real entry, so its refusal below comes from the limit on ids and not
  // from a missing entry. The buffer must outlive the checks, because the chosen engagement is an
  // address inside it.
  const std::vector<std::byte> bytes = RecordWithEngagements({5, 10000, 7}, PortableRecord::kSize);
  const char* why = nullptr;
  c.state->hasRecord = ReadPortableRecord(bytes, &c.state->record, &why);
  ASSERT_TRUE(c.state->hasRecord) << why;
  // For this message the payload word is the id itself, not a pointer to it.
  c.Send(kObjectUseEngagementId, 10000);
  EXPECT_EQ(c.state->engagement, 0u) << "ids above 9999 never match";
  c.Send(kObjectUseEngagementId, 7);
  // Id 7 sits at index 2, and 24 bytes past the words is the third entry at 12 bytes each. The
  // snapshot then stores index 2 in place of the address.
  EXPECT_EQ(c.state->engagement, reinterpret_cast<uintptr_t>(bytes.data() + PortableRecord::kSize + 24));
  const std::vector<std::byte> saved = Snapshot(c.crate);
  PortableSnapshot snapshot;
  std::memcpy(&snapshot, saved.data(), sizeof snapshot);
  EXPECT_EQ(snapshot.engagementIndex, 2);
  const uintptr_t chosen = c.state->engagement;
  c.Send(kObjectUseEngagementId, 6);
  EXPECT_EQ(c.state->engagement, chosen) << "an id without an entry leaves the choice";
}

/// A carry animation of the record: its key and packed command.
struct CarryAnimation {
  uint32_t key;
  uint16_t kind;
  uint16_t argument;
};
// The entries are copied into the record as raw bytes, so the struct must match the record's entry
// size exactly: 4 + 2 + 2 = 8 bytes. A new field or padding would shift the entries after the
// first.
static_assert(sizeof(CarryAnimation) == PortableRecord::kCarryAnimationBytes);

// Built like the engagement record: entries go right after the words, while the offset is stored
// as passed, even a wrong one.
std::vector<std::byte> RecordWithCarryAnimations(const std::vector<CarryAnimation>& entries, uint32_t offset,
                                                 uint32_t attachMode = 0) {
  std::vector<std::byte> bytes(PortableRecord::kSize + entries.size() * sizeof(CarryAnimation));
  const ObjectFamilyTag head = {0, 50, ObjectFamilyTag::kTag};
  std::memcpy(bytes.data(), &head, sizeof head);
  const uint32_t count = static_cast<uint32_t>(entries.size());
  std::memcpy(bytes.data() + PortableRecord::kAttachMode, &attachMode, sizeof attachMode);
  std::memcpy(bytes.data() + PortableRecord::kCarryAnimationOffset, &offset, sizeof offset);
  std::memcpy(bytes.data() + PortableRecord::kCarryAnimationCount, &count, sizeof count);
  // An empty vector may return a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!entries.empty()) std::memcpy(bytes.data() + PortableRecord::kSize, entries.data(), entries.size() * sizeof entries[0]);
  return bytes;
}

// Both lists of the record must lie inside it, after the family's words.
TEST(PortableEngagement, AListOutsideItsRecordIsRefused) {
  struct Case {
    const char* what;
    uint32_t offset;
    bool read;
  };
  // The buffers end exactly where their lists end, so an offset 4 bytes further overruns by 4. The
  // far offset tests for wrap-around: 0xFFFFFFF0 plus 24 bytes of engagements is 8 in 32 bits, and
  // plus 16 bytes of animations is 0, both of which would look like an end inside the record.
  const Case cases[] = {
      {"after the words", PortableRecord::kSize, true},
      {"over the words", 40, false},
      {"running past the end", PortableRecord::kSize + 4, false},
      {"far away", 0xFFFFFFF0u, false},
  };
  for (const Case& c : cases) {
    PortableRecord record;
    const char* why = nullptr;
    // In each of the two reads the other list has offset 0 and count 0, so the first row also
    // shows that an empty list is accepted. The buffer lasts just for this statement, so only the
    // returned result is checked.
    EXPECT_EQ(ReadPortableRecord(RecordWithEngagements({1, 2}, c.offset), &record, &why), c.read) << c.what;
    EXPECT_EQ(ReadPortableRecord(RecordWithCarryAnimations({{1, 0, 7}, {2, 1, 3}}, c.offset), &record, &why), c.read)
        << "carry animations " << c.what;
  }
}

// A player carrying the crate holds it in the record's carry pose (key 1) on her carry layer,
// and her carry layer plays her default animation again once it leaves her hands; objects that
// keep their grip are posed only when grabbed again, and other carriers are never posed.
TEST(PortableCarryPose, APlayerHoldsTheCarryPoseOnHerCarryLayerUntilItLeavesHerHands) {
  enum class Take { kPickup, kGrabbedAgain };
  struct Case {
    const char* what;
    bool player;
    uint32_t attachMode;
    std::vector<CarryAnimation> animations;
    uint16_t defaultAnimation;
    Take take;
    std::vector<std::string> taken;
    std::vector<std::string> dropped;
  };
  // Kind 1 and argument 5 are what the log shows as "command 1 5" on the carry layer.
  const CarryAnimation pose = {PortableRecord::kCarryPoseKey, 1, 5};
  // An entry under another key. It comes before the pose in the first row, so the pose must be
  // found by key rather than by position, and alone in the third row it must not be played.
  const CarryAnimation other = {3, 0, 77};
  const Case cases[] = {
      {"a player picks it up", true, 0, {other, pose}, 4, Take::kPickup, {"layer 2 command 1 5"}, {"layer 2 play 4"}},
      {"no default animation: row 0", true, 0, {pose}, 0xFFFF, Take::kPickup, {"layer 2 command 1 5"}, {"layer 2 play 0"}},
      {"no pose in the record", true, 0, {other}, 4, Take::kPickup, {}, {"layer 2 play 4"}},
      {"it keeps its grip", true, 2, {pose}, 4, Take::kPickup, {}, {"layer 2 play 4"}},
      {"grabbed again, keeping its grip", true, 2, {pose}, 4, Take::kGrabbedAgain, {"layer 2 command 1 5"}, {"layer 2 play 4"}},
      {"grabbed again", true, 0, {pose}, 4, Take::kGrabbedAgain, {"layer 2 command 1 5"}, {"layer 2 play 4"}},
      {"another carrier", false, 0, {pose}, 4, Take::kPickup, {}, {}},
  };
  for (const Case& c : cases) {
    CarriedCrate crate;
    const std::vector<std::byte> bytes = RecordWithCarryAnimations(c.animations, PortableRecord::kSize, c.attachMode);
    const char* why = nullptr;
    crate.state->hasRecord = ReadPortableRecord(bytes, &crate.state->record, &why);
    ASSERT_TRUE(crate.state->hasRecord) << why;
    ObjectData carrierData;
    carrierData.defaultAnimation = c.defaultAnimation;
    crate.carrier.objectData = &carrierData;
    // The fixture's carrier starts with the player flag, so the last row has to clear it to become
    // another carrier.
    if (!c.player) crate.carrier.flags &= ~Instance::kPlayerFlag;
    crate.state->carrier = {0, 0};
    crate.state->carryState = 0;
    // The log is emptied after the setup so that it holds just what the pickup or grab causes; it
    // is emptied again before the drop to keep the two halves apart.
    std::vector<std::string>& log = crate.scene.family.player.log;
    log.clear();
    // A pickup goes through the message with the bone in a HolderMessage, while a grab again calls
    // the function directly. With attach mode 2 the first plays no pose and the second does, which
    // is the difference the fourth and fifth rows compare.
    if (c.take == Take::kPickup) {
      HolderMessage take;
      take.holder = &crate.carrier;
      take.bone = 3;
      crate.Send(kObjectPickupId, reinterpret_cast<uintptr_t>(&take));
    } else {
      OnPortableGrabbed(crate.crate, &crate.carrier, 3);
    }
    EXPECT_EQ(log, c.taken) << c.what;
    log.clear();
    crate.Send(kObjectDropId, 1);
    EXPECT_EQ(log, c.dropped) << c.what;
  }
}

/// Counts the navigation obstacles made and let go.
class ObstacleCount final : public PlannerObstacles {
 public:
  NavAgentGlue* CreateBoxGlue() override { return nullptr; }
  NavAgentGlue* CreateGlue(Instance&) override {
    ++made;
    // The address of a member int serves as a non-null token for the handle. It is not a real
    // NavAgentGlue and must not be dereferenced.
    return reinterpret_cast<NavAgentGlue*>(&glue);
  }
  void RegisterObstacle(NavAgentGlue&, Instance&, const CollideObstacleDesc&, uint16_t) override {}
  void RegisterRepulsor(NavAgentGlue&, Instance&, const CollideObstacleDesc&, uint16_t) override {}
  void UpdateObstacle(NavAgentGlue&, Instance&) override {}
  void PlaceBoxObstacle(NavAgentGlue&, const Vector3&, const Euler&, const Vector3&, const NavObstacleSetup*,
                        uint32_t) override {}
  void ReleaseGlue(NavAgentGlue*) override { ++released; }
  int glue = 0;
  int made = 0;
  int released = 0;
};

// A crate whose data makes it a navigation obstacle stops being one while it is carried and
// is one again once it is let go; an unmarked crate never makes one.
TEST(PortableNavigation, ACarriedObstacleBlocksNobodyUntilItIsLetGo) {
  InitCollideComponentArray();
  for (const uint8_t marked : {uint8_t{1}, uint8_t{0}}) {
    ObstacleCount planner;
    ScopedService<PlannerObstacles> usePlanner{PlannerObstaclesSlot(), planner};
    CarriedCrate c;
    std::vector<std::byte> record(64);
    // This byte of the family record is the one thing in the data that differs between the two
    // runs, and IsPortableObstacle must follow it.
    record[37] = std::byte{marked};
    ObjectData data;
    data.familyRecord = record.data();
    data.familyRecordSize = static_cast<uint32_t>(record.size());
    c.crate.objectData = &data;
    CollideSettings settings{};
    settings.obstacleMode = CollideSettings::kShapeObstacle;
    // The collide component is created under the crate's own slot and unique id, so that it
    // belongs to this crate.
    CreateCollideComponent(c.crate.handle.slotIndex, c.crate.handle.uniqueId, &settings);
    EXPECT_EQ(IsPortableObstacle(c.crate), marked != 0);
    if (marked != 0) SetFamilyObstacle(c.crate, true);  // as its birth makes it
    AttachPortableToCarrier(&c.carrier, c.crate, 0);
    // Attaching must release the one obstacle made above for the marked crate, and release nothing
    // for the unmarked one.
    EXPECT_EQ(planner.released, int{marked}) << int{marked};
    DetachPortableFromCarrier(c.crate);
    // The marked crate counts 2: one made by SetFamilyObstacle before the attach and one made
    // again by the detach. The unmarked crate stays at 0.
    EXPECT_EQ(planner.made, 2 * marked) << int{marked};
    // The object data is a local declared after the crate, so it is destroyed first; clearing the
    // pointer keeps the crate from referring to it during teardown.
    c.crate.objectData = nullptr;
  }
  InitCollideComponentArray();
}

TEST(NearestBodyPoint, TheNearestShapeOfTheBodyGivesThePoint) {
  PhysicsBody body = {};
  body.position = {100, 0, 0, 0};
  body.orientation = {0, 0, 0, 1};
  CollisionGeomEntry box = {}, ball = {};
  box.type = kEntryBox;
  box.size = {10, 10, 10, 0};  // full extents
  ball.type = kEntrySphere;
  ball.radius = 2.0f;
  PhysicsShape boxShape = {}, ballShape = {};
  boxShape.Reset();
  ballShape.Reset();
  boxShape.collisionEntry = &box;
  ballShape.collisionEntry = &ball;
  // The offset is relative to the body, so the ball's centre is at (100, 0, 20) and, with radius
  // 2, its top is at z 22.
  ballShape.localPosition = {0, 0, 20, 0};
  boxShape.body = ballShape.body = &body;
  // The body's shapes form a linked list, box first and then ball, so the search has to walk past
  // the first shape to find the second.
  body.shapes = &boxShape;
  boxShape.nextOnBody = &ballShape;
  struct Case {
    const char* what;
    Vector3 point;
    Vector3 expected;
  };
  // From the origin the box face at x 95 is 95 away and the ball nearly 100, so the box wins. From
  // (100, 0, 40) the ball's top at 22 is 18 away and the box's top at 5 is 35 away, so the ball
  // wins.
  const Case cases[] = {
      {"the box's face", {0, 0, 0, 0}, {95, 0, 0, 0}},
      {"the ball above it", {100, 0, 40, 0}, {100, 0, 22, 0}},
      {"inside the box: the point itself", {101, 1, 1, 0}, {101, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    Vector3 out;
    ASSERT_TRUE(NearestBodyPoint(c.point, body, &out)) << c.what;
    EXPECT_NEAR(out.x, c.expected.x, 1e-3f) << c.what;
    EXPECT_NEAR(out.y, c.expected.y, 1e-3f) << c.what;
    EXPECT_NEAR(out.z, c.expected.z, 1e-3f) << c.what;
  }
  body.shapes = nullptr;
  Vector3 out;
  EXPECT_FALSE(NearestBodyPoint({}, body, &out)) << "a body without shapes";
}

}  // namespace portable_attach_test

namespace portable_attach_test {

TEST(PortableGrip, AnObjectThatKeepsItsGripHangsByItsBodysPointNearestTheBone) {
  // Both tables are built before the components below are created in them, and built again at the
  // end. The inner block makes the fixture go away before that second build.
  HierarchyComponentTable().Construct("HierarchyComponentArray");
  TransformComponentTable().Construct("TransformComponentArray");
  {
    CarriedCrate c;
    HierarchyComponent::Create(c.crate);
    HierarchyComponent::Create(c.carrier);
    TransformComponent* bones = TransformComponent::Create(c.carrier);
    bones->AllocateMatrices(4, true);
    for (uint32_t i = 0; i < 4; ++i) bones->current[i].SetIdentity();
    bones->current[2].m[3][2] = 50.0f;  // bone 2 at (0, 0, 50)
    // A box of 10 about the crate's origin at (30, 0, 50): its point nearest the bone is
    // (25, 0, 50), 5 before the origin in the crate's frame.
    c.crate.position = {30, 0, 50, 0};
    // The nearest point is searched on the physics body, so the body has to be put where the crate
    // is.
    c.body.position = c.crate.position;
    c.body.orientation = {0, 0, 0, 1};
    CollisionGeomEntry box = {};
    box.type = kEntryBox;
    box.size = {10, 10, 10, 0};
    PhysicsShape shape = {};
    shape.Reset();
    shape.collisionEntry = &box;
    shape.body = &c.body;
    c.body.shapes = &shape;
    c.state->hasRecord = true;
    c.state->record.attachMode = 2;
    c.state->record.gripSegment = INT16_MIN;  // no own segment
    AttachPortableToCarrier(&c.carrier, c.crate, 2);
    EXPECT_EQ(c.state->grip.point, PortableGrip::kMadePoint);
    // The nearest point has x 25 and the crate's origin x 30, so the grip is stored as 25 - 30 =
    // -5 in the crate's frame. Both lie at z 50, which leaves 0 on that axis.
    EXPECT_NEAR(c.state->grip.position[0], -5.0f, 1e-3f);
    EXPECT_NEAR(c.state->grip.position[2], 0.0f, 1e-3f);
    Matrix hang;
    HierarchyComponent::Of(&c.crate)->GetParentSegmentMatrix(&hang);
    // To bring a grip point at -5 onto the bone at x 0, the crate's origin must hang at 0 - (-5) =
    // 5. On z the grip adds nothing, so the bone's 50 remains.
    EXPECT_NEAR(hang.m[3][0], 5.0f, 1e-3f) << "the grip point lands on the bone";
    EXPECT_NEAR(hang.m[3][2], 50.0f, 1e-3f);
    DetachPortableFromCarrier(c.crate);
    EXPECT_EQ(c.state->grip.point, 0u) << "the grip point goes with the carrier";
    // The shape is a local that is destroyed before the fixture, so it is unlinked from the body
    // first.
    c.body.shapes = nullptr;
  }
  HierarchyComponentTable().Construct("HierarchyComponentArray");
  TransformComponentTable().Construct("TransformComponentArray");
}

}  // namespace portable_attach_test
