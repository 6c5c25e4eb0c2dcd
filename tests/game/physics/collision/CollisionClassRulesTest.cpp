// The game's collision-class rules: which classes never touch, the static-surface, object and
// proxy-class filters, and the classes whose contacts are discarded.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/instance/components/PortableComponent.h"
#include "game/physics/collision/CollisionClassRules.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"
#include "tests/support/HierarchyAttachments.h"

namespace {

using test::CollisionSetBuilder;
using test::MultibodyScene;

// Body-less shapes of a class, each owned by a record of an instance and a primitive.
class RulesScene : public MultibodyScene {
 public:
  RulesScene() { client.OnInitialised(); }
  ~RulesScene() {
    for (zyn::PhysicsShape* shape : shapes_) {
      shape->user = nullptr;
      World().FreeShape(shape);
    }
  }
  zyn::PhysicsShape* Shape(uint8_t collisionClass, zyn::Instance* owner, const zyn::CollisionPrimRef* primitive) {
    zyn::PhysicsShape* shape = World().AllocShape();
    records_.push_back(std::make_unique<zyn::ShapeUserRecord>(zyn::ShapeUserRecord{owner, primitive, nullptr, nullptr}));
    shape->SetOwner(records_.back().get());
    shape->SetCollisionClass(collisionClass);
    shapes_.push_back(shape);
    return shape;
  }
  /// A box primitive whose surface type byte is given, marked (or not) for object pairs.
  const zyn::CollisionPrimRef* Box(uint8_t surface, bool objectPair = true) {
    sets_.push_back(std::make_unique<CollisionSetBuilder>());
    sets_.back()->Box({.solid = surface, .dimensions = {1, 1, 1, 0}, .tag0 = static_cast<uint8_t>(objectPair ? 0x5 : 0x1)});
    return sets_.back()->Build()->entries;
  }
  bool Tested(uint8_t a, uint8_t b, zyn::PhysicsShape* first, zyn::PhysicsShape* second) {
    const zyn::PairFilterFunction filter = World().GetPairFilter(a, b);
    return filter == nullptr || filter(0, first, second);
  }

