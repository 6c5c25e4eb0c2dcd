// The game-layer instance utilities: player records, object matching, presence, counters,
// the gameplay pass and the layered animation set-up.

#include "engine/instance/GameInstanceUtilities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/instance/GameInstanceParts.h"
#include "engine/instance/lifecycle/InstanceActivationParts.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "tests/support/DrawableFakes.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// Records the calls that the utilities make. The log keeps their order as text, while layer
// set-ups go into a list of their own, so the log does not show when a layer was set up.
class RecordingGameParts final : public GameInstanceParts {
 public:
  uint16_t SelectCollisionSet(Instance&, int32_t set) override {
    selectedSet = set;
    // A marker value: ApplyPresence must pass it on unchanged for an instance that is present.
    return 77;
  }
  void UpdateWeapons() override { log.push_back("weapons"); }
  void UpdateDynamicMarkups() override { log.push_back("markups"); }
  // Only null or not null matters to the tests, so the object's own address serves as the data.
  const void* AnimationLayerData(Instance&) override { return hasLayerData ? this : nullptr; }
  // Adds 100 to the slot, so an animation number in a layer set-up tells which slot it was read
  // from: 104 means slot 4.
  uint16_t SlotAnimation(Instance&, uint32_t slot) override { return static_cast<uint16_t>(100 + slot); }
  void* CreateAnimComponent(Instance&, uint32_t layerCount) override {
    layers = layerCount;
    // The component is a member of this fake, so tests can compare its address and nobody has to
    // free it.
    return &component;
  }
  void GiveModel(void*, const ObjectModel*) override { log.push_back("model"); }
  void SetUpLayer(void*, uint32_t, const AnimLayerSetup& setup) override { setups.push_back(setup); }
  void PlayAnim(void*, uint32_t layer, uint32_t channel, uint16_t animation) override {
    log.push_back("play " + std::to_string(layer) + "/" + std::to_string(channel) + " " + std::to_string(animation));
  }
  int32_t SetChannelMode(void*, uint32_t, uint32_t, uint32_t mode) override {
    log.push_back("mode " + std::to_string(mode));
    return 0;
  }
  void* CreateAnimComponentForSet(Instance&, int32_t) override { return nullptr; }
  int32_t DefaultAnimationSet(Instance&) override { return 0; }

  bool hasLayerData = true;
  int32_t selectedSet = 0;
  uint32_t layers = 0;
  int component = 0;
  std::vector<AnimLayerSetup> setups;
  std::vector<std::string> log;
};

// Keeps one collision word for whichever instance is asked about, which is enough because each
// test switches a single instance.
class CollideFlags final : public InstanceActivationParts {
 public:
  void StopAnimationGraph(Instance&) override {}
  void TellAnimation(Instance&, const char*) override {}
  void SetFlammableActive(Instance&, bool) override {}
  bool FindCollideFlags(Instance&, uint32_t& out) override {
    out = flags;
    return true;
  }
  void SetCollideFlags(Instance&, uint32_t value) override { flags = value; }
  // Touches kCollideOff alone. When a test finds kCollideWasOff set or cleared, the change must
  // have come through SetCollideFlags.
  void SwitchCollision(Instance&, bool on) override { flags = on ? flags & ~kCollideOff : flags | kCollideOff; }
  void ResetCollideState(Instance&) override {}
  void PlayLayeredAnimation(Instance&, const AnimPlayRequest&) override {}
  void HideDrawable(Instance&) override {}
  bool IsDrawableHidden(Instance&) override { return false; }
  uint32_t flags = 0;
};

// An animated definition: layer count at byte 30, the animation word at 32.
std::vector<uint8_t> AnimatedDefinition(uint8_t layers, uint16_t animation) {
  // All bytes but the layer count and the animation word stay zero. The word is copied with memcpy
  // because a byte buffer promises no alignment for a 16-bit value.
  std::vector<uint8_t> bytes(36, 0);
  bytes[30] = layers;
  std::memcpy(bytes.data() + 32, &animation, sizeof(animation));
  return bytes;
}

class GameInstanceUtilitiesTest : public testing::Test {
 protected:
  // The constructor body runs after the members are made and the destructor body before they are
  // destroyed, so the drawable table is rebuilt both times while the stage and the world exist.
  GameInstanceUtilitiesTest() { DrawableTable().Construct("DrawableArray"); }
  ~GameInstanceUtilitiesTest() override { DrawableTable().Construct("DrawableArray"); }

