#pragma once
// A reactive object's reaction table as its object data holds it: states, each with a list of
// reactions that fire on events, and the explosion a reaction may set off. The records carry
// 32-bit addresses into the object data; `ReactionTable` follows them only when the record they
// name lies wholly inside the data it was given, so a broken table reads as missing entries.
//
//   zyn::ReactionTable table(objectDataBytes);
//   const zyn::ReactionStateDef* state = table.State(word);
//   for (uint32_t i = 0; i < table.ReactionCount(*state); ++i) table.Reaction(*state, i) ...

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Ptr32.h"

namespace zyn {

struct ReactionDef;

/// One state of the table: what entering it does to the object (model, animation, markup,
/// game flags, attachment, collision, messages) and the reactions (conditions) that can
/// leave it.
struct ReactionStateDef {
  /// Bits of `flags`.
  static constexpr uint16_t kRemoveFromPlay = 0x1;      ///< hidden, physics off
  static constexpr uint16_t kLoopAnimation = 0x2;       ///< else the animation plays once
  static constexpr uint16_t kUnregisterMarkup = 0x4;
  static constexpr uint16_t kMarkupFlag = 0x8;          ///< markups enabled while in the state
  static constexpr uint16_t kCollisionOff = 0x10;
  static constexpr uint16_t kSetsGameFlag10 = 0x20;
  static constexpr uint16_t kAnsweredByQuery = 0x40;    ///< query 246 answers 1
  static constexpr uint16_t kBurnMessage8 = 0x80;
  static constexpr uint16_t kBurnMessage10 = 0x100;
  static constexpr uint16_t kBurnMessage6 = 0x200;
  static constexpr uint16_t kBurnMessage4 = 0x400;
  static constexpr uint16_t kBurnMessage2 = 0x800;
  /// On the list's first state: entering a state without animation kills the object, and
  /// the animation-end hook runs.
  static constexpr uint16_t kRunsAnimationEndHook = 0x1000;
  static constexpr uint16_t kKillsObject = kRunsAnimationEndHook;
  static constexpr uint16_t kClearsGameFlag8 = 0x2000;
  /// Bits 14-15: the animation layer's mirror byte (bit 15 alone: 1, bit 14: 0).
  static constexpr uint16_t kMirrorClear = 0x4000;
  static constexpr uint16_t kMirrorBits = 0xC000;
  static constexpr uint8_t kNoAnimation = 255;
  static constexpr int16_t kNoSegment = -1;

  uint16_t tag;
  int16_t id;
  uint16_t flags;
  uint8_t modelIndex;
  uint8_t animation;
  uint32_t dataWord;  ///< sent with "evSetEngagementProp"
  uint32_t disabledSubgroupCount;
  Ptr32<const uint8_t> disabledSubgroups;
  uint32_t reactionCount;  ///< the state's conditions
  Ptr32<Ptr32<const ReactionDef>> reactions;
  uint32_t reserved;
  int16_t ownSegment;
  int16_t parentSegment;  ///< -1 detached
  int16_t querySegment;   ///< answered by query 11; -1 the instance position
  uint16_t reservedTail;
};
static_assert(sizeof(ReactionStateDef) == 40);
static_assert(offsetof(ReactionStateDef, flags) == 4);
static_assert(offsetof(ReactionStateDef, modelIndex) == 6);
static_assert(offsetof(ReactionStateDef, animation) == 7);
static_assert(offsetof(ReactionStateDef, dataWord) == 8);
static_assert(offsetof(ReactionStateDef, disabledSubgroupCount) == 12);
static_assert(offsetof(ReactionStateDef, disabledSubgroups) == 16);
static_assert(offsetof(ReactionStateDef, reactionCount) == 20);
static_assert(offsetof(ReactionStateDef, reactions) == 24);
static_assert(offsetof(ReactionStateDef, ownSegment) == 32);
static_assert(offsetof(ReactionStateDef, parentSegment) == 34);
static_assert(offsetof(ReactionStateDef, querySegment) == 36);

/// What a reaction's explosion deals and pushes.
struct ReactionExplosionDef {
  uint8_t reserved[4];
  int16_t centreDamage;
  uint16_t edgeDamage;
  int32_t damageType;
  uint16_t passedWords[2];
  int16_t radius;
  int16_t centreStrength;
  int16_t edgeStrength;
  int16_t angleDegrees;
};
static_assert(sizeof(ReactionExplosionDef) == 24);
static_assert(offsetof(ReactionExplosionDef, centreDamage) == 4);
static_assert(offsetof(ReactionExplosionDef, edgeDamage) == 6);
static_assert(offsetof(ReactionExplosionDef, damageType) == 8);
static_assert(offsetof(ReactionExplosionDef, passedWords) == 12);
static_assert(offsetof(ReactionExplosionDef, radius) == 16);
static_assert(offsetof(ReactionExplosionDef, angleDegrees) == 22);

/// One reaction of a state.
struct ReactionDef {
  /// Mask bit: firing the reaction sets game-flag bit 0x10 of the instance (others clear it).
  static constexpr uint32_t kSetsGameFlag = 0x800000;
  /// An animation byte of none.
  static constexpr uint8_t kNoAnimation = 255;

