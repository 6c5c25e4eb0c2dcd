// The object's sound component as the lower layers' seams reach it: made on demand from the
// object's own component list (a piece is born without its block), and a sound parameter
// that reaches every sound the component plays.
#include "game/sound/ObjectSounds.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "game/sound/SoundComponent.h"
#include "tests/engine/sound/SoundPlayFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::test {
namespace object_sounds {

constexpr uint32_t kLongSound = 5200;  // plays 10 s
constexpr uint32_t kWindParameter = 11;

// Object data whose component list holds a sound component of `count` sounds (kLongSound).
struct SoundObject {
  explicit SoundObject(uint32_t count) {
    // An object without sounds still gets an array of one, so its definitions pointer is not null
    // and the count of 0 alone marks it as silent.
    definitions = std::make_unique<SoundComponentDefinition[]>(count == 0 ? 1 : count);
    for (uint32_t i = 0; i < count; ++i) definitions[i] = {kLongSound, -1, 0, 0};
    entry->count = count;
    entry->definitions = definitions.get();
    // The data points to the list entry, which points to the sound entry, which points to the
    // definitions. All of them live on the heap, so these links do not depend on where the
    // SoundObject itself sits.
    list->key = ComponentKey(kSoundComponentName);
    list->data = entry.get();
    data->componentEntryCount = 1;
    data->componentEntries = list.get();
  }
  std::unique_ptr<SoundComponentDefinition[]> definitions;
  std::unique_ptr<SoundComponentEntry> entry = std::make_unique<SoundComponentEntry>();
  std::unique_ptr<ComponentDefinitionEntry> list = std::make_unique<ComponentDefinitionEntry>();
  std::unique_ptr<ObjectData> data = std::make_unique<ObjectData>();
};

class ObjectSoundsTest : public SoundPlayTest {
 protected:
  ObjectSoundsTest() {
    SoundComponentArray().Construct("SoundComponentArray");
    packer::SoundResourceWriter longSound(kLongSound);
    Place(kLongSound, longSound.Finish(longSound.Silence(10.0f)));
  }
  // Rebuilds the component array while the objects still exist, since the components read the
  // objects' data.
  ~ObjectSoundsTest() override { SoundComponentArray().Construct("SoundComponentArray"); }

  // An instance of an object of `count` sounds with its component block left empty, as a
  // piece is born; the object lives as long as the components that read it.
  Instance& Born(uint32_t count, uint32_t id) {
    const SoundObject& object = objects.emplace_back(count);
    Instance& instance = world.Add(id);
    instance.objectData = object.data.get();
    return instance;
  }

  ::test::InstanceWorld world;
  std::list<SoundObject> objects;
};

TEST_F(ObjectSoundsTest, APieceTakesItsObjectsSoundListAndOnlyAnObjectWithSoundsGetsAComponent) {
  Instance& piece = Born(2, 71);
  Instance& silent = Born(0, 72);
  Instance& bare = world.Add(73);  // no object data at all
  SoundComponent* sounds = CreateObjectSoundComponent(piece);
  ASSERT_NE(sounds, nullptr);
  EXPECT_EQ(sounds->SoundCount(), 2u);
  EXPECT_TRUE(ObjectHasSoundData(piece));
  EXPECT_EQ(CreateObjectSoundComponent(piece), sounds) << "a second call finds the first";
  // Slot 1 is the last of the two sounds, so playing it shows that the whole list was taken over
  // and not just its first entry.
  sounds->Play(1, 0, MakeMarkerRef(0));
  EXPECT_NE(sounds->SlotHandle(1)->Get(), nullptr) << "the object's second sound plays";
  EXPECT_EQ(CreateObjectSoundComponent(silent), nullptr);
  EXPECT_FALSE(ObjectHasSoundData(silent));
  EXPECT_EQ(CreateObjectSoundComponent(bare), nullptr);
  // Three objects were asked and one component exists: the refusals for the silent and the bare
  // object left none behind.
  EXPECT_EQ(SoundComponentArray().Count(), 1u);
}

TEST_F(ObjectSoundsTest, AParameterReachesEverySoundOfTheComponentAndNeedsAComponent) {
  Instance& instance = Born(2, 74);
  // Setting a parameter does not create the component, although the object has sound data; the
  // call reports false and changes nothing.
  EXPECT_FALSE(SetObjectSoundParameter(instance, kWindParameter, 3.0f)) << "no component yet";
  SoundComponent* sounds = CreateObjectSoundComponent(instance);
  ASSERT_NE(sounds, nullptr);
  EXPECT_TRUE(SetObjectSoundParameter(instance, kWindParameter, 3.0f)) << "a silent component still answers";
  sounds->Play(0, 0, MakeMarkerRef(0));
  SoundHandle other;
  // This sound is started outside the component and then tracked by it, so the parameter has to
  // reach both the component's own slots and its tracked sounds.
  PlaySoundById(&other, kLongSound);
  TrackedSound* tracked = sounds->Track(other);
  ASSERT_NE(tracked, nullptr);
  EXPECT_TRUE(SetObjectSoundParameter(instance, kWindParameter, 4.5f));
  for (SoundOwner* owner : {sounds->SlotHandle(0)->Get(), other.Get()}) {
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->FloatVariable(kWindParameter), 4.5f);
  }
  EXPECT_EQ(sounds->SlotHandle(1)->Get(), nullptr) << "a silent slot starts nothing";
}

