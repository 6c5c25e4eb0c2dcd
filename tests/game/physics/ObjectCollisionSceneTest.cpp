// Objects whose sections carry their collision, born into the game's physics world through
// the real instance-side services: a fixed ground and a dynamic prop dropped on it, read from
// the same source statements the sample data uses.
#include <gtest/gtest.h>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/components/CollideDefinition.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/CollisionPrimRef.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/collision/StaticShapeList.h"
#include "engine/instance/componentcore/ComponentCreation.h"
#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/uberjoints/UberJointDefinition.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/collision/GameCollideBodies.h"
#include "game/physics/GameEntryInstances.h"
#include "game/physics/GameInstanceLinks.h"
#include "game/physics/GameInstancePhysicsWorld.h"
#include "game/physics/components/GameUberJointParts.h"
#include "game/physics/collision/InstanceCollision.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/multibody/VN9MultibodyClient.h"
#include "tests/engine/instance/objects/ObjectTestSupport.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"
#include "tests/support/StaticItemFixture.h"
#include "tools/packer/objects/ObjectSources.h"

namespace zyn::test {
namespace {

constexpr const char* kGroundSource =
    "id 1\nbox 400 400 4 0 0 -2 0\nphysical 0 0 1\ncollide-filter 0xFFFF 0x4 0\n";
constexpr const char* kPropSource =
    "id 2\nbox 0.6 1.4 2 0 0.4 1 60 physical\nphysical 6 0 1\nsleep 0.05 0.05 30\ncollide-filter 0xFFFF 0x4 0\n";
// A striking part (surface 9) of an object's own collision, 1.5 long ahead of its origin: not
// a body, so its shape moves with the object and only reports what it touches.
constexpr const char* kClubSource =
    "id 5\nbox 0.4 1.5 0.4 0 -0.75 1 0\nsurface 9\nphysical 0 0 1\ncollide-filter 0xFFFF 0x4 0\n";
// Short frames, as the benchmark runs them: a contact is found a step late, so a body sinks
// about one step's fall into what it lands on and is not pushed back out.
constexpr float kFrame = 0.05f;
// Two units a frame: ten times the arrow's thickness.
constexpr float kArrowSpeed = 40.0f;
constexpr int kFrames = 1000;  // the fall, then the 30 time units before it sleeps

class ObjectCollisionScene : public ObjectTest {
 protected:
  ObjectCollisionScene() {
    AddObjectList("5\n1,ground\n2,prop\n3,arrow\n4,plainarrow\n5,club\n");
    ReadObjectList();
    InitCollideComponentArray();
    ConstructRigidbodyComponentArray();
    ::test::ScriptedNow() = 1000;
    ::test::ScriptedTick() = 0;
    client.SetClock(&::test::ReadScriptedNow);
    client.Initialise();
  }
  ~ObjectCollisionScene() override {
    ConstructRigidbodyComponentArray();
    InitCollideComponentArray();
    UnregisterComponentDefinitionHooks(ComponentKey(kCollideDefinitionName));
  }

  // Births an instance of the object at the place: its block, its collision, its entry.
  Instance& Born(const ObjectRecord& record, const Vector3& at) {
    Instance& instance = instances.Add(nextId_++);
    instance.objectData = &record.facts;
    instance.position = at;
    EXPECT_TRUE(AssignObjectComponentBlock(instance));
    EXPECT_NE(CreateInstanceCollision(instance), nullptr);
    const auto* physical = static_cast<const uint8_t*>(
        GetObjectComponent(&instance)->block.Definition(ComponentWord::kPhysical));
    instance.AddToPhysicsWorldAtBirth(physical != nullptr && (physical[kPhysicalFlagsByte] & kPhysicalDynamic) != 0);
    return instance;
  }

  // The first of the instance's own shapes (those that are not of a body); null without one.
  static PhysicsShape* OwnShape(Instance& instance) {
    const CollideComponent* collide = FindCollideComponent(&instance);
    return collide != nullptr && collide->ownShapes != nullptr && collide->ownShapes->count != 0
               ? collide->ownShapes->shapes[0]
               : nullptr;
  }

  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      client.BeginFrame();
      client.AdvanceStepPhases(kFrame, 2);
      client.AdvanceStepPhase(kFrame);
      client.AdvanceStepPhase(kFrame);
      client.FinishStep();
      client.SyncAllInstancesToBodies();
    }
  }

  void Remove(Instance& instance) {
    instance.RemoveFromPhysicsWorld();
    RemoveCollideComponent(instance.handle.slotIndex, instance.handle.uniqueId);
  }

  ::test::InstanceWorld instances;
  GameInstanceLinks links;
  GameInstancePhysicsWorld entry;
  GameCollideBodies bodies;
  GameEntryInstances entries;
  ScopedService<MultibodyInstanceLinks> useLinks{MultibodyInstanceLinksSlot(), links};
  ScopedService<InstancePhysicsWorld> useEntry{InstancePhysicsWorldSlot(), entry};
  ScopedService<CollideBodies> useBodies{CollideBodiesSlot(), bodies};
  ScopedService<EntryInstances> useEntries{EntryInstancesSlot(), entries};
  VN9MultibodyClient client;
  ScopedService<MultibodySystem> useClient{MultibodyClientSlot(), client};