  ::test::DrawableStage stage_;
  ::test::InstanceWorld world_;
  // Each fake is declared before the scoped service that installs it. Members are destroyed in
  // reverse order, so the fake outlives its use as a service.
  RecordingGameParts parts_;
  ScopedService<GameInstanceParts> useParts_{GameInstancePartsSlot(), parts_};
  CollideFlags collide_;
  ScopedService<InstanceActivationParts> useCollide_{InstanceActivationPartsSlot(), collide_};
};

TEST_F(GameInstanceUtilitiesTest, CountersStopAtTheLastOne) {
  StatCounters stats;
  // Counter 70 is the last one. An add to 71 is dropped, and the changed count stays at 0 with it.
  stats.Add(71, 5);
  EXPECT_EQ(stats.changed, 0);
  stats.Add(70, 5);
  EXPECT_EQ(stats.counters[70], 5);
  EXPECT_EQ(stats.changed, 1);
}

TEST_F(GameInstanceUtilitiesTest, PlayerRecordsAndObjectMatching) {
  Instance& hero = world_.Add(1);
  EXPECT_EQ(GetPlayer(&hero), nullptr) << "not a player object";
  // GetPlayer needs two things, the player flag and a user data record; the checks add them one at
  // a time.
  hero.flags |= Instance::kPlayerFlag;
  EXPECT_TRUE(IsPlayerObject(&hero));
  EXPECT_EQ(GetPlayer(&hero), nullptr) << "a player object without user data";
  auto* record = new InstanceUserData();
  GetOrCreateUserDataComponent(hero).Push(record);
  EXPECT_EQ(GetPlayer(&hero), record);
  EXPECT_FALSE(IsPlayerObject(nullptr));

  const ObjectFamilyTag tagged{0, 0x1234, ObjectFamilyTag::kTag};
  const ObjectFamilyTag untagged{0, 0x1234, 0};
  hero.objectRecord = &tagged;
  // Only the low 16 bits of the asked id count: 0xABCD1234 is cut to 0x1234 and matches, while
  // 0x1235 does not.
  EXPECT_TRUE(IsInstanceOfObject(&hero, 0xABCD1234));
  EXPECT_FALSE(IsInstanceOfObject(&hero, 0x1235));
  EXPECT_TRUE(HasValidObjectRecord(hero));
  // The id is the same, but without the tag word the record is not taken as a family record, so
  // both the match and the validity check fail.
  hero.objectRecord = &untagged;
  EXPECT_FALSE(IsInstanceOfObject(&hero, 0x1234));
  EXPECT_FALSE(HasValidObjectRecord(hero));
  ObjectData data;
  data.familyRecord = &tagged;
  EXPECT_TRUE(IsObjectDataOfObject(&data, 0x1234));
  // Having no record at all counts as valid, unlike having a record without its tag.
  hero.objectRecord = nullptr;
  EXPECT_TRUE(HasValidObjectRecord(hero));

  // Starts with a non-zero handle, so the check proves that storing a null instance overwrites it
  // with zeros.
  InstanceHandle handle = {5, 5};
  StoreInstanceHandle(handle, nullptr);
  EXPECT_EQ(handle, (InstanceHandle{0, 0}));
  StoreInstanceHandle(handle, &hero);
  EXPECT_EQ(handle, hero.handle);
}

TEST_F(GameInstanceUtilitiesTest, PresenceSwitchesTheInstanceAsAWhole) {
  Instance& crate = world_.Add(1);
  InstanceDrawable& drawable = *InstanceDrawable::Create(crate);
  // Drops the bits left pending by creation, so any bit seen after ApplyPresence was put there by
  // that call.
  drawable.ClearPending();
  EXPECT_EQ(ApplyPresence(crate, {true, true, true}, -1), 77);
  EXPECT_EQ(drawable.pendingBits, 0) << "already shown: nothing to tell the scene";
  EXPECT_EQ(parts_.selectedSet, -1);

  // With everything off the answer is 0 instead of the selected set's number, and the drawable,
  // the collision and the object component are all switched off together.
  EXPECT_EQ(ApplyPresence(crate, {false, false, false}, 3), 0);
  EXPECT_NE(drawable.flags & InstanceDrawable::kHidden, 0);
  EXPECT_EQ(collide_.flags, InstanceActivationParts::kCollideOff | InstanceActivationParts::kCollideWasOff);
  EXPECT_NE(GetObjectComponent(&crate)->stateFlags & ObjectComponent::kSuspended, 0u);

  // Coming back must undo all three. Both collision bits have to be gone, so clearing kCollideOff
  // alone would not be enough.
  EXPECT_EQ(ApplyPresence(crate, {true, true, true}, 2), 77);
  EXPECT_EQ(collide_.flags, 0u);
  EXPECT_EQ(parts_.selectedSet, 2);
  EXPECT_EQ(drawable.flags & InstanceDrawable::kHidden, 0);
  EXPECT_EQ(GetObjectComponent(&crate)->stateFlags & ObjectComponent::kSuspended, 0u);
}