TEST_F(ObjectSoundsTest, AnEventsSoundStartsPlacedAndSetUpAndFollowsOnlyWhenAsked) {
  // The object has no sounds, so CreateObjectSoundComponent would give it no component. One that
  // appears below comes from the request to follow.
  Instance& instance = Born(0, 75);
  instance.position = Vector3{4.0f, 5.0f, 6.0f, 0.0f};
  const Vector3 elsewhere = {-1.0f, 0.0f, 2.0f, 0.0f};
  struct Case {
    const char* name;
    const Vector3* position;
    bool setValue;
    bool follow;
    float expectedX;
  };
  // The order matters, as all cases share one instance. The following case comes last because its
  // component stays, and a later case could not show that it makes none.
  const Case cases[] = {
      {"at the instance, on its own", nullptr, false, false, 4.0f},
      {"at a given place with a value", &elsewhere, true, false, -1.0f},
      {"following the instance", nullptr, true, true, 4.0f},
  };
  for (const Case& c : cases) {
    const uint32_t startedBefore = GetSoundManager().started;
    InstanceSoundStart start;
    start.soundId = kLongSound;
    start.position = c.position;
    // The surface arrives in the sound's integer variable 0, and the value in variable 8 when
    // setValue is set.
    start.surface = 9;
    start.setValue = c.setValue;
    start.value = 33;
    start.follow = c.follow;
    StartInstanceSound(instance, start);
    EXPECT_EQ(GetSoundManager().started, startedBefore + 1) << c.name;
    SoundComponent* sounds = GetSoundComponent(&instance);
    EXPECT_EQ(sounds != nullptr, c.follow) << c.name << ": only a follower makes the component";
    // Without a component there is no tracked sound to look up, so the started counter is what
    // shows that such a sound began.
    if (sounds == nullptr) continue;
    const TrackedSound* tracked = sounds->FirstTracked();
    ASSERT_NE(tracked, nullptr) << c.name;
    // The tracked entry is const here, so the handle is copied and the owner is looked up through
    // the copy.
    SoundHandle line = tracked->handle;
    SoundOwner* owner = line.Get();
    ASSERT_NE(owner, nullptr) << c.name;
    EXPECT_EQ(owner->props.position[0], c.expectedX) << c.name;
    EXPECT_EQ(owner->IntVariable(0), 9) << c.name;
    EXPECT_EQ(owner->IntVariable(8), 33) << c.name;
    EXPECT_EQ(owner->setUp, 1) << c.name;
    EXPECT_EQ(owner->params.flags & kSoundOwnerFrozen, 0u) << c.name << ": it runs";
    // The instance moves from 4 to 7 on x, and the component's Update carries the new position to
    // the sound.
    instance.position.x = 7.0f;
    sounds->Update();
    EXPECT_EQ(owner->props.position[0], 7.0f) << c.name << ": it follows";
  }
  InstanceSoundStart missing;
  missing.soundId = 0xDEAD;
  missing.follow = true;
  // Removes the component left by the following case; otherwise a component found below would say
  // nothing about the unknown sound.
  RemoveSoundComponent(instance.handle.slotIndex);
  StartInstanceSound(instance, missing);
  EXPECT_EQ(GetSoundComponent(&instance), nullptr) << "an unknown sound binds nothing";
}

}  // namespace object_sounds
}  // namespace zyn::test
