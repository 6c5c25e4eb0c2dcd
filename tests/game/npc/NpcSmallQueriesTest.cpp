/*
 * Checks small NPC helpers one by one: the secondary health test, sort key and mode comparisons,
 * id lists, arrival, running limits, random values and record initialisers. The tests hand plain
 * values to a helper and compare the answer, without spawning an NPC. The health test alone goes
 * through a service slot, where it installs a pool whose answers it sets per case. Random draws
 * are checked by their range, and the initialisers run on fields filled with other values first,
 * so a field left alone shows up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/instance/Instance.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/NpcSmallQueries.h"

namespace zyn {
namespace {

struct Row {
  float sortKey;
  int id;
};

// A secondary health pool the test sets.
class SetSecondaryHealth final : public NpcSecondaryHealth {
 public:
  // Both outputs are written even when the pool reports itself absent, so the return value alone
  // tells the two cases apart.
  bool Read(const zyn::Instance&, float* v, float* m) override {
    *v = value;
    *m = maximum;
    return present;
  }
  bool present = true;
  float value = 0.0f;
  float maximum = 0.0f;
};

TEST(NpcSmallQueries, SecondaryHealthIsMeasuredAgainstItsMaximumAndCountsFullWithoutOne) {
  SetSecondaryHealth pool;
  zyn::ScopedService<NpcSecondaryHealth> use(NpcSecondaryHealthSlot(), pool);
  const zyn::Instance instance;
  struct Case {
    bool present;
    float value;
    float maximum;
    float fraction;
    bool atLeast;
  };
  // 50 of 100 meets a fraction of 0.5, so the comparison includes equality. A maximum of 0.5 with
  // nothing in the pool still passes for 1.0, as do a zero maximum and an absent pool. A full pool
  // fails at 1.01, so the fraction asked is not clamped to 1.
  const Case cases[] = {
      {true, 50, 100, 0.5f, true},   {true, 49, 100, 0.5f, false}, {true, 0, 0.5f, 1.0f, true},
      {true, 0, 0, 1.0f, true},      {false, 0, 0, 1.0f, true},    {true, 100, 100, 1.01f, false},
  };
  for (const Case& c : cases) {
    pool.present = c.present;
    pool.value = c.value;
    pool.maximum = c.maximum;
    EXPECT_EQ(SecondaryHealthAtLeast(instance, c.fraction), c.atLeast) << c.value << "/" << c.maximum;
  }
}

TEST(NpcSmallQueries, SortKeysCompareTruncatedYetSortAsFloats) {
  EXPECT_EQ(CompareBySortKey({2.9f}, {2.1f}), 0);
  // The difference is truncated, not the keys: 5.0 - 2.5 = 2.5 gives 2, where whole keys would
  // give 5 - 2 = 3.
  EXPECT_EQ(CompareBySortKey({5.0f}, {2.5f}), 2);
  // Keys within 1 of each other chain into no order under the truncated difference; a sort
  // over them with the float comparison still ends ordered.
  std::vector<Row> rows;
  // 37 and 40 share no factor, so the 40 keys are distinct, shuffled and 0.3 apart.
  for (int i = 0; i < 40; ++i) rows.push_back({static_cast<float>((i * 37) % 40) * 0.3f, i});
  std::sort(rows.begin(), rows.end(), SortKeyLess{});
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1].sortKey, rows[i].sortKey);
}

TEST(NpcSmallQueries, CompareModes) {
  struct Case {
    bool value;
    int32_t mode;
    bool expected;
  };
  for (const Case& c : {Case{true, 0, false}, Case{false, 0, true}, Case{true, 1, true}, Case{false, 1, false},
                        Case{true, 5, true}, Case{false, -1, true}})
    EXPECT_EQ(ApplyCompareMode(c.value, c.mode), c.expected) << c.value << " " << c.mode;
}

TEST(NpcSmallQueries, ShortListsAndKindSets) {
  const uint16_t ids[] = {4, 9};
  EXPECT_TRUE(ShortList::ContainsOrEmpty({0, nullptr}, 3));
  EXPECT_TRUE(ShortList::ContainsOrEmpty({2, ids}, 9));
  EXPECT_FALSE(ShortList::ContainsOrEmpty({2, ids}, 3));
  for (int32_t kind : {27, 29, 40, 42, 44, 51}) EXPECT_TRUE(IsKindInSet(kind)) << kind;
  for (int32_t kind : {26, 30, 39, 43, 52}) EXPECT_FALSE(IsKindInSet(kind)) << kind;
}

TEST(NpcSmallQueries, ArrivalIsHorizontalUnderAHeightLimit) {
  const ArrivalParams flat = {10.0f, 20.0f, 0.0f};
  const ArrivalParams limited = {10.0f, 20.0f, 5.0f};
  const Vector3 a = {0, 0, 0, 0};
  EXPECT_TRUE(IsWithinArrivalRadius(a, {9, 0, 0, 0}, 1, flat));
  EXPECT_FALSE(IsWithinArrivalRadius(a, {10, 0, 0, 0}, 1, flat)) << "strictly below the radius";
  EXPECT_TRUE(IsWithinArrivalRadius(a, {15, 0, 0, 0}, 2, flat)) << "other modes take the second radius";
  EXPECT_FALSE(IsWithinArrivalRadius(a, {0, 0, 12, 0}, 1, flat));
  // In three dimensions this point is about 10.3 away (81 + 25 = 106, squared), past the radius of
  // 10. It passes because a height of 5 is within the limit and leaves 9.
  EXPECT_TRUE(IsWithinArrivalRadius(a, {9, 0, 5, 0}, 1, limited)) << "height within the limit is not counted";
  EXPECT_FALSE(IsWithinArrivalRadius(a, {1, 0, 6, 0}, 1, limited));
}

TEST(NpcSmallQueries, MinMaxAndToggles) {
  float v = 3.0f;
  SetFloatMin(&v, 5.0f);
  EXPECT_EQ(v, 3.0f);
  SetFloatMin(&v, 1.0f);
  EXPECT_EQ(v, 1.0f);
  SetFloatMax(&v, 4.0f);
  EXPECT_EQ(v, 4.0f);
  RandomToggle toggle;
  toggle.min = 2.0f;
  toggle.max = 3.0f;
  toggle.value = 0.5f;
  // 0.5 - 0.25 leaves 0.25, still above zero, so the flag holds for this tick.
  toggle.Tick(0.25f);
  EXPECT_FALSE(toggle.flag);
  toggle.Tick(0.25f);  // reaches 0: flips and draws again
  EXPECT_TRUE(toggle.flag);
  EXPECT_GE(toggle.value, 2.0f);
  EXPECT_LE(toggle.value, 3.0f);
  RandomRange source;
  source.a = 7.0f;
  source.min = -1.0f;
  source.max = 1.0f;
  RandomRange copy;
  copy.Init(source);
  EXPECT_EQ(copy.a, 7.0f);
  EXPECT_GE(copy.value, -1.0f);
  EXPECT_LE(copy.value, 1.0f);
}

TEST(NpcSmallQueries, RecordInitialisersWriteTheirDefaults) {
  TargetRecord record;
  // From 0xFF the expected 0xE0 means the low five bits are cleared and the top three are kept.
  record.flags = 0xFF;
  record.value = 3.0f;
  record.handle = {4, 5};
  record.index = 2;
  record.word = 9;
  record.Clear();
  EXPECT_EQ(record.flags, 0xE0);
  EXPECT_EQ(record.value, -1.0f);
  EXPECT_FALSE(record.handle.IsSet());
  EXPECT_EQ(record.index, -1);
  EXPECT_EQ(record.word, 0u);
  NpcNotification note;
  note.unwritten = 0xABCD;
  note.second = {1, 2};
  note.Init(4, nullptr);
  EXPECT_EQ(note.kind, 4);
  EXPECT_FALSE(note.npc.IsSet());
  EXPECT_FALSE(note.second.IsSet());
  EXPECT_EQ(note.unwritten, 0xABCDu) << "the word after the kind is not written";
}

}  // namespace
}  // namespace zyn
