// The instance layer's sound seams as the game installs them: a piece gets its object's sound
// component, an instance's state record restarts what its component played, fragment
// commands and sound events play on the instance, and cloth and multibody wind reach its
// sounds.
#include "game/shell/objectmodel/GameSoundParts.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceStateParts.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/events/EventHandlerParts.h"
#include "engine/instance/events/FragmentCommandParts.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/InstanceLightBirthSteps.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/streaming/StateStreams.h"
#include "engine/sound/SoundMixTable.h"
#include "engine/world/units/UnitPartServices.h"
#include "game/physics/GameInstanceLinks.h"
#include "game/physics/cloth/ClothParts.h"
#include "game/physics/components/BendieParts.h"
#include "game/shell/objectmodel/GameClothParts.h"
#include "game/sound/SoundComponent.h"
#include "game/sound/SwaySounds.h"
#include "tests/engine/sound/SoundPlayFixture.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"

namespace zyn::test {
namespace game_sound_parts {

constexpr uint32_t kLongSound = 5300;  // plays 10 s
constexpr uint32_t kWindParameter = 11;

// Object data whose component list names two sounds.
struct TwoSoundObject {
  // The raw pointers form a chain from the object data to the component list, from there to the
  // sound entry and on to the two definitions. Each link lives on the heap, and members are
  // destroyed in reverse order, so the data goes first and the definitions last and no link points
  // at freed memory.
  TwoSoundObject() {
    // Both slots name the same sound, so a test tells them apart by slot index and not by sound
    // id.
    definitions[0] = definitions[1] = {kLongSound, -1, 0, 0};
    entry->count = 2;
    entry->definitions = definitions.get();
    list->key = ComponentKey(kSoundComponentName);
    list->data = entry.get();
    data->componentEntryCount = 1;
    data->componentEntries = list.get();
  }
  std::unique_ptr<SoundComponentDefinition[]> definitions = std::make_unique<SoundComponentDefinition[]>(2);
  std::unique_ptr<SoundComponentEntry> entry = std::make_unique<SoundComponentEntry>();
  std::unique_ptr<ComponentDefinitionEntry> list = std::make_unique<ComponentDefinitionEntry>();
  std::unique_ptr<ObjectData> data = std::make_unique<ObjectData>();
};

class GameSoundPartsTest : public SoundPlayTest {
 protected:
  // The member initialisers have already run when this body starts, so the service references
  // below hold what was installed before InstallGameSoundParts replaced it.
  GameSoundPartsTest() {
    SoundComponentArray().Construct("SoundComponentArray");
    packer::SoundResourceWriter longSound(kLongSound);
    Place(kLongSound, longSound.Finish(longSound.Silence(10.0f)));
    InstallGameSoundParts();
  }
  // Every slot a test here may have changed is given back its earlier service, the cloth slot
  // included, which only one test replaces. The sound component array is emptied last so that no
  // component reaches the next test.
  ~GameSoundPartsTest() override {
    InstanceLightBirthStepsSlot().Install(light_);
    InstanceStatePartsSlot().Install(state_);
    FragmentCommandPartsSlot().Install(fragments_);
    EventHandlerPartsSlot().Install(events_);
    ClothPartsSlot().Install(cloth_);
    UnitPartServicesSlot().Install(unitParts_);
    BendiePartsSlot().Install(bendies_);
    SoundComponentArray().Construct("SoundComponentArray");
  }

  // A piece of the object: born without its component block, its sounds made by the step.
  Instance& Piece(uint32_t id) {
    Instance& instance = world.Add(id);
    // The object data must be set before the step runs, since the step takes the sound list from
    // it. An instance without object data gets no component.
    instance.objectData = object.data.get();
    InstanceLightBirthStepsSlot().Get().CreateSound(instance);
    return instance;
  }