  uint16_t tag;
  int16_t scriptEvent;
  uint32_t eventMask;
  uint8_t nearMissAnimation;
  uint8_t animation;
  uint16_t reserved;
  float valueThreshold;
  float accumulatedThreshold;
  Ptr32<const ReactionStateDef> nextState;
  Ptr32<const ReactionExplosionDef> explosion;
  uint32_t damageTypeCount;
  Ptr32<const int32_t> damageTypes;
};
static_assert(sizeof(ReactionDef) == 36);
static_assert(offsetof(ReactionDef, scriptEvent) == 2);
static_assert(offsetof(ReactionDef, eventMask) == 4);
static_assert(offsetof(ReactionDef, nearMissAnimation) == 8);
static_assert(offsetof(ReactionDef, animation) == 9);
static_assert(offsetof(ReactionDef, valueThreshold) == 12);
static_assert(offsetof(ReactionDef, accumulatedThreshold) == 16);
static_assert(offsetof(ReactionDef, nextState) == 20);
static_assert(offsetof(ReactionDef, explosion) == 24);
static_assert(offsetof(ReactionDef, damageTypeCount) == 28);
static_assert(offsetof(ReactionDef, damageTypes) == 32);

/// A checked view of the object data that holds a reaction table.
class ReactionTable {
 public:
  ReactionTable() = default;
  explicit ReactionTable(std::span<const std::byte> data) : data_(data) {}

  /// The state a data word names; null for 0 or a record not wholly inside the data.
  const ReactionStateDef* State(Ptr32<const ReactionStateDef> word) const;
  /// The state's reaction count, cut to the pointer words that lie inside the data.
  uint32_t ReactionCount(const ReactionStateDef& state) const;
  /// Reaction `index` of the state; null when its word names nothing inside the data.
  const ReactionDef* Reaction(const ReactionStateDef& state, uint32_t index) const;
  /// The reaction a data word names; null for 0 or a record not wholly inside the data.
  const ReactionDef* ReactionAt(Ptr32<const ReactionDef> word) const;
  const ReactionStateDef* NextState(const ReactionDef& reaction) const { return State(reaction.nextState); }
  const ReactionExplosionDef* Explosion(const ReactionDef& reaction) const;
  /// The listed damage types, cut to those inside the data.
  std::span<const int32_t> DamageTypes(const ReactionDef& reaction) const;
  /// The subgroup bytes whose primitives the state disables, cut to those inside the data.
  std::span<const uint8_t> DisabledSubgroups(const ReactionStateDef& state) const;
  bool Empty() const { return data_.empty(); }

 private:
  /// The address of `size` bytes at `word`, when they lie inside the data and the address
  /// suits `alignment`; else null.
  const std::byte* Inside(uint32_t word, size_t size, size_t alignment) const;
  /// How many whole records of `size` bytes from `word` lie inside the data (at most `count`).
  uint32_t CountInside(uint32_t word, uint32_t count, size_t size, size_t alignment = alignof(uint32_t)) const;

  std::span<const std::byte> data_;
};

}  // namespace zyn
