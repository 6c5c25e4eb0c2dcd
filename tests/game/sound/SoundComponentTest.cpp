/*
 * Plays, saves, tracks and removes the sounds an instance lists for itself, and checks the results
 * through the slot handles. The fixture packs two silent sounds, hangs a definition list on a new
 * instance and creates the component from that instance's handle. Tests then start slots and step
 * time with Frames, because moves and kills show up on the sound owners once a frame has run. The
 * component table is global state, so it is built anew before and after each test.
 */
#include "game/sound/SoundComponent.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StateStreams.h"
#include "game/sound/PlayerSounds.h"
#include "tests/engine/sound/SoundPlayFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::test {
namespace sound_component {

constexpr uint32_t kLongSound = 5100;    // plays 10 s
constexpr uint32_t kEndingSound = 5101;  // an overlap that turns ending after 0.1 s, its layer 10 s

// An instance whose object lists two sounds (restart modes given per test) in a fresh table.
class SoundComponentTest : public SoundPlayTest {
 protected:
  SoundComponentTest() {
    SoundComponentArray().Construct("SoundComponentArray");
    packer::SoundResourceWriter longSound(kLongSound);
    Place(kLongSound, longSound.Finish(longSound.Silence(10.0f)));
    packer::SoundResourceWriter ending(kEndingSound);
    Place(kEndingSound, ending.Finish(ending.Overlap({ending.Silence(10.0f)}, 0.1f)));
  }
  ~SoundComponentTest() override { SoundComponentArray().Construct("SoundComponentArray"); }

  // Returns the component of a new instance at (1, 2, 3). The list must hang on the instance
  // before the create call, which gets nothing but the slot index and unique id and so has to find
  // the definitions through the instance.
  SoundComponent* Make(std::vector<SoundComponentDefinition> list) {
    // Each object keeps its own list while its component lives.
    const std::vector<SoundComponentDefinition>& definitions = lists.emplace_back(std::move(list));
    SoundComponentEntry& entry = entries.emplace_back();
    entry.count = static_cast<uint32_t>(definitions.size());
    // An empty list gives a count of 0, and data() may then be null, so the count is what says
    // whether there is anything to read.
    entry.definitions = definitions.data();
    Instance& instance = world.Add(77);
    instance.position = Vector3{1.0f, 2.0f, 3.0f, 0.0f};
    GetObjectComponent(&instance)->block.words[static_cast<uint32_t>(ComponentWord::kSound)] = &entry;
    return CreateSoundComponent(instance.handle.slotIndex, instance.handle.uniqueId, nullptr);
  }
  // Runs the component update and then the sound frame, 1/30 s a step: Frames(6) covers 0.2 s.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      UpdateSoundComponents();
      Frame(1.0f / 30.0f);
    }
  }

  ::test::InstanceWorld world;
  // The entries point into these vectors and the instances point at the entries. A std::list never
  // moves its elements, so a second Make in the same test leaves the first component's pointers
  // valid.
  std::list<std::vector<SoundComponentDefinition>> lists;
  std::list<SoundComponentEntry> entries;
};

TEST_F(SoundComponentTest, PlaysAtTheInstanceWithItsSurfaceAndFollowsIt) {
  SoundComponent* sounds = Make({{kLongSound, -1, 0, 0}});
  ASSERT_NE(sounds, nullptr);
  EXPECT_EQ(GetSoundComponent(sounds->GetInstance()), sounds);
  sounds->Play(0, 42, MakeMarkerRef(0));
  SoundOwner* owner = sounds->SlotHandle(0)->Get();
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->IntVariable(0), 42);
  EXPECT_EQ(owner->instance, sounds->GetInstance());
  EXPECT_EQ(owner->props.position[0], 1.0f);
  // The move reaches the sound owner with the next frame, not at the assignment.
  sounds->GetInstance()->position.x = 9.0f;
  Frames(1);
  EXPECT_EQ(owner->props.position[0], 9.0f);
  // A sound still playing is not restarted, whatever the mode.
  sounds->Play(0, 7, MakeMarkerRef(0));
  EXPECT_EQ(sounds->SlotHandle(0)->Get(), owner);
  // The refused play passed 7, so a 42 here shows that it did not touch the running sound's
  // variable either.
  EXPECT_EQ(owner->IntVariable(0), 42);
}

