// Impact damage of the global contact callback: both ways round after the step, the amount
// from the victim's damage component at the striker's damage type and the victim's speed,
// the record's fields, and the cases that deal nothing.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/collision/components/CollideInstanceParts.h"
#include "engine/collision/CollisionPrimRef.h"
#include "engine/instance/damage/DamageComponentArray.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/effects/ImpactDamage.h"
#include "game/physics/effects/ImpactNotifier.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"
#include "tests/game/physics/ScriptedCharacters.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/DamageDefinitionWriter.h"

namespace {

using test::CollisionSetBuilder;

/// One delivered hit as the striker's health component would get it.
struct Delivered {
  zyn::Instance* striker;
  zyn::DamageInfo damage;
};

// Answers the impact code from plain fields a test sets beforehand, and stores what that code
// hands over so the test can check it after the step.
class RecordingImpactParts final : public zyn::ImpactDamageParts {
 public:
  bool IsWeaponOrProjectile(zyn::Instance& i) override { return weapons.count(&i) != 0; }
  // Only the instance in typedStriker has a type. For others it returns false and leaves *type
  // untouched, which is how a test reaches the default type.
  bool StrikerDamageType(zyn::Instance& striker, int32_t* type) override {
    if (&striker != typedStriker) return false;
    *type = strikerType;
    return true;
  }
  zyn::Instance* ProjectileOwner(zyn::Instance&) override { return shooter; }
  bool DeliverThroughStriker(zyn::Instance& striker, const zyn::DamageInfo& damage) override {
    // The DamageInfo is stored by value, so its fields can still be read after the queued command
    // that delivered it has finished.
    delivered.push_back({&striker, damage});
    return true;
  }
  void RunImpactFragments(zyn::Instance& victim, uint32_t subType, const zyn::DamageInfo&) override {
    fragments.push_back({&victim, subType});
  }

  std::set<zyn::Instance*> weapons;
  zyn::Instance* typedStriker = nullptr;
  int32_t strikerType = 0;
  zyn::Instance* shooter = nullptr;
  std::vector<Delivered> delivered;
  std::vector<std::pair<zyn::Instance*, uint32_t>> fragments;
};

// Differs from the target keys the tests use (7, for instance), so a delivered damageType of 3
// must come from the matched entry and not from the striker's own type.
constexpr int32_t kHitValue = 3;
constexpr uint8_t kSubType = 2;

// Holds one victim and one striker, each with a shape in the physics world, and installs the
// recording services for as long as it lives. A test adjusts the public fields, calls Meet and
// then reads parts.
class ImpactScene : public test::MultibodyScene {
 public:
  ImpactScene() : victim(instances.Add(81)), striker(instances.Add(82)) {
    zyn::DamageComponentArray().Construct("DamageComponentArray");
    set_.Box({.dimensions = {1, 1, 1, 0}});
    // Must be set before Shape runs, since each record copies this pointer. GiveVictimDamage later
    // reads the kind and sub group from the same primitive, so its row matches the victim's shape.
    primitive_ = set_.Build()->entries;
    victimShape = Shape(victim);
    strikerShape = Shape(striker);
    victimBody.linearVelocity = zyn::Vector3{3, 4, 0, 0};  // speed 5 at its centre
    victimShape->body = &victimBody;
  }
  // This body runs before the members are destroyed, so the shapes let go of records_ and
  // victimBody while both still exist, and only then return to the world.
  ~ImpactScene() {
    zyn::DamageComponentArray().RemoveAll();
    for (zyn::PhysicsShape* shape : shapes_) {
      shape->user = nullptr;
      shape->body = nullptr;
      World().FreeShape(shape);
    }
  }
  /// The victim deals damage of kHitValue to targets of the key: 10 per unit of speed.
  void GiveVictimDamage(uint32_t key) {
    packer::DamageDefinitionContents contents;
    packer::DamageEntryContents entry;
    entry.targetKey = key;
    entry.hasOwnRule = true;
    entry.damageType = kHitValue;
    entry.category = kSubType;
    // The input range 0 to 10 maps linearly onto the amounts 0 to 100. A speed of 5 is half the
    // range and gives 50; 0.05 gives 0.5.
    entry.rule.kind = static_cast<uint32_t>(zyn::DamageRuleKind::kCurveOfInput);
    entry.rule.baseAmount = 0;
    entry.rule.secondAmount = 100;
    entry.rule.inputMinimum = 0.0f;
    entry.rule.inputMaximum = 10.0f;
    entry.rule.curve = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    contents.rows.push_back({.primitiveKind = primitive_->Kind(),
                             .subGroup = zyn::CollisionPrimRef::GetSubGroup(*primitive_),
                             .entries = {entry}});
    packer::ByteLayout layout;
    packer::AppendDamageDefinition(layout, contents);
    // Kept in a member because the component is created from a pointer into these bytes. A second
    // call would free the earlier layout, so call this once per scene.
    placed_ = std::make_unique<::test::PlacedLayout>(layout);
    zyn::CreateDamageComponent(victim, placed_->As<zyn::DamageDefinition>(0));
  }
  /// The victim's shape meets the striker's; the callback runs, then the step's commands.
  void Meet(bool accepted) {
    // The victim is shape1 and the striker shape2. The callback may only queue work, so delivered
    // has to be empty when it returns; a test that calls Meet twice must clear it in between.
    zyn::ContactPoint contact{};
    contact.shape1 = victimShape;
    contact.shape2 = strikerShape;
    contact.position = zyn::Vector3{0, 0, 0, 0};
    contact.normal = zyn::Vector3{0, 0, 1, 0};
    zyn::GameContactCallback(&contact, 1, accepted);
    EXPECT_TRUE(parts.delivered.empty()) << "nothing inside the step";
    // Runs the commands queued during the callback; the hits reach parts here.
    World().Commands().RunAll(World());
  }

