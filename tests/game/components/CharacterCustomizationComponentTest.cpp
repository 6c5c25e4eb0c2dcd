// Character looks: successive births take the next look of the list in turn with one counter
// shared across lists, the look's segments and colours reach the drawable and the mesh, and
// nothing is made in a network session, without data or beyond the pool; removal is announced
// once.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/components/CharacterCustomizationComponent.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "tests/support/DrawableFakes.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"

namespace customization_test {

using zyn::Instance;

// A network neighbour whose session can be switched on and off by a test. The other answers are
// fixed, and queued callbacks are dropped.
class Session final : public zyn::NetworkNeighbour {
 public:
  bool inSession = false;
  bool InSession() override { return inSession; }
  bool IsOwnedHere(const Instance&) override { return true; }
  bool IsHost() override { return false; }
  void QueueInstanceCallback(Instance&, zyn::ISavableComponent&) override {}
};

/// Looks whose first colour's red byte is the look's number.
std::vector<zyn::CharacterCustomizationEntry> Looks(uint8_t count) {
  std::vector<zyn::CharacterCustomizationEntry> looks(count);
  for (uint8_t i = 0; i < count; ++i) {
    looks[i] = {};
    // Four neighbouring segments are visible, moved up by the look's number: look 0 shows bits 0
    // to 3 (0xF), look 1 bits 1 to 4 (0x1E). With all high bits visible, nothing is hidden in the
    // high half.
    looks[i].visibleLow = 0xFu << i;
    looks[i].visibleHigh = ~0u;
    // The look's number travels in the red byte, which lets Born read back from the drawable which
    // look was taken.
    looks[i].colours[0][0] = i;
    // A full blue byte in the fourth colour, the same for each look, checks that the later colours
    // reach their own material blocks too.
    looks[i].colours[3][2] = 255;
  }
  return looks;
}

// An object with one model of one bone, so that the mesh component has a model 0 to select.
packer::ObjectContents Guard() {
  packer::ObjectContents guard = ::test::ObjectOf(531);
  packer::ObjectModelContents model;
  model.boneCount = 1;
  guard.models.push_back(model);
  return guard;
}

// The pools are rebuilt for each test, but the look counter is not. It keeps its value from test
// to test, so the tests work out the expected look from its present value and do not assume a
// start at 0.
class CustomizationTest : public testing::Test {
 protected:
  CustomizationTest() : use_(zyn::NetworkNeighbourSlot(), session) {
    zyn::InitEventSystem();
    zyn::CharacterCustomizationComponentArray().Construct("CharacterCustomizationComponentArray");
    zyn::DrawableTable().Construct("DrawableArray");
    zyn::MeshComponentTable().Construct("MeshComponentArray");
  }
  // The customization components go first, while the drawables and meshes they act on still exist.
  // Those two tables are then constructed anew, so the next test finds them empty.
  ~CustomizationTest() override {
    zyn::CharacterCustomizationComponentArray().Reset();
    zyn::DrawableTable().Construct("DrawableArray");
    zyn::MeshComponentTable().Construct("MeshComponentArray");
  }
  // The data only points into the vectors, so they must outlive it and must not be resized while
  // it is in use; taking them by non-const reference rules out passing a temporary. An empty first
  // list becomes a null pointer with a count of 0.
  static zyn::CharacterCustomizationData Data(std::vector<zyn::CharacterCustomizationEntry>& first,
                                              std::vector<zyn::CharacterCustomizationEntry>* second = nullptr) {
    zyn::CharacterCustomizationData data = {};
    data.entries = first.empty() ? nullptr : first.data();
    data.entryCount = static_cast<uint32_t>(first.size());
    if (second != nullptr) {
      data.useSecond = 1;
      data.secondEntries = second->data();
      data.secondEntryCount = static_cast<uint32_t>(second->size());
    }
    return data;
  }
  // The three answers are negative, so they cannot be mistaken for a look's number, which comes
  // from a byte and is at least 0.
  static constexpr int kNotMade = -1;
  static constexpr int kNoDrawable = -2;
  static constexpr int kNoLook = -3;
  /// A character born with the data: the look it took (its first colour's red byte), or one
  /// of the three answers above.
  int Born(uint32_t id, const zyn::CharacterCustomizationData& data, bool drawn = true) {
    Instance& guard = world.Add(id);
    // An undrawn character has neither mesh nor drawable. The component is still made for it,
    // which lets a test fill the pool without using up the other two tables.
    if (drawn) {
      guard.objectData = &resident_.facts();
      zyn::MeshComponent::Create(guard)->SetModel(0);
      zyn::InstanceDrawable::Create(guard);
    }
    if (zyn::CreateCharacterCustomizationComponent(guard.handle.slotIndex, guard.handle.uniqueId, guard, &data) ==
        nullptr)
      return kNotMade;
    const zyn::InstanceDrawable* drawable = zyn::InstanceDrawable::Of(&guard);
    if (drawable == nullptr) return kNoDrawable;
    // No explicit parameters on the drawable means that no look's colours were written to it.
    if (drawable->explicitParams == 0) return kNoLook;
    // Colours are stored as byte / 255. Adding a half before the cast rounds to the nearest
    // number, so look 2, which may come back as 1.9999, still reads as 2 and is not cut to 1.
    return static_cast<int>(drawable->materialBlocks[0].x * 255.0f + 0.5f);
  }
  /// Counts from the counter's present value: the next look taken of a list of `count`.
  static int Next(int count) {
    // Mirrors the component's step: counter 0 in a list of three gives 1, counter 2 gives 0. A
    // counter left high by a longer list also gives 0, since it is tested against this list's
    // length.
    const int counter = zyn::CustomizationLookCounter();
    return counter + 1 < count ? counter + 1 : 0;
  }

