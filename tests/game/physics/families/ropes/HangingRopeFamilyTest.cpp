// Family 31, the ropes placed in the world: the stored records and their readers, a rope with
// and without tuning, the markup box that follows it, ropes too short to grab, attached ends
// with nothing to hang on, the saved state and the queries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "engine/physics/RopeSim.h"
#include "game/physics/components/RopeObject.h"
#include "game/physics/families/GameFlagRequests.h"
#include "engine/instance/lifecycle/BirthDataHandlers.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/families/ropes/HangingRopeFamily.h"
#include "game/physics/families/ropes/HangingRopeParts.h"
#include "tests/support/InstanceFixtures.h"

namespace {

using zyn::HangingRopeFamilyData;
using zyn::HangingRopeState;
using zyn::HangingRopeTuning;
using zyn::RopeObject;
using zyn::Vector3;
namespace family = zyn::HangingRopeFamily;

// The tests compare this with EXPECT_EQ, so it has to travel from the family record to the rope's
// definition without any arithmetic that could round it.
constexpr float kRopeGravity = 0.9492f;

// Builds the smallest family record the reader accepts. The head needs both the family id and the
// tag, and parameters not set here stay zero from the value initialisation, which still counts as
// finite.
HangingRopeFamilyData Defaults() {
  HangingRopeFamilyData data{};
  data.head = {0, static_cast<uint16_t>(zyn::kHangingRopeFamily), zyn::ObjectFamilyTag::kTag};
  data.parameters[0] = kRopeGravity;  // gravity
  data.parameters[7] = 0.1f;      // mass per length
  data.parameters[9] = 0.25f;     // joint softness
  return data;
}

/// A tuning with both ends fixed or free about the centre, parameters from the family.
HangingRopeTuning Tuning(uint8_t top, uint8_t bottom, float halfHeight) {
  HangingRopeTuning tuning{};
  tuning.kind = zyn::kHangingRopeTuningKind;
  // The tests use three end modes: 0 fixes the end at a point, 1 leaves it free, and 2 attaches it
  // to another placed instance.
  tuning.topMode = top;
  tuning.bottomMode = bottom;
  // The struct was just zeroed, and a zero would count as a real parameter. Filling the array with
  // the sentinel lets the family's values show through, so a test overrides just the entries it
  // sets afterwards.
  for (float& p : tuning.parameters) p = zyn::kUseFamilyDefault;
  // The ends lie this far above and below the placement: with the placement at z 300, a value of
  // 50 gives ends at 350 and 250 and a rope 100 long.
  tuning.halfHeight = halfHeight;
  return tuning;
}

// Stands in for the rest of the game behind the rope family. It hands out the records a test
// chose, and it counts or keeps the calls made on the markup, the attach instance and its pose, so
// that tests can check how often and with what the family called.
class FakeRopeParts final : public zyn::HangingRopeParts {
 public:
  std::span<const std::byte> FamilyRecord(zyn::Instance&) override { return family; }
  std::span<const std::byte> Tuning(zyn::Instance&) override { return tuning; }
  // The address of a member serves as the markup handle. Nothing is read through it; it just gives
  // the tests a pointer they can recognise in the removal list and in the markup query.
  void* RegisterMarkup(zyn::Instance&) override { return withMarkup ? &markupToken : nullptr; }
  void RemoveMarkup(void* markup) override { removed.push_back(markup); }
  Vector3 MarkupSize(void*) override { return markupSize; }
  // Keeps the latest box alone, so a test that checks the box against exact numbers first makes
  // sure how many moves there were.
  void MoveMarkup(void*, const Vector3& centre, const Vector3& half) override {
    ++moves;
    boxCentre = centre;
    boxHalf = half;
  }
  // Hands back the instance it was given, so the rope attaches to the very one its tuning named.
  // The counter shows whether an instance was found at all.
  zyn::Instance* ChooseAttachInstance(zyn::Instance& found) override {
    ++attachAsks;
    return &found;
  }
  zyn::RememberedBodyPose PoseForSetup(zyn::Instance&) override { return {}; }
  void RestorePose(zyn::Instance&, const zyn::RememberedBodyPose&) override { ++restores; }
  // On another id the output point is left untouched, so the caller has to supply its own fallback
  // when this returns false.
  bool FindMarker(zyn::Instance&, uint16_t id, Vector3* point) override {
    if (id != markerId) return false;
    *point = markerPoint;
    return true;
  }

