// The weapon, item and inventory statements of object sources: read into the object's
// contents, written by the writers and read back through the checked layouts.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/hash/NameHash.h"
#include "engine/instance/hierarchy/MarkerReference.h"
#include "game/components/inventory/InventoryData.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/weapons/WeaponData.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/ObjectSources.h"

namespace packer {
namespace gameplay_sources_test {

// Reads weapon, item, inventory and ammunition statements into one object's contents, writes each
// part with its own writer and compares the fields through the game's structs. A part's fit check
// runs before its fields are compared, because the structs reach their lists through references
// inside the written bytes. Some statements act on what came before: ammo, animation and modifier
// lines belong to the loadout opened last, and repeated weapon or item lines add to the same part.
// References between loadouts and ammunition types are given by index. The last test holds the
// refused bodies.
constexpr const char* kBowSource =
    "id 40\n"
    "weapon magazine 1 shots 1 low-ammo 2 fire-interval 0.5 heat-clear 30\n"
    "weapon-bloom 0 1 1 2.5\n"
    "weapon-ammo-type 3\n"
    "weapon-ammo-type 4\n"
    "weapon-loadout 0 usable 1 value 7 partner 1 ammo-type 1 icon 2 reticule 16 keep-lock 1 no-landing-noise 1 display-name 77\n"
    "weapon-ammo Ammo/Arrows 120 inventory 1 name Ammo/Arrows mode 2\n"
    "weapon-anim 11 -3\n"
    "weapon-modifier 0 1.5 0\n"
    "weapon-loadout 1 usable 1 ammo-kind 4\n"
    "weapon-trait 5 6 2.0 0x21 7 3 0x22\n"
    "item 1 same-object 2 multi-slot 1 reattach-bone 17 second-reattach-bone 18 allow-flagged 1 id 42 flag 1 definition-flags 144 companion 700\n"
    "item-values 5 -6 7\n"
    "item-name Hunting Bow\n"
    "item-names Item/Bow 9\n"
    "item 1 side-mode 2 section 3 equip-animation 61 unequip-animation 62 not-kept 1 attaches 1\n"
    "item-attach 4 5 -6 7 8 -9\n"
    "item-grip 1 -3 14\n"
    "item-attachment 1 -4 bones\n"
    "item-data 0x51 2\n"
    "item-carried 0 2\n"
    "item-state equipped enter 0xABCD priority 4 animation 12\n"
    "item-state event visible 0\n"
    "item-keys default 0 1\n"
    "item-keys alternate 2\n"
    "item-capacity Ammo/Arrows 6\n"
    "item-capabilities 3 4\n"
    "inventory-capacity Ammo/Arrows 24 9\n"
    "inventory-default Ammo/Arrows 12\n"
    "inventory-ammo Ammo/Arrows 6\n"
    "inventory-items first 300 301\n"
    "inventory-slot-set 5 Ammo/Arrows 77\n"
    "inventory-default-slot-set 0\n";

// Runs one writer over one part of the contents and places the result in memory. The writers used
// here put their main struct at offset 0, which is why the callers view it there. The returned
// layout owns the bytes the struct views point into, so callers keep it in a local for as long as
// they read fields.
template <typename Contents, typename Append>
::test::PlacedLayout Place(const Contents& contents, Append append) {
  ByteLayout layout;
  append(layout, contents);
  return ::test::PlacedLayout(layout);
}

TEST(GameplayObjectSourcesTest, StatementsReadBackThroughTheCheckedLayouts) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource(kBowSource, "bow.object.txt", &object, &error)) << error;
  ASSERT_TRUE(object.weapon && object.item && object.inventory);
  // A name in a source is written as group and name with a slash between them. The expected key is
  // therefore the hash of the two halves, not of the text "Ammo/Arrows" as a whole.
  const uint32_t arrows = zyn::NameHash("Ammo", "Arrows").Value();
  const char* why = "";

