// The damage component: rows by hitting part, entries by target key, the amount rules, the
// row switches, the rule-3 timer, the trait-gated bonus and the checks of loaded definitions.

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "engine/instance/damage/DamageComponent.h"
#include "engine/instance/damage/DamageComponentArray.h"
#include "tests/engine/instance/components/DamageTestServices.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/DamageDefinitionWriter.h"

namespace zyn {
namespace {

using packer::DamageDefinitionContents;
using packer::DamageEntryContents;
using packer::DamageRowContents;
using packer::DamageRuleContents;

// Tests the damage component over definitions built in memory. Small helpers describe a
// definition, PlacedDamage lays it out with the packer's writer and starts a component over it,
// and Amount asks for a result. GetDamage takes a row, finds an entry by target key and works out
// the amount from the entry's own rule or the definition's default. Time, difficulty, body
// position, shooter and traits come from the fake services, which must be set before the call that
// reads them.
constexpr uint32_t kConstantKind = static_cast<uint32_t>(DamageRuleKind::kConstant);
constexpr uint32_t kCurveKind = static_cast<uint32_t>(DamageRuleKind::kCurveOfInput);
constexpr uint32_t kDistanceKind = static_cast<uint32_t>(DamageRuleKind::kCurveOfDistance);
constexpr uint32_t kTimeKind = static_cast<uint32_t>(DamageRuleKind::kCurveOfTime);
constexpr uint32_t kOverrideKind = static_cast<uint32_t>(DamageRuleKind::kRowOverride);
constexpr uint32_t kPercentKind = static_cast<uint32_t>(DamageRuleKind::kPercentage);

// The identity curve: with it a rule gives low + t * (high - low), where t is the input's place in
// its range.
const std::vector<CurvePoint> kRamp = {{0.0f, 0.0f}, {1.0f, 1.0f}};

// The rule kind decides what secondAmount means: the percentage rule reads it as its percentage,
// the curve rules as the amount at the upper end.
DamageRuleContents Plain(uint32_t kind, int32_t base, int32_t second = 0, float bonus0 = 0.0f) {
  DamageRuleContents rule;
  rule.kind = kind;
  rule.baseAmount = base;
  rule.secondAmount = second;
  rule.bonusDifficulty0 = bonus0;
  return rule;
}

DamageRuleContents Curved(uint32_t kind, int32_t low, int32_t high, float minimum, float maximum,
                          std::vector<CurvePoint> curve = kRamp, float bonus0 = 0.0f, float bonus2 = 0.0f) {
  DamageRuleContents rule = Plain(kind, low, high, bonus0);
  rule.bonusDifficulty2 = bonus2;
  rule.inputMinimum = minimum;
  rule.inputMaximum = maximum;
  rule.curve = std::move(curve);
  return rule;
}

// Sets hasOwnRule, so the amount comes from this entry; a default-made entry falls back to the
// definition's default rule, as the timer and distance tests need.
DamageEntryContents Entry(uint32_t key, int32_t amount, int32_t type = 1, uint8_t category = 0) {
  DamageEntryContents entry;
  entry.targetKey = key;
  entry.hasOwnRule = true;
  entry.damageType = type;
  entry.category = category;
  entry.rule.kind = kConstantKind;
  entry.rule.baseAmount = amount;
  return entry;
}

// A definition placed in memory as the loader leaves it, and a started component over it.
class PlacedDamage {
 public:
  // placed_ is filled in the initialiser list, so the definition is in memory before the body
  // starts the component over it. The owner may be null for rules that need no instance.
  explicit PlacedDamage(const DamageDefinitionContents& contents, Instance* owner = nullptr)
      : placed_(Layout(contents)) {
    component.Start(owner, Definition());
  }
  const DamageDefinition* Definition() const { return placed_.As<DamageDefinition>(0); }
  const ::test::PlacedLayout& Placed() const { return placed_; }

  DamageComponent component;