  // Both spans merely view records owned by the fixture or by the test body, so those records must
  // outlive the frames that read them. An empty span means there is no such record.
  std::span<const std::byte> family;
  std::span<const std::byte> tuning;
  bool withMarkup = true;
  int markupToken = 0;
  std::vector<void*> removed;
  Vector3 markupSize{};
  int moves = 0;
  Vector3 boxCentre{};
  Vector3 boxHalf{};
  int attachAsks = 0;
  int restores = 0;
  // Marker 0 matches until a test changes this and then yields the zero point; tests that want a
  // miss ask for a different id.
  uint16_t markerId = 0;
  Vector3 markerPoint{};
};

// Places one rope at (10, 20, 300) and drives it by calling the family directly: Birth runs Init,
// Frames runs Process, and TearDown runs Init again with the removal flag set. Messages and
// queries instead go through the handlers registered on the instance. A test fills in the tuning
// and markup size before Birth, because the rope is built from them on the first frame that can
// build it.
struct HangingRopeTest : ::testing::Test {
  HangingRopeTest() {
    // The constructor body runs after the member initialisers, so the defaults are already filled
    // in when the span is taken. Tests that change the record later are seen through the same
    // view.
    parts.family = std::as_bytes(std::span(&defaults, 1));
    rope = &world.Add(500, &zyn::UberMessageHandler, &family::Query);
    rope->position = {10.0f, 20.0f, 300.0f, 0.0f};
  }
  // This body runs before any member is destroyed, so the parts are still registered and the world
  // still holds the instance while the family cleans up.
  ~HangingRopeTest() override { TearDown(*rope); }

  void Birth() { family::Init(rope, nullptr); }
  // Init serves both birth and removal, and the flag has to be set first for it to take the
  // removal path. The flag is not cleared again, and one test calls this before the destructor
  // does, so a second removal must find nothing left to do.
  void TearDown(zyn::Instance& instance) {
    zyn::ObjectComponent* object = zyn::GetObjectComponent(&instance);
    object->stateFlags |= zyn::ObjectComponent::kBeingRemoved;
    family::Init(&instance, nullptr);
  }
  // Valid only after Birth, which puts the state at the head of the instance's user data. The
  // state can still be read after TearDown, with its rope pointer null.
  HangingRopeState& State() { return *dynamic_cast<HangingRopeState*>(rope->userData->head); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) family::Process(rope, nullptr);
  }

  // The order of the members matters. The scoped service refers to the parts, so it comes after
  // them, and since destruction runs backwards the world goes first, while the parts are still
  // registered.
  HangingRopeFamilyData defaults = Defaults();
  FakeRopeParts parts;
  zyn::ScopedService<zyn::HangingRopeParts> scoped{zyn::HangingRopePartsSlot(), parts};
  ::test::InstanceWorld world;
  // Owned by the world; the fixture just borrows the pointer.
  zyn::Instance* rope = nullptr;
};