TEST_F(SoundComponentTest, ThePlayersStateControlPlaysEntriesOfHerSoundList) {
  SoundComponent* sounds = Make({{kLongSound, -1, 0, 0}});
  ComponentPlayerSounds player;
  Instance* owner = FirstUsedInstance();  // the newest: the one Make added
  ASSERT_NE(owner, nullptr);
  ASSERT_EQ(GetSoundComponent(owner), sounds);
  // The list has one entry, so 0 is the sole valid index; -1 and 1 lie just outside on both sides
  // and must start nothing.
  player.PlaySoundListEntry(*owner, -1);
  player.PlaySoundListEntry(*owner, 1);  // past the list
  EXPECT_EQ(sounds->SlotHandle(0)->Get(), nullptr);
  player.PlaySoundListEntry(*owner, 0);
  EXPECT_NE(sounds->SlotHandle(0)->Get(), nullptr);
  Instance& silent = world.Add(78);  // no sound component
  // Nothing is expected here beyond the call returning for an instance that has no component.
  player.PlaySoundListEntry(silent, 0);
}

TEST_F(SoundComponentTest, RestartModesOfAnEndingSound) {
  // The third value of a definition is the restart mode; the three slots differ in nothing else.
  SoundComponent* sounds = Make({{kEndingSound, -1, 0, 0}, {kEndingSound, -1, 1, 0}, {kEndingSound, -1, 3, 0}});
  for (uint32_t i = 0; i < 3; ++i) sounds->Play(i, 0, MakeMarkerRef(0));
  SoundOwner* before[3];
  for (uint32_t i = 0; i < 3; ++i) before[i] = sounds->SlotHandle(i)->Get();
  // Six frames are 0.2 s, past the 0.1 s at which the overlap turns ending and well short of its
  // 10 s layer. The sounds are thus ending but still alive when they are played again.
  Frames(6);
  ASSERT_EQ(before[0]->GetState(), kSoundEnding);
  // Slot 1 is about to receive another sound, so a separate handle watches whether the old one
  // survives.
  SoundHandle handedOver;
  handedOver.Set(before[1]);
  for (uint32_t i = 0; i < 3; ++i) sounds->Play(i, 0, MakeMarkerRef(0));
  // Mode 0 stopped the old sound and started a new one; mode 1 left the old one on the
  // tracked list and started a new one; mode 3 keeps the ending sound.
  EXPECT_NE(sounds->SlotHandle(0)->Get(), nullptr);
  EXPECT_NE(sounds->SlotHandle(0)->Get(), before[0]);
  EXPECT_NE(sounds->SlotHandle(1)->Get(), before[1]);
  ASSERT_NE(sounds->FirstTracked(), nullptr);
  EXPECT_EQ(const_cast<TrackedSound*>(sounds->FirstTracked())->handle.Get(), before[1]);
  EXPECT_EQ(sounds->SlotHandle(2)->Get(), before[2]);
  // The handed-over sound has to outlast a component update too, not just the call that moved it.
  Frames(1);
  EXPECT_NE(handedOver.Get(), nullptr) << "the handed-over sound goes on";
}

TEST_F(SoundComponentTest, OutOfRangeIndicesAndMissingSoundsLeaveSlotsEmpty) {
  // Neither id was placed by the fixture, so both slots exist but find no sound to play.
  SoundComponent* sounds = Make({{0, -1, 0, 0}, {999999, -1, 0, 0}});
  sounds->Play(0, 0, MakeMarkerRef(0));
  sounds->Play(1, 0, MakeMarkerRef(0));
  sounds->Play(2, 0, MakeMarkerRef(0));
  sounds->Stop(5, kSoundStopKill);
  EXPECT_EQ(sounds->SlotHandle(0)->Get(), nullptr);
  EXPECT_EQ(sounds->SlotHandle(1)->Get(), nullptr);
  // Slots 0 and 1 return a handle that is empty. Index 2 is past the list, so here the handle
  // pointer itself is null and must not be dereferenced.
  EXPECT_EQ(sounds->SlotHandle(2), nullptr);
  // No definitions: no slots.
  SoundComponent* silent = Make({});
  ASSERT_NE(silent, nullptr);
  EXPECT_EQ(silent->SoundCount(), 0u);
  silent->Play(0, 0, MakeMarkerRef(0));
}