TEST_F(GameInstanceUtilitiesTest, TheGameComponentPassRunsWeaponsThenMarkups) {
  UpdateGameComponents();
  EXPECT_EQ(parts_.log, (std::vector<std::string>{"weapons", "markups"}));
}

TEST_F(GameInstanceUtilitiesTest, TheKeyframeComponentStartsLayerZeroAndPlaysToTheEnd) {
  Instance& statue = world_.Add(1);
  // Five layers, so that the started layer, the animated one, the one without an animation and a
  // disabled one can all be checked.
  const std::vector<uint8_t> definition = AnimatedDefinition(5, 0xFFFF);
  CreateAnimComponent(statue, definition.data());
  EXPECT_EQ(statue.FindExtension(kAnimComponentExtension), &parts_.component);
  // The model is given before anything plays, and the channel mode is set only once the animation
  // is playing.
  EXPECT_EQ(parts_.log, (std::vector<std::string>{"model", "play 0/0 0", "mode 2"})) << "0xFFFF plays animation 0";
  ASSERT_EQ(parts_.setups.size(), 5u);
  EXPECT_EQ(parts_.setups[0].weight, 1.0f);
  EXPECT_TRUE(parts_.setups[0].started);
  EXPECT_EQ(parts_.setups[1].mode, AnimLayerSetup::kAnimation);
  // Layer 1 reads its animation from slot 1, and the fake answers 100 + 1.
  EXPECT_EQ(parts_.setups[1].animation, 101);
  EXPECT_EQ(parts_.setups[2].mode, AnimLayerSetup::kNoAnimation);
  EXPECT_FALSE(parts_.setups[4].enabled);
  statue.RemoveExtension(kAnimComponentExtension);
}

TEST_F(GameInstanceUtilitiesTest, OldAnimationObjectsUseTheirSlotsAndAreNotSetUpWhenOnlyAllowed) {
  Instance& old = world_.Add(1);
  ObjectData data;
  // This bit in the object data's flags selects the older set-up, in which layers take their
  // animations from other slots.
  data.flags = 0x8;
  old.objectData = &data;
  const std::vector<uint8_t> definition = AnimatedDefinition(4, 9);
  CreateAnimComponent(old, definition.data());
  ASSERT_EQ(parts_.setups.size(), 4u);
  // Layer 2 reads slot 4 and layer 3 reads slot 2, so the layer number cannot be used as the slot
  // number here.
  EXPECT_EQ(parts_.setups[2].animation, 104);
  EXPECT_EQ(parts_.setups[3].animation, 102);
  old.RemoveExtension(kAnimComponentExtension);

  // The extension is already removed and the list is emptied, so an empty list after the next call
  // means that this call set up no layer.
  parts_.setups.clear();
  CreateAnimComponentIfAllowed(old);
  EXPECT_TRUE(parts_.setups.empty());
  // The remaining calls run without object data, and so without the flag for the older set-up.
  old.objectData = nullptr;

  parts_.hasLayerData = false;
  CreateFullWeightAnimComponent(old, definition.data());
  EXPECT_TRUE(parts_.setups.empty()) << "no animation-layer data";
  parts_.hasLayerData = true;
  CreateFullWeightAnimComponent(old, definition.data());
  ASSERT_EQ(parts_.setups.size(), 4u);
  // Full weight applies to every layer, not just to layer zero.
  for (const AnimLayerSetup& setup : parts_.setups) EXPECT_EQ(setup.weight, 1.0f);
  old.RemoveExtension(kAnimComponentExtension);
}

TEST(InstanceUserDataTest, ANewHeaderIsClearWithItsEightSlotsEmpty) {
  // A const object without an initializer compiles only if its type sets its own members, so these
  // values come from the type and not from the test.
  const InstanceUserData record;
  EXPECT_EQ(record.flags, 0u);
  EXPECT_EQ(record.secondWord, 0u);
  EXPECT_EQ(record.value, 0.0f);
  for (const InstanceUserData::Slot& slot : record.slots) {
    // An empty slot is known by its key; the word and the value are cleared as well.
    EXPECT_EQ(slot.key, InstanceUserData::kEmptySlot);
    EXPECT_EQ(slot.word, 0u);
    EXPECT_EQ(slot.value, 0u);
  }
}

}  // namespace
}  // namespace zyn