TEST(HangingRopeRecords, ReadersRefuseShortForeignAndBrokenData) {
  const char* why = nullptr;
  HangingRopeFamilyData data = Defaults();
  HangingRopeFamilyData out{};
  ASSERT_TRUE(zyn::ReadHangingRopeFamilyData(std::as_bytes(std::span(&data, 1)), &out, &why));
  EXPECT_EQ(out.parameters[0], kRopeGravity);

  HangingRopeFamilyData untouched{};
  // A recognisable value that a refused read must leave in place, which shows that the reader
  // writes its output only once the whole record has passed.
  untouched.parameters[0] = 7.0f;
  // Each call starts from a fresh copy of the marked record, so a write by one refused case can't
  // hide in the next.
  const auto refused = [&](const HangingRopeFamilyData& record, size_t size) {
    HangingRopeFamilyData result = untouched;
    const bool read = zyn::ReadHangingRopeFamilyData(std::as_bytes(std::span(&record, 1)).first(size), &result, &why);
    return !read && result.parameters[0] == 7.0f && why != nullptr;
  };
  EXPECT_TRUE(refused(data, sizeof(data) - 1));
  HangingRopeFamilyData other = data;
  other.head.familyId = 33;
  EXPECT_TRUE(refused(other, sizeof(other)));
  HangingRopeFamilyData untagged = data;
  untagged.head.tag = 0;
  EXPECT_TRUE(refused(untagged, sizeof(untagged)));
  HangingRopeFamilyData broken = data;
  // One value that is not a number is enough to refuse the whole record, even in a parameter the
  // defaults leave at zero.
  broken.parameters[4] = NAN;
  EXPECT_TRUE(refused(broken, sizeof(broken)));

  HangingRopeTuning tuning = Tuning(0, 1, 100.0f);
  HangingRopeTuning readTuning{};
  EXPECT_TRUE(zyn::ReadHangingRopeTuning(std::as_bytes(std::span(&tuning, 1)), &readTuning, &why));
  EXPECT_EQ(readTuning.halfHeight, 100.0f);
  EXPECT_FALSE(zyn::ReadHangingRopeTuning(std::as_bytes(std::span(&tuning, 1)).first(135), &readTuning, &why));
  // Infinity is refused like NaN. The record stays broken from here on, so the next case builds a
  // new one and can fail for its kind alone.
  tuning.centreOffset[2] = INFINITY;
  EXPECT_FALSE(zyn::ReadHangingRopeTuning(std::as_bytes(std::span(&tuning, 1)), &readTuning, &why));
  HangingRopeTuning otherKind = Tuning(0, 1, 100.0f);
  otherKind.kind = zyn::kModelBirthDataKind;  // another placement's birth data is no tuning
  EXPECT_FALSE(zyn::ReadHangingRopeTuning(std::as_bytes(std::span(&otherKind, 1)), &readTuning, &why));

  // Three words make 12 bytes, which lets the same array be cut to 8, 7 and 12. The save is
  // exactly two words, and unlike a mere minimum length this refuses the longer input too.
  const uint32_t words[3] = {0x1003, 3, 0};
  zyn::HangingRopeSave save{};
  EXPECT_TRUE(zyn::ReadHangingRopeSave(std::as_bytes(std::span(&words, 1)).first(8), &save, &why));
  EXPECT_EQ(save.stateFlags, 0x1003u);
  EXPECT_EQ(save.detachFlags, 3u);
  EXPECT_FALSE(zyn::ReadHangingRopeSave(std::as_bytes(std::span(&words, 1)).first(7), &save, &why));
  EXPECT_FALSE(zyn::ReadHangingRopeSave(std::as_bytes(std::span(&words, 1)), &save, &why));
}

TEST_F(HangingRopeTest, WithoutTuningARopeHangs4200UnitsFreeFromThePlacement) {
  Birth();
  EXPECT_EQ(State().stateFlags, HangingRopeState::kInitialFlags);
  EXPECT_EQ(State().lastDamage.a, -1);
  // Init sets up the state but builds no rope; that waits for the first Process, which is why a
  // query before any frame finds none.
  EXPECT_EQ(State().rope, nullptr);
  Frames(1);
  RopeObject* made = State().rope;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(reinterpret_cast<RopeObject*>(zyn::Instance::Query(rope, zyn::kQueryRopeObject)), made);
  EXPECT_EQ(made->modeA, RopeObject::kFixedPoint);
  EXPECT_EQ(made->modeB, RopeObject::kFreeEnd);
  EXPECT_FLOAT_EQ(made->ropeLength, zyn::kUntunedRopeLength);
  // The top stays at the placement and the whole length goes downwards: 300 - 4200 puts the free
  // end at z -3900.
  EXPECT_EQ(made->def.endB.z, 300.0f - zyn::kUntunedRopeLength);
  EXPECT_EQ(made->def.ropeGravity, kRopeGravity);
  EXPECT_GT(made->rope.ParticleCount(), 2);
  // With the first frame this makes 600, enough for the simulation to come to rest. The pointer
  // kept above shows that none of them rebuilt the rope.
  Frames(599);
  EXPECT_EQ(State().rope, made) << "the rope is made once";
  Vector3 top, bottom;
  made->GetVisibleEnds(&top, &bottom);
  // The fixed end must not drift at all, hence the exact comparison. The free end is simulated and
  // gets room: 100 units sideways, and anywhere below 300 - 3780 = -3480.
  EXPECT_EQ(top.z, 300.0f);
  EXPECT_NEAR(bottom.x, 10.0f, 100.0f);
  EXPECT_LT(bottom.z, 300.0f - 0.9f * zyn::kUntunedRopeLength) << "it hangs straight down";
  EXPECT_TRUE(made->rope.IsResting()) << "and settles";
  EXPECT_TRUE(parts.removed.empty()) << "a long rope keeps its grab markup";
}