 private:
  uint32_t nextId_ = 100;
};

TEST_F(ObjectCollisionScene, APropDroppedOnTheGroundComesToRestOnIt) {
  const ObjectRecord* groundObject = LoadObjectSource(kGroundSource, "ground");
  const ObjectRecord* propObject = LoadObjectSource(kPropSource, "prop");
  ASSERT_NE(groundObject, nullptr);
  ASSERT_NE(propObject, nullptr);
  Instance& ground = Born(*groundObject, Vector3{0, 0, 0, 0});
  Instance& prop = Born(*propObject, Vector3{6, 0, 2, 0});
  const CollideComponent* collide = FindCollideComponent(&prop);
  ASSERT_NE(collide, nullptr);
  EXPECT_EQ(collide->settings, FindCollideDefinition(propObject->facts)->settings.Get()) << "the object's settings";
  EXPECT_EQ(FindRigidbodyComponent(&ground), nullptr) << "the ground stays fixed";
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&prop);
  ASSERT_NE(rigid, nullptr);
  ASSERT_NE(rigid->body, nullptr);
  EXPECT_FLOAT_EQ(rigid->body->mass, 60.0f);
  EXPECT_EQ(client.World()->ShapeCount(), 2u);
  RunFrames(kFrames);
  EXPECT_GT(client.World()->PeakContactCount(), 0u);
  EXPECT_TRUE(rigid->body->IsAsleep()) << "at rest";
  // The box's bottom (1 below its centre) lies on the ground's top at 0, less the sink; the
  // instance follows its body.
  EXPECT_NEAR(rigid->body->position.z, 1.0f, 0.1f);
  EXPECT_NEAR(prop.position.z, 0.0f, 0.1f);
  EXPECT_NEAR(prop.position.x, 6.0f, 0.01f);
  Remove(prop);
  Remove(ground);
  EXPECT_EQ(client.World()->BodyCount(), 0u);
  EXPECT_EQ(client.World()->ShapeCount(), 0u);
}

// Counts the contacts the world reports between the bodies of a pair.
struct JoinedPairContacts {
  static void Count(ContactPoint* contacts, uint32_t count, bool) {
    for (uint32_t i = 0; i < count; ++i)
      for (uint32_t pair = 0; pair < 2; ++pair)
        if ((contacts[i].bodyA == bodies[pair][0] && contacts[i].bodyB == bodies[pair][1]) ||
            (contacts[i].bodyA == bodies[pair][1] && contacts[i].bodyB == bodies[pair][0]))
          ++found[pair];
  }
  static inline const PhysicsBody* bodies[2][2] = {};
  static inline uint32_t found[2] = {};
};

TEST_F(ObjectCollisionScene, OverlappingPropsJoinedByAnUberJointMakeNoContact) {
  const ObjectRecord* propObject = LoadObjectSource(kPropSource, "prop");
  ASSERT_NE(propObject, nullptr);
  GameUberJointParts uberJoints;
  UberJointDefinition hinge = {};  // code 0: a hinge, its settings leave the pair filtered
  void* joint = nullptr;
  Instance* props[2][2] = {};
  for (uint32_t pair = 0; pair < 2; ++pair) {
    const float x = 50.0f * static_cast<float>(pair);
    Instance& first = Born(*propObject, Vector3{x, 0, 20, 0});
    Instance& second = Born(*propObject, Vector3{x + 0.3f, 0, 20, 0});  // the boxes overlap
    props[pair][0] = &first;
    props[pair][1] = &second;
    JoinedPairContacts::bodies[pair][0] = FindRigidbodyComponent(&first)->body;
    JoinedPairContacts::bodies[pair][1] = FindRigidbodyComponent(&second)->body;
    JoinedPairContacts::found[pair] = 0;
    if (pair == 1) joint = uberJoints.CreateJoint(first, hinge, &first, second, 0xFF, 0xFF);
  }
  ASSERT_NE(joint, nullptr);
  const GlobalContactCallback previous = client.World()->globalContactCallback;
  client.World()->globalContactCallback = &JoinedPairContacts::Count;
  RunFrames(10);
  client.World()->globalContactCallback = previous;
  EXPECT_GT(JoinedPairContacts::found[0], 0u) << "apart, the overlapping props touch";
  EXPECT_EQ(JoinedPairContacts::found[1], 0u) << "joined, they ignore each other";
  uberJoints.FreeJoint(joint);
  for (const auto& pair : props)
    for (Instance* prop : pair) Remove(*prop);
}

// The sample arrow's body statements: its first flag word's bit 0x80 lets its shapes meet the
// static collision, and "sweep" sweeps them when they move beyond their margin.
constexpr const char* kArrowSource =
    "flags 0x80 0x10\nbox 0.2 0.2 1 0 0 0 1 physical\nphysical 6 0 1\nsleep 0.01 0.01 60\n"
    "collide-filter 0xFFFF 0x4 0\n";