  zyn::ScopedService<zyn::MultibodySystem> useClient{zyn::MultibodyClientSlot(), client};
  RecordingImpactParts parts;
  // Declared after the object it installs. Members are destroyed in reverse order, so the service
  // entry goes before parts does; keep this order for the other pairs too.
  zyn::ScopedService<zyn::ImpactDamageParts> useParts{zyn::ImpactDamagePartsSlot(), parts};
  test::ScriptedCharacters characters;
  zyn::ScopedService<zyn::CharacterContactQueries> useCharacters{zyn::CharacterContactQueriesSlot(), characters};
  zyn::Instance& victim;
  zyn::Instance& striker;
  zyn::PhysicsShape* victimShape = nullptr;
  zyn::PhysicsShape* strikerShape = nullptr;
  zyn::PhysicsBody victimBody{};

 private:
  zyn::PhysicsShape* Shape(zyn::Instance& owner) {
    // Each record has its own heap allocation because the shape keeps its address; growing the
    // vector moves the pointers but not the records.
    records_.push_back(std::make_unique<zyn::ShapeUserRecord>(zyn::ShapeUserRecord{&owner, primitive_, nullptr, nullptr}));
    zyn::PhysicsShape* shape = World().AllocShape();
    shape->SetOwner(records_.back().get());
    shape->collisionClass = 2;
    shapes_.push_back(shape);
    return shape;
  }
  CollisionSetBuilder set_;
  const zyn::CollisionPrimRef* primitive_ = nullptr;
  std::unique_ptr<::test::PlacedLayout> placed_;
  std::vector<std::unique_ptr<zyn::ShapeUserRecord>> records_;
  std::vector<zyn::PhysicsShape*> shapes_;
};

TEST(ImpactDamage, TheVictimTakesItsDamageAtTheStrikersTypeAndItsSpeedAfterTheStep) {
  ImpactScene s;
  s.GiveVictimDamage(7);
  s.parts.typedStriker = &s.striker;
  s.parts.strikerType = 7;
  s.Meet(false);  // refused contacts still hurt
  ASSERT_EQ(s.parts.delivered.size(), 1u) << "only the victim has a damage component";
  const Delivered& hit = s.parts.delivered[0];
  EXPECT_EQ(hit.striker, &s.striker);
  EXPECT_EQ(hit.damage.amount, 50) << "10 per unit of speed 5";
  EXPECT_EQ(hit.damage.damageType, kHitValue);
  EXPECT_EQ(zyn::GetInstance(hit.damage.source), &s.victim) << "the victim as source";
  // The velocity (3, 4) divided by its length 5 gives (0.6, 0.8).
  EXPECT_FLOAT_EQ(hit.damage.direction.x, 0.6f) << "no geometry movement: the body's velocity";
  EXPECT_FLOAT_EQ(hit.damage.direction.y, 0.8f);
  // The sub type passed on is the category of the matched damage entry.
  EXPECT_EQ(s.parts.fragments, (std::vector<std::pair<zyn::Instance*, uint32_t>>{{&s.victim, kSubType}}));
}

TEST(ImpactDamage, AStrikerWithoutADamageTypeStrikesAsTypeFour) {
  ImpactScene s;
  // No typedStriker is set, so the lookup falls back to the default key, and this entry is found
  // only under that key.
  s.GiveVictimDamage(zyn::kDefaultImpactDamageType);
  s.Meet(true);
  ASSERT_EQ(s.parts.delivered.size(), 1u);
  EXPECT_EQ(s.parts.delivered[0].damage.amount, 50);
}

TEST(ImpactDamage, HoldersWeaponsTheUndamagedAndSlowTouchesDealNothing) {
  struct Case {
    const char* what;
    void (*set)(ImpactScene&);
  };
  // Unchanged, this scene would deal 50 as in the test above, so each entry alters one condition
  // and an empty result can be put down to it. The slow one moves at 0.05, which comes to an
  // amount of 0.5.
  const Case cases[] = {
      {"the striker holds the victim", [](ImpactScene& s) { s.characters.holders[&s.victim] = &s.striker; }},
      {"the victim is a weapon or projectile", [](ImpactScene& s) { s.parts.weapons.insert(&s.victim); }},
      {"below one", [](ImpactScene& s) { s.victimBody.linearVelocity = zyn::Vector3{0.05f, 0, 0, 0}; }},
      {"another damage type", [](ImpactScene& s) {
         s.parts.typedStriker = &s.striker;
         s.parts.strikerType = 9;
       }},
      {"one instance", [](ImpactScene& s) { zyn::GetShapeUserRecord(s.strikerShape)->owner = &s.victim; }},
  };
  for (const Case& c : cases) {
    // A fresh scene for each case keeps one change from leaking into the next. It is destroyed at
    // the end of the pass, before another one constructs the shared component array and fills the
    // same service slots.
    ImpactScene s;
    s.GiveVictimDamage(zyn::kDefaultImpactDamageType);
    c.set(s);
    s.Meet(true);
    EXPECT_TRUE(s.parts.delivered.empty()) << c.what;
    EXPECT_TRUE(s.parts.fragments.empty()) << c.what;
  }
  ImpactScene s;  // no damage component at all
  s.Meet(true);
  EXPECT_TRUE(s.parts.delivered.empty());
}

/// One segment whose matrices a test places now and a frame ago.
class MovingSegment final : public zyn::CollideInstanceParts {
 public:
  MovingSegment() {
    for (zyn::Matrix* m : {now_, before_}) {
      m[0].SetIdentity();
      m[1].SetIdentity();
    }
  }
  // Only the second matrix of each pair moves; the first stays identity. The distance between the
  // two translations is what the victim's speed is taken from.
  void Place(const zyn::Vector3& before, const zyn::Vector3& now) {
    before_[1].SetTranslation(before);
    now_[1].SetTranslation(now);
  }
  zyn::CollisionModelSource GetCollisionModels(const zyn::Instance&) override { return {}; }
  uint32_t CurrentCollisionModel(const zyn::Instance&) override { return 0; }
  void CreateTriggerComponent(zyn::Instance&) override {}
  bool IsCompositeObject(const zyn::Instance&) override { return false; }
  zyn::SegmentMatrices GetSegmentMatrices(zyn::Instance&, bool previous) override {
    return {previous ? before_ : now_, 1, 2};
  }
  int32_t FindCarrierMarker(zyn::Instance&, uint32_t, bool, zyn::Matrix&, bool) override { return 0; }
  void MarkDrawableDirty(zyn::Instance&) override {}