  // These references are taken while the fixture's members are built, before the game's parts go
  // in. Reading a slot later would give the game's own service, and the destructor would then
  // restore nothing.
  InstanceLightBirthSteps& light_ = InstanceLightBirthStepsSlot().Get();
  InstanceStateParts& state_ = InstanceStatePartsSlot().Get();
  FragmentCommandParts& fragments_ = FragmentCommandPartsSlot().Get();
  EventHandlerParts& events_ = EventHandlerPartsSlot().Get();
  ClothParts& cloth_ = ClothPartsSlot().Get();
  UnitPartServices& unitParts_ = UnitPartServicesSlot().Get();
  BendieParts& bendies_ = BendiePartsSlot().Get();
  ::test::InstanceWorld world;
  TwoSoundObject object;
};

TEST_F(GameSoundPartsTest, APieceGetsItsObjectsSoundsAndFragmentCommandsPlayAndStopThem) {
  Instance& piece = Piece(81);
  SoundComponent* sounds = GetSoundComponent(&piece);
  ASSERT_NE(sounds, nullptr);
  EXPECT_EQ(sounds->SoundCount(), 2u);
  FragmentCommandParts& parts = FragmentCommandPartsSlot().Get();
  // This plays slot 1 at bone 0 without the segment remap. Slot 0 must stay silent, which shows
  // that the index picks one sound of the list.
  parts.PlaySound(piece, 1, 0, false);
  SoundOwner* owner = sounds->SlotHandle(1)->Get();
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->instance, &piece);
  EXPECT_EQ(sounds->SlotHandle(0)->Get(), nullptr);
  // The list has two sounds, so 0 and 1 are the valid indices. Both 7 and -1 are ignored.
  parts.PlaySound(piece, 7, 0, false);  // past the list: nothing
  parts.PlaySound(piece, -1, 0, false);
  parts.StopSound(piece, 1, kSoundStopKill);
  // The handle is read after a frame has been stepped, not straight after the stop call.
  Frame(1.0f / 30.0f);
  EXPECT_EQ(sounds->SlotHandle(1)->Get(), nullptr) << "stopped";
  Instance& bare = world.Add(82);  // no object data: no component, and commands do nothing
  InstanceLightBirthStepsSlot().Get().CreateSound(bare);
  parts.PlaySound(bare, 0, 0, false);
  EXPECT_EQ(GetSoundComponent(&bare), nullptr);
}

TEST_F(GameSoundPartsTest, AnInstancesStateRestartsWhatItsSoundComponentPlayed) {
  Instance& piece = Piece(83);
  // Slot 1 plays with the value 12, which is read back below as the sound's integer variable 0.
  // The record must keep both the slot and the value.
  GetSoundComponent(&piece)->Play(1, 12, MakeMarkerRef(0));
  std::vector<uint8_t> buffer(4096);
  StateWriter writer(buffer.data(), static_cast<uint32_t>(buffer.size()));
  ASSERT_TRUE(piece.SaveState(writer));
  // The component is taken away and its absence checked before the load, so whatever plays
  // afterwards can only come from the saved record.
  RemoveSoundComponent(piece.handle.slotIndex);
  ASSERT_EQ(InstanceStatePartsSlot().Get().FindSound(piece, false), nullptr);
  StateReader reader(buffer.data(), static_cast<uint32_t>(buffer.size()));
  piece.LoadState(reader);
  SoundComponent* sounds = GetSoundComponent(&piece);
  ASSERT_NE(sounds, nullptr) << "made for the saved state";
  SoundOwner* owner = sounds->SlotHandle(1)->Get();
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->IntVariable(0), 12);
  // Slot 0 was silent when the state was saved, so loading must not start it.
  EXPECT_EQ(sounds->SlotHandle(0)->Get(), nullptr);
}

