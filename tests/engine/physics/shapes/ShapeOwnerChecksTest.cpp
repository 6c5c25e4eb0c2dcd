// The owner checks on contacts: a disabled primitive or an instance whose collide component
// switches contacts off keeps the shape out of pairs and static contacts.
#include <gtest/gtest.h>

#include <map>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/collision/EntryInstances.h"
#include "engine/collision/rays/RayFilters.h"
#include "engine/instance/Instance.h"
#include "engine/core/statics/Service.h"
#include "engine/physics/contacts/PairCandidates.h"
#include "engine/physics/shapes/ShapeOwnerChecks.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

/// User records of physics shapes, keyed by the shape's entry: an instance (a stand-in
/// address, never read) with a collide flag word, and a primitive.
class ShapeOwnerDoubles final : public zyn::EntryInstances {
 public:
  ShapeOwnerDoubles() : use_(zyn::EntryInstancesSlot(), *this) {}
  // Aligned as an instance, since its address stands in for one.
  struct alignas(alignof(zyn::Instance)) Owner {
    // Changing these fields through the reference from Of alters what the next owner check sees,
    // since the overrides below read them at the time of the call.
    zyn::CollisionPrimRef primitive{};
    bool hasPrimitive = true;
    uint32_t collideFlags = 0;
    // When false, CollideFlags returns null, which stands for an instance without the component;
    // collideFlags is then never read.
    bool hasCollide = true;
  };
  /// The shape's owner, made with an enabled primitive the first time.
  Owner& Of(const zyn::PhysicsShape& shape) {
    // try_emplace adds a record only for a new key, so the enabled bit is set once and a later
    // call does not undo a test's edits.
    auto [found, made] = owners_.try_emplace(shape.collisionEntry);
    if (made) found->second.primitive.tag0 = zyn::CollisionPrimRef::kEnabledBit;
    return found->second;
  }
  // Looks the entry up without adding it, so a shape that never went through Of stays without a
  // user record. In that case the result is false and both outputs are left untouched.
  bool GetShapeUser(const zyn::CollisionGeomEntry& entry, zyn::Instance** instance,
                    const zyn::CollisionPrimRef** primitive) override {
    auto found = owners_.find(&entry);
    if (found == owners_.end()) return false;
    *instance = reinterpret_cast<zyn::Instance*>(&found->second);
    *primitive = found->second.hasPrimitive ? &found->second.primitive : nullptr;
    return true;
  }
  bool IgnoreExempt(zyn::Instance&) override { return false; }
  uint32_t* CollideFlags(zyn::Instance& instance) override {
    // Reverses the cast made in GetShapeUser, so it is valid only for instance pointers that came
    // from this object.
    auto* owner = reinterpret_cast<Owner*>(&instance);
    return owner->hasCollide ? &owner->collideFlags : nullptr;
  }
  zyn::Instance* FirstChild(zyn::Instance&) override { return nullptr; }
  zyn::Instance* NextSibling(zyn::Instance&) override { return nullptr; }

 private:
  // Map nodes keep their address when others are added, so references from Of and the pointers
  // handed out as instances stay good while further shapes are registered.
  std::map<const zyn::CollisionGeomEntry*, Owner> owners_;
  // Declared after owners_ because members are destroyed in reverse order: the registration ends
  // while the map still exists.
  zyn::ScopedService<zyn::EntryInstances> use_;
};