  const ::test::PlacedLayout weaponBytes = Place(*object.weapon, AppendWeaponData);
  const auto& weapon = *weaponBytes.As<zyn::WeaponData>(0);
  ASSERT_TRUE(zyn::WeaponDataFits(&weapon, weaponBytes.data(), weaponBytes.size(), &why)) << why;
  EXPECT_EQ(weapon.lowAmmo, 2);
  // The source's fire-interval is stored in this field.
  EXPECT_EQ(weapon.recentShotSeconds, 0.5f);
  EXPECT_EQ(weapon.heatEnabled, 1) << "a heat value enables heat";
  // No jam value is written in the source, so jamming stays off, while the heat-clear value alone
  // turns heat on.
  EXPECT_EQ(weapon.jamEnabled, 0);
  ASSERT_EQ(weapon.bloomPointCount, 2u);
  // The bloom numbers are pairs of x and y: "0 1 1 2.5" gives the points (0, 1) and (1, 2.5).
  EXPECT_EQ(weapon.bloomPoints[1].y, 2.5f);
  ASSERT_EQ(weapon.loadoutCount, 2u);
  // The first loadout names loadout 1 as its partner although that one is written later, so an
  // index may point forward. An index with no loadout behind it, as in the refused "partner 3", is
  // an error.
  EXPECT_EQ(weapon.loadouts[0].partnerLoadout, 1);
  EXPECT_EQ(weapon.loadouts[0].inventoryValue, 7u);
  EXPECT_EQ(weapon.loadouts[0].ammoIcon, 2);
  // The reticule at byte 40 and the aim's keep-lock byte at 41 stand apart.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&weapon.loadouts[0]);
  EXPECT_EQ(bytes[40], 16);
  EXPECT_EQ(bytes[41], 1);
  EXPECT_EQ(weapon.loadouts[0].reticule, 16);
  EXPECT_EQ(weapon.loadouts[0].keepsLock, 1);
  EXPECT_EQ(weapon.loadouts[0].noLandingNoise, 1);
  EXPECT_EQ(weapon.loadouts[0].displayName, 77);
  // The loadout stores an index into the weapon's list, not the type itself. The two type lines
  // give 3 and 4, so index 1 leads to type 4.
  EXPECT_EQ(weapon.ammoTypes[weapon.loadouts[0].ammoTypeIndex].typeByte, 4);
  // The ammo line follows the first loadout line and precedes the second, which places the slot in
  // loadout 0.
  ASSERT_EQ(weapon.loadouts[0].ammoSlotCount, 1u);
  EXPECT_EQ(static_cast<uint32_t>(weapon.loadouts[0].ammoSlots[0].ammoKey), arrows);
  EXPECT_EQ(weapon.loadouts[0].ammoSlots[0].inventoryName, arrows);
  EXPECT_EQ(weapon.loadouts[0].ammoSlots[0].ammoObjectId, 120);
  EXPECT_EQ(weapon.loadouts[0].ammoSlots[0].ammoMode, 2);
  EXPECT_EQ(weapon.loadouts[0].animSet[0].value, -3);
  // The word holds the bits of the float: sign 0, stored exponent 127 and the top fraction bit set
  // make 0x3FC00000. The trait's values written with 0x, such as 0x22 below, are kept as plain
  // integers instead.
  EXPECT_EQ(weapon.loadouts[0].modifiers[0].a, 0x3FC00000u) << "1.5 as a float word";
  // The hand is the first number of the loadout line, 0 or 1; a 2 is refused.
  EXPECT_EQ(weapon.loadouts[1].hand, 1);
  EXPECT_EQ(weapon.loadouts[1].hasAmmoKind, 1);
  // No second-hand loadout is named for this one, and the absence is stored as a marker value
  // because 0 is a valid index.
  EXPECT_EQ(weapon.loadouts[1].secondHandLoadout, zyn::kNoLoadout);
  ASSERT_EQ(weapon.traitModifierCount, 1u);
  // After the trait 5, the rest of the line is read in threes: (6, 2.0, 0x21) and (7, 3, 0x22).
  // Six numbers therefore make two modifiers.
  ASSERT_EQ(weapon.traitModifiers[0].modifierCount, 2u);
  EXPECT_EQ(weapon.traitModifiers[0].modifiers[1].b, 0x22u);