 private:
  static packer::ByteLayout Layout(const DamageDefinitionContents& contents) {
    packer::ByteLayout layout;
    packer::AppendDamageDefinition(layout, contents);
    return layout;
  }
  ::test::PlacedLayout placed_;
};

int32_t Amount(const DamageComponent& damage, uint32_t key, int32_t row = 0, float x = 0.0f, bool relative = false) {
  int32_t type = 0;
  uint8_t category = 0;
  return damage.GetDamage(key, row, x, type, category, relative);
}

// An exact key wins, and among equal keys the first; failing that, the last key-0 entry serves any
// target. A request for key 0 is itself an exact match, so it takes the first key-0 entry: 4, not
// 6.
TEST(DamageComponentTest, EntriesAreFoundByKeyThenByTheLastAnyTargetEntry) {
  ::test::FakeDamageServices game;
  struct Case {
    const char* what;
    std::vector<DamageEntryContents> entries;
    uint32_t key;
    int32_t expected;
  };
  const Case cases[] = {
      {"exact key", {Entry(0, 1), Entry(7, 2), Entry(7, 3)}, 7, 2},
      {"last key-0 entry", {Entry(0, 1), Entry(9, 2), Entry(0, 3)}, 7, 3},
      {"no entry", {Entry(9, 2)}, 7, 0},
      {"key 0 finds the first key-0 entry", {Entry(5, 1), Entry(0, 4), Entry(0, 6)}, 0, 4},
      {"key 0 in a one-entry row without key 0", {Entry(5, 8)}, 0, 0},
      {"key 0 in a longer row without key 0", {Entry(5, 8), Entry(6, 9)}, 0, 0},
      {"empty row", {}, 0, 0},
  };
  for (const Case& c : cases) {
    DamageDefinitionContents contents;
    contents.rows.push_back({.primitiveKind = 1, .subGroup = 0, .entries = c.entries});
    PlacedDamage damage(contents);
    EXPECT_EQ(Amount(damage.component, c.key), c.expected) << c.what;
  }
}

TEST(DamageComponentTest, RowsAreChosenByPrimitiveKindAndSubGroupOrByAContact) {
  DamageDefinitionContents contents;
  contents.rows = {{.primitiveKind = 2, .subGroup = 0, .entries = {}},
                   {.primitiveKind = 5, .subGroup = 3, .entries = {}},
                   {.primitiveKind = 5, .subGroup = -1, .entries = {}},
                   {.primitiveKind = 13, .subGroup = 3, .entries = {}}};
  PlacedDamage damage(contents);
  struct Case {
    const char* what;
    bool isNull;
    DamageHitPart part;
    int32_t row;
  };
  // A primitive needs both kind and sub-group to match. Kind 2 is refused although row 0 has just
  // that pair, and a contact passes over rows 0 and 1 because their sub-groups are not -1.
  const Case cases[] = {
      {"null reference", true, {}, -1},
      {"neither primitive nor contact", false, {}, -1},
      {"kind 2 is no row kind", false, {.hasPrimitive = true, .primitiveKind = 2, .subGroup = 0}, -1},
      {"kind and sub-group", false, {.hasPrimitive = true, .primitiveKind = 5, .subGroup = 3}, 1},
      {"later row", false, {.hasPrimitive = true, .primitiveKind = 13, .subGroup = 3}, 3},
      {"sub-group differs", false, {.hasPrimitive = true, .primitiveKind = 13, .subGroup = 4}, -1},
      {"contact takes the first row of sub-group -1", false, {.hasContact = true}, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(damage.component.FindRowForPrimitive(c.isNull ? nullptr : &c.part), c.row) << c.what;
  }
}

// An input is held to its range, scaled to 0..1, sent through the curve and turned into an amount:
// 1 in 0..10 is 0.1, and 0.1 * 29 = 2.9 gives 2. The negative case gives -2, where rounding down
// would give -3. An input of 99 in 5..10 counts as 10 and gives 20.
TEST(DamageComponentTest, AmountRulesTruncateTowardZeroAndFollowTheDifficulty) {
  ::test::FakeDamageServices game;
  struct Case {
    const char* what;
    DamageRuleContents rule;
    int32_t difficulty;
    float x;
    int32_t expected;
  };
  // Difficulty 0 adds the first bonus, 20 + 3 = 23, difficulty 2 the other, 20 + 7 = 27, and
  // difficulty 1 none. A curve with fewer than two points makes the whole amount 0, not the low
  // amount 10.
  const Case cases[] = {
      {"constant ignores bonus", Plain(kConstantKind, 7, 0, 5.0f), 0, 0, 7},
      {"curve 2.9 gives 2", Curved(kCurveKind, 0, 29, 0, 10), 1, 1, 2},
      {"curve -2.9 gives -2", Curved(kCurveKind, 0, -29, 0, 10), 1, 1, -2},
      {"curve below its range", Curved(kCurveKind, 10, 20, 5, 10), 1, 0, 10},
      {"curve above its range", Curved(kCurveKind, 10, 20, 5, 10), 1, 99, 20},
      {"easy adds bonus 0", Curved(kCurveKind, 10, 20, 0, 10, kRamp, 3, 7), 0, 10, 23},
      {"normal adds nothing", Curved(kCurveKind, 10, 20, 0, 10, kRamp, 3, 7), 1, 10, 20},
      {"hard adds bonus 2", Curved(kCurveKind, 10, 20, 0, 10, kRamp, 3, 7), 2, 10, 27},
      {"curve of one point", Curved(kCurveKind, 10, 20, 0, 10, {{0.0f, 1.0f}}), 1, 5, 0},
      {"curve missing", Curved(kCurveKind, 10, 20, 0, 10, {}), 1, 5, 0},
      {"percentage, normal mode", Plain(kPercentKind, 40, 50), 1, 0, 40},
      {"unknown kind", Plain(9, 40), 1, 0, 0},
  };
  for (const Case& c : cases) {
    game.difficulty = c.difficulty;
    DamageDefinitionContents contents;
    DamageEntryContents entry = Entry(0, 0);
    entry.rule = c.rule;
    contents.rows.push_back({.entries = {entry}});
    PlacedDamage damage(contents);
    EXPECT_EQ(Amount(damage.component, 0, 0, c.x), c.expected) << c.what;
  }
}

TEST(DamageComponentTest, RelativeModeOfTheDefaultPercentageRuleScalesAndReplacesTheType) {
  ::test::FakeDamageServices game;
  DamageDefinitionContents contents;
  contents.defaultDamageType = 4;
  contents.defaultCategory = 6;
  contents.defaultRule = Plain(kPercentKind, 40, 50);
  const int32_t relativeType = 11;
  // For this rule kind the four bytes of bonusDifficulty0 hold an integer damage type, so the bits
  // are copied; an assignment would convert 11 to 11.0f and store other bits.
  std::memcpy(&contents.defaultRule.bonusDifficulty0, &relativeType, sizeof relativeType);
  // Has no rule of its own, so amount, type and category come from the defaults: 40, 4 and 6. In
  // relative mode the amount is 50 percent of 40, which is 20, and the type becomes 11.
  DamageEntryContents plain;
  plain.targetKey = 0;
  contents.rows.push_back({.entries = {plain, Entry(3, 12, 2)}});
  PlacedDamage damage(contents);
  int32_t type = 0;
  uint8_t category = 0;
  EXPECT_EQ(damage.component.GetDamage(0, 0, 0.0f, type, category, false), 40);
  EXPECT_EQ(type, 4);
  EXPECT_EQ(category, 6);
  EXPECT_EQ(damage.component.GetDamage(0, 0, 0.0f, type, category, true), 20);
  EXPECT_EQ(type, relativeType);
  EXPECT_EQ(damage.component.GetDamage(3, 0, 0.0f, type, category, true), 12)
      << "an entry's own constant rule keeps its amount; the default kind still replaces the type";
  EXPECT_EQ(type, relativeType);
}

TEST(DamageComponentTest, TypeMinusOneDealsNothingButStillWritesTheCategory) {
  ::test::FakeDamageServices game;
  DamageDefinitionContents contents;
  // The type cancels the amount of 30, yet the caller's category is still overwritten, so a
  // changed category is no sign that damage was dealt.
  contents.rows.push_back({.entries = {Entry(0, 30, kNoDamageType, 9)}});
  PlacedDamage damage(contents);
  int32_t type = 0;
  uint8_t category = 0;
  EXPECT_EQ(damage.component.GetDamage(0, 0, 0.0f, type, category, false), 0);
  EXPECT_EQ(category, 9);
}

TEST(DamageComponentTest, RowSwitchesDisableAndOverride) {
  ::test::FakeDamageServices game;
  DamageDefinitionContents contents;
  DamageEntryContents overridden = Entry(0, 0);
  overridden.rule.kind = kOverrideKind;
  // Row 0 has a constant rule and row 1 takes its amount from the row's override value, so each
  // switch is tested on its own row.
  contents.rows = {{.entries = {Entry(0, 5)}}, {.entries = {overridden}}};
  PlacedDamage damage(contents);
  damage.component.DisableRow(0);
  EXPECT_EQ(Amount(damage.component, 0, 0), 0) << "a disabled row deals nothing though its entry matches";
  damage.component.EnableRow(0);
  EXPECT_EQ(Amount(damage.component, 0, 0), 5);
  EXPECT_EQ(Amount(damage.component, 0, 1), 0) << "no override value yet";
  damage.component.SetRowOverride(1, 17);
  EXPECT_EQ(Amount(damage.component, 0, 1), 17);
  // Two rows exist, so 2 is the first index past the end and -1 lies before the start; switches
  // and lookups alike must check for both.
  damage.component.SetRowOverride(2, 99);  // outside the definition: ignored
  damage.component.DisableRow(-1);
  EXPECT_EQ(Amount(damage.component, 0, 2), 0);
  EXPECT_EQ(Amount(damage.component, 0, -1), 0);
}

TEST(DamageComponentTest, TheTimerRunsFromItsStartEventAndFreezesAtItsStop) {
  ::test::FakeDamageServices game;
  ::test::InstanceWorld world;
  Instance& owner = world.Add(40);
  DamageDefinitionContents contents;
  // The amount climbs from 0 to 100 over 10 seconds, so a second is worth 10. The range is in
  // seconds, while the clock counts milliseconds.
  contents.defaultRule = Curved(kTimeKind, 0, 100, 0, 10);
  contents.startEventId = 0x1234;
  contents.stopEventId = 0x5678;
  DamageEntryContents plain;
  contents.rows.push_back({.entries = {plain}});
  game.nowMs = 5000;
  PlacedDamage damage(contents, &owner);
  ASSERT_NE(damage.component.startListener, nullptr);
  ASSERT_NE(damage.component.stopListener, nullptr);
  EXPECT_EQ(damage.component.startTime, 0u) << "not started at once";
  // Called directly in place of the event system. The run begins at 5000, so at 7000 it has lasted
  // 2 s: 2 / 10 * 100 = 20.
  damage.component.startListener->HandleEvent(0x1234, nullptr);
  game.nowMs = 7000;
  EXPECT_EQ(Amount(damage.component, 0), 20) << "2 s of 10";
  // Holds the 2 s reached so far; a timer still running would give 40 at 9000.
  damage.component.stopListener->HandleEvent(0x5678, nullptr);
  game.nowMs = 9000;
  EXPECT_EQ(Amount(damage.component, 0), 20) << "stopped: time passing changes nothing";
  // Counts from zero again at 9000 and forgets the held time: 0.5 s later the amount is 5, not 25.
  damage.component.startListener->HandleEvent(0x1234, nullptr);
  game.nowMs = 9500;
  EXPECT_EQ(Amount(damage.component, 0), 5) << "a new start runs again";
}

// The rule kind comes first: a time rule asked to start at once takes the clock's 3000, and
// without a start event id it gets no listener. The second definition asks for both a start and a
// listener, but its default rule is not of the time kind, so it gets neither.
TEST(DamageComponentTest, TheTimerStartsAtOnceWhenAskedAndOtherKindsMakeNoListeners) {
  ::test::FakeDamageServices game;
  game.nowMs = 3000;
  DamageDefinitionContents timed;
  timed.defaultRule.kind = kTimeKind;
  timed.timerStartsAtOnce = true;
  PlacedDamage started(timed);
  EXPECT_EQ(started.component.startTime, 3000u);
  EXPECT_EQ(started.component.startListener, nullptr) << "no start event id";
  DamageDefinitionContents constant;
  constant.timerStartsAtOnce = true;
  constant.startEventId = 0x1234;
  PlacedDamage untimed(constant);
  EXPECT_EQ(untimed.component.startTime, 0u);
  EXPECT_EQ(untimed.component.startListener, nullptr);
  EXPECT_EQ(untimed.component.rowFlags, nullptr) << "no rows, no flags";
}

TEST(DamageComponentTest, DistanceIsMeasuredFromTheStartPositionToTheBodyOrTheOwner) {
  ::test::FakeDamageServices game;
  ::test::InstanceWorld world;
  Instance& owner = world.Add(41);
  // Set before the component starts, because Start remembers this position as the origin of the
  // distance.
  owner.position = {1.0f, 2.0f, 3.0f, 0.0f};
  DamageDefinitionContents contents;
  contents.defaultRule = Curved(kDistanceKind, 0, 100, 0, 10);
  contents.rows.push_back({.entries = {DamageEntryContents{}}});
  PlacedDamage damage(contents, &owner);
  // 3 along x and 4 along y from the origin make 5, half of the 0..10 range, hence 50.
  owner.position = {4.0f, 6.0f, 3.0f, 0.0f};
  EXPECT_EQ(Amount(damage.component, 0), 50) << "moved 5 of 10";
  game.hasBody = true;
  // 2 above the origin, so 2 of 10 gives 20, although the owner itself still stands 5 away.
  game.bodyPosition = {1.0f, 2.0f, 5.0f, 0.0f};
  EXPECT_EQ(Amount(damage.component, 0), 20) << "the body's position wins";
  game.bodyPosition = {1.00001f, 2.0f, 3.0f, 0.0f};
  EXPECT_EQ(Amount(damage.component, 0), 0) << "too short to measure";
}

TEST(DamageComponentTest, ATraitGatedBonusNeedsAPlayerShooterWithTheTrait) {
  ::test::FakeDamageServices game;
  ::test::InstanceWorld world;
  Instance& bullet = world.Add(50);
  Instance& shooter = world.Add(51);
  DamageDefinitionContents gated;
  gated.bonusValue = 15;
  gated.bonusGatedByTrait = true;
  gated.trait = 6;
  PlacedDamage damage(gated, &bullet);
  EXPECT_EQ(damage.component.GetBonus(), 0) << "no shooter";
  game.shooter = &shooter;
  // Granted before the shooter becomes a player, so that the missing player flag alone explains
  // the 0 that follows.
  game.traits = {6};
  EXPECT_EQ(damage.component.GetBonus(), 0) << "shooter is no player";
  shooter.flags |= Instance::kPlayerFlag;
  EXPECT_EQ(damage.component.GetBonus(), 15);
  game.traits = {5};
  EXPECT_EQ(damage.component.GetBonus(), 0) << "player lacks the trait";
  // Without the gate the bonus is 9 even though the trait list still lacks 6. An owner is needed
  // all the same: with none the result is 0.
  DamageDefinitionContents open;
  open.bonusValue = 9;
  EXPECT_EQ(PlacedDamage(open, &bullet).component.GetBonus(), 9);
  EXPECT_EQ(PlacedDamage(open).component.GetBonus(), 0) << "no owner";
}

TEST(DamageComponentTest, LoadedDefinitionsAreCheckedAgainstTheirSection) {
  DamageDefinitionContents contents;
  DamageEntryContents curved = Entry(0, 1);
  // The curve's points come last in the layout, so a section one byte shorter cuts into them.
  curved.rule.curve = kRamp;
  contents.rows = {{.entries = {curved, Entry(2, 3)}}, {.entries = {}}};
  PlacedDamage damage(contents);
  const ::test::PlacedLayout& placed = damage.Placed();
  EXPECT_TRUE(DamageDefinitionFits(damage.Definition(), placed.data(), placed.size()));
  EXPECT_FALSE(DamageDefinitionFits(damage.Definition(), placed.data(), placed.size() - 1)) << "last point cut";
  EXPECT_FALSE(DamageDefinitionFits(damage.Definition(), placed.data(), sizeof(DamageDefinition) - 1));
  EXPECT_FALSE(DamageDefinitionFits(nullptr, placed.data(), placed.size()));
  // The cast lets the test break one field of the placed bytes at a time. Each is restored before
  // the next is broken, so a refusal has a single cause.
  auto* definition = const_cast<DamageDefinition*>(damage.Definition());
  // Besides being far too large, this count times any row size that is a multiple of 4 wraps to 0
  // in 32 bits, so a size check done in that width would let it through.
  definition->rowCount = 0x40000000;
  EXPECT_FALSE(DamageDefinitionFits(definition, placed.data(), placed.size())) << "row count past the section";
  definition->rowCount = 2;
  auto* rows = const_cast<DamageRow*>(definition->rows.Get());
  rows[0].entryCount = 3;
  EXPECT_FALSE(DamageDefinitionFits(definition, placed.data(), placed.size())) << "entry count past the section";
  rows[0].entryCount = 2;
  const DamageRow* aligned = definition->rows.Get();
  // One byte further on the rows are misaligned, which has to be noticed before a row is read
  // through the pointer.
  definition->rows = reinterpret_cast<const DamageRow*>(reinterpret_cast<const uint8_t*>(aligned) + 1);
  EXPECT_FALSE(DamageDefinitionFits(definition, placed.data(), placed.size())) << "rows off their alignment";
  definition->rows = aligned;
  EXPECT_TRUE(DamageDefinitionFits(definition, placed.data(), placed.size()));
}

TEST(DamageComponentTest, TheArrayHoldsTwoHundredAndRefusesTheNext) {
  ::test::FakeDamageServices game;
  ::test::InstanceWorld world;
  // The array is shared, so constructing it anew makes it start empty; the capacity checks below
  // depend on that.
  DamageComponentArray().Construct("DamageComponentArray");
  DamageDefinitionContents contents;
  contents.rows.push_back({.entries = {Entry(0, 5)}});
  // Declared outside the loop: the components that fill the array use this one definition, so it
  // has to outlive them.
  PlacedDamage placed(contents);
  std::vector<Instance*> owners;
  for (uint32_t i = 0; i < kDamageComponentCapacity; ++i) {
    Instance& owner = world.Add(100 + i);
    ASSERT_NE(CreateDamageComponent(owner, placed.Definition()), nullptr) << i;
    owners.push_back(&owner);
  }
  Instance& extra = world.Add(999);
  EXPECT_EQ(CreateDamageComponent(extra, placed.Definition()), nullptr);
  EXPECT_EQ(CreateDamageComponent(*owners[0], placed.Definition()), nullptr) << "one per instance";
  DamageComponent* first = FindDamageComponent(owners[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->owner, owners[0]);
  EXPECT_EQ(Amount(*first, 0), 5);
  // Makes room in the full array, which lets in the extra instance refused above; the count is
  // then back at capacity.
  RemoveDamageComponent(*owners[0]);
  EXPECT_EQ(FindDamageComponent(owners[0]), nullptr);
  EXPECT_NE(CreateDamageComponent(extra, placed.Definition()), nullptr) << "the freed element is reused";
  EXPECT_EQ(DamageComponentArray().Count(), kDamageComponentCapacity);
  // Emptied before the instances and the definition go out of scope, as the shared array would
  // otherwise keep components that point to them.
  DamageComponentArray().RemoveAll();
  EXPECT_EQ(DamageComponentArray().Count(), 0u);
}

}  // namespace
}  // namespace zyn