TEST_F(GameSoundPartsTest, ASoundEventFollowsTheInstanceAndClothAndMultibodyWindReachItsSounds) {
  Instance& piece = Piece(84);
  SoundEvent event;
  event.soundId = kLongSound;
  event.flags = SoundEvent::kFollowSegment;
  // The value 5 arrives as integer variable 0 of the sound. A sound started by an event is found
  // through the component's tracked list and not through a slot of the object's list.
  EventHandlerPartsSlot().Get().StartSound(piece, event, nullptr, 5, false, 0, false);
  SoundComponent* sounds = GetSoundComponent(&piece);
  ASSERT_NE(sounds, nullptr);
  ASSERT_NE(sounds->FirstTracked(), nullptr);
  // The handle is copied and resolved anew at each check, so a sound that had ended would show as
  // null.
  SoundHandle line = sounds->FirstTracked()->handle;
  ASSERT_NE(line.Get(), nullptr);
  EXPECT_EQ(line.Get()->IntVariable(0), 5);
  // The fixture installs only the sound parts, so the cloth parts are added here. The destructor
  // puts the earlier ones back.
  InstallGameClothParts();
  ClothPartsSlot().Get().SetSoundWind(piece, 2.5f);
  EXPECT_EQ(line.Get()->FloatVariable(kWindParameter), 2.5f);
  GameInstanceLinks links;
  // Cloth and multibody write the same parameter of the same sound, so 6 replaces the 2.5 set by
  // the cloth.
  EXPECT_TRUE(links.SetSoundParameter(piece, kWindParameter, 6.0f));
  EXPECT_EQ(line.Get()->FloatVariable(kWindParameter), 6.0f);
  Instance& bare = world.Add(85);
  EXPECT_FALSE(links.SetSoundParameter(bare, kWindParameter, 6.0f)) << "no sound component: the body skips the rest";
}

TEST_F(GameSoundPartsTest, APassOfPartWaitsPausesTheWaitSoundsAndItsEndResumesThem) {
  UnitPartServices& services = UnitPartServicesSlot().Get();
  // The pause state is shared by the whole process, so it is cleared before the first check and
  // again at the end. In between it goes from 0 to 1 on the pause and to 2 when the waits end.
  ClearSoundPauseState();
  services.EndPartWaits(false);
  EXPECT_EQ(GetSoundPauseState(), 0) << "nothing was paused: nothing resumes";
  services.PauseWaitSound();
  EXPECT_EQ(GetSoundPauseState(), 1);
  services.EndPartWaits(true);
  EXPECT_EQ(GetSoundPauseState(), 2);
  ClearSoundPauseState();
}

// A prop that sways hard plays one sway sound at its place with the sway strength; calmed
// down it stops it. A sound resource that is not there plays nothing.
TEST_F(GameSoundPartsTest, ABendablePropPlaysItsSwaySoundWhileItSwaysHard) {
  BendieParts& parts = BendiePartsSlot().Get();
  Instance& prop = world.Add(86);
  prop.position = Vector3{3.0f, 4.0f, 5.0f, 0.0f};
  parts.PlaySway(prop, kLongSound, 0.4f);
  SoundOwner* sway = FindSwaySound(prop);
  ASSERT_NE(sway, nullptr);
  EXPECT_EQ(sway->params.flags & kSoundOwnerFrozen, 0u);
  EXPECT_EQ(sway->FloatVariable(kSwayStrengthParameter), 0.4f);
  // The prop moves from 3 to 7 before the second call, so a position of 7 shows that the sound's
  // place is brought up to date and not kept from the start.
  prop.position.x = 7.0f;
  Frame(1.0f / 30.0f);
  parts.PlaySway(prop, kLongSound, 0.9f);
  EXPECT_EQ(FindSwaySound(prop), sway) << "one sway sound while it plays";
  // One owner with the new strength of 0.9 means the second call updated the running sound instead
  // of starting another.
  EXPECT_EQ(SoundOwnerCount(), 1u);
  EXPECT_EQ(sway->FloatVariable(kSwayStrengthParameter), 0.9f);
  EXPECT_EQ(sway->props.positional, 1u);
  EXPECT_EQ(sway->props.position[0], 7.0f) << "it follows the prop";
  EXPECT_EQ(sway->props.position[2], 5.0f);

  parts.StopSway(prop);
  EXPECT_EQ(FindSwaySound(prop), nullptr);
  // The prop loses its sway sound at once, but the sound's owner may take some frames to go. Ten
  // frames are about a third of a second, far less than the sound's 10 s, so it cannot simply have
  // played out.
  for (int frame = 0; frame < 10 && SoundOwnerCount() != 0; ++frame) Frame(1.0f / 30.0f);
  EXPECT_EQ(SoundOwnerCount(), 0u) << "stopped";
  Instance& other = world.Add(87);
  parts.PlaySway(other, kLongSound + 1, 0.9f);
  EXPECT_EQ(FindSwaySound(other), nullptr);
  parts.StopSway(other);
}

