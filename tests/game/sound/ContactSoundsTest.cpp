/*
 * Checks how a contact sound is chosen from the sound materials of two objects, how a body's
 * impact and scrape thresholds are read, and how SoundSlots keeps, reuses and shares the sounds it
 * holds. The fixture places silent sounds and installs the layer under test, and Object builds
 * instances whose component list holds at most a material. The slot tests create owners through
 * the layer, stop some, and run a frame before they look at the result. The layer slot is global,
 * so the fixture puts a silent layer in it at the end.
 */
#include "game/sound/ContactSounds.h"

#include <gtest/gtest.h>

#include <list>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/sound/PhysicsSoundRecord.h"
#include "engine/physics/sound/PhysicsSoundServices.h"
#include "tests/engine/sound/SoundPlayFixture.h"

namespace zyn::test {
namespace contact_sounds {

constexpr uint32_t kKnock = 6400;
constexpr uint32_t kClatter = 6401;
constexpr uint32_t kLong = 6402;

// Objects with or without sound materials, and bodies owned by instances of them.
class ContactSoundsTest : public SoundPlayTest {
 protected:
  ContactSoundsTest() {
    for (uint32_t id : {kKnock, kClatter, kLong}) {
      packer::SoundResourceWriter sound(id);
      Place(id, sound.Finish(sound.Silence(id == kLong ? 10.0f : 0.1f)));
    }
    InstallContactSounds();
  }
  ~ContactSoundsTest() override {
    // Static, because the slot goes on referring to this layer after the fixture is gone.
    static SilentPhysicsSoundLayer silent;
    PhysicsSoundLayerSlot().Install(silent);
  }
  // An instance of an object of `kind` with the material (null: none).
  Instance& Object(uint16_t kind, const SoundMaterial* material) {
    ObjectData& data = objects.emplace_back();
    data.objectType = kind;
    if (material != nullptr) {
      ComponentDefinitionEntry& entry = entries.emplace_back();
      entry.key = ComponentKey(kSoundMaterialName);
      // The material is copied, so the caller's local may go out of scope. The data, entry and
      // instance link to each other by address, which is why the fixture keeps them in lists,
      // whose elements do not move.
      entry.data = &materials.emplace_back(*material);
      data.componentEntryCount = 1;
      data.componentEntries = &entry;
    }
    Instance& instance = instances.emplace_back();
    instance.objectData = &data;
    return instance;
  }