TEST(ShapeOwnerChecksTest, OwnersDecideWhetherShapesTakeContacts) {
  struct Case {
    const char* name;
    bool hasPrimitive;
    bool enabled;
    bool hasCollide;
    uint32_t collideFlags;
    bool takes;
    bool primitiveEnabled;
  };
  // Either of bits 2 and 3 (0x4, 0x8) refuses contacts, while 0x3 does not matter. A missing
  // primitive counts as enabled, whatever the enabled column says, and the last row shows that 0xc
  // has no effect without a collide component.
  const Case cases[] = {
      {"enabled, collide clear", true, true, true, 0x0, true, true},
      {"primitive disabled", true, false, true, 0x0, false, false},
      {"no primitive", false, false, true, 0x0, true, true},
      {"collide bit 2", true, true, true, 0x4, false, true},
      {"collide bit 3", true, true, true, 0x8, false, true},
      {"other collide bits", true, true, true, 0x3, true, true},
      {"no collide component", true, true, false, 0xc, true, true},
  };
  for (const Case& c : cases) {
    // World and owners are rebuilt for each row: records are keyed by entry address, and an
    // address used again by a later world must not find an old record.
    test::WorldFixture f;
    ShapeOwnerDoubles owners;
    zyn::PhysicsBody* body = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(0, 0, 0));
    ShapeOwnerDoubles::Owner& owner = owners.Of(*body->shapes);
    owner.hasPrimitive = c.hasPrimitive;
    owner.primitive.tag0 = c.enabled ? zyn::CollisionPrimRef::kEnabledBit : 0;
    owner.hasCollide = c.hasCollide;
    owner.collideFlags = c.collideFlags;
    EXPECT_EQ(zyn::OwnerTakesContacts(*body->shapes), c.takes) << c.name;
    EXPECT_EQ(zyn::OwnerPrimitiveEnabled(*body->shapes), c.primitiveEnabled) << c.name;
  }
  // A shape without a user record always takes part.
  test::WorldFixture f;
  // The loop's owner records went out of scope with it, so nothing is registered for this shape.
  zyn::PhysicsBody* body = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(0, 0, 0));
  EXPECT_TRUE(zyn::OwnerTakesContacts(*body->shapes));
}

TEST(ShapeOwnerChecksTest, SwitchedOffOwnersMakeNoPairs) {
  test::WorldFixture f;
  ShapeOwnerDoubles owners;
  zyn::PhysicsBody* a = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(0, 0, 0));
  zyn::PhysicsBody* b = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(0.5f, 0, 0));
  constexpr zyn::CollisionFilter kAll{0xffff, 0, 0xffff, 0};
  // Both entries get the same filter and the boxes overlap, their centres being 0.5 apart. The
  // pair is first shown to be allowed, so the refusal that follows can come only from the owner.
  a->shapes->collisionEntry->filter = kAll;
  b->shapes->collisionEntry->filter = kAll;
  EXPECT_TRUE(zyn::MayPair(f.world, *a->shapes, *b->shapes));
  // Of creates this record with its primitive enabled, which leaves the collide flag as the one
  // reason to refuse.
  owners.Of(*b->shapes).collideFlags = zyn::kCollideContactsOff;
  EXPECT_FALSE(zyn::MayPair(f.world, *a->shapes, *b->shapes));
  // StartsPairs looks at one shape without a partner, so the cleared enabled bit of this shape has
  // to be enough.
  owners.Of(*a->shapes).primitive.tag0 = 0;
  EXPECT_FALSE(zyn::StartsPairs(*a->shapes));
}

}  // namespace

namespace {

/// Shapes owned by real instances (the owner rules read their object data and parents).
class InstanceOwners final : public zyn::EntryInstances {
 public:
  // The primitive is always null here, so a refusal has to come from the instance or its collide
  // flags.
  bool GetShapeUser(const zyn::CollisionGeomEntry& entry, zyn::Instance** instance,
                    const zyn::CollisionPrimRef** primitive) override {
    const auto found = owners.find(&entry);
    if (found == owners.end()) return false;
    *instance = found->second;
    *primitive = nullptr;
    return true;
  }
  bool IgnoreExempt(zyn::Instance&) override { return false; }
  // One flag word serves all instances of this double, and it stays out of play until a test sets
  // hasCollide.
  uint32_t* CollideFlags(zyn::Instance&) override { return hasCollide ? &collideFlags : nullptr; }
  zyn::Instance* FirstChild(zyn::Instance&) override { return nullptr; }
  zyn::Instance* NextSibling(zyn::Instance&) override { return nullptr; }