TEST_F(HangingRopeTest, NoFamilyRecordNoRopeUntilThereIsOne) {
  parts.family = {};
  Birth();
  Frames(2);
  EXPECT_EQ(State().rope, nullptr);
  // The record appears after Birth, and the next frame picks it up. The family therefore asks for
  // it again while there is no rope, rather than once at birth.
  parts.family = std::as_bytes(std::span(&defaults, 1));
  Frames(1);
  EXPECT_NE(State().rope, nullptr);
}

TEST_F(HangingRopeTest, TheMarkupBoxesTheStretchedRopeAsACapsule) {
  const HangingRopeTuning tuning = Tuning(0, 0, 50.0f);  // fixed ends 100 apart, straight up
  parts.tuning = std::as_bytes(std::span(&tuning, 1));
  parts.markupSize = {1.0f, 2.0f, 3.0f, 0.0f};
  Birth();
  Frames(1);
  ASSERT_EQ(parts.moves, 1);
  // The three markup sizes are scaled by the square root of two, giving about 1.414, 2.828 and
  // 4.243.
  const float a = 1.414214f, b = 2.0f * 1.414214f, c = 3.0f * 1.414214f;
  // Top (10, 20, 350), bottom (10, 20, 250): b past the top, a past the bottom, radius c.
  EXPECT_FLOAT_EQ(parts.boxCentre.x, 10.0f);
  EXPECT_FLOAT_EQ(parts.boxCentre.y, 20.0f);
  // The box runs from 250 - 1.414 = 248.586 up to 350 + 2.828 = 352.828. Its middle is 300.707,
  // off the rope's own middle because the two overhangs differ, and its half height is 52.121.
  EXPECT_FLOAT_EQ(parts.boxCentre.z, 300.0f + (b - a) * 0.5f);
  EXPECT_FLOAT_EQ(parts.boxHalf.x, c);
  EXPECT_FLOAT_EQ(parts.boxHalf.y, c);
  EXPECT_FLOAT_EQ(parts.boxHalf.z, (100.0f + a + b) * 0.5f);
  EXPECT_EQ(zyn::Instance::Query(rope, zyn::kQueryRopeMarkup), reinterpret_cast<uintptr_t>(&parts.markupToken));
}

TEST_F(HangingRopeTest, ARopeTooShortToGrabLosesItsMarkupForGood) {
  const HangingRopeTuning tuning = Tuning(0, 1, 10.0f);  // 20 long
  parts.tuning = std::as_bytes(std::span(&tuning, 1));
  Birth();
  // Three frames but a single removal: the handle is dropped along with the markup, so later
  // frames neither remove it again nor move it.
  Frames(3);
  ASSERT_NE(State().rope, nullptr);
  EXPECT_FLOAT_EQ(State().rope->ropeLength, 20.0f);
  ASSERT_EQ(parts.removed.size(), 1u);
  EXPECT_EQ(parts.removed[0], &parts.markupToken);
  EXPECT_EQ(zyn::Instance::Query(rope, zyn::kQueryRopeMarkup), 0u);
  EXPECT_EQ(parts.moves, 0);
  // Removes the rope early to look at the result; the fixture's destructor will run the same path
  // once more.
  TearDown(*rope);
  EXPECT_EQ(parts.removed.size(), 1u) << "nothing left to remove at teardown";
  EXPECT_EQ(State().rope, nullptr);
}

