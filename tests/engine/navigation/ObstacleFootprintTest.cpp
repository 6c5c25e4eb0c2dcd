// An object's footprint comes from its rigid body's shapes, else its collide component's
// primitives, else its collision geoms, each by its own bounds rule; a turned box adds only
// two opposite corners, and an object with none of them has no footprint.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/ObjectCollisionModels.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/instance/components/NavAgentGlue.h"
#include "engine/navigation/glue/ObstacleFootprint.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/engine/collision/components/CollideFixture.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace test {
namespace {

using zyn::FootprintBox;
using zyn::NavAgentGlue;
using zyn::Quaternion;
using zyn::Vector3;

// The angle is in radians and turns about z, so a box's x and y extents change while its height
// stays.
Quaternion Yaw(float angle) {
  Quaternion q;
  q.FromEuler({0.0f, 0.0f, angle, zyn::kEulerOrderDefault});
  return q;
}

// Turned corners carry rounding from the quaternion, hence the tolerance instead of exact
// equality. The label tells which table row failed.
void ExpectBox(const FootprintBox& box, const Vector3& low, const Vector3& high, const char* label) {
  EXPECT_NEAR(box.minimum.x, low.x, 1e-4f) << label;
  EXPECT_NEAR(box.minimum.y, low.y, 1e-4f) << label;
  EXPECT_NEAR(box.minimum.z, low.z, 1e-4f) << label;
  EXPECT_NEAR(box.maximum.x, high.x, 1e-4f) << label;
  EXPECT_NEAR(box.maximum.y, high.y, 1e-4f) << label;
  EXPECT_NEAR(box.maximum.z, high.z, 1e-4f) << label;
}

class ObstacleFootprintTest : public ::testing::Test {
 protected:
  // The component array is shared between tests, so it is constructed afresh before each one and
  // again afterwards.
  ObstacleFootprintTest() { zyn::ConstructRigidbodyComponentArray(); }
  ~ObstacleFootprintTest() override {
    // The body was allocated from this fixture's physics world, so the component lets go of it
    // before the array is constructed again. Both steps run before the members are destroyed.
    if (zyn::RigidbodyComponent* rigid = zyn::FindRigidbodyComponent(&f_.instance())) rigid->body = nullptr;
    zyn::ConstructRigidbodyComponentArray();
  }
  // Adds a new rigid body component to the fixture's one instance on each call. A test that calls
  // this in a loop has to drop the previous component first.
  zyn::PhysicsBody* Body(const Vector3& at) {
    zyn::PhysicsBody* body = physics_.world.AllocBody();
    body->SetPosition(at);
    zyn::CreateRigidbodyComponent(f_.instance(), nullptr)->body = body;
    return body;
  }
  zyn::PhysicsShape* Shape(zyn::PhysicsBody* body) {
    zyn::PhysicsShape* shape = physics_.world.AllocShape();
    body->AttachShape(shape);
    return shape;
  }