  // The instances are borrowed, so a test has to keep them alive for as long as rays may ask about
  // their shapes.
  std::map<const zyn::CollisionGeomEntry*, zyn::Instance*> owners;
  bool hasCollide = false;
  uint32_t collideFlags = 0;
};

TEST(ShapeOwnerChecksTest, RaysAskTheOwnersOfShapesOfTheOwnedClasses) {
  test::WorldFixture f;
  InstanceOwners owners;
  zyn::ScopedService<zyn::EntryInstances> use(zyn::EntryInstancesSlot(), owners);
  zyn::PhysicsBody* body = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(0, 0, 0));
  zyn::PhysicsShape& shape = *body->shapes;
  zyn::Instance instance;
  zyn::ObjectData hidden;
  hidden.flagWord = 0x8;  // hidden from rays without bit 9
  instance.objectData = &hidden;
  EXPECT_TRUE(zyn::ShapeOwnerRayAllows(shape, 0));  // no user record
  owners.owners[shape.collisionEntry] = &instance;
  struct Case {
    uint8_t collisionClass;
    bool allowed;
  };
  // The instance is hidden throughout, so the answer shows whether the class consults its owner:
  // 1, 6, 8 and 10 do and are refused, while 7 and 11 do not and let the ray pass.
  for (const Case& c : {Case{1, false}, Case{6, false}, Case{7, true}, Case{8, false}, Case{10, false},
                        Case{11, true}}) {
    shape.collisionClass = c.collisionClass;
    EXPECT_EQ(zyn::ShapeOwnerRayAllows(shape, 0), c.allowed) << static_cast<int>(c.collisionClass);
  }
  // The loop leaves class 11, which does not consult the owner, so the checks below need an owned
  // class again.
  shape.collisionClass = 1;
  EXPECT_TRUE(zyn::ShapeOwnerRayAllows(shape, 0x200));
  // Bit 9 lifts only the hiding by object data: with a collide component present, its flag 0x8
  // still refuses the ray.
  owners.hasCollide = true;
  owners.collideFlags = 0x8;  // collision off
  EXPECT_FALSE(zyn::ShapeOwnerRayAllows(shape, 0x200));
}

TEST(ShapeOwnerChecksTest, TheWorldsCastsPassOverShapesTheirOwnersHide) {
  test::WorldFixture f;
  InstanceOwners owners;
  zyn::ScopedService<zyn::EntryInstances> use(zyn::EntryInstancesSlot(), owners);
  zyn::PhysicsBody* body = test::MakeBox(f.world, 1.0f, V(2, 2, 2), V(5, 0, 0));
  zyn::Instance instance;
  zyn::ObjectData hidden;
  hidden.flagWord = 0x8;  // hidden from rays without bit 9
  instance.objectData = &hidden;
  owners.owners[body->shapes->collisionEntry] = &instance;
  // Both casts share these flags and the same segment through the box at x = 5. They differ only
  // in bit 9, so the miss must be due to the hidden owner and not to the ray's path or the class
  // selection.
  constexpr uint32_t kCastsShapesOfClassOne = zyn::rayflags::kEnabled | 0x80 | 0x1000 | 0x200000;
  constexpr uint32_t kSeesHidden = 0x200;
  zyn::RayHit hit;
  EXPECT_FALSE(f.world.Collision().RayCast(kCastsShapesOfClassOne, V(0, 0, 0), V(10, 0, 0), &hit, nullptr, nullptr));
  // Stops the test on a miss, because the entry in hit is meaningful only after a successful cast.
  ASSERT_TRUE(f.world.Collision().RayCast(kCastsShapesOfClassOne | kSeesHidden, V(0, 0, 0), V(10, 0, 0), &hit, nullptr,
                                          nullptr));
  EXPECT_EQ(hit.entry, body->shapes->collisionEntry);
}

}  // namespace