TEST_F(HangingRopeTest, AnAttachedTopWithoutItsPlacementBuildsNothingAndTriesEachFrame) {
  HangingRopeTuning tuning = Tuning(2, 1, 100.0f);
  // No instance 777 exists yet, so the search for the top's anchor fails before the parts are
  // asked to choose an instance.
  tuning.topIntro = 777;
  tuning.topMarker = 4;
  parts.tuning = std::as_bytes(std::span(&tuning, 1));
  Birth();
  Frames(3);
  EXPECT_EQ(State().rope, nullptr);
  EXPECT_EQ(parts.attachAsks, 0);

  zyn::Instance& post = world.Add(777);
  post.position = {0.0f, 0.0f, 500.0f, 0.0f};
  // The fourth component holds the Euler order, not an angle.
  post.rotation = {0.0f, 0.0f, 1.5707964f, zyn::kEulerOrderXYZr};  // a quarter turn about z
  parts.markerId = 4;
  parts.markerPoint = {10.0f, 0.0f, 0.0f, 0.0f};
  Frames(1);
  ASSERT_NE(State().rope, nullptr);
  EXPECT_EQ(parts.attachAsks, 1);
  EXPECT_EQ(parts.restores, 1) << "the attach instance's pose is put back";
  // The marker 10 along x, turned a quarter about z, lies 10 along y from the post.
  EXPECT_NEAR(State().rope->def.endA.x, 0.0f, 1e-4f);
  EXPECT_NEAR(State().rope->def.endA.y, 10.0f, 1e-4f);
  EXPECT_NEAR(State().rope->def.endA.z, 500.0f, 1e-4f);
  // The bottom is measured from the rope's own placement, 300 - 100 = 200, and not from the post
  // at 500 that holds the top.
  EXPECT_EQ(State().rope->def.endB.z, 200.0f) << "the free bottom hangs half a height below the centre";
  // Without a marker of that id the end is the post's position.
  EXPECT_EQ(family::MarkerPoint(post, 9).z, 500.0f);
  // The fixture's destructor takes care of the rope alone, so the post is torn down here.
  TearDown(post);
}

TEST_F(HangingRopeTest, TuningParametersOverrideTheFamilysExceptMinusOne) {
  HangingRopeTuning tuning = Tuning(0, 1, 100.0f);
  // Entry 7 is the mass per length. The family says 0.1, so 0.5 must come from the tuning, while
  // gravity in entry 0 still holds the sentinel and keeps the family's value.
  tuning.parameters[7] = 0.5f;
  tuning.ownerSwitch = 9;
  tuning.tensionLow = 2.0f;
  parts.tuning = std::as_bytes(std::span(&tuning, 1));
  Birth();
  Frames(1);
  ASSERT_NE(State().rope, nullptr);
  EXPECT_EQ(State().rope->def.ropeMassPerLength, 0.5f);
  EXPECT_EQ(State().rope->def.ropeGravity, kRopeGravity);
  // The switch arrives as a plain 1 although the tuning says 9: it is turned into a yes or no and
  // not copied.
  EXPECT_EQ(State().rope->def.ownerWords[4], 1u);
  EXPECT_EQ(State().rope->def.tensionLow, 2.0f);
}

TEST_F(HangingRopeTest, ASavedStateWithBothDetachBitsLetsGoOfBothEndsOnceTheRopeIsBuilt) {
  const HangingRopeTuning tuning = Tuning(0, 0, 100.0f);
  parts.tuning = std::as_bytes(std::span(&tuning, 1));
  Birth();
  const zyn::HangingRopeSave save{0x1003, 3};
  EXPECT_FALSE(family::KeepSavedState(State(), &save, 7)) << "seven bytes are refused";
  EXPECT_EQ(State().restorePending, 0u);
  // The save arrives before there is a rope to act on, so it is kept as pending. The first frame
  // builds the rope, applies both words and clears the mark.
  ASSERT_TRUE(family::KeepSavedState(State(), &save, sizeof(save)));
  EXPECT_EQ(State().restorePending, 1u);
  Frames(1);
  ASSERT_NE(State().rope, nullptr);
  EXPECT_EQ(State().restorePending, 0u);
  EXPECT_EQ(State().stateFlags, 0x1003u);
  EXPECT_EQ(State().detachFlags, 3u);
  // The tuning fixed both ends, so free modes here can only come from the saved detach bits.
  EXPECT_EQ(State().rope->modeA, RopeObject::kFreeEnd);
  EXPECT_EQ(State().rope->modeB, RopeObject::kFreeEnd);
  // Queries answer with a plain integer word. For the saved state that word is the address of a
  // blob, which in turn gives a size and a pointer to the bytes.
  const auto* answer = reinterpret_cast<const zyn::StateBlob*>(zyn::Instance::Query(rope, zyn::kQueryRopeSavedState));
  ASSERT_EQ(answer->byteCount, sizeof(zyn::HangingRopeSave));
  const auto* blob = static_cast<const zyn::HangingRopeSave*>(answer->bytes);
  EXPECT_EQ(blob->stateFlags, 0x1003u);
  EXPECT_EQ(blob->detachFlags, 3u);
}