  CollideFixture f_;
  WorldFixture physics_;
};

// Body shapes sit in the body's frame; the footprint's centre is the body's position.
TEST_F(ObstacleFootprintTest, BodyShapesAddTheirBoundsByKind) {
  // `make` is a plain function pointer, which the lambdas convert to because they capture nothing.
  // The bounds are relative to the body's position.
  struct Case {
    const char* label;
    void (*make)(zyn::PhysicsShape*);
    Vector3 low, high;
  };
  // SetBox takes half extents here: (1, 2, 3) about (1, 0, 0) gives x from 0 to 2. The capsule's
  // length of 4 leaves out its caps, so it reaches 4 / 2 + 1 = 3 along z. The sphere of radius 2
  // at z 5 spans 3 to 7.
  const Case cases[] = {
      {"box", [](zyn::PhysicsShape* s) { s->SetBox(V(1, 2, 3), V(1, 0, 0), Yaw(0.0f)); }, V(0, -2, -3), V(2, 2, 3)},
      // A quarter-turned box: the two corners of +-(1, 1, 1) turned give (-1, 1, 1) and (1, -1, -1).
      {"turned box", [](zyn::PhysicsShape* s) { s->SetBox(V(1, 1, 1), V(0, 0, 0), Yaw(1.5707964f)); }, V(-1, -1, -1),
       V(1, 1, 1)},
      // An eighth turn keeps only the two opposite corners: no x extent at all.
      {"eighth-turned box", [](zyn::PhysicsShape* s) { s->SetBox(V(1, 1, 1), V(0, 0, 0), Yaw(0.7853982f)); },
       V(0, -1.4142135f, -1), V(0, 1.4142135f, 1)},
      {"capsule", [](zyn::PhysicsShape* s) { s->SetCapsule(1.0f, 4.0f, V(0, 0, 0), Yaw(0.0f)); }, V(-1, -1, -3),
       V(1, 1, 3)},
      {"sphere", [](zyn::PhysicsShape* s) { s->SetSphere(2.0f, V(0, 0, 5)); }, V(-2, -2, 3), V(2, 2, 7)},
  };
  for (const Case& c : cases) {
    // The body stands away from the origin, yet the expected bounds don't contain (10, 20, 30):
    // the position is reported only through the centre.
    zyn::PhysicsBody* body = Body(V(10, 20, 30));
    c.make(Shape(body));
    FootprintBox box;
    Vector3 centre;
    ASSERT_TRUE(NavAgentGlue::ComputeFootprint(&box, &centre, f_.instance())) << c.label;
    ExpectBox(box, c.low, c.high, c.label);
    EXPECT_EQ(centre.x, 10.0f) << c.label;
    EXPECT_EQ(centre.z, 30.0f) << c.label;
    // Detaches the body and empties the array, so that the next round's Body call gives the same
    // instance a single new component.
    zyn::FindRigidbodyComponent(&f_.instance())->body = nullptr;
    zyn::ConstructRigidbodyComponentArray();
  }
}

// Without a body the collide component's primitives serve: placed in the world, taken into
// the instance's frame, centred on their mean.
TEST_F(ObstacleFootprintTest, CollidePrimitivesAreTakenIntoTheInstancesFrame) {
  // Moving the instance to x 100 makes world and instance coordinates differ; without that, a
  // missing conversion would go unnoticed.
  f_.instance().position = V(100, 0, 0);
  ASSERT_NE(f_.Create(), nullptr);
  zyn::CollisionGeomEntry sphere{}, box{}, capsule{};
  sphere.SetSphere(2.0f, V(103, 0, 0), false);
  // Unlike the body's shapes, this box is given by its full size: 2 across means 1 to each side.
  box.SetBox(V(2, 2, 2), V(97, 0, 0), Yaw(0.0f), false);
  capsule.SetCapsule(1.0f, 2.0f, V(100, 0, 6), Yaw(0.0f), false);
  // The list holds addresses of locals, so the three primitives must live until the footprint has
  // been computed.
  f_.bodies.geometries = {&sphere, &box, &capsule};
  FootprintBox footprint;
  Vector3 centre;
  ASSERT_TRUE(NavAgentGlue::ComputeFootprint(&footprint, &centre, f_.instance()));
  // Relative to the instance the box spans x from -3 - 1 = -4 and the sphere reaches 3 + 2 = 5.
  // The capsule's top is 6 + 1 + 1 = 8.
  ExpectBox(footprint, V(-4, -2, -2), V(5, 2, 8), "primitives");
  EXPECT_NEAR(centre.x, 100.0f, 1e-4f);
  // The mean height is (0 + 0 + 6) / 3 = 2. The bounds above stay relative to the instance, not to
  // this mean.
  EXPECT_NEAR(centre.z, 2.0f, 1e-4f);
}

// With neither, the model's geoms serve, grown by their margin, centred on the instance.
TEST_F(ObstacleFootprintTest, CollisionGeomsAddTheirBoundsByKind) {
  packer::CollisionPrimSource sphere = packer::SpherePrim();
  sphere.size[0] = 3.0f;
  sphere.centre[0] = -10.0f;
  packer::CollisionPrimSource box = packer::BoxPrim(4, 2, 6);
  box.centre[0] = 10.0f;
  const Quaternion quarter = Yaw(1.5707964f);
  // Copies raw bytes, so the quaternion must have the component order that the source's
  // orientation array uses.
  std::memcpy(box.orientation, &quarter, sizeof box.orientation);  // its 4 x 2 footprint turns to 2 x 4
  packer::CollisionPrimSource capsule = packer::CapsulePrim(1.0f, 8.0f);
  capsule.centre[2] = 20.0f;
  packer::CollisionPrimSource mesh = packer::ConvexPrim({{.kind = 0, .parameters1 = {2.0f}}});
  mesh.centre[1] = 30.0f;
  f_.SetModels({.models = {{.segments = {{.prims = {sphere, box, capsule, mesh}}}}}});
  f_.instance().position = V(500, 0, 0);
  zyn::CollideComponent* collide = f_.Create();
  ASSERT_NE(collide, nullptr);
  // Guards the later use of entries[3].
  ASSERT_EQ(collide->GetCurrentCollisionSet()->count, 4u);
  struct Case {
    // An index into the `kinds` array in the loop, not a position in the collision set.
    uint32_t index;
    float margin;
    Vector3 low, high;
  };
  const zyn::CollisionSet& set = *collide->GetCurrentCollisionSet();
  // The sphere's margin widens it once: 3 + 1 = 4, so -14 to -6. Along a capsule's axis it counts
  // twice, in the radius and in the half length: 4 + 0.5 + 1 + 0.5 = 6, hence 14 to 26 about z 20.
  const Case cases[] = {
      {0, 0.0f, V(-13, -3, -3), V(-7, 3, 3)},
      {0, 1.0f, V(-14, -4, -4), V(-6, 4, 4)},
      {1, 0.0f, V(9, -2, -3), V(11, 2, 3)},
      {2, 0.0f, V(-1, -1, 15), V(1, 1, 25)},
      {2, 0.5f, V(-1.5f, -1.5f, 14), V(1.5f, 1.5f, 26)},
  };
  for (const Case& c : cases) {
    // Starting from the empty box keeps rows apart, since AddGeomBounds only grows what it is
    // given.
    FootprintBox one = FootprintBox::Empty();
    const zyn::CollisionPrimRef* entry = nullptr;
    for (uint32_t i = 0; i < set.count; ++i) {
      const uint8_t kinds[] = {zyn::kPrimSphere, zyn::kPrimBox, zyn::kPrimCapsule};
      if (set.entries[i].Kind() == kinds[c.index]) entry = &set.entries[i];
    }
    ASSERT_NE(entry, nullptr) << c.index;
    zyn::AddGeomBounds(&one, *entry, c.margin);
    ExpectBox(one, c.low, c.high, "geom");
  }
  FootprintBox footprint;
  Vector3 centre;
  ASSERT_TRUE(NavAgentGlue::ComputeFootprint(&footprint, &centre, f_.instance()));
  EXPECT_EQ(centre.x, 500.0f);
  ASSERT_NE(zyn::ConvexRecordGeom(set.entries[3].data.Get()), nullptr) << "the mesh is built with the tables";
  // The whole footprint is the union of the geoms, and each limit comes from a different one: the
  // sphere sets the low x and y, the turned box the high x, the capsule the high z. The values
  // match the rows with margin 0.
  EXPECT_NEAR(footprint.minimum.x, -13.0f, 1e-4f);
  EXPECT_NEAR(footprint.maximum.x, 11.0f, 1e-4f);
  EXPECT_NEAR(footprint.maximum.z, 25.0f, 1e-4f);
  EXPECT_NEAR(footprint.maximum.y, 32.0f, 1e-3f) << "the mesh's own bounds about its centre";
  EXPECT_NEAR(footprint.minimum.y, -3.0f, 1e-3f);
}

TEST_F(ObstacleFootprintTest, AnObjectWithoutShapesPrimitivesOrGeomsHasNoFootprint) {
  FootprintBox footprint;
  Vector3 centre;
  EXPECT_FALSE(NavAgentGlue::ComputeFootprint(&footprint, &centre, f_.instance())) << "no collide component";
  ASSERT_NE(f_.Create(), nullptr);
  EXPECT_FALSE(NavAgentGlue::ComputeFootprint(&footprint, &centre, f_.instance())) << "an empty collide component";
  // The empty collide component is still present, so neither the body nor the later sources can
  // supply bounds.
  Body(V(0, 0, 0));
  EXPECT_FALSE(NavAgentGlue::ComputeFootprint(&footprint, &centre, f_.instance())) << "a body without shapes";
}

}  // namespace
}  // namespace test