// Sounds at a bone go through the current model's segment remap (2..4 <-> 10..12): a
// fragment command's when it asks, a sound event's when it gives no place and its remap flag
// is clear.
TEST_F(GameSoundPartsTest, SoundsAtABoneTakeTheModelsSegmentRemap) {
  constexpr uint32_t kRemappedObject = 330;
  packer::ObjectContents contents = ::test::ObjectOf(kRemappedObject);
  packer::ObjectModelContents model;
  model.bones = {{{0.0f, 0.0f, 1.0f, 0.0f}, -1}};
  // The entry pairs three segments starting at 2 with three starting at 10. Segment 3 becomes 3 -
  // 2 + 10 = 11 and segment 4 becomes 12.
  model.segmentRemap = {{2, 10, 3}};
  contents.models = {model};
  ::test::ResidentObject resident(contents);
  // The piece's object data takes the id of the resident object, which ties the piece to the model
  // that holds the remap.
  object.data->objectId = kRemappedObject;
  // The tables the instance world leaves alone are emptied before and after.
  struct MeshTables {
    MeshTables() { Construct(); }
    ~MeshTables() { Construct(); }
    static void Construct() {
      MeshComponentTable().Construct("MeshComponentArray");
      HierarchyComponentTable().Construct("HierarchyComponentArray");
      TransformComponentTable().Construct("TransformComponentArray");
    }
  } meshTables;
  // The guard above is declared after the resident object and so is destroyed before it: the
  // component tables are emptied while the model still exists, also when a failed assertion leaves
  // the test early.
  Instance& piece = Piece(88);
  HierarchyComponent::Create(piece);
  TransformComponent::Create(piece);
  // The remap belongs to the current model, so the mesh component has to select model 0 before any
  // sound is played.
  MeshComponent::Create(piece)->SetModel(0);
  SoundComponent* sounds = GetSoundComponent(&piece);
  ASSERT_NE(sounds, nullptr);

  FragmentCommandParts& fragments = FragmentCommandPartsSlot().Get();
  // Both slots ask for bone 3 and differ only in the last argument, so 11 against 3 is the effect
  // of the remap alone.
  fragments.PlaySound(piece, 0, 3, true);
  fragments.PlaySound(piece, 1, 3, false);
  EXPECT_EQ(sounds->SlotMarker(0)->index, 11);
  EXPECT_EQ(sounds->SlotMarker(1)->index, 3) << "not asked";

  const Vector3 place{1.0f, 2.0f, 3.0f, 0.0f};
  // All three cases use segment 4. Only the one with neither a place nor the remap flag gives 12;
  // a place or a set flag is enough to keep 4.
  const struct {
    const Vector3* position;
    bool remapFlag;
    uint16_t segment;
  } cases[] = {{nullptr, false, 12}, {nullptr, true, 4}, {&place, false, 4}};
  for (const auto& c : cases) {
    SoundEvent event;
    event.soundId = kLongSound;
    event.segment = 4;
    event.flags = SoundEvent::kFollowSegment;
    EventHandlerPartsSlot().Get().StartSound(piece, event, c.position, 0, false, 0, c.remapFlag);
    // No frame passes between the cases and the sounds last 10 s, so the earlier ones are still
    // there. The first tracked sound must be the newest, or the second case would still find the
    // 12 of the first.
    ASSERT_NE(sounds->FirstTracked(), nullptr);
    EXPECT_EQ(sounds->FirstTracked()->marker.index, c.segment) << c.remapFlag << (c.position != nullptr);
  }
}

}  // namespace game_sound_parts
}  // namespace zyn::test