  const ::test::PlacedLayout itemBytes = Place(*object.item, AppendItemDefinition);
  const auto& item = *itemBytes.As<zyn::ItemDefinition>(0);
  ASSERT_TRUE(zyn::ItemDefinitionFits(&item, itemBytes.data(), itemBytes.size(), &why)) << why;
  EXPECT_EQ(item.itemKind, 1);
  // This value comes from the first of two item lines. The second one sets other names and must
  // leave it as it was.
  EXPECT_EQ(item.sameObjectMode, 2u);
  EXPECT_EQ(item.multiSlotMode, 1u);
  // The source does not write this switch itself; giving a reattach bone sets it.
  EXPECT_EQ(item.reattachOnEquip, 1);
  EXPECT_EQ(item.reattachBone, 17);
  EXPECT_EQ(item.secondReattachBone, 18);
  // No linked slot is written, so the field holds its marker for none.
  EXPECT_EQ(item.linkedSlotKey, zyn::kNoLinkedSlot);
  EXPECT_EQ(item.equipped.enterEvent, 0xABCDu);
  // The equipped line says nothing about visibility, which then stays 1. The event state below
  // writes visible 0 and is stored as such.
  EXPECT_EQ(item.equipped.visible, 1);
  EXPECT_EQ(item.equipped.animation, 12);
  ASSERT_EQ(item.animEventCount, 1u);
  EXPECT_EQ(item.animEvents[0].visible, 0);
  ASSERT_EQ(item.slotKeys.count, 2u);
  // Giving alternate keys also sets this switch on the stowed state. The default keys are held
  // apart from them, in the item's own list.
  EXPECT_EQ(item.stowed.alternateUnlessVariant, 1);
  EXPECT_EQ(item.stowed.alternateKeys.keys[0], 2u);
  // The item's capacity line ends after the count, so the grant is tied to no trait. The
  // inventory's line has a further number, 9, which is checked as its trait below.
  EXPECT_EQ(item.capacityBonuses[0].trait, zyn::kGrantNoTrait);
  EXPECT_EQ(item.capabilities[1], 4);
  EXPECT_EQ(item.itemId, 42);
  EXPECT_EQ(item.companionObject, 700u);
  EXPECT_EQ(item.flagByte, 1);
  EXPECT_EQ(item.definitionFlags, 144u);
  EXPECT_EQ(item.values[1], -6);
  EXPECT_EQ(item.values[3], 0) << "entries not written stay 0";
  EXPECT_STREQ(item.name.Get(), "Hunting Bow");
  ASSERT_EQ(item.nameCount, 2u);
  // An entry may be a name or a number: "Item/Bow" is hashed, while 9 is stored unchanged.
  EXPECT_EQ(item.names[0], zyn::NameHash("Item", "Bow").Value());
  EXPECT_EQ(item.names[1], 9u);
  EXPECT_EQ(item.sideMode, zyn::kSideAsSet);
  EXPECT_EQ(item.sectionIndex, 3);
  EXPECT_EQ(item.equipAnimation, 61);
  EXPECT_EQ(item.unequipAnimation, 62);
  // The attach line has two forms, told apart by how many numbers it has. The six here are the
  // sided form, "4 5 -6 7 8 -9": the second is the other attach value 5, the third the first
  // side's holstered value -6, and the sixth the second side's other value -9. Three numbers fit
  // neither form and are refused.
  EXPECT_EQ(item.ownAttachment, 1) << "sided attach values";
  EXPECT_EQ(item.attachOther, 5);
  EXPECT_EQ(item.attachHolsteredBySide[0], -6);
  EXPECT_EQ(item.attachOtherBySide[1], -9);
  // Kind 1 in the attachment line is a bone reference, and its index may be negative. The closing
  // word "bones" sets the allowed switch checked below.
  EXPECT_EQ(item.attachment.ownKind, zyn::kMarkerReferenceBone);
  EXPECT_EQ(item.attachment.ownIndex, -4);
  EXPECT_EQ(item.attachment.bonesAllowed, 1);
  ASSERT_EQ(item.carriedSlotCount, 2u);
  EXPECT_EQ(item.carriedSlots[1], 2u);