 private:
  zyn::Matrix now_[2];
  zyn::Matrix before_[2];
};

TEST(ImpactDamage, AVictimWithoutABodyIsAsFastAsItsSegmentMoved) {
  ImpactScene s;
  MovingSegment segment;
  zyn::ScopedService<zyn::CollideInstanceParts> useSegment(zyn::CollideInstancePartsSlot(), segment);
  s.GiveVictimDamage(zyn::kDefaultImpactDamageType);
  // Without a body there is no linear velocity to read, which leaves the segment matrices as the
  // source of the speed.
  s.victimShape->body = nullptr;
  // The step is (0, 3, 4), whose length is 5, so the amount is 50 again.
  segment.Place(zyn::Vector3{1, 1, 1, 0}, zyn::Vector3{1, 4, 5, 0});  // moved 5
  s.Meet(true);
  ASSERT_EQ(s.parts.delivered.size(), 1u);
  EXPECT_EQ(s.parts.delivered[0].damage.amount, 50);
  EXPECT_FLOAT_EQ(s.parts.delivered[0].damage.direction.z, 1.0f) << "nothing moved in the world: the normal";
  s.parts.delivered.clear();
  s.parts.shooter = &s.striker;  // a projectile's victim: the line from who fired it
  // From the shooter at y = -2 to the victim at the origin the line is (0, 2, 0), which normalises
  // to y = 1. The contact normal would have given z = 1 instead.
  s.striker.position = zyn::Vector3{0, -2, 0, 0};
  s.victim.position = zyn::Vector3{0, 0, 0, 0};
  s.Meet(true);
  ASSERT_EQ(s.parts.delivered.size(), 1u);
  EXPECT_FLOAT_EQ(s.parts.delivered[0].damage.direction.y, 1.0f);
  s.parts.delivered.clear();
  // Equal translations give a speed of 0 and so an amount of 0, although the contact itself is
  // unchanged.
  segment.Place(zyn::Vector3{1, 1, 1, 0}, zyn::Vector3{1, 1, 1, 0});
  s.Meet(true);
  EXPECT_TRUE(s.parts.delivered.empty()) << "a still segment deals nothing";
}

}  // namespace
