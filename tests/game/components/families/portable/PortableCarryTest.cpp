// Portable objects: drop, throw and slide out of the holder's hands, the frame (collision
// window, position pushes), the messages, the replicated object the host makes, the family-50
// state's drop, stow and throw, and the throw preview.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"

#include "engine/core/events/EventSystem.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/components/families/portable/Portable.h"
#include "game/components/families/portable/PortableCarry.h"
#include "game/components/families/portable/PortablePreview.h"
#include "game/components/neighbours/DrawingNeighbour.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/game/components/families/portable/PortableFixtures.h"
#include "tests/game/components/interact/InteractFixtures.h"

namespace portable_carry_test {

using namespace zyn;
using ::test::CarriedCrate;
using ::test::CrateScene;

// The drop turns the holder's last step into a hand velocity, keeps the inherited share, caps it
// horizontally and adds the upward boost. In the first case 600 units in 1 s give 600, half of
// that is 300, the cap leaves 200 on x, and the boost puts 50 on z.
TEST(PortableRelease, TheDropTakesTheHoldersHandVelocityLimitedAndBoosted) {
  struct Case {
    const char* what;
    float frameTime;
    Vector3 expected;
  };
  const Case cases[] = {
      {"a moving holder", 1.0f, {200.0f, 0.0f, 50.0f, 0.0f}},
      {"a paused game: no velocity at all", 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    CrateScene s;
    // A frame time of 0 gives no velocity to derive from the step. The second case therefore
    // expects zero on each axis, the boost included, although the holder's two positions still
    // differ by 600.
    s.scene.family.shell.frameTime = c.frameTime;
    s.portable->data.velocityInheritance = 0.5f;
    s.portable->data.maxHorizontalDropSpeed = 200.0f;
    s.portable->data.upwardDropBoost = 50.0f;
    s.holder.previousPosition = {0, 0, 0, 0};
    s.holder.position = {600, 0, 0, 0};
    ReleasePortable(*s.portable, false);
    EXPECT_FLOAT_EQ(s.body.linearVelocity.x, c.expected.x) << c.what;
    EXPECT_FLOAT_EQ(s.body.linearVelocity.y, c.expected.y) << c.what;
    EXPECT_FLOAT_EQ(s.body.linearVelocity.z, c.expected.z) << c.what;
    // The hand-over is the same in both cases, paused or not: the held flag goes, the holder moves
    // to previousHolder, and the script hears of exactly one release.
    EXPECT_EQ(s.portable->stateFlags & PortableComponent::kHeld, 0u);
    EXPECT_EQ(s.portable->previousHolder.uniqueId, s.holder.handle.uniqueId);
    EXPECT_EQ(s.scene.carry.scriptReleases, 1);
  }
}

// With dropAllowed at 0 the release is refused but the request is still used up. The pending mark
// must go, while the held flag and the holder both stay; losing one without the other would leave
// the crate half released.
TEST(PortableRelease, ADataThatForbidsDropsOnlyClearsThePendingRelease) {
  CrateScene s;
  s.portable->data.dropAllowed = 0;
  s.portable->releasePending = 1;
  ReleasePortable(*s.portable, false);
  EXPECT_EQ(s.portable->releasePending, 0);
  EXPECT_NE(s.portable->stateFlags & PortableComponent::kHeld, 0u);
  EXPECT_EQ(s.portable->holder.uniqueId, s.holder.handle.uniqueId);
}

// A throw places the crate, gives its body the passed velocity, sets the time of the next pickup
// and opens the collision window, which the later updates count down.
TEST(PortableThrow, OpensTheCollisionWindowUntilTheDataSaysAndDelaysThePickup) {
  CrateScene s;
  zyn::InitCollideComponentArray();
  // The component is looked up by slot index and unique id, so it has to carry the crate's own
  // pair for the throw and the updates to reach it.
  zyn::CollideComponent* collide = zyn::CreateCollideComponent(s.crate.handle.slotIndex, s.crate.handle.uniqueId, nullptr);
  ASSERT_NE(collide, nullptr);
  s.scene.family.shell.now = 5000;
  // The first argument becomes the crate's position and the last one the body's linear velocity,
  // which the checks on z = 3 and x = 10 below read back.
  ThrowPortable(*s.portable, {1, 2, 3, 0}, {}, {10, 0, 0, 0});
  // Only its thrower is passed through (the pair filters read the window): its collision stays
  // on, so it meets the floor however long the window.
  EXPECT_EQ(collide->flags & zyn::CollideComponent::kLeavesContacts, 0u);
  // The pickup delay is 1500 ms on the shell's clock: thrown at 5000, the crate can be taken again
  // at 6500. It is separate from the collision window, which runs on frame time.
  EXPECT_EQ(s.portable->reuseTime, 6500u);
  EXPECT_FLOAT_EQ(s.body.linearVelocity.x, 10.0f);
  EXPECT_FLOAT_EQ(s.crate.position.z, 3.0f);
  EXPECT_EQ(s.scene.carry.throwTime, 0.0f) << "the player's throw time is cleared";
  EXPECT_NE(s.portable->stateFlags & PortableComponent::kCollisionWindow, 0u);
  // dt = 1/30 s a frame: the 0.5 s window closes on the 15th frame.
  for (int frame = 1; frame <= 14; ++frame) UpdatePortable(*s.portable);
  // After 14 frames about 0.467 s have passed, still short of the 0.5 s that CrateData sets, so
  // the window must be open here and closed one update later.
  EXPECT_NE(s.portable->stateFlags & PortableComponent::kCollisionWindow, 0u);
  UpdatePortable(*s.portable);
  EXPECT_EQ(s.portable->stateFlags & PortableComponent::kCollisionWindow, 0u);
  EXPECT_EQ(collide->flags & zyn::CollideComponent::kLeavesContacts, 0u);
  // The scene's destructor removes the portable and named value components but not this one. It is
  // taken out by hand, since a later scene adds its crate under the same id.
  zyn::RemoveCollideComponent(s.crate.handle.slotIndex, s.crate.handle.uniqueId);
}

// A velocity that is not a finite number is dropped instead of written to the body. If the NaN on
// x got through, it would spread to each later value computed from that velocity.
TEST(PortableThrow, ANonFiniteVelocityKeepsTheBodysVelocity) {
  CrateScene s;
  s.body.linearVelocity = {1, 1, 1, 0};
  ThrowPortable(*s.portable, {}, {}, {std::nanf(""), 0, 0, 0});
  EXPECT_FLOAT_EQ(s.body.linearVelocity.x, 1.0f);
}

TEST(PortableComponentQuery, TheSelectionWaitsForTheReuseTimeAndTheSnapshotNamesTheHolder) {
  CrateScene s;
  // Two entries of three words each, with the id in the first word: 5 at list[0] and 6 at list[3].
  // A selection is the address of an entry, so &list[3] stands for index 1.
  uint32_t list[6] = {5, 0, 0, 6, 0, 0};
  s.portable->selectionList = reinterpret_cast<const uint8_t*>(list);
  s.portable->selectionCount = 2;
  s.portable->selection = reinterpret_cast<uintptr_t>(&list[3]);
  s.scene.family.shell.now = 1000;
  ThrowPortable(*s.portable, {}, {}, {});
  // The selection is set again after the throw, so that the 0 answered next can only come from the
  // reuse time and not from a selection changed by the throw.
  s.portable->selection = reinterpret_cast<uintptr_t>(&list[3]);
  EXPECT_EQ(PortableComponentQuery(*s.portable, 86), 0u);
  // Thrown at 1000, the crate has a reuse time of 2500. The query answers again at exactly that
  // time, so the bound itself counts as ready.
  s.scene.family.shell.now = 2500;
  EXPECT_EQ(PortableComponentQuery(*s.portable, 86), reinterpret_cast<uintptr_t>(&list[3]));
  // Query 23 answers the address of a blob that holds a byte count and a pointer. The count is
  // asserted before the bytes are read as a snapshot, because a shorter blob would be read past
  // its end.
  const auto* blob = reinterpret_cast<const StateBlob*>(PortableComponentQuery(*s.portable, 23));
  ASSERT_EQ(blob->byteCount, sizeof(PortableSnapshot)) << "the save keeps the whole snapshot";
  const auto* snapshot = static_cast<const PortableSnapshot*>(blob->bytes);
  EXPECT_EQ(snapshot->carrierIntroId, PortableSnapshot::kNoCarrier) << "thrown: no holder";
  // The snapshot stores the selection as an index, not as an address: &list[3] lies one 12-byte
  // entry after the start of the list, which gives 1.
  EXPECT_EQ(snapshot->engagementIndex, 1);
  EXPECT_EQ(PortableComponentQuery(*s.portable, 178), 1u) << "an object without data";
  EXPECT_EQ(PortableComponentQuery(*s.portable, 12), 0u);
}

// A slide needs an end point lower than its start. The higher and the level line are both refused,
// and a refusal must change nothing: the crate stays held and does not slide. Only the falling
// line swaps the held flag for the sliding one.
TEST(PortableSlide, OnlyADownwardLineWithALengthStartsASlide) {
  struct Case {
    const char* what;
    Vector3 end;
    bool starts;
  };
  const Case cases[] = {
      {"one unit higher", {100, 0, 1, 0}, false},
      {"level", {100, 0, 0, 0}, false},
      {"down", {100, 0, -50, 0}, true},
  };
  for (const Case& c : cases) {
    CrateScene s;
    s.portable->slideFactor = 1.0f;
    EXPECT_EQ(StartPortableSlide(*s.portable, {0, 0, 0, 0}, c.end, 0), c.starts) << c.what;
    EXPECT_EQ((s.portable->stateFlags & PortableComponent::kHeld) != 0, !c.starts) << c.what;
    EXPECT_EQ((s.portable->stateFlags & PortableComponent::kSliding) != 0, c.starts) << c.what;
  }
}

// The line falls from (0, 0, 100) to (100, 0, 0), so progress along it shows as x growing from 0
// while z shrinks from 100.
TEST(PortableSlide, TheSlideMovesDownTheLineAndEndsWithTheBodyAwake) {
  CrateScene s;
  s.portable->slideFactor = 1.0f;
  ASSERT_TRUE(StartPortableSlide(*s.portable, {0, 0, 100, 0}, {100, 0, 0, 0}, 0));
  s.scene.family.shell.now = 200;
  UpdatePortableSlide(*s.portable);
  EXPECT_GT(s.crate.position.x, 0.0f);
  EXPECT_LT(s.crate.position.z, 100.0f);
  // Ten minutes on the shell's clock is far more than the line needs, so this single update has to
  // notice that the end was passed and clear the sliding flag.
  s.scene.family.shell.now = 600000;
  UpdatePortableSlide(*s.portable);
  EXPECT_EQ(s.portable->stateFlags & PortableComponent::kSliding, 0u);
}

// The position goes out once in 16 updates, so 32 updates give two pushes. A push on each frame
// would give 32, and a counter that failed to start over would give another number than 2.
TEST(PortableUpdate, AHeldObjectPushesItsPositionEverySixteenthFrame) {
  CrateScene s;
  for (int frame = 0; frame < 32; ++frame) UpdatePortable(*s.portable);
  EXPECT_EQ(s.scene.carry.pushes, 2);
}

// The session's host makes the portable's replicated object for its owner and keeps its id; a
// client makes none, and an id without its object part is the empty-id error and keeps none.
TEST(PortableNetObject, TheHostPublishesItAndKeepsItsIdAndClientsMakeNone) {
  CrateScene s;
  interact_test::FakeNetwork network;
  interact_test::FakeNetComponents net;
  const ScopedService<NetworkNeighbour> useNetwork(NetworkNeighbourSlot(), network);
  const ScopedService<NetComponentNeighbour> useNet(NetComponentNeighbourSlot(), net);
  // The rules sit in a slot shared by the whole program. The ones in force are remembered here and
  // put back at the end, so that the following tests do not run with the rules installed next.
  PortableRules& previous = PortableRulesSlot().Get();
  InstallPortableRules();
  s.crate.netHandle = 7;
  // The crate is now in a session without being its host, which makes it a client; the host flag
  // set further down is the only difference between the two outcomes.
  network.inSession = true;
  s.portable->CreateNetObject();
  EXPECT_TRUE(net.created.empty()) << "a client makes none";
  network.host = true;
  s.portable->CreateNetObject();
  EXPECT_EQ(net.created, std::vector<std::string>{"portable:7"});
  EXPECT_EQ(s.portable->netHandle, 0x100u);
  net.nextId = 0x400000;  // a serial without an object id
  s.portable->CreateNetObject();
  // The failed creation overwrites the 0x100 kept from the first one with 0. Had the old id
  // stayed, the portable would go on naming a replicated object that this call did not make.
  EXPECT_EQ(s.portable->netHandle, 0u);
  EXPECT_EQ(net.errors, std::vector<uint32_t>{kNetErrorEmptyId});
  // The checks above are expectations and not assertions, so a failure among them does not return
  // early and this line still restores the previous rules.
  PortableRulesSlot().Install(previous);
}

// The selection message looks an id up in the list and stores the address of the entry found. The
// id 10000 is refused although the first entry holds just that number, so it is the range check
// and not a missing entry that decides.
TEST(PortableMessages, SelectionIdsAboveTheRangeNeverMatch) {
  CrateScene s;
  uint32_t list[6] = {10000, 0, 0, 7, 0, 0};  // two 12-byte entries
  s.portable->selectionList = reinterpret_cast<const uint8_t*>(list);
  s.portable->selectionCount = 2;
  s.portable->selection = 0;
  EXPECT_EQ(HandlePortableMessage(*s.portable, {0xDC045FA7, 10000}), 0u);
  EXPECT_EQ(s.portable->selection, 0u);
  // The id 7 is in the first word of the second entry, so the selection becomes &list[3]. The
  // other words of an entry are not compared as ids here.
  HandlePortableMessage(*s.portable, {0xDC045FA7, 7});
  EXPECT_EQ(s.portable->selection, reinterpret_cast<uintptr_t>(&list[3]));
  // The result tells the caller whether the message was handled: 0 for the known selection
  // message, even when its id matched nothing, and non-zero for an id the routine does not know.
  EXPECT_NE(HandlePortableMessage(*s.portable, {0x12345678, 0}), 0u) << "an unknown message is not taken";
}

// The saved data comes as the restore sends it: the message carries the saved bytes, the event
// manager their count.
TEST(PortableMessages, TheSavedBytesComeBackAndShortOnesAreIgnored) {
  InitEventSystem();
  CrateScene s;
  // The handler passes the restore's message on to the component. The lambda captures nothing, so
  // it converts to the plain function pointer stored in the handlers, and it finds the component
  // through the instance it is given.
  GetObjectComponent(&s.crate)->handlers.message = [](Instance* instance, uint32_t id, const void* data) {
    HandlePortableMessage(*FindPortableComponent(instance), {id, reinterpret_cast<uintptr_t>(data)});
  };
  PortableSpawnRecord record = {};
  record.stateFlags = 0x80;
  record.selectionIndex = 5;  // outside the empty list: none
  // One byte less than the record is enough to ignore the whole of it. The flags must still be
  // exactly kHeld, which shows that no part of a short record is applied.
  ApplySavedData(s.crate, &record, sizeof record - 1, nullptr, 0);
  EXPECT_EQ(s.portable->stateFlags, PortableComponent::kHeld);
  ApplySavedData(s.crate, &record, sizeof record, nullptr, 0);
  // The saved flags replace the current ones instead of being merged with them, so the kHeld set
  // by the scene is gone after the full record.
  EXPECT_EQ(s.portable->stateFlags, 0x80u);
  EXPECT_EQ(s.portable->selection, 0u);
  UpdateEventSystem(0.0f, 0.0f);
}

// The message's argument decides whether the drop adds a push along the carrier's heading. The
// carrier faces (0, -1, 0), so the push shows on y; with an argument of 1 the y velocity stays 0,
// while both drops end the carrying.
TEST(PortableState, ADropWithoutArgumentAddsTheHeadingImpulse) {
  for (const uintptr_t argument : {uintptr_t{0}, uintptr_t{1}}) {
    CarriedCrate c;
    // An impulse changes a velocity in proportion to the inverse mass, so the body needs a value
    // other than 0 here for the push to show.
    c.body.inverseMass = 1.0f;
    c.Send(kObjectDropId, argument);
    EXPECT_EQ(c.state->carryState & Portable::kCarried, 0u);
    EXPECT_EQ(c.body.linearVelocity.y != 0.0f, argument == 0) << argument;
  }
}

// The record's mass is applied when the body goes free, and only if it is above 0. The drop takes
// the body from 1 to 40, a record mass of 0 leaves it at 1, and stowing leaves it at 1 even with
// 40 in the record.
TEST(PortableState, AFreedBodyWeighsTheRecordsMassAndAHeldOneKeepsItsOwn) {
  struct Case {
    const char* what;
    uint32_t message;
    float recordMass;
    float expected;
  };
  const Case cases[] = {
      {"a drop frees the body at the record's mass", kObjectDropId, 40.0f, 40.0f},
      {"a record mass of 0 keeps the body's", kObjectDropId, 0.0f, 1.0f},
      {"a stowed body is not weighed", kObjectStoreId, 40.0f, 1.0f},
  };
  for (const Case& c : cases) {
    CarriedCrate crate;
    for (int axis = 0; axis < 3; ++axis) crate.body.inertia.m[axis][axis] = 1.0f;  // a solid crate
    crate.state->hasRecord = true;
    crate.state->record.mass = c.recordMass;
    crate.Send(c.message);
    EXPECT_FLOAT_EQ(crate.body.mass, c.expected) << c.what;
  }
}

TEST(PortableState, OnlyTheFirstCharacterContactPushesTheBody) {
  CarriedCrate c;
  c.body.inverseMass = 1.0f;
  ContactPoint contacts[2] = {};
  contacts[0].normal = {0, 1, 0, 0};
  // The velocity (3, 4, 0) has a length of 5, and the push follows the contact's normal on y. With
  // an inverse mass of 1 the body ends at 5 on y.
  contacts[0].relativeVelocity = {3, 4, 0, 0};  // an impact of 5
  // The contact lies at the body's own position, so the push has no lever arm.
  contacts[0].position = c.body.position;
  contacts[1].normal = {1, 0, 0, 0};
  // If the second contact counted too, its speed of 100 along x would show in the body's x
  // velocity, which must stay 0.
  contacts[1].relativeVelocity = {100, 0, 0, 0};
  const ContactRecordsPayload payload = {contacts, 2};
  c.Send(0x0DFE6610, reinterpret_cast<uintptr_t>(&payload));
  EXPECT_FLOAT_EQ(c.body.linearVelocity.y, 5.0f);
  EXPECT_FLOAT_EQ(c.body.linearVelocity.x, 0.0f);
}

// The carry state is compared as a whole value, so each step replaces the one before: carried,
// stowed, retrieved. Repeating a message in the state it leads to must leave that state as it is.
TEST(PortableState, StowingTwiceAndUnstowingAFreeObjectDoNothing) {
  CarriedCrate c;
  c.Send(kObjectStoreId);
  EXPECT_EQ(c.state->carryState, Portable::kStowed);
  c.Send(kObjectStoreId);
  EXPECT_EQ(c.state->carryState, Portable::kStowed);
  c.Send(kObjectRetrieveId);
  EXPECT_EQ(c.state->carryState, Portable::kRetrieved);
  c.Send(kObjectRetrieveId);
  EXPECT_EQ(c.state->carryState, Portable::kRetrieved);
}

TEST(PortableState, AThrownObjectAnswersThePickupQueryWithNothingFor1500Ms) {
  CarriedCrate c;
  c.state->engagement = 42;
  c.scene.family.shell.now = 1000;
  c.Send(kObjectThrowId);
  EXPECT_EQ(c.scene.carry.carriedCleared, 1);
  EXPECT_EQ(PortableQuery(&c.crate, 86), 0u);
  // At 2499 only 1499 ms have passed since the throw at 1000, so the answer is still 0. One
  // millisecond later the stored engagement, 42, comes back unchanged.
  c.scene.family.shell.now = 2499;
  EXPECT_EQ(PortableQuery(&c.crate, 86), 0u);
  c.scene.family.shell.now = 2500;
  EXPECT_EQ(PortableQuery(&c.crate, 86), 42u);
  const auto* blob = reinterpret_cast<const StateBlob*>(PortableQuery(&c.crate, 23));
  ASSERT_EQ(blob->byteCount, sizeof(PortableSnapshot));
  const auto* snapshot = static_cast<const PortableSnapshot*>(blob->bytes);
  EXPECT_EQ(snapshot->carrierIntroId, PortableSnapshot::kNoCarrier);
  // The query hands out 42 as it stands, but the snapshot saves an index, and here that index is
  // kNoEntry.
  EXPECT_EQ(snapshot->engagementIndex, PortableSnapshot::kNoEntry);
}

// A count of n draws n + 1 segments, and the end mark appears once n reaches 2: a count of 1 gives
// two lines without a mark, 10 gives eleven lines with one mark. A negative count draws nothing at
// all.
TEST(ThrowPreview, CountNDrawsNPlusOneSegmentsMarkingTheEndFromTwo) {
  struct Case {
    int32_t count;
    uint32_t lines;
    uint32_t ends;
  };
  const Case cases[] = {{-1, 0, 0}, {0, 1, 0}, {1, 2, 0}, {2, 3, 1}, {10, 11, 1}};
  for (const Case& c : cases) {
    CrateScene s;
    LeastDrawingNeighbour draw;
    ScopedService<DrawingNeighbour> use(DrawingNeighbourSlot(), draw);
    // The flag is set directly, so the drawing is checked without an aim or an update having to
    // switch the preview on first.
    s.portable->previewFlags = PortableComponent::kPreviewShown;
    s.portable->segmentCount = c.count;
    DrawTrajectory(*s.portable);
    EXPECT_EQ(draw.lines, c.lines) << c.count;
    EXPECT_EQ(draw.ends, c.ends) << c.count;
  }
}

// With a count of 0 there is no length to divide a segment's place by, yet the one segment must
// get a proper colour. It gets the start colour.
TEST(ThrowPreview, ACountOfZeroDrawsItsOneSegmentAtTheStartOfTheColourCycle) {
  CrateScene s;
  LeastDrawingNeighbour draw;
  ScopedService<DrawingNeighbour> use(DrawingNeighbourSlot(), draw);
  // The scroll phase lives outside the crate, so a new scene does not reset it. With the phase and
  // the scroll speed both at 0 the colour depends on the segment's place alone.
  PreviewScrollPhase() = 0.0f;
  s.portable->data.throwData.scrollSpeed = 0.0f;
  s.portable->data.throwData.startColour = 0xFF000000u;
  s.portable->data.throwData.endColour = 0xFFFFFFFFu;
  s.portable->previewFlags = PortableComponent::kPreviewShown;
  s.portable->segmentCount = 0;
  DrawTrajectory(*s.portable);
  ASSERT_EQ(draw.lines, 1u);
  EXPECT_EQ(draw.lastColour, 0xFF000000u);
}

TEST(ThrowPreview, ColoursLerpFromStartToEnd) {
  EXPECT_EQ(PreviewColour(0xFF000000u, 0xFF0000FFu, 0.0f), 0xFF000000u);
  EXPECT_EQ(PreviewColour(0xFF000000u, 0xFF0000FFu, 1.0f), 0xFF0000FFu);
  // The shift takes out the byte of bits 16 to 23. Half of 255 is 127.5, and the lerp cuts the
  // fraction off instead of rounding it up, hence 127.
  EXPECT_EQ(PreviewColour(0x00000000u, 0x00FF0000u, 0.5f) >> 16 & 0xFFu, 127u);
}

}  // namespace portable_carry_test