 private:
  std::vector<std::unique_ptr<zyn::ShapeUserRecord>> records_;
  std::vector<zyn::PhysicsShape*> shapes_;
  std::vector<std::unique_ptr<CollisionSetBuilder>> sets_;
};

TEST(CollisionClassRules, InstanceCollisionNeverTouchesTheStaticWorldAndNeverSolidIsDiscarded) {
  RulesScene scene;
  EXPECT_FALSE(scene.Tested(1, 0, nullptr, nullptr));
  EXPECT_FALSE(scene.Tested(0, 0, nullptr, nullptr));
  EXPECT_FALSE(scene.Tested(7, 7, nullptr, nullptr));
  for (uint8_t other : {1, 2, 5, 6}) {
    const zyn::PairContactHandler handler = scene.World().GetPairContactHandler(8, other);
    ASSERT_NE(handler, nullptr) << int(other);
    EXPECT_FALSE(handler(nullptr, 0));
  }
  EXPECT_EQ(scene.World().GetPairContactHandler(3, 3), nullptr);  // class 3: no entries
}

TEST(CollisionClassRules, LooseObjectsMeetTheStaticWorldUnlessTheirSurfaceIgnoresIt) {
  RulesScene scene;
  zyn::Instance& crate = scene.instances.Add(10);
  struct Case {
    uint8_t surface;
    bool tested;
  };
  for (const Case& c : {Case{3, true}, Case{6, false}, Case{8, false}, Case{9, true}}) {
    zyn::PhysicsShape* shape = scene.Shape(2, &crate, scene.Box(c.surface));
    EXPECT_EQ(scene.Tested(2, 0, nullptr, shape), c.tested) << int(c.surface);
    EXPECT_EQ(scene.Tested(4, 0, nullptr, shape), c.tested) << int(c.surface);
  }
  EXPECT_TRUE(scene.Tested(2, 0, nullptr, scene.Shape(2, &crate, nullptr)));
}

TEST(CollisionClassRules, ObjectFiltersTableOfSurfacesOwnersAndMarks) {
  RulesScene scene;
  zyn::Instance& a = scene.instances.Add(10);
  zyn::Instance& b = scene.instances.Add(11);
  struct Case {
    uint8_t surfaceA, surfaceB;
    bool sameOwner, marked;
    bool objectObject, objectPair;
  };
  const Case cases[] = {
      {3, 3, false, true, true, true},    // plain objects
      {0, 3, false, true, false, true},   // a surface of type 0 never meets another instance's
      {8, 8, false, true, false, false},  // struck meets struck: no
      {9, 9, false, true, false, false},  // offensive meets offensive: no
      {9, 8, false, true, true, true},    // a strike
      {3, 3, true, true, false, false},   // one instance
      {3, 3, false, false, false, false}, // not marked for object pairs
  };
  for (const Case& c : cases) {
    zyn::PhysicsShape* first = scene.Shape(1, &a, scene.Box(c.surfaceA, c.marked));
    zyn::PhysicsShape* second = scene.Shape(1, c.sameOwner ? &a : &b, scene.Box(c.surfaceB, c.marked));
    EXPECT_EQ(scene.Tested(1, 1, first, second), c.objectObject) << int(c.surfaceA) << " " << int(c.surfaceB);
    EXPECT_EQ(scene.Tested(2, 2, first, second), c.objectPair) << int(c.surfaceA) << " " << int(c.surfaceB);
  }
}

// The family is the attachment one: what carries an instance, or what it rides on. The
// instance that spawned another is no parent of it here.
TEST(CollisionClassRules, ProxyClassShapesKeepOffThePlayerAndTheirOwnFamily) {
  RulesScene scene;
  test::HierarchyAttachments links;
  zyn::Instance& carrier = scene.instances.Add(10);
  zyn::Instance& crate = scene.instances.Add(11);
  zyn::Instance& hero = scene.instances.Add(12);
  hero.flags |= zyn::Instance::kPlayerFlag;
  zyn::PhysicsShape* proxy = scene.Shape(4, &carrier, nullptr);
  zyn::PhysicsShape* loose = scene.Shape(2, &crate, nullptr);
  EXPECT_TRUE(scene.Tested(4, 2, proxy, loose));
  EXPECT_TRUE(scene.Tested(2, 4, loose, proxy));  // either order
  crate.parent = &carrier;  // spawned by the proxy's owner
  EXPECT_TRUE(scene.Tested(4, 2, proxy, loose));
  crate.parent = nullptr;
  links.Attach(crate, carrier);  // carried by the proxy's owner
  EXPECT_FALSE(scene.Tested(4, 2, proxy, loose));
  links.Attach(crate, hero);  // carried by the player
  EXPECT_FALSE(scene.Tested(4, 1, proxy, loose));
  links.Detach(crate);
  links.Attach(carrier, crate);  // the proxy's owner rides on it
  EXPECT_FALSE(scene.Tested(4, 2, proxy, loose));
  links.Detach(carrier);
  EXPECT_TRUE(scene.Tested(4, 2, proxy, loose));
  EXPECT_FALSE(scene.Tested(4, 2, proxy, scene.Shape(2, &hero, nullptr)));
  EXPECT_FALSE(scene.Tested(4, 2, proxy, scene.Shape(2, &carrier, nullptr)));
}

// A thrown object passes through its thrower while its collision window runs, and only
// through its thrower: the floor, the player's own collision, other objects and other
// characters still meet it (it once left contact generation altogether and fell through the
// floor over a long window). Once the window closes it meets its thrower again.
TEST(CollisionClassRules, AThrownObjectPassesOnlyItsThrowerWhileItsCollisionWindowRuns) {
  RulesScene scene;
  zyn::Instance& hero = scene.instances.Add(10);
  hero.flags |= zyn::Instance::kPlayerFlag;
  zyn::Instance& crate = scene.instances.Add(11);
  zyn::Instance& barrel = scene.instances.Add(12);
  zyn::Instance& guard = scene.instances.Add(13);
  guard.flags |= zyn::Instance::kNpcFlag;
  zyn::PortableComponent* portable = zyn::CreatePortableComponent(crate, nullptr);
  ASSERT_NE(portable, nullptr);
  portable->previousHolder = hero.handle;
  portable->stateFlags |= zyn::PortableComponent::kCollisionWindow;

  zyn::PhysicsShape* thrown = scene.Shape(2, &crate, scene.Box(3));
  zyn::PhysicsShape* heroProxy = scene.Shape(5, &hero, nullptr);
  zyn::PhysicsShape* heroOwn = scene.Shape(1, &hero, scene.Box(3));
  zyn::PhysicsShape* other = scene.Shape(2, &barrel, scene.Box(3));
  zyn::PhysicsShape* guardProxy = scene.Shape(6, &guard, nullptr);
  struct Pair {
    const char* name;
    uint8_t a, b;
    zyn::PhysicsShape* first;
    bool inWindow, after;
  };
  const Pair pairs[] = {
      {"the thrower's proxy", 5, 2, heroProxy, false, true},
      {"the thrower's own collision", 1, 2, heroOwn, false, true},
      {"another object", 2, 2, other, true, true},
      {"another character", 6, 1, guardProxy, true, true},
  };
  for (const Pair& p : pairs) {
    EXPECT_EQ(scene.Tested(p.a, p.b, p.first, thrown), p.inWindow) << p.name;
    EXPECT_EQ(scene.Tested(p.b, p.a, thrown, p.first), p.inWindow) << p.name << ", either order";
  }
  EXPECT_TRUE(scene.Tested(2, 0, nullptr, thrown)) << "the floor";
  portable->stateFlags &= ~zyn::PortableComponent::kCollisionWindow;
  for (const Pair& p : pairs) EXPECT_EQ(scene.Tested(p.a, p.b, p.first, thrown), p.after) << p.name << ", window closed";
  zyn::RemovePortableComponent(crate);
}

}  // namespace