TEST_F(ObjectCollisionScene, AFastArrowMeetsAThinStaticWallOnlyWhenItsShapesAreSwept) {
  packer::StaticMeshSource mesh;
  ::test::AddWallFacingMinusX(&mesh, 10.0f, 50.0f);
  ::test::StaticItemFixture wall(mesh);
  ASSERT_TRUE(client.World()->Collision().AddStaticItem(wall.item));
  struct Case {
    const char* id;
    const char* extra;  // statements after the arrow's
    bool stopped;       // in front of the wall
  };
  const Case cases[] = {
      {"id 3\n", "sweep static dynamic\n", true},
      {"id 4\n", "", false},  // it meets the wall only when a step ends inside it
  };
  for (const Case& c : cases) {
    const std::string source = std::string(c.id) + kArrowSource + c.extra;
    const ObjectRecord* arrowObject = LoadObjectSource(source.c_str(), c.stopped ? "arrow" : "plainarrow");
    ASSERT_NE(arrowObject, nullptr);
    Instance& arrow = Born(*arrowObject, Vector3{0, 0, 20, 0});
    PhysicsBody* body = FindRigidbodyComponent(&arrow)->body;
    ASSERT_NE(body, nullptr);
    body->Wake();
    body->SetLinearVelocity(Vector3{kArrowSpeed, 0, 0, 0});
    RunFrames(10);  // twenty units along
    EXPECT_EQ(body->position.x < 10.0f, c.stopped) << c.extra << body->position.x;
    Remove(arrow);
  }
  client.World()->Collision().RemoveStaticItem(wall.item);
}

// Counts the reported (not solved) contacts of one shape.
struct Touches {
  static void Count(ContactPoint* contacts, uint32_t count, bool accepted) {
    for (uint32_t i = 0; i < count; ++i)
      if (!accepted && (contacts[i].shape1 == shape || contacts[i].shape2 == shape)) ++found;
  }
  static inline const PhysicsShape* shape = nullptr;
  static inline uint32_t found = 0;
};

TEST_F(ObjectCollisionScene, AStrikingPartFollowsItsObjectsMatrixAndTouchesTheBodiesInItsReach) {
  const ObjectRecord* clubObject = LoadObjectSource(kClubSource, "club");
  const ObjectRecord* propObject = LoadObjectSource(kPropSource, "prop");
  ASSERT_NE(clubObject, nullptr);
  ASSERT_NE(propObject, nullptr);
  TransformComponentTable().Construct("TransformComponentArray");
  Instance& club = Born(*clubObject, Vector3{0, 0, 0, 0});
  PhysicsShape* part = OwnShape(club);
  ASSERT_NE(part, nullptr);
  ASSERT_NE(part->collisionEntry, nullptr);
  const ShapeUserRecord* record = GetShapeUserRecord(part);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(CollisionPrimRef::GetSurfaceType(*record->primitive), 9) << "its surface line";
  EXPECT_NE(part->collisionEntry->flags & CollisionGeomEntry::kMovingBodyless, 0) << "a moving body-less shape";
  EXPECT_NEAR(part->collisionEntry->position.y, -0.75f, 1e-5f);
  // Without a matrix it has no segment to follow.
  Matrix at;
  EXPECT_FALSE(links.GetSegmentMatrix(club, 0, &at));
  // A single matrix is its segment 0 (no other); the part goes where that matrix takes it.
  TransformComponent* transform = TransformComponent::Create(club);
  ASSERT_NE(transform, nullptr);
  transform->AllocateMatrices(1, false);
  transform->current[0].SetIdentity();
  transform->current[0].SetTranslation(Vector3{6, -1, 0, 0});
  ASSERT_TRUE(links.GetSegmentMatrix(club, 0, &at));
  EXPECT_FLOAT_EQ(at.m[3][0], 6.0f);
  EXPECT_FALSE(links.GetSegmentMatrix(club, 1, &at));
  client.UpdateStaticShapes(club);
  EXPECT_NEAR(part->collisionEntry->position.x, 6.0f, 1e-5f);
  EXPECT_NEAR(part->collisionEntry->position.y, -1.75f, 1e-5f);
  EXPECT_NEAR(part->collisionEntry->position.z, 1.0f, 1e-5f);
  // There it reaches a prop standing 1.2 ahead of the matrix, and tells of the touch without
  // holding the prop back.
  Touches::shape = part;
  Touches::found = 0;
  client.OnInitialised();  // the game's class table: what a striking part may touch
  Instance& prop = Born(*propObject, Vector3{6, -2.2f, 0, 0});
  const GlobalContactCallback game = client.World()->globalContactCallback;
  client.World()->globalContactCallback = &Touches::Count;
  RunFrames(2);
  client.World()->globalContactCallback = game;
  EXPECT_GT(Touches::found, 0u);
  Remove(prop);
  Remove(club);
  TransformComponentTable().Construct("TransformComponentArray");
}

}  // namespace
}  // namespace zyn::test
