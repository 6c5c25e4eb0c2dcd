// The weapon record: packed by the packer's writer, read back in place, and refused when a
// count or pointer word reaches outside its section.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "game/components/weapons/WeaponData.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/WeaponDataWriter.h"

namespace zyn {
namespace weapon_data_test {

// A bow with two loadouts (plain and rope arrows) for the two hands, a trait modifier list,
// a bloom curve and two ammunition types.
packer::WeaponDataContents Bow() {
  packer::WeaponDataContents bow;
  bow.fields.magazineCapacity = 1;
  bow.fields.initialShots = 1;
  bow.fields.lowAmmo = 3;
  bow.fields.recentShotSeconds = 0.5f;
  bow.fields.heatEnabled = 1;
  bow.fields.heatClear = 40.0f;
  bow.fields.defaultLoadoutValue = 2.75f;
  bow.bloomCurve = {{0.0f, 1.0f}, {1.0f, 2.0f}};
  packer::WeaponLoadoutContents plain;
  plain.fields.usable = 1;
  plain.fields.inventoryValue = 44;
  // The partner is given as an index into the loadout list, here the rope loadout at 1. The fit
  // check refuses an index at or past the loadout count.
  plain.fields.partnerLoadout = 1;
  plain.fields.ammoTypeIndex = kDefaultAmmoTypeIndex;
  packer::WeaponAmmoSlotContents arrows;
  arrows.fields.usesInventory = 1;
  arrows.fields.ammoKey = 1;
  arrows.fields.ammoObjectId = 120;
  arrows.fields.sectionLoadout = 3;
  arrows.soundChoices = {{7, 0, nullptr, 0x1234}};
  plain.ammoSlots = {arrows};
  plain.animSet = {{11, 0, -5}};
  plain.modifiers = {{0, 0, 0x3F000000u, 0}};
  // The rope loadout starts as a copy and takes over the item link, sound choice, animation set
  // and modifiers, so plain has to be complete before this line.
  packer::WeaponLoadoutContents rope = plain;
  rope.fields.hand = 1;
  rope.fields.partnerLoadout = kNoLoadout;
  rope.fields.ammoTypeIndex = 1;
  rope.ammoSlots[0].fields.ammoKey = 4;
  // The curve's points are listed separately in valueCurvePoints. After packing, the record's
  // curve must hold them with a count of 2. The plain loadout has no curve, which keeps its
  // pointer null.
  rope.valueCurve = zyn::WeaponValueCurve{2, 0.0f, 30.0f, {}, 0};
  rope.valueCurvePoints = {{0.0f, 3.0f}, {1.0f, 6.0f}};
  bow.loadouts = {plain, rope};
  // Index 1 of the contents' recoil curves is read back as recoilYaw[0] in the packed record.
  bow.recoilCurves[1] = {{0.0f, 1.0f}, {1.0f, 2.0f}};
  WeaponAmmoType type = {};
  type.typeByte = 9;
  // Two types are needed because the rope loadout uses type index 1.
  bow.ammoTypes = {type, type};
  bow.traitModifiers = {{5, {{6, 0, 0x21, 0x40000000u}, {7, 0, 0x22, 3}}}};
  return bow;
}

packer::ByteLayout Packed(const packer::WeaponDataContents& weapon) {
  packer::ByteLayout layout;
  packer::AppendWeaponData(layout, weapon);
  return layout;
}

// The section size is a separate argument, so a test can claim a shorter section while the bytes
// stay where they are.
bool Fits(const ::test::PlacedLayout& placed, size_t size, const char** why) {
  return WeaponDataFits(placed.As<WeaponData>(0), placed.data(), size, why);
}

// Reads each field through the placed record itself, without unpacking it. The values differ
// between neighbouring fields where possible, so a shifted offset shows up as a wrong value.
TEST(WeaponDataTest, PackedRecordReadsBackInPlace) {
  const ::test::PlacedLayout placed(Packed(Bow()));
  const WeaponData& data = *placed.As<WeaponData>(0);
  const char* why = "";
  // The fit is asserted first because the checks after it follow the record's pointers. In the
  // same way each list's count is asserted before the list is indexed.
  ASSERT_TRUE(Fits(placed, placed.size(), &why)) << why;
  EXPECT_EQ(data.magazineCapacity, 1);
  EXPECT_EQ(data.lowAmmo, 3);
  EXPECT_EQ(data.recentShotSeconds, 0.5f);
  EXPECT_EQ(data.heatClear, 40.0f);
  EXPECT_EQ(data.defaultLoadoutValue, 2.75f);
  ASSERT_EQ(data.bloomPointCount, 2u);
  EXPECT_EQ(data.bloomPoints[1].y, 2.0f);
  ASSERT_EQ(data.loadoutCount, 2u);
  uint16_t countAsSixteenBits = 0;  // the +640 word read as the 16-bit count some readers take
  // The bytes are copied because the word is read with another type than its own. On a
  // little-endian machine the low half comes first, so a count of 2 reads as 2 in both widths.
  memcpy(&countAsSixteenBits, placed.At(640), sizeof countAsSixteenBits);
  EXPECT_EQ(countAsSixteenBits, 2u);
  const WeaponLoadout& plain = data.loadouts[0];
  EXPECT_EQ(plain.usable, 1);
  EXPECT_EQ(plain.inventoryValue, 44u);
  EXPECT_EQ(plain.partnerLoadout, 1);
  // Bow() leaves this field alone, so the value read is the default that stands for no loadout.
  EXPECT_EQ(plain.secondHandLoadout, kNoLoadout);
  ASSERT_EQ(plain.ammoSlotCount, 1u);
  EXPECT_EQ(plain.ammoSlots[0].ammoObjectId, 120);
  EXPECT_EQ(plain.ammoSlots[0].sectionLoadout, 3);
  ASSERT_EQ(plain.ammoSlots[0].soundChoiceCount, 1);
  EXPECT_EQ(plain.ammoSlots[0].soundChoices[0].sound, 0x1234u);
  ASSERT_EQ(plain.animSetCount, 1u);
  EXPECT_EQ(plain.animSet[0].value, -5);
  ASSERT_EQ(plain.modifierCount, 1u);
  EXPECT_EQ(plain.modifiers[0].a, 0x3F000000u);
  EXPECT_EQ(data.loadouts[1].hand, 1);
  EXPECT_EQ(data.loadouts[1].ammoSlots[0].ammoKey, 4);
  EXPECT_EQ(plain.valueCurve, nullptr);
  ASSERT_NE(data.loadouts[1].valueCurve, nullptr);
  EXPECT_EQ(data.loadouts[1].valueCurve->inputMax, 30.0f);
  ASSERT_EQ(data.loadouts[1].valueCurve->pointCount, 2u);
  EXPECT_EQ(data.loadouts[1].valueCurve->points[1].y, 6.0f);
  ASSERT_EQ(data.recoilYaw[0].pointCount, 2u);
  EXPECT_EQ(data.recoilYaw[0].points[1].y, 2.0f);
  EXPECT_EQ(data.ammoTypes[1].typeByte, 9);
  ASSERT_EQ(data.traitModifierCount, 1u);
  EXPECT_EQ(data.traitModifiers[0].trait, 5);
  ASSERT_EQ(data.traitModifiers[0].modifierCount, 2u);
  EXPECT_EQ(data.traitModifiers[0].modifiers[1].b, 3u);
}

TEST(WeaponDataTest, EmptyListsNeedNoPointers) {
  // Default contents give counts of 0 with null pointers. The check has to accept that pairing and
  // must not demand a valid address for an empty list.
  const ::test::PlacedLayout placed(Packed({}));
  const char* why = "";
  EXPECT_TRUE(Fits(placed, placed.size(), &why)) << why;
  EXPECT_EQ(placed.As<WeaponData>(0)->loadouts, nullptr);
}

// A broken record: what is changed after placing, and the record the refusal names.
struct BrokenCase {
  const char* name;
  // Edits the placed bytes directly, because the writer derives counts and pointers from its lists
  // and would not produce such a record.
  std::function<void(const ::test::PlacedLayout&)> breakIt;
  // A part of the expected refusal text. It ties the refusal to the record that was broken, so a
  // refusal for some other reason fails the test.
  const char* named;
};

TEST(WeaponDataTest, BrokenRecordsAreRefusedNamingTheRecord) {
  auto data = [](const ::test::PlacedLayout& p) { return p.As<WeaponData>(0); };
  // The record exposes its lists as const, so the cast is needed to damage an entry in place.
  auto loadout = [&](const ::test::PlacedLayout& p, uint32_t i) {
    return const_cast<WeaponLoadout*>(&data(p)->loadouts[i]);
  };
  // The counts cover two kinds of failure. 50 loadouts are merely too many for the section, while
  // 1u << 30 bloom points of 8 bytes make 2^33 bytes, which would wrap to 0 in 32-bit arithmetic
  // and look as if they fitted. For the indices, two loadouts make 0 and 1 valid, so partner 2 is
  // the first bad value, and -2 shows that a negative number other than the "none" value is
  // refused.
  const BrokenCase cases[] = {
      {"loadout count past the section", [&](auto& p) { data(p)->loadoutCount = 50; }, "the loadouts"},
      {"loadout count beyond 16-bit indices", [&](auto& p) { data(p)->loadoutCount = 0x10000; }, "too many loadouts"},
      {"loadouts pointing before the section",
       [&](auto& p) { data(p)->loadouts = Ptr32<const WeaponLoadout>::FromWord(data(p)->loadouts.Word() - 4096); },
       "the loadouts"},
      {"bloom curve count", [&](auto& p) { data(p)->bloomPointCount = 1u << 30; }, "bloom curve"},
      {"threat record outside",
       [&](auto& p) { data(p)->threatParams = Ptr32<const void>::FromWord(data(p)->loadouts.Word() + 1000000); },
       "threat record"},
      {"item link count", [&](auto& p) { loadout(p, 0)->ammoSlotCount = 0xFFFFFFFFu; }, "item links"},
      {"sound choices", [&](auto& p) {
         const_cast<WeaponAmmoSlot*>(&loadout(p, 1)->ammoSlots[0])->soundChoiceCount = 0xFFFF;
       }, "sound choices"},
      {"animation set", [&](auto& p) { loadout(p, 0)->animSetCount = 1u << 29; }, "animation set"},
      {"modifiers", [&](auto& p) { loadout(p, 1)->modifierCount = 1000; }, "modifiers"},
      {"hand 2", [&](auto& p) { loadout(p, 0)->hand = 2; }, "hand"},
      {"partner past the count", [&](auto& p) { loadout(p, 0)->partnerLoadout = 2; }, "partner"},
      {"second-hand loadout negative", [&](auto& p) { loadout(p, 1)->secondHandLoadout = -2; }, "second-hand"},
      {"ammunition type index", [&](auto& p) { loadout(p, 1)->ammoTypeIndex = 200; }, "ammunition type"},
      {"trait list count", [&](auto& p) { data(p)->traitModifierCount = 77; }, "trait modifier lists"},
      {"recoil curve points", [&](auto& p) { data(p)->recoilYaw[1].pointCount = 65; }, "recoil curve"},
      {"loadout value curve outside", [&](auto& p) {
         loadout(p, 0)->valueCurve = Ptr32<const zyn::WeaponValueCurve>::FromWord(data(p)->loadouts.Word() + 1000000);
       }, "loadout's value curve"},
      {"loadout value curve points", [&](auto& p) {
         // The second loadout is used because it is the one with a curve. In the first the pointer
         // is null.
         const_cast<zyn::WeaponValueCurve*>(loadout(p, 1)->valueCurve.Get())->pointCount = 1000;
       }, "loadout's value curve"},
      {"trait list modifiers", [&](auto& p) {
         const_cast<TraitModifierList*>(&data(p)->traitModifiers[0])->modifierCount = 99;
       }, "trait modifier list's modifiers"},
  };
  for (const BrokenCase& c : cases) {
    // Each case packs a fresh record, so the damage of one case cannot cause the refusal of the
    // next.
    const ::test::PlacedLayout placed(Packed(Bow()));
    c.breakIt(placed);
    const char* why = "";
    EXPECT_FALSE(Fits(placed, placed.size(), &why)) << c.name;
    EXPECT_NE(std::string(why).find(c.named), std::string::npos) << c.name << ": " << why;
    EXPECT_NE(std::string(why).find("weapon data"), std::string::npos) << c.name;
  }
}

TEST(WeaponDataTest, RecordCutShortByTheSectionIsRefused) {
  const ::test::PlacedLayout placed(Packed(Bow()));
  const char* why = "";
  // The bytes are still in memory and just the stated size shrinks, so the refusal must come from
  // the bounds arithmetic. Four bytes are enough to cut into the list packed last.
  EXPECT_FALSE(Fits(placed, placed.size() - 4, &why)) << "the last list cut";
  // One byte less than the fixed part: the size has to be checked before the counts in that part
  // are trusted.
  EXPECT_FALSE(Fits(placed, sizeof(WeaponData) - 1, &why));
  EXPECT_FALSE(WeaponDataFits(nullptr, placed.data(), placed.size(), &why));
}

TEST(WeaponDataTest, HooksCheckWeaponDefinitionsAtLoad) {
  // The hook is looked up by the key made from the record's name, the same way a loader would find
  // it, and not called directly.
  InstallWeaponDataHooks();
  const ComponentDefinitionHooks* hooks = FindComponentDefinitionHooks(ComponentKey(kWeaponDataName));
  ASSERT_NE(hooks, nullptr);
  const ::test::PlacedLayout placed(Packed(Bow()));
  const char* why = "";
  // The record lies at the start of its section, so the same address serves as the record and as
  // the section's beginning.
  EXPECT_TRUE(hooks->fits(placed.data(), placed.data(), static_cast<uint32_t>(placed.size()), &why)) << why;
  // Nine loadouts are claimed where two were packed, so the hook must pass on the refusal of the
  // full check, not just test the address.
  placed.As<WeaponData>(0)->loadoutCount = 9;
  EXPECT_FALSE(hooks->fits(placed.data(), placed.data(), static_cast<uint32_t>(placed.size()), &why));
  // The hook table outlives a single test, so the entry is taken out again.
  UnregisterComponentDefinitionHooks(ComponentKey(kWeaponDataName));
}

}  // namespace weapon_data_test
}  // namespace zyn
