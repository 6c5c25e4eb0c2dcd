#pragma once
// The item definition of a carried item ("InventoryMemberComponent" definition) as loaded:
// its animation entries and set, item kind and join rules, the state records of its carry
// states, its slot keys, the traits it needs, the capacity bonuses and capabilities it gives.
// Read in place; pointers are relocated 32-bit words. Check a definition with
// ItemDefinitionFits before any pointer of it is followed.
//
//   if (!zyn::ItemDefinitionFits(item, section, size, &why)) ...
//   const zyn::MemberStateRecord& held = item->equipped;

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "game/components/inventory/InventoryData.h"
#include "game/components/weapons/WeaponData.h"

namespace zyn {

/// An animation id of none.
inline constexpr uint16_t kNoItemAnimation = 0xFFFF;
/// A linked slot key of none.
inline constexpr int32_t kNoLinkedSlot = -1;
/// The inventory's slot references are keys 0 to 3.
inline constexpr uint32_t kSlotReferenceKeys = 4;
/// An empty capability id.
inline constexpr uint16_t kNoCapability = 0xFFFF;
/// Entries of the definition's value table.
inline constexpr uint32_t kItemValueEntries = 26;
/// Side modes: always sided, never sided, sided as set.
inline constexpr uint8_t kSideAlways = 0;
inline constexpr uint8_t kSideNever = 1;
inline constexpr uint8_t kSideAsSet = 2;
/// The attach kind of a holstered item; kind 0 only detaches.
inline constexpr uint32_t kAttachHolstered = 3;
inline constexpr uint32_t kAttachNone = 0;
/// The value-table entry that answers an index outside the table.
inline constexpr uint32_t kItemValueFallbackEntry = 6;

/// An animation entry: a word and the animation played (kNoItemAnimation none).
struct ItemAnimationEntry {
  uint16_t word;
  uint16_t animation;
};
static_assert(sizeof(ItemAnimationEntry) == 4);

/// Reference keys (0 to 3) an item takes in its holder's inventory.
struct SlotKeyList {
  uint32_t count;
  Ptr32<const uint32_t> keys;
};
static_assert(sizeof(SlotKeyList) == 8);

/// What a carry state (or an animation event) makes of the item. The definition's Stowed
/// record also carries the alternative slot-key lists in its middle bytes.
struct MemberStateRecord {
  Ptr32<const void> listener;  ///< +0 animation-event records: the listener that selects it
  uint32_t enterEvent;         ///< +4 0 none
  uint32_t exitEvent;          ///< +8
  uint8_t active;              ///< +12
  uint8_t visible;             ///< +13
  uint8_t collidable;          ///< +14
  uint8_t hideWithoutAmmo;     ///< +15
  uint8_t hideOnProperty;      ///< +16
  uint8_t showLoadedProjectile;  ///< +17
  uint8_t reserved0[2];
  uint8_t alternateUnlessVariant;  ///< +20 Stowed only: the first list when the slot variant differs
  uint8_t alternateOnVariant;      ///< +21 Stowed only: the second list when the slot variant is set
  uint8_t reserved1[2];
  SlotKeyList alternateKeys;       ///< +24 Stowed only
  uint32_t reserved2;
  SlotKeyList secondAlternateKeys;  ///< +36 Stowed only
  uint32_t reserved3;
  int32_t priority;    ///< +48
  int16_t animation;   ///< +52 -1 none
  uint16_t reserved4;
};
static_assert(sizeof(MemberStateRecord) == 56);
static_assert(offsetof(MemberStateRecord, alternateKeys) == 24 && offsetof(MemberStateRecord, priority) == 48);

/// A grip record: how an item hangs on a side when its holder overrides the definition's
/// sided attach values.
struct ItemGripRecord {
  int16_t attachValue;  ///< +0 used in place of the definition's value on that side
  int16_t segment;      ///< +2 the segment a negative attach value attaches to (grip marker set)
};
static_assert(sizeof(ItemGripRecord) == 4);

/// An override set: for each side a flag byte saying whether the side has a grip record.
struct ItemGripOverrideSet {
  uint8_t hasGrip[2];       ///< +0 side 0, side 1
  uint16_t reserved;
  ItemGripRecord grips[2];  ///< +4 side 0, side 1
};
static_assert(sizeof(ItemGripOverrideSet) == 12 && offsetof(ItemGripOverrideSet, grips) == 4);

/// The item's own attachment record: the marker of the item that is placed on a grip of its
/// holder (an attach value below 0), as the hierarchy reads marker references, and whether the
/// marker indices of the attachment (the holder's too) may name bones.
struct ItemAttachmentRecord {
  uint8_t ownKind;       ///< +0 kMarkerReferenceBone, kMarkerReferenceKey, or 0: the index's sign decides
  uint8_t bonesAllowed;  ///< +1 0 or 1: a sign-read index of 0 or more is a bone, else a model segment
  int16_t ownIndex;      ///< +2
};
static_assert(sizeof(ItemAttachmentRecord) == 4 && offsetof(ItemAttachmentRecord, ownIndex) == 2);
/// The largest own marker kind a definition may give (the hierarchy's key kind).
inline constexpr uint8_t kLargestAttachmentKind = 2;

/// Save flag bit: the snapshot keeps no value for the item (its loaded count is written as 0).
inline constexpr uint8_t kItemNotKept = 0x01;

struct ItemDefinition {
  ItemAnimationEntry animations[kWeaponAnimationEntries];  ///< +0 base 0/1, event entries
  int32_t values[kItemValueEntries];  ///< +48 the value table (GetItemDefinitionValue)
  Ptr32<const ItemGripOverrideSet> gripOverrides;  ///< +152 the set the inventory attaches by; null none
  Ptr32<const uint32_t> memberData;  ///< +156 the member data words; null none
  uint32_t memberDataCount;          ///< +160
  ItemAttachmentRecord attachment;   ///< +164 how AttachToHolder places the item on a grip
  float carryFactor;                 ///< +168 the holder's carry factor while she aims it (0: 1.0)
  uint32_t definitionFlags;          ///< +172 the definition's flag word, read by the NPCs that wield it
  int32_t imageNumber;               ///< +176 the weapon wheel's picture of the item; this project's place
  uint8_t reserved0[24];
  Ptr32<const AnimSetPair> animSet;  ///< +204
  uint32_t animSetCount;             ///< +208
  uint8_t reserved1[4];
  uint8_t reattachOnEquip;   ///< +216
  uint8_t reserved2[3];
  uint16_t reattachBone;     ///< +220 her first attach segment for the item
  uint16_t secondReattachBone;  ///< +222 her second attach segment for it (the item alarms' second)
  int32_t itemId;            ///< +224 the id FindItemById looks for
  Ptr32<const char> name;    ///< +228 zero-terminated; null: no name
  Ptr32<const uint32_t> names;  ///< +232 the name list a required name is looked up in
  uint32_t nameCount;           ///< +236
  uint16_t equipAnimation;      ///< +240 the number PlayItemAnimation sends on equipping
  uint16_t unequipAnimation;    ///< +242 and on unequipping
  uint8_t reserved3b[4];
  int16_t valueA;            ///< +248
  int16_t animSetIndex;      ///< +250
  int16_t valueB;            ///< +252
  uint16_t reserved4;
  int16_t attachHolstered;   ///< +256 attach value of kind 3, unsided
  int16_t attachOther;       ///< +258 attach value of other kinds, unsided
  int16_t attachHolsteredBySide[2];  ///< +260 kind 3 on side 0 and 1
  int16_t attachOtherBySide[2];      ///< +264 other kinds on side 0 and 1
  uint8_t ownAttachment;     ///< +268 the item attaches by its own (sided) values
  uint8_t sideMode;          ///< +269 kSideAlways, kSideNever or kSideAsSet
  uint16_t sectionIndex;     ///< +270 the composite section an item without own attachment goes to
  Ptr32<const uint32_t> carriedSlots;  ///< +272 carried-object indices the item may hold
  uint32_t carriedSlotCount;           ///< +276
  uint8_t fireByte;          ///< +280
  uint8_t reserved5[3];
  int32_t itemKind;          ///< +284 negative: refused by the inventory; 4 thrown weapon
  uint8_t flagByte;           ///< +288 the first flag byte: a flagged item (dropped by NPCs)
  uint8_t hideWhileEquipped;  ///< +289
  uint8_t saveFlags;          ///< +290 kItemNotKept
  uint8_t attachesToHolder;   ///< +291 0: AttachToHolder leaves the item where it is
  uint32_t sameObjectMode;    ///< +292
  uint32_t otherObjectMode;   ///< +296
  uint32_t multiSlotMode;     ///< +300 0: the member starts multi-slot
  uint8_t reserved8;
  uint8_t removeSlotOnDestroy;  ///< +305
  uint8_t reserved9[6];
  uint32_t countVariable;     ///< +312 the holder variable counting the slot's items
  uint32_t kindMatchValue;    ///< +316
  uint8_t allowOnFlagged;     ///< +320 member allowed on an instance flagged 0x200
  uint8_t reserved10[3];
  int32_t scriptNumber;       ///< +324 a number the player's script reads of the item
  MemberStateRecord stowed;     ///< +328
  MemberStateRecord equipped;   ///< +384
  MemberStateRecord holstered;  ///< +440
  uint8_t holsterOnTake;        ///< +496
  uint8_t reserved11[3];
  int32_t linkedSlotKey;        ///< +500 kNoLinkedSlot none
  uint32_t animEventCount;      ///< +504
  Ptr32<const MemberStateRecord> animEvents;  ///< +508
  uint8_t stowWhenTaken;        ///< +512
  uint8_t reserved12[3];
  Ptr32<const void> takeEffect;  ///< +516
  Ptr32<const void> dropEffect;  ///< +520
  uint32_t companionObject;      ///< +524 the object of the companion a category-15 item owns (0 none); this project's place
  SlotKeyList slotKeys;          ///< +528
  Ptr32<const uint16_t> stowTraits;  ///< +536
  uint16_t stowTraitCount;           ///< +540
  uint16_t reserved14;
  Ptr32<const InventoryGrantEntry> capacityBonuses;  ///< +544
  uint32_t capacityBonusCount;                       ///< +548
  Ptr32<const uint16_t> capabilities;  ///< +552 kNoCapability: empty
  uint32_t capabilityCount;            ///< +556
};
static_assert(sizeof(ItemDefinition) == 560);
static_assert(offsetof(ItemDefinition, definitionFlags) == 172 && offsetof(ItemDefinition, imageNumber) == 176);
static_assert(offsetof(ItemDefinition, values) == 48 && offsetof(ItemDefinition, itemId) == 224 &&
              offsetof(ItemDefinition, name) == 228 && offsetof(ItemDefinition, names) == 232 &&
              offsetof(ItemDefinition, nameCount) == 236 && offsetof(ItemDefinition, equipAnimation) == 240 && offsetof(ItemDefinition, flagByte) == 288 &&
              offsetof(ItemDefinition, attachHolstered) == 256 && offsetof(ItemDefinition, attachOtherBySide) == 264 &&
              offsetof(ItemDefinition, ownAttachment) == 268 && offsetof(ItemDefinition, sectionIndex) == 270 &&
              offsetof(ItemDefinition, carriedSlots) == 272);
static_assert(offsetof(ItemDefinition, gripOverrides) == 152 && offsetof(ItemDefinition, memberData) == 156 &&
              offsetof(ItemDefinition, memberDataCount) == 160 && offsetof(ItemDefinition, saveFlags) == 290 &&
              offsetof(ItemDefinition, attachesToHolder) == 291 && offsetof(ItemDefinition, attachment) == 164);
static_assert(offsetof(ItemDefinition, animSet) == 204 && offsetof(ItemDefinition, reattachBone) == 220 &&
              offsetof(ItemDefinition, secondReattachBone) == 222 &&
              offsetof(ItemDefinition, valueA) == 248 && offsetof(ItemDefinition, fireByte) == 280 &&
              offsetof(ItemDefinition, itemKind) == 284 && offsetof(ItemDefinition, sameObjectMode) == 292 &&
              offsetof(ItemDefinition, multiSlotMode) == 300 &&
              offsetof(ItemDefinition, removeSlotOnDestroy) == 305 && offsetof(ItemDefinition, countVariable) == 312 &&
              offsetof(ItemDefinition, allowOnFlagged) == 320 && offsetof(ItemDefinition, scriptNumber) == 324 &&
              offsetof(ItemDefinition, stowed) == 328 &&
              offsetof(ItemDefinition, equipped) == 384 && offsetof(ItemDefinition, holstered) == 440 &&
              offsetof(ItemDefinition, linkedSlotKey) == 500 && offsetof(ItemDefinition, animEvents) == 508 &&
              offsetof(ItemDefinition, takeEffect) == 516 && offsetof(ItemDefinition, companionObject) == 524 &&
              offsetof(ItemDefinition, slotKeys) == 528 &&
              offsetof(ItemDefinition, stowTraits) == 536 && offsetof(ItemDefinition, capacityBonuses) == 544 &&
              offsetof(ItemDefinition, capabilities) == 552);
static_assert(offsetof(ItemDefinition, stowed) + offsetof(MemberStateRecord, alternateKeys) == 352 &&
              offsetof(ItemDefinition, stowed) + offsetof(MemberStateRecord, secondAlternateKeys) == 364);

/// The definition key of item definitions.
inline constexpr const char* kItemDefinitionName = "InventoryMemberComponent";

/// True when the definition and everything it points at lie inside [section, section + size);
/// on false `why` names the broken record. (Slot keys past the four references are ignored
/// by the inventory, so they are not refused here.)
bool ItemDefinitionFits(const ItemDefinition* item, const void* section, size_t size, const char** why);

/// Registers ItemDefinitionFits as the load check of "InventoryMemberComponent" definitions.
void InstallItemDefinitionHooks();

}  // namespace zyn