  const ::test::PlacedLayout inventoryBytes = Place(*object.inventory, AppendInventoryData);
  const auto& inventory = *inventoryBytes.As<zyn::InventoryData>(0);
  ASSERT_TRUE(zyn::InventoryDataFits(&inventory, inventoryBytes.data(), inventoryBytes.size(), &why)) << why;
  EXPECT_EQ(inventory.capacityGrants.entries[0].trait, 9);
  EXPECT_EQ(inventory.defaultCounts.entries[0].count, 12);
  EXPECT_EQ(inventory.startingItems.ammoGrants.entries[0].count, 6);
  EXPECT_EQ(inventory.startingItems.firstItems.ids[1], 301);
  // Slot set keys follow the same rule as item names, so 77 passes through without hashing.
  EXPECT_EQ(inventory.slotSets[0].ammoKeys[1], 77u);
  EXPECT_EQ(inventory.defaultSlotSet, 0);
}

// Covers the firing side of a weapon, its pattern, curves and recoil, and the ammunition, which
// has its own writer and check.
TEST(GameplayObjectSourcesTest, ShotStatementsReadBackThroughTheCheckedLayouts) {
  // The weapon line appears four times, also after a loadout has been opened, and still sets
  // fields of the weapon itself. The long recoil and ammunition statements span two literals
  // apiece; the first half has no line break, so the parser sees one line.
  constexpr const char* kShotgun =
      "id 41\n"
      "weapon magazine 2 shots 2 drift-step 1.5 longest-burst 0.75 heat-per-shot 12 noise-radius 30\n"
      "weapon-shot-pattern 8 unspread 2 damage-low 0.25 damage-high 1\n"
      "weapon-damage-curve 0 1 1 0\n"
      "weapon-value-curve 2 3 10 0 1 1 6\n"
      "weapon-recoil yaw-b 8 25 0 0.5 1 2\n"
      "weapon-loadout 0 usable 1\n"
      "weapon-loadout-value-curve 2 0 20 0 1 1 9\n"
      "weapon recoil-yaw-block 1\n"
      "weapon recoil-mode 2 recoil-yaw 1 recoil-reverse-at-limit 1 recoil-max-yaw 4.5 recoil-max-pitch 12 "
      "recovery-shot-limit 7 recovery-time 0.5 recovery-factor 0.8 hud-value-variable 300\n"
      "weapon stand-off 40 aim-at-position 1 arc-kind 2\n"
      "ammunition pellets damage 80 damage-type 4 range 60 notice-radius 25 critical 1 muzzle-effect 7 trail-effect 8 "
      "gravity 0.5 fade 0.2 preview-near 0xFF00FF00 preview-far 0x80FF0000 preview-segments 20 preview-scroll 2\n";
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource(kShotgun, "shotgun.object.txt", &object, &error)) << error;
  ASSERT_TRUE(object.weapon && object.ammunition);
  const char* why = "";
  const ::test::PlacedLayout weaponBytes = Place(*object.weapon, AppendWeaponData);
  const auto& weapon = *weaponBytes.As<zyn::WeaponData>(0);
  ASSERT_TRUE(zyn::WeaponDataFits(&weapon, weaponBytes.data(), weaponBytes.size(), &why)) << why;
  EXPECT_EQ(weapon.driftStep, 1.5f);
  EXPECT_EQ(weapon.heatPerShot, 12.0f);
  EXPECT_EQ(weapon.heatEnabled, 1);
  // The pattern is optional and held by pointer. The null check has to stop the test before the
  // fields below are read.
  ASSERT_NE(weapon.shotPattern, nullptr);
  EXPECT_EQ(weapon.shotPattern->projectilesPerShot, 8u);
  EXPECT_EQ(weapon.shotPattern->unspreadCount, 2u);
  EXPECT_EQ(weapon.shotPattern->damageLow, 0.25f);
  // The damage curve line "0 1 1 0" gives the points (0, 1) and (1, 0). It has to follow the shot
  // pattern, which holds the curve.
  ASSERT_EQ(weapon.shotPattern->damageCurvePoints, 2u);
  EXPECT_EQ(weapon.shotPattern->damageCurve[1].y, 0.0f);
  // The curve line starts with the mode and the input range, here 2 and then 3 to 10. The points
  // come after that, so "0 1 1 6" is (0, 1) and (1, 6).
  EXPECT_EQ(weapon.valueCurve.mode, 2u);
  EXPECT_EQ(weapon.valueCurve.inputMax, 10.0f);
  ASSERT_EQ(weapon.valueCurve.pointCount, 2u);
  EXPECT_EQ(weapon.valueCurve.points[1].y, 6.0f);
  // The name yaw-b selects the second yaw curve. Its line gives range 8 and percentage 25, then
  // the points (0, 0.5) and (1, 2).
  EXPECT_EQ(weapon.recoilYaw[1].range, 8.0f);
  EXPECT_EQ(weapon.recoilYaw[1].positivePercentage, 25.0f);
  ASSERT_EQ(weapon.recoilYaw[1].pointCount, 2u);
  EXPECT_EQ(weapon.recoilYaw[1].points[1].y, 2.0f);
  // The source has no pitch curve, and writing a yaw curve must not fill this one.
  EXPECT_EQ(weapon.recoilPitch.pointCount, 0u);
  EXPECT_EQ(weapon.recoilYawBlock, 1);
  EXPECT_EQ(weapon.recoilMode, 2);
  EXPECT_EQ(weapon.recoilYawEnabled, 1);
  EXPECT_EQ(weapon.recoilReverseAtLimit, 1);
  EXPECT_EQ(weapon.recoilSeparateYawCount, 0);
  EXPECT_EQ(weapon.recoilMaxYaw, 4.5f);
  EXPECT_EQ(weapon.recoilMaxPitch, 12.0f);
  EXPECT_EQ(weapon.recoveryShotLimit, 7);
  EXPECT_EQ(weapon.recoveryTime, 0.5f);
  EXPECT_EQ(weapon.recoveryFactor, 0.8f);
  EXPECT_EQ(weapon.hudValueVariable, 300);
  EXPECT_EQ(weapon.standOffDistance, 40.0f);
  EXPECT_EQ(weapon.aimAtPosition, 1);
  EXPECT_EQ(weapon.arcKind, 2);
  ASSERT_EQ(weapon.loadoutCount, 1u);
  // A loadout may have a curve of its own next to the weapon's. This one ends its input range at
  // 20, where the weapon's ends at 10, so the two cannot be mixed up unnoticed.
  ASSERT_NE(weapon.loadouts[0].valueCurve, nullptr);
  EXPECT_EQ(weapon.loadouts[0].valueCurve->inputMax, 20.0f);
  EXPECT_EQ(weapon.loadouts[0].valueCurve->points[1].y, 9.0f);

  const ::test::PlacedLayout ammoBytes = Place(*object.ammunition, AppendAmmunitionData);
  ASSERT_TRUE(zyn::AmmunitionDataFits(ammoBytes.data(), ammoBytes.data(), ammoBytes.size(), &why)) << why;
  const auto& ammo = *ammoBytes.As<zyn::AmmunitionData>(0);
  EXPECT_EQ(ammo.shotKind, zyn::kShotPellets);
  EXPECT_EQ(ammo.damage, 80.0f);
  EXPECT_EQ(ammo.damageType, 4);
  EXPECT_EQ(ammo.range, 60.0f);
  EXPECT_EQ(ammo.criticalHit, 1);
  EXPECT_EQ(ammo.muzzleEffect, 7u);
  EXPECT_EQ(ammo.trailEffect, 8u);
  EXPECT_EQ(ammo.gravity, 0.5f);
  EXPECT_EQ(ammo.fade, 0.2f);
  // These values lie above the largest signed 32-bit number, 0x7FFFFFFF, and have to be read as
  // unsigned to keep their bits.
  EXPECT_EQ(ammo.previewNear, 0xFF00FF00u);
  EXPECT_EQ(ammo.previewFar, 0x80FF0000u);
  EXPECT_EQ(ammo.previewSegments, 20u);
  EXPECT_EQ(ammo.previewScroll, 2.0f);
}