TEST_F(SoundComponentTest, DefaultAttachmentAndMarkerRefs) {
  SoundComponent* sounds = Make({{kLongSound, -1, 0, 0}});
  sounds->Play(0, 0, kDefaultAttachmentRef);
  const MarkerRef none = MakeMarkerRef(-1);
  EXPECT_EQ(none.kind, 0);
  EXPECT_EQ(none.index, 0xFFFF);
  const MarkerRef segment = MakeMarkerRef(3);
  EXPECT_EQ(segment.kind, MarkerRef::kSegment);
  EXPECT_EQ(segment.index, 3);
  // The saved marker is the definition's attachment: kind 0, index -1.
  uint8_t buffer[64] = {};
  StateWriter writer(buffer, sizeof buffer);
  sounds->SaveState(writer);
  // Four bytes come first, then one for the slot, then two four-byte values because the slot is
  // playing: 13 in all. The marker is the first of the two, at bytes 5 to 8, with its kind in byte
  // 5 and its index in bytes 7 and 8.
  ASSERT_EQ(writer.Length(), 4u + 1u + 4u + 4u);
  EXPECT_EQ(buffer[5], 0);
  EXPECT_EQ(buffer[7], 0xFF);
  EXPECT_EQ(buffer[8], 0xFF);
  // Without an instance the emitter sits at zero; index 0 is the instance's position.
  EXPECT_EQ(SoundComponentEmitterPosition(nullptr, segment).x, 0.0f);
  EXPECT_EQ(SoundComponentEmitterPosition(sounds->GetInstance(), MakeMarkerRef(0)).y, 2.0f);
}

TEST_F(SoundComponentTest, SaveAndLoadRestartOnlyThePlayingSlots) {
  SoundComponent* sounds = Make({{kLongSound, -1, 0, 0}, {kLongSound, -1, 0, 0}});
  sounds->Play(1, 13, MakeMarkerRef(2));
  uint8_t buffer[64] = {};
  StateWriter writer(buffer, sizeof buffer);
  sounds->SaveState(writer);
  // The silent slot 0 adds its one byte and no values, so two slots with one playing take 14
  // bytes.
  ASSERT_EQ(writer.Length(), 4u + 1u + 1u + 4u + 4u);
  sounds->StopAll(kSoundStopKill);
  // The handle is read as empty after a frame has run, so the load below starts from silence.
  Frames(1);
  EXPECT_EQ(sounds->SlotHandle(1)->Get(), nullptr);
  StateReader reader(buffer, writer.Length());
  sounds->LoadState(reader);
  EXPECT_EQ(sounds->SlotHandle(0)->Get(), nullptr);
  SoundOwner* restarted = sounds->SlotHandle(1)->Get();
  ASSERT_NE(restarted, nullptr);
  EXPECT_EQ(restarted->IntVariable(0), 13);
  // A stream cut anywhere restarts at most what it fully holds.
  for (uint32_t length = 0; length < writer.Length(); ++length) {
    sounds->StopAll(kSoundStopKill);
    Frames(1);
    StateReader cut(buffer, length);
    sounds->LoadState(cut);
    EXPECT_EQ(sounds->SlotHandle(1)->Get(), nullptr) << length;
  }
}

TEST_F(SoundComponentTest, TrackedSoundsFollowAndLeaveWhenDone) {
  SoundComponent* sounds = Make({{kLongSound, -1, 0, 0}});
  SoundHandle line;
  // This sound is started outside the component, which takes it over through Track and gives it no
  // slot.
  PlaySoundById(&line, kLongSound);
  TrackedSound* tracked = sounds->Track(line);
  tracked->SetFollow(MakeMarkerRef(0));
  // SetFollow ties the sound to the instance at once; the position follows with the frame below.
  EXPECT_EQ(line.Get()->instance, sounds->GetInstance());
  sounds->GetInstance()->position.z = -4.0f;
  Frames(1);
  EXPECT_EQ(line.Get()->props.position[2], -4.0f);
  line.Get()->Stop(kSoundStopKill);
  Frames(2);
  EXPECT_EQ(sounds->FirstTracked(), nullptr);
}

TEST_F(SoundComponentTest, RemovalStopsItsSoundsAndFreesTheSlot) {
  SoundComponent* sounds = Make({{kLongSound, -1, 0, 0}});
  sounds->Play(0, 0, MakeMarkerRef(0));
  // The copy is needed because the slot's own handle belongs to the component that is about to go.
  // The slot index is fetched beforehand for the same reason.
  SoundHandle slotSound = *sounds->SlotHandle(0);
  const uint32_t slot = sounds->GetInstance()->handle.slotIndex;
  RemoveSoundComponent(slot);
  // An owner of 0 marks a free slot in the table.
  EXPECT_EQ(SoundComponentArray().OwnerOf(slot), 0u);
  Frames(2);
  EXPECT_EQ(slotSound.Get(), nullptr);
  // A second component for a taken slot is refused; an empty id too.
  EXPECT_EQ(CreateSoundComponent(0, 0, nullptr), nullptr);
}

}  // namespace sound_component
}  // namespace zyn::test
