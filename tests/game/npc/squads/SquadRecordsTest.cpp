/*
 * Checks the squads' binary records byte by byte: the settings block with its optional choice
 * list, and the squad data record with its use and spawn lists. The tests build a good record in
 * memory, confirm that it reads, then change one count, pointer or size and expect a refusal.
 * Settings are read in place, so a record must outlive the settings made from it, and later writes
 * to it take effect at once. The weighted choice test relies on this to change weights under a
 * living squad.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/memory/MemorySystem.h"
#include "game/npc/squads/SquadDataRecord.h"
#include "game/npc/squads/SquadSettings.h"
#include "tests/game/npc/squads/SquadFixture.h"

namespace {

using namespace squad_settings;

// Pointer words in a record are 32 bits wide, so only the low half of an address is stored. The
// reader has to get back to the full pointer, which the choice-list test compares.
uint32_t LowWord(const void* at) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(at)); }

TEST(SquadSettingsTest, TheBlockIsReadInPlaceWithBothNamesOfASharedWord) {
  test::SquadRecordBytes record;
  // SetFloat and SetByte take offsets within the block, while SetAt takes one from the start of
  // the record and writes the width of its value's type, hence the explicit int32_t below.
  record.SetFloat(kLeaderMargin, 10.0f);
  record.SetFloat(kTurnEndLock, 4.5f);
  record.SetByte(kMostMembers, 6);
  record.SetAt(kBlockStart + kGatherLayer, int32_t{3});
  SquadSettings settings;
  const char* why = nullptr;
  ASSERT_TRUE(SquadSettings::Read(record.Record(), &settings, &why)) << why;
  EXPECT_EQ(settings.Float(kLeaderMargin), 10.0f);
  EXPECT_EQ(settings.Float(kTargetForgetDelay), 4.5f) << "one word, two uses";
  EXPECT_EQ(settings.Byte(kMostMembers), 6);
  EXPECT_EQ(settings.Int(kGatherLayer), 3) << "the last word of the block";
  EXPECT_EQ(settings.ChoiceList(), nullptr) << "a record that ends with the block has no choice list";
  record.SetFloat(kThreatSettings, -2.0f);
  EXPECT_EQ(*settings.ThreatSettings(), -2.0f) << "read in place: later writes show";
}

TEST(SquadSettingsTest, ARecordCutShortOrAChoiceListOutsideItIsRefused) {
  // Six extra words are 24 bytes: 4 for the choice-list word and 20 for the list itself.
  test::SquadRecordBytes whole(sizeof(uint32_t) * 6);
  SquadSettings settings;
  const char* why = nullptr;
  // Cut one byte short of the block's last word.
  EXPECT_FALSE(SquadSettings::Read(whole.Record().first(kBlockStart + kBlockSize - 1), &settings, &why));
  EXPECT_NE(std::string(why).find("cut short"), std::string::npos);
  // An empty span must be refused by its size alone, before a byte of it is read.
  EXPECT_FALSE(SquadSettings::Read({}, &settings, &why));

  // A choice list of one entry needs 4 + 12 bytes after the offset word: 20 are there.
  const size_t listAt = kChoiceListAt + sizeof(uint32_t);
  whole.SetAt(kChoiceListAt, LowWord(whole.data() + listAt));
  whole.SetAt(listAt, uint32_t{1});
  ASSERT_TRUE(SquadSettings::Read(whole.Record(), &settings, &why)) << why;
  EXPECT_EQ(settings.ChoiceList(), reinterpret_cast<const uint8_t*>(whole.data() + listAt));
  // Two entries need 4 + 2 x 12 = 28 bytes, more than the 20 there are. Only the count changes, so
  // the pointer that has just passed cannot be the reason.
  whole.SetAt(listAt, uint32_t{2});
  EXPECT_FALSE(SquadSettings::Read(whole.Record(), &settings, &why)) << "two entries run past the record";
  // The address one past the last byte is the nearest one outside: not even the count fits there.
  whole.SetAt(kChoiceListAt, LowWord(whole.data() + whole.size()));
  EXPECT_FALSE(SquadSettings::Read(whole.Record(), &settings, &why)) << "the list starts past the record";
}

// Two choices of weights 1 and 3 after the block: {id, weight, -, word, value} each.
TEST(SquadChoicesTest, EntriesComeInTurnAsOftenAsTheirWeightsAndZeroWeightsNeverChoose) {
  test::SquadFixture fixture;
  // The extra room is the choice-list word, the count and two entries: 4 + 4 + 24 = 32 bytes.
  test::SquadRecordBytes withList(sizeof(uint32_t) * 2 + 2 * kChoiceEntrySize);
  const size_t listAt = kChoiceListAt + sizeof(uint32_t);
  withList.SetAt(kChoiceListAt, LowWord(withList.data() + listAt));
  withList.SetAt(listAt, uint32_t{2});
  const uint8_t weights[2] = {1, 3};
  // Every field differs between the two entries, so a choice that mixed them would be seen: id 70,
  // weight 1, word 100 and value 0.5 against id 71, weight 3, word 101 and value 1.0.
  for (uint32_t i = 0; i < 2; ++i) {
    const size_t entry = listAt + sizeof(uint32_t) + i * kChoiceEntrySize;
    withList.SetAt(entry, static_cast<uint16_t>(70 + i));
    withList.SetAt(entry + 2, weights[i]);
    withList.SetAt(entry + 4, uint32_t{100 + i});
    withList.SetAt(entry + 8, 0.5f * static_cast<float>(i + 1));
  }
  SquadSettings settings;
  const char* why = nullptr;
  ASSERT_TRUE(SquadSettings::Read(withList.Record(), &settings, &why)) << why;
  auto* squad = new Squad(*fixture.object, settings);
  zyn::GetOrCreateUserDataComponent(*fixture.object).Push(squad);
  // A full round is 1 + 3 = 4 choices: entry 0 once, then entry 1 three times. The last two calls
  // show that the round starts again and is not random.
  const uint8_t expected[] = {0, 1, 1, 1, 0, 1};
  for (const uint8_t want : expected) {
    const zyn::ObjectSectionData* objectData = nullptr;
    float value = 0.0f;
    uint32_t word = 0;
    // The false result speaks only of the object's data. The entry is still chosen, and its word
    // and value are handed out, which is what the lines below check.
    EXPECT_FALSE(squad->NextWeightedChoice(&objectData, &value, &word)) << "objects 70 and 71 are not loaded";
    EXPECT_EQ(squad->lastChoice, want);
    EXPECT_EQ(word, 100u + want);
    EXPECT_EQ(value, 0.5f * static_cast<float>(want + 1));
  }
  // Clears the weight byte, 2 bytes into each entry, and leaves the count at 2. The list is
  // therefore still valid, and the choice itself has to cope with a total of 0 instead of
  // searching for ever.
  for (uint32_t i = 0; i < 2; ++i) withList.SetAt(listAt + sizeof(uint32_t) + i * kChoiceEntrySize + 2, uint8_t{0});
  const zyn::ObjectSectionData* objectData = nullptr;
  float value = 0.0f;
  uint32_t word = 0;
  EXPECT_FALSE(squad->NextWeightedChoice(&objectData, &value, &word));
  EXPECT_EQ(squad->lastChoice, 0xFF) << "all weights 0: no choice";
}

// A squad data record with room for its lists after it, on the game heap.
class SquadDataRecordTest : public ::testing::Test {
 public:  // the cases' spoilers reach in
  static constexpr size_t kRoom = 128;
  // Zero bytes make a record with null lists and mode 0. The kind has to be set as well, or
  // AsSquadDataRecord would not accept it.
  void SetUp() override {
    bytes_ = static_cast<std::byte*>(zyn::GameHeap().Alloc(sizeof(SquadDataRecord) + kRoom, zyn::kMemMisc));
    std::memset(bytes_, 0, sizeof(SquadDataRecord) + kRoom);
    record_ = reinterpret_cast<SquadDataRecord*>(bytes_);
    record_->kind = kSquadDataRecordKind;
    record_->waypointSet = -1;
  }
  void TearDown() override { zyn::GameHeap().Free(bytes_); }
  // The reason is cleared first, so one found afterwards belongs to this call. A smaller size
  // makes the same record look cut short without touching its bytes.
  bool Check(size_t size = sizeof(SquadDataRecord) + kRoom) {
    why_ = nullptr;
    return CheckSquadDataRecord(record_, bytes_, size, &why_);
  }
  // The offset counts from the end of the record, and only the count is written: the entries keep
  // the zeros from SetUp. Nothing is checked against kRoom here, so the offset must leave room for
  // the count. The count itself may be too large on purpose.
  SquadUseList* UseListAt(size_t offset, uint32_t count) {
    auto* list = reinterpret_cast<SquadUseList*>(bytes_ + sizeof(SquadDataRecord) + offset);
    list->count = count;
    return list;
  }

  std::byte* bytes_ = nullptr;
  SquadDataRecord* record_ = nullptr;
  const char* why_ = nullptr;
};

TEST_F(SquadDataRecordTest, AWholeRecordWithItsListsPasses) {
  EXPECT_EQ(AsSquadDataRecord(record_), record_);
  record_->kind = 1046;
  EXPECT_EQ(AsSquadDataRecord(record_), nullptr);
  record_->kind = kSquadDataRecordKind;
  EXPECT_TRUE(Check()) << why_;
  // Three used out of a count of 4 is within the list.
  record_->secondUseList = UseListAt(0, 4);
  record_->useListSize = 3;
  EXPECT_TRUE(Check()) << why_;
  EXPECT_EQ(SquadUseListOf(*record_), record_->secondUseList.Get()) << "without a first list, the second";
  record_->useList = UseListAt(32, 2);
  // The first list has only 2 entries, so the size of 3 from above would now be refused.
  record_->useListSize = 0;
  EXPECT_EQ(SquadUseListOf(*record_), record_->useList.Get());
  EXPECT_TRUE(Check()) << why_;
}

TEST_F(SquadDataRecordTest, FaultsAreRefusedWithAReason) {
  struct Case {
    const char* what;
    void (*spoil)(SquadDataRecordTest&);
  };
  // The lambdas capture nothing, so they fit a plain function pointer and get the fixture as an
  // argument.
  const Case cases[] = {
      {"a mode beyond the four", [](SquadDataRecordTest& t) { t.record_->mode = SquadDataRecord::kModeCount; }},
      {"a list size above the list's count",
       [](SquadDataRecordTest& t) {
         t.record_->useList = t.UseListAt(0, 2);
         t.record_->useListSize = 3;
       }},
      {"a use list running past the section", [](SquadDataRecordTest& t) { t.record_->useList = t.UseListAt(0, 40); }},
      {"a use list at an address its count cannot have",
       [](SquadDataRecordTest& t) {
         // One byte past the end of the record is inside the section but not aligned for a 32-bit
         // count, so this tests the alignment and not the bounds.
         t.record_->useList = reinterpret_cast<const SquadUseList*>(t.bytes_ + sizeof(SquadDataRecord) + 1);
       }},
      {"a spawn list running past the section",
       [](SquadDataRecordTest& t) {
         // The list ends at 64 + 4 + 72 = 140, beyond the 128 bytes of room, although its start
         // and count are inside.
         auto* list = reinterpret_cast<uint8_t*>(t.UseListAt(64, 6));  // 4 + 6 x 12 bytes from +64
         t.record_->spawnList = list;
       }},
  };
  for (const Case& c : cases) {
    // Each case spoils a new record, so a fault from the case before cannot cause the refusal.
    SetUp();
    c.spoil(*this);
    EXPECT_FALSE(Check()) << c.what;
    EXPECT_NE(why_, nullptr) << c.what;
    TearDown();
  }
  SetUp();  // TearDown frees the last one
  // The record is whole again here, so one byte missing from the size is the only thing left to
  // refuse.
  EXPECT_FALSE(Check(sizeof(SquadDataRecord) - 1)) << "the record itself cut short";
}

}  // namespace