TEST_F(HangingRopeTest, TheDisconnectMessagesLetGoOfOneEndEach) {
  const HangingRopeTuning tuning = Tuning(0, 0, 100.0f);
  parts.tuning = std::as_bytes(std::span(&tuning, 1));
  Birth();
  Frames(1);
  ASSERT_EQ(State().rope->modeA, RopeObject::kFixedPoint);
  zyn::Instance::SendMessage(rope, zyn::MakeEventId("evRopeDisconnectAnchor2"), nullptr);
  // The second anchor is end B. Just its bit is set, and the top keeps the fixed mode checked
  // before the message.
  EXPECT_EQ(State().detachFlags, HangingRopeState::kEndBDetached);
  EXPECT_EQ(State().rope->modeA, RopeObject::kFixedPoint);
  EXPECT_EQ(State().rope->modeB, RopeObject::kFreeEnd);
}

TEST_F(HangingRopeTest, DamageRelocationAndDisablingReachTheRopesState) {
  const HangingRopeTuning tuning = Tuning(0, 1, 100.0f);
  parts.tuning = std::as_bytes(std::span(&tuning, 1));
  Birth();
  Frames(1);
  zyn::DamageMessage damage{};
  damage.thirdWord = 55;  // the word the families remember
  damage.extraByte = 6;
  zyn::Instance::SendMessage(rope, zyn::MakeEventId("evTakeDamage"), &damage);
  EXPECT_EQ(zyn::Instance::Query(rope, zyn::kQueryLastDamageValue), 55u);
  EXPECT_EQ(State().lastDamage.b, 6);
  const Vector3 move{5.0f, 0.0f, -7.0f, 0.0f};
  zyn::Instance::SendMessage(rope, zyn::MakeEventId("evControlRelocateLocal"), &move);
  // The top was at (10, 20, 400), half a height above the placement, so the move gives x 10 + 5 =
  // 15 and z 400 - 7 = 393.
  EXPECT_EQ(State().rope->def.endA.x, 15.0f);
  EXPECT_EQ(State().rope->def.endA.z, 393.0f);
  zyn::Instance::SendMessage(rope, zyn::MakeEventId("evObjectDisable"), nullptr);
  EXPECT_EQ(zyn::Instance::Query(rope, 25), 1u);
  EXPECT_NE(zyn::GetObjectComponent(rope)->stateFlags & 0x80u, 0u);
  zyn::Instance::SendMessage(rope, zyn::MakeEventId("evObjectEnable"), nullptr);
  EXPECT_EQ(zyn::Instance::Query(rope, 24), 1u);
  // The targeting bits live in this component, so it has to exist before the messages are sent and
  // the flags are read.
  zyn::CreateGameFlagComponent(*rope);
  zyn::Instance::SendMessage(rope, zyn::MakeEventId("evObjectTargetingDisable"), nullptr);
  // Comparing with the whole mask requires all of its bits, where a test for non-zero would pass
  // with one.
  EXPECT_EQ(rope->gameFlags->gameFlags & zyn::kTargetingDisabledGameFlag, zyn::kTargetingDisabledGameFlag);
  zyn::Instance::SendMessage(rope, zyn::MakeEventId("evObjectTargetingEnable"), nullptr);
  EXPECT_EQ(rope->gameFlags->gameFlags & zyn::kTargetingDisabledGameFlag, 0u);
}

TEST_F(HangingRopeTest, QueriesAnswerTheFamilysWordsAndTheDamageRecord) {
  Birth();
  EXPECT_EQ(zyn::Instance::Query(rope, 1), 32u);
  EXPECT_EQ(zyn::Instance::Query(rope, 98), 0u);
  EXPECT_EQ(zyn::Instance::Query(rope, zyn::kQueryRopeObject), 0u);
  // The answer is an unsigned word, so the -1 that stands for no damage yet has to be cast back to
  // a signed type.
  EXPECT_EQ(static_cast<intptr_t>(zyn::Instance::Query(rope, zyn::kQueryLastDamageA)), -1);
  const auto* answer = reinterpret_cast<const zyn::StateBlob*>(zyn::Instance::Query(rope, zyn::kQueryRopeSavedState));
  ASSERT_EQ(answer->byteCount, sizeof(zyn::HangingRopeSave));
  const auto* blob = static_cast<const zyn::HangingRopeSave*>(answer->bytes);
  EXPECT_EQ(blob->stateFlags, HangingRopeState::kInitialFlags);
  EXPECT_EQ(blob->detachFlags, 0u);
}

}  // namespace