TEST(GameplayObjectSourcesTest, MalformedStatementsAreRefused) {
  // Each body is meant to hold one mistake. Where a statement needs an earlier one, such as a
  // loadout or a shot pattern, the earlier line is either included in valid form or left out as
  // the mistake itself.
  const char* const cases[] = {
      "weapon-ammo Ammo/Arrows 1\n",           // before any loadout
      "weapon-loadout 2\n",                    // hand 2
      "weapon-loadout 0 partner 3\n",          // a partner not written
      "weapon-loadout 0 ammo-type 2\nweapon-ammo-type 1\n",  // a type not written
      "weapon magazine\n",                     // no value
      "weapon speed 3\n",                      // unknown name
      "weapon-bloom 1\n",                      // half a point
      "weapon-loadout 0\nweapon-modifier 0 x 1\n",
      "item-keys default 4\n",                 // past the four references
      "item-state sideways\n",
      "item-capacity Ammo/ 3\n",               // an empty name
      "item-values 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26\n",  // 27 values
      "item-name\n",
      "item-names\n",
      "item 1 flag 256\n",
      "item 1 side-mode 3\n",
      "item-attach 1 2 3\n",                  // neither the unsided nor the sided form
      "item-carried 4\n",                     // past the four carried objects
      "item-grip 2 1 1\n",                    // a third side
      "item-grip 0 1\n",                      // no segment
      "item-attachment 3 1\n",               // no such marker kind
      "item-attachment 1 2 bone\n",          // the flag is "bones"
      "item-data\n",                          // no words
      "item 1 not-kept 2\n",
      "inventory-items third 3\n",
      "inventory-default-slot-set 0\n",        // no slot set written
      "inventory-default Ammo/Arrows 40000\n",
      "ammunition laser\n",                   // an unknown shot kind
      "ammunition hitscan critical 2\n",
      "weapon-shot-pattern 65\n",             // more than 64 projectiles a shot
      "weapon-damage-curve 0 1 1 0\n",        // before the shot pattern
      "weapon-shot-pattern 8\nweapon-damage-curve 0 1 1\n",
      "weapon-value-curve 2 1\n",             // no input range
      "weapon-recoil roll 1 50\n",            // no such recoil curve
      "weapon-recoil pitch 1\n",              // no percentage
      "weapon-loadout-value-curve 2 0 20\n",  // before any loadout
      "ammunition projectile preview-segments 129\n",  // more than the preview may draw
  };
  for (const char* body : cases) {
    ObjectContents object;
    std::string error;
    EXPECT_FALSE(ParseObjectSource(std::string("id 1\n") + body, "bad.object.txt", &object, &error)) << body;
    // The message has to name the source file, which is the name passed to the parser and not a
    // file on disk. The reason itself is not compared here.
    EXPECT_NE(error.find("bad.object.txt"), std::string::npos) << error;
  }
}

}  // namespace gameplay_sources_test
}  // namespace packer