  ::test::DrawableStage stage_;
  ::test::InstanceWorld world;
  Session session;

 private:
  zyn::ScopedService<zyn::NetworkNeighbour> use_;
  ::test::ResidentObject resident_{Guard()};
};

TEST_F(CustomizationTest, BirthsTakeTheLooksInTurnWithOneCounterForEveryList) {
  std::vector<zyn::CharacterCustomizationEntry> three = Looks(3), two = Looks(2);
  const zyn::CharacterCustomizationData data = Data(three), pair = Data(two);
  // From wherever the shared counter stands, three looks go round in order.
  int expected = Next(3);
  // Four births on a list of three, so the turn passes the end of the list at least once wherever
  // the counter started.
  for (uint32_t id = 1; id <= 4; ++id) {
    EXPECT_EQ(Born(id, data), expected) << id;
    expected = (expected + 1) % 3;
  }
  while (zyn::CustomizationLookCounter() != 2) Born(10 + zyn::CustomizationLookCounter(), data);
  // The loop before this goes on with births from the list of three until the counter is 2. Its
  // ids are 10 and 11 at most, clear of those already used. For a list of two, 2 + 1 is out of
  // range, so the first look is taken.
  EXPECT_EQ(Born(20, pair), 0) << "counter 2 wraps to 0 for a list of two";
  EXPECT_EQ(Born(21, pair), 1);
}

TEST_F(CustomizationTest, TheLookHidesTheSegmentsItDoesNotShowAndTintsTheModel) {
  std::vector<zyn::CharacterCustomizationEntry> one = Looks(1);
  // In a list of one, look 0 is taken whatever the counter holds, so the expectations below can be
  // fixed numbers.
  const int look = Born(1, Data(one));
  ASSERT_EQ(look, 0);
  const Instance& guard = *zyn::FindInstanceByIntroID(1);
  const zyn::MeshComponent* mesh = zyn::MeshComponent::Of(&guard);
  // The mesh stores the hidden groups, the inverse of the look's visible bits: 0xF visible becomes
  // ~0xF hidden, and all high bits visible becomes 0.
  EXPECT_EQ(mesh->hiddenGroupsLowA, ~0xFu);
  EXPECT_EQ(mesh->hiddenGroupsHigh, 0u);
  const zyn::InstanceDrawable& drawable = *zyn::InstanceDrawable::Of(&guard);
  // The blue byte 255 of colour 3 arrives as 1.0 in z. The 1.0 in w does not come from the list,
  // as Looks sets no fourth component.
  EXPECT_EQ(drawable.materialBlocks[3].z, 1.0f);
  EXPECT_EQ(drawable.materialBlocks[3].w, 1.0f);
}

TEST_F(CustomizationTest, NothingIsMadeOnlineWithoutDataOrBeyondThePool) {
  std::vector<zyn::CharacterCustomizationEntry> three = Looks(3), none;
  const zyn::CharacterCustomizationData data = Data(three);
  // The data is valid here, so the refusal can only be due to the session.
  session.inSession = true;
  EXPECT_EQ(Born(1, data), kNotMade);
  session.inSession = false;
  Instance& plain = world.Add(2);
  EXPECT_EQ(zyn::CreateCharacterCustomizationComponent(plain.handle.slotIndex, plain.handle.uniqueId, plain, nullptr),
            nullptr);
  // An empty first list, the second not chosen: no look and the counter stays.
  const uint8_t before = zyn::CustomizationLookCounter();
  // The component is made and the drawable exists, but there is no look to apply. That is why the
  // answer is kNoLook and not kNotMade.
  EXPECT_EQ(Born(3, Data(none)), kNoLook);
  EXPECT_EQ(zyn::CustomizationLookCounter(), before);
  // No drawable: the counter still moves on.
  EXPECT_EQ(Born(4, data, false), kNoDrawable);
  // With three looks the next one always differs from the present one, so a changed counter proves
  // that a turn was taken even without a drawable.
  EXPECT_NE(zyn::CustomizationLookCounter(), before);
  // The loop runs on the pool's own count, so components made earlier in the test are included. It
  // ends when the pool is full, and the next birth must be refused.
  for (uint32_t id = 100; zyn::CharacterCustomizationComponentArray().Count() < zyn::kCharacterCustomizationCapacity;
       ++id)
    Born(id, data, false);
  EXPECT_EQ(Born(999, data, false), kNotMade) << "the 201st";
}

TEST_F(CustomizationTest, RemovalIsAnnouncedOnce) {
  // The listener is immediate: its handler has run by the time the destroy call returns, so the
  // test need not pump the event system before reading the count.
  struct Heard final : zyn::EventListener {
    Heard()
        : zyn::EventListener("evCharacterCustomizationComponentDeleted", nullptr, nullptr, 0, 0,
                             kRegistered | kImmediate) {}
    void HandleEvent(zyn::EventId, zyn::Msg*) override { ++count; }
    int count = 0;
  } heard;
  std::vector<zyn::CharacterCustomizationEntry> three = Looks(3);
  Born(1, Data(three), false);
  const Instance& guard = *zyn::FindInstanceByIntroID(1);
  zyn::DestroyCharacterCustomizationComponent(guard.handle.slotIndex);
  // The slot no longer has a component, so the second call finds nothing to remove and announces
  // nothing.
  zyn::DestroyCharacterCustomizationComponent(guard.handle.slotIndex);
  EXPECT_EQ(heard.count, 1);
}

}  // namespace customization_test
