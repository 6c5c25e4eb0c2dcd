/*
 * Tests whether a dynamic ray may hit a shape, judged by its owner: the instance and its
 * ancestors, the collision primitive, an optional proxy and the ray's flag bits. Primitives are
 * packed by the real writer, and the references point into those bytes. Most rules are rows of one
 * table; those that depend on ancestors or object flags follow it and change the same few
 * instances step by step, so their order matters. A second test packs a collision filter into
 * words and back.
 */
#include <gtest/gtest.h>

#include "engine/collision/rays/CollisionFilter.h"
#include "engine/collision/CollisionPrimRef.h"
#include "engine/instance/Instance.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/physics/ObjectCollisionWriter.h"

namespace {

// n must be 0 to 31; a shift by 32 or more is undefined.
constexpr uint32_t Bit(uint32_t n) { return 1u << n; }

/// A capsule record (flag word at 32) with surface, modes and flag word; enabled reference.
struct Primitive {
  // Puts the arguments into a capsule source, writes it out and aims the reference at the packed
  // record. The record starts at 8 + 8 + 36 = 52, so a change to the packed layout before it has
  // to be followed here.
  explicit Primitive(uint8_t surface, uint8_t modeA = 0, uint8_t modeB = 0, uint16_t flagWord = 0) {
    packer::ObjectCollisionSource source;
    packer::CollisionPrimSource capsule = packer::CapsulePrim(1, 2);
    capsule.fields.surfaceType = surface;
    capsule.fields.modes[0] = modeA;
    capsule.fields.modes[1] = modeB;
    capsule.flagWord = flagWord;
    source.models.push_back({.segments = {{.prims = {capsule}}}});
    layout = std::make_unique<test::PlacedLayout>(packer::WriteObjectCollision(source));
    // The record follows the header (8), the model (8) and the segment (36).
    ref = {zyn::CollisionPrimRef::kEnabledBit, 0, zyn::kPrimCapsule, 0, layout->At(52)};
  }
  // Owns the bytes that ref points into, so it has to live as long as the reference is used.
  std::unique_ptr<test::PlacedLayout> layout;
  zyn::CollisionPrimRef ref;
};

TEST(RayOwnerRulesTest, EachRuleRejectsItsCase) {
  zyn::ObjectData plain;
  zyn::ObjectData hidden;
  hidden.flagWord = Bit(3);
  zyn::ObjectData bit9;
  bit9.flagWord = Bit(9);
  zyn::ObjectData bit9and27;
  bit9and27.flagWord = Bit(9) | Bit(27);
  zyn::Instance ancestors[4];
  // Links 0 to 1 to 2 to 3 and stops there: the last one has no successor in the array to point
  // at.
  for (int i = 0; i < 3; ++i) ancestors[i].parent = &ancestors[i + 1];
  for (zyn::Instance& a : ancestors) a.objectData = &plain;
  zyn::Instance child;
  child.objectData = &plain;

  Primitive ordinary(1);
  Primitive disabled(1);
  // tag0 held only the enabled bit, so zero turns the primitive off and leaves its record intact.
  disabled.ref.tag0 = 0;
  Primitive seeThrough7(7), seeThrough9(9), modeB(1, 0, 1), modeA(1, 1, 0), flag15(1, 0, 0, 0x8000);

  struct Case {
    const char* name;
    zyn::RayFilterOwner owner;
    uint32_t flags;
    bool allowed;
  };
  // Refusals are paired with a row that lacks the trigger. With a proxy, ray bit 25 asks for proxy
  // bit 3 and ray bit 28 for proxy bit 9; without one, both ray bits together pass. A null
  // primitive is a valid owner and is refused only when ray bit 19 asks about it.
  const Case cases[] = {
      {"plain", {&child, &ordinary.ref}, 0, true},
      {"15 disabled primitive", {&child, &disabled.ref}, 0, false},
      {"16 surface 7", {&child, &seeThrough7.ref}, Bit(25), false},
      {"16 surface 9", {&child, &seeThrough9.ref}, Bit(25), false},
      {"16 surface 7 without bit 25", {&child, &seeThrough7.ref}, 0, true},
      {"16 second mode", {&child, &modeB.ref}, Bit(25), false},
      {"17 first mode", {&child, &modeA.ref}, Bit(17), false},
      {"17 first mode without bit 17", {&child, &modeA.ref}, 0, true},
      {"18 proxy without bit 3", {&child, &ordinary.ref, true, 0}, Bit(25), false},
      {"18 proxy with bit 3", {&child, &ordinary.ref, true, Bit(3)}, Bit(25), true},
      {"18 proxy without bit 9", {&child, &ordinary.ref, true, Bit(3)}, Bit(28), false},
      {"18 no proxy", {&child, &ordinary.ref}, Bit(25) | Bit(28), true},
      {"21 no primitive", {&child, nullptr}, Bit(19), false},
      {"21 no primitive without bit 19", {&child, nullptr}, 0, true},
      {"22 ignored by the cast", {&child, nullptr, false, 0, true, 0x1}, 0, false},
      {"22 collision off", {&child, nullptr, false, 0, true, 0x8}, 0, false},
      {"22 other bits", {&child, nullptr, false, 0, true, 0x4 | 0x10}, 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zyn::DynamicRayOwnerAllows(c.owner, c.flags), c.allowed) << c.name;
  }

  // 19: the instance or one of its first three ancestors hides it, unless ray bit 9.
  ancestors[3].objectData = &hidden;
  // From ancestors[0] the hidden object is three parents up, the last step that still counts.
  EXPECT_FALSE(zyn::DynamicRayOwnerAllows({&ancestors[0], nullptr}, 0));
  EXPECT_TRUE(zyn::DynamicRayOwnerAllows({&ancestors[0], nullptr}, Bit(9)));
  child.parent = &ancestors[0];  // the hiding one is now the fourth ancestor
  EXPECT_TRUE(zyn::DynamicRayOwnerAllows({&child, nullptr}, 0));

  // 20: ray bit 23 and object bit 9, unless ray bit 3 is clear and object bit 27 set.
  child.parent = nullptr;
  // With the parent cut off, the child's own object flags decide the checks that follow.
  child.objectData = &bit9;
  EXPECT_FALSE(zyn::DynamicRayOwnerAllows({&child, &ordinary.ref}, Bit(23)));
  child.objectData = &bit9and27;
  EXPECT_TRUE(zyn::DynamicRayOwnerAllows({&child, &ordinary.ref}, Bit(23)));
  EXPECT_FALSE(zyn::DynamicRayOwnerAllows({&child, &ordinary.ref}, Bit(23) | Bit(3)));

  // 21: ray bit 19 with object bit 9 skips primitives whose flag word has bit 15.
  child.objectData = &bit9;
  // 0x8000 is bit 15. The refusal needs ray bit 19, object bit 9 and this flag together; the next
  // two checks take away the primitive's flag and then the object's bit, and each is allowed.
  EXPECT_FALSE(zyn::DynamicRayOwnerAllows({&child, &flag15.ref}, Bit(19)));
  EXPECT_TRUE(zyn::DynamicRayOwnerAllows({&child, &ordinary.ref}, Bit(19)));
  child.objectData = &plain;
  EXPECT_TRUE(zyn::DynamicRayOwnerAllows({&child, &flag15.ref}, Bit(19)));
}

TEST(RayOwnerRulesTest, FilterWordsRoundTrip) {
  const zyn::CollisionFilter filter{0x1234, 0xabcd, 0x0042, -7};
  const zyn::CollisionFilterWords words = zyn::ToFilterWords(filter);
  // The collide mask fills the low half of the first word and the exclude mask the high half:
  // 0xabcd << 16 | 0x1234 = 0xabcd1234. The group is negative to show that its sign survives both
  // ways.
  EXPECT_EQ(words, (zyn::CollisionFilterWords{0xabcd1234u, 0x42u, -7}));
  const zyn::CollisionFilter back = zyn::FromFilterWords(words);
  EXPECT_EQ(back.collideMask, 0x1234);
  EXPECT_EQ(back.excludeMask, 0xabcd);
  EXPECT_EQ(back.category, 0x42);
  EXPECT_EQ(back.group, -7);
}

}  // namespace
