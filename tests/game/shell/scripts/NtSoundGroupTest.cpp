// NtSoundGroup: a value names a mix-table entry; its natives read the live volume, pitch and
// level two and move them through the entry's fades; an index outside the table reads 0 and
// moves nothing.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Ptr32.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/sound/SoundContext.h"
#include "engine/sound/SoundMixTable.h"
#include "game/shell/scripts/natives/NtSoundGroup.h"
#include "tests/game/shell/scripts/NativeWords.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/SoundInfoWriter.h"

namespace zyn::test {
namespace {

class NtSoundGroupTest : public ::testing::Test {
 protected:
  NtSoundGroupTest() {
    packer::SoundInfoSource info;
    // The order of the names gives the indices used below: master is 0, sfx is 1 and music is 2.
    for (const char* name : {"master", "sfx", "music"}) {
      packer::SoundMixEntrySource entry;
      entry.name = name;
      info.entries.push_back(entry);
    }
    // The table is built from entries inside this record, so the record is a member and the
    // destructor clears the table before the record goes.
    record = std::make_unique<::test::LowPlacedLayout>(packer::SoundInfoRecord(info));
    auto* sound = record->As<GlobalSoundInfo>(0);
    GetSoundMixTable().Build(sound->entries, sound->entryCount, sound->defaults);
  }
  ~NtSoundGroupTest() override {
    GetSoundMixTable().Clear();
    UpdateSoundContexts();
  }
  float Call(uint32_t group, uint32_t position, std::initializer_list<uint32_t> arguments = {}) {
    const std::vector<uint32_t> words(arguments);
    uint32_t self = group;
    uint32_t result = 0;
    // A group value is nothing but its index, so the address of a local word serves as the value.
    // The position indexes the table directly, which holds only while the natives are listed in
    // position order.
    SoundGroupNatives()[position].thunk(&self, static_cast<uint32_t>(words.size()), words.data(), &result);
    return ::test::WordFloat(result);
  }

  std::unique_ptr<::test::LowPlacedLayout> record;
};

TEST_F(NtSoundGroupTest, ValuesAreTheEntrysLiveParameters) {
  SoundMixEntry* sfx = GetSoundMixTable().Entry(1);
  // The three values differ, so a native that read a neighbouring field would fail its case.
  sfx->live = {0.5f, -2.0f, 0.25f, 1.0f, 0};
  struct Case {
    uint32_t position;
    float value;
  };
  for (const Case& c : {Case{1, 0.5f}, Case{2, -2.0f}, Case{3, 0.25f}}) {
    EXPECT_EQ(Call(1, c.position), c.value) << c.position;
    // The table has three entries, so index 77 finds none and reads 0 instead of memory past the
    // end.
    EXPECT_EQ(Call(77, c.position), 0.0f) << "outside the table";
  }
}

TEST_F(NtSoundGroupTest, MovesAreFadesAndTheLastOneHolds) {
  SoundMixTable& table = GetSoundMixTable();
  SoundMixEntry* music = table.Entry(2);
  Call(2, 4, {::test::FloatWord(0.2f), ::test::FloatWord(1.0f)});
  Call(2, 4, {::test::FloatWord(0.0f), ::test::FloatWord(1.0f)});  // replaces the first
  // One second completes the second fade. Had the first survived, the volume would be 0.2.
  table.Update(1.0f);
  EXPECT_EQ(music->live.volume, 0.0f);
  Call(2, 7, {::test::FloatWord(0.0f), ::test::FloatWord(0.5f)});  // delta 0: a move to where it is
  // Half of the 0.5 seconds has passed. The target is the current volume plus the delta, 0 + 0, so
  // the volume is already right midway.
  table.Update(0.25f);
  EXPECT_EQ(music->live.volume, 0.0f);
  Call(2, 8, {::test::FloatWord(3.0f), ::test::FloatWord(0.0f)});
  Call(2, 6, {::test::FloatWord(0.5f), ::test::FloatWord(0.0f)});
  // Fades of 0 seconds still wait for an update, and any step is long enough to finish them.
  table.Update(0.1f);
  EXPECT_EQ(music->live.pitch, 3.0f);
  EXPECT_EQ(music->live.levelTwo, 0.5f);
  Call(1000, 4, {::test::FloatWord(0.0f), ::test::FloatWord(0.0f)});  // outside: no move
  table.Update(0.1f);
  // Group 1000 names no entry, so the volume of sfx keeps its starting 1 and is not pulled to 0.
  EXPECT_EQ(table.Entry(1)->live.volume, 1.0f);
}

TEST_F(NtSoundGroupTest, SameGroupComparesIndices) {
  auto* other = static_cast<uint32_t*>(ScriptAlloc(sizeof(uint32_t)));
  // Index 3 lies outside the three-entry table, yet it compares like any other number: no entry is
  // looked up.
  for (uint32_t index : {2u, 3u}) {
    *other = index;
    const uint32_t word = Ptr32<uint32_t>(other).Word();
    uint32_t self = 2;
    uint32_t result = 0xFF;
    SoundGroupNatives()[0].thunk(&self, 1, &word, &result);
    EXPECT_EQ(result & 0xFF, index == 2 ? 1u : 0u) << index;
  }
  uint32_t self = 2;
  uint32_t result = 0xFF;
  SoundGroupNatives()[0].thunk(&self, 0, nullptr, &result);
  EXPECT_EQ(result, 0xFFu) << "no argument: nothing";
  ScriptFree(other);
}

}  // namespace
}  // namespace zyn::test