  std::list<ObjectData> objects;
  std::list<ComponentDefinitionEntry> entries;
  std::list<SoundMaterial> materials;
  std::list<Instance> instances;
};

TEST_F(ContactSoundsTest, ThePairSoundFollowsTheMaterials) {
  // The first sound is for ordinary contacts and the second for contacts with a portable object;
  // the two numbers are the impact and scrape thresholds.
  const SoundMaterial knock{kKnock, kClatter, 0.5f, 1.5f};
  const SoundMaterial silent{0, 0, 2.0f, 3.0f};
  Instance& crate = Object(1, &knock);
  Instance& quiet = Object(1, &silent);
  Instance& bare = Object(1, nullptr);
  Instance& portable = Object(kPortableObjectKind, &silent);
  Instance& none = Object(kNoMaterialObjectKind, &knock);
  struct Case {
    const Instance* a;
    const Instance* b;
    uint32_t sound;  // 0: none
  } cases[] = {
      {nullptr, &crate, kKnock},  {&bare, &crate, kKnock},   {&crate, &quiet, kKnock},
      {nullptr, &quiet, 0},       {&bare, &bare, 0},         {&crate, &portable, kClatter},
      {&quiet, &portable, 0},     {nullptr, &portable, 0},   {&bare, &none, 0},
  };
  // A missing instance, a missing material and a material without sounds all leave the choice to
  // the other side. The crate knocks against these but clatters against the portable one. The last
  // pair gives nothing although its second object was built with a knock, because its kind rules
  // the material out.
  for (const Case& c : cases) {
    const SoundDefinition* sound = ChooseContactSound(c.a, c.b);
    EXPECT_EQ(sound, c.sound != 0 ? FindSoundDefinition(c.sound) : nullptr) << c.sound;
  }
  EXPECT_EQ(FindSoundMaterial(&none), nullptr) << "kind 130 has no material";
}

TEST_F(ContactSoundsTest, ThresholdsComeFromTheBodysMaterial) {
  const SoundMaterial knock{kKnock, 0, 0.5f, 1.5f};
  PhysicsBody body{};
  body.owner = &Object(1, &knock);
  PhysicsBody plain{};
  plain.owner = &Object(1, nullptr);
  PhysicsBody orphan{};
  EXPECT_EQ(GetImpactThreshold(body), 0.5f);
  EXPECT_EQ(GetScrapeThreshold(body), 1.5f);
  // -1 stands for no threshold, both for an owner without a material and for a body without an
  // owner, and so differs from a real threshold of 0.
  EXPECT_EQ(GetImpactThreshold(plain), -1.0f);
  EXPECT_EQ(GetScrapeThreshold(orphan), -1.0f);
  EXPECT_EQ(GetPhysicsSoundLayer().FindPairSound(&plain, body), FindSoundDefinition(kKnock));
}

TEST_F(ContactSoundsTest, SlotsReuseEntriesWhoseSoundEnded) {
  PhysicsSoundLayer& layer = GetPhysicsSoundLayer();
  SoundSlots slots;
  const SoundOwnerHandle first = layer.CreateOwner(*FindSoundDefinition(kLong));
  const SoundOwnerHandle second = layer.CreateOwner(*FindSoundDefinition(kLong));
  ASSERT_NE(first, 0u);
  EXPECT_TRUE(slots.Attach(kImpactSlotA, first));
  EXPECT_TRUE(slots.Attach(kImpactSlotB, second));
  // There are two entries for three keys, and a playing sound is not pushed out to make room.
  EXPECT_EQ(slots.Acquire(kSlideSlot), -1) << "both entries play";
  layer.StopOwner(first, kSoundStopKill);
  Frame(1.0f / 30.0f);
  EXPECT_FALSE(layer.RefreshOwner(first));
  // Acquire finds that the sound of entry 0 has ended and gives the entry to the new key, so the
  // old key finds nothing. Index 0 is a success here and -1 the failure, whereas an owner handle
  // of 0 means none.
  const int32_t reused = slots.Acquire(kSlideSlot);
  EXPECT_EQ(reused, 0);
  EXPECT_EQ(slots.Find(kImpactSlotA), 0u);
  // Assigning no owner frees the entry's key.
  EXPECT_EQ(slots.Assign(reused, 0), 0);
  EXPECT_EQ(slots.Count(), 1u);
  // Index 5 lies past the two entries and is refused with -1.
  EXPECT_EQ(slots.Assign(5, 0), -1);
  slots.StopAll();
  Frame(1.0f / 30.0f);
  EXPECT_EQ(slots.Count(), 0u);
  EXPECT_FALSE(layer.RefreshOwner(second));
}

// The copy shares the source's live owners: each holder releases its own reference, and the
// owner stays reachable until both have.
TEST_F(ContactSoundsTest, CopyLiveStopsItsOwnSoundsAndSharesTheSourcesLiveOnes) {
  PhysicsSoundLayer& layer = GetPhysicsSoundLayer();
  SoundSlots source;
  SoundSlots copy;
  const SoundOwnerHandle live = layer.CreateOwner(*FindSoundDefinition(kLong));
  const SoundOwnerHandle ended = layer.CreateOwner(*FindSoundDefinition(kLong));
  const SoundOwnerHandle own = layer.CreateOwner(*FindSoundDefinition(kLong));
  ASSERT_TRUE(source.Attach(kImpactSlotA, live));
  ASSERT_TRUE(source.Attach(kSlideSlot, ended));
  ASSERT_TRUE(copy.Attach(kImpactSlotB, own));
  layer.StopOwner(ended, kSoundStopKill);
  // The frame lets the stop take effect, so the copy meets one live and one ended owner in the
  // source.
  Frame(1.0f / 30.0f);

  copy.CopyLive(source);
  EXPECT_EQ(copy.Count(), 1u);
  EXPECT_EQ(copy.Find(kImpactSlotA), live);
  EXPECT_EQ(copy.Find(kImpactSlotB), 0u);
  EXPECT_EQ(copy.Find(kSlideSlot), 0u) << "an ended sound is not copied";
  EXPECT_FALSE(layer.RefreshOwner(own)) << "our own sound was stopped and released";
  // Count goes by entries in use, not by live sounds: the slide entry keeps its key after its
  // owner is gone, so the source still counts 2.
  EXPECT_EQ(source.Count(), 2u);
  EXPECT_EQ(source.Find(kSlideSlot), 0u) << "the source let its ended owner go";

  Frame(1.0f / 30.0f);
  EXPECT_EQ(SoundOwnerCount(), 1u) << "only the shared sound still plays";
  // The source gives up its reference first; the sound must survive that, as the copy took a
  // reference of its own.
  source.Release(kImpactSlotA);
  EXPECT_TRUE(layer.RefreshOwner(live)) << "the copy still holds it";
  copy.ReleaseAll();
  EXPECT_FALSE(layer.RefreshOwner(live)) << "no holder is left";
}

}  // namespace contact_sounds
}  // namespace zyn::test
