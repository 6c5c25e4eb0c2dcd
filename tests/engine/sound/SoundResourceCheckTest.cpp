// The check sound resources pass before their graphs are built: every record, block, array and
// curve the root reaches lies inside the resource; a resource that fails builds nothing.
#include "engine/sound/SoundSections.h"
#include "engine/sound/plex/SoundResourceCheck.h"
#include "tests/engine/sound/SoundPlayFixture.h"

namespace zyn::test {
namespace {

using packer::SoundResourceWriter;

// A resource with every kind of node the check walks.
packer::ByteLayout EveryKind(uint32_t id) {
  SoundResourceWriter sound(id);
  const uint32_t wave = sound.Wave(1);
  const uint32_t quiet = sound.Silence(1.0f);
  const uint32_t env = sound.Envelope(wave, {{.target = 0, .points = {{0, 1}, {1, 0}}}});
  packer::SoundControllerSource controller;
  controller.curve = {{0.0f, 0.0f}, {1.0f, 1.0f}};
  const uint32_t gate = sound.Reaction(env, 1, {controller});
  const uint32_t assign = sound.Assignment(gate, {});
  const uint32_t effect = sound.Effect(quiet, 8, {5000.0f, 1.0f});
  const uint32_t pick = sound.RandomList({assign, effect}, 0, {1, 2});
  const uint32_t list = sound.Sequence({pick, sound.Indirection(quiet)}, 1);
  const uint32_t sel = sound.Selector(1, 2, {{5, 1}});
  const uint32_t mat = sound.MaterialList({{5, 1}});
  return sound.Finish(sound.Overlap({list, sel, mat, sound.Oscillator(440, 1, 0), sound.Reference(9)}, -1.0f, 4,
                                    {{0.5f, 0.1f}}));
}

const char* Check(const packer::ByteLayout& layout) {
  ::test::LowPlacedLayout placed(layout);
  return CheckSoundResource(placed.As<uint8_t>(0), static_cast<uint32_t>(placed.size()));
}

TEST(SoundResourceCheckTest, ASoundResourcePasses) { EXPECT_EQ(Check(EveryKind(1)), nullptr); }

TEST(SoundResourceCheckTest, ResourcesThatReachOutsideThemselvesFail) {
  const packer::ByteLayout good = EveryKind(1);
  // Every pointer word in turn pointed past the end, then off its alignment; the record the
  // root was copied from is reached by nothing, so its word is never read.
  uint32_t rootBlock = 0;
  for (const packer::RecordPointer& pointer : good.pointers) {
    if (pointer.offset == 4) rootBlock = pointer.target;
  }
  for (size_t i = 0; i < good.pointers.size(); ++i) {
    if (good.pointers[i].target == rootBlock && good.pointers[i].offset != 4) continue;
    packer::ByteLayout bad = good;
    bad.pointers[i].target = static_cast<uint32_t>(bad.bytes.size()) - 2;
    EXPECT_NE(Check(bad), nullptr) << "pointer " << i << " at " << good.pointers[i].offset;
    bad.pointers[i].target = good.pointers[i].target + 1;
    EXPECT_NE(Check(bad), nullptr) << "misaligned pointer " << i;
  }
  // Counts larger than their arrays.
  SoundResourceWriter sound(2);
  const uint32_t quiet = sound.Silence(1.0f);
  const uint32_t seq = sound.Sequence({quiet}, 1);
  packer::ByteLayout big = sound.Finish(seq);
  std::memcpy(&big.bytes[big.pointers.back().target], "\xFF\xFF\x00\x00", 4);  // the root's list: 65535 entries
  EXPECT_NE(Check(big), nullptr);
  EXPECT_NE(Check(packer::ByteLayout{}), nullptr) << "no root";
}

class SoundResourceTypeTest : public SoundPlayTest {};

TEST_F(SoundResourceTypeTest, ARefusedResourceBuildsNothing) {
  SoundResourceWriter sound(400);
  const uint32_t quiet = sound.Silence(1.0f);
  packer::ByteLayout bad = sound.Finish(sound.Sequence({quiet}, 1));
  bad.pointers.back().target = 2;  // misaligned: inside, but not a record
  Place(400, bad);
  SoundResourceType type;
  type.OnConstruct(400);
  EXPECT_EQ(Play(400), nullptr);
  // A sound resource about to go stops the graphs built from it first.
  SoundResourceWriter good(401);
  Place(401, good.Finish(good.Silence(5.0f)));
  ASSERT_NE(Play(401), nullptr);
  type.OnRelease(401);
  EXPECT_EQ(handle.Get(), nullptr);
}

}  // namespace
}  // namespace zyn::test
