// A jointed object (family 34) born in a world with physics, from an object source as the
// sample data writes it: its birth spawns one piece per definition, each on a body of its own
// segment, joins them with the record's joints and weighs them; each frame the object follows
// its first piece and pieces that fall below its unit's kill height are lost; its removal
// takes the pieces, their bodies and their joints with it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/components/CollideDefinition.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/ComponentCreation.h"
#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/components/KillUnlessQueued.h"
#include "game/components/families/PlacedFamilyParts.h"
#include "game/components/families/jointed/JointedObjectFamily.h"
#include "game/components/parts/AtomPieceList.h"
#include "game/components/parts/PartList.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/collision/InstanceCollision.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectFamily.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectState.h"
#include "game/physics/multibody/VN9MultibodyClient.h"
#include "tests/support/PlacedLayout.h"
#include "tests/engine/instance/objects/ObjectTestSupport.h"
#include "tests/game/physics/GamePhysicsServices.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"
#include "tools/packer/PackToolConverters.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn::test {
namespace jointed_object_family_test {

// Three boxes of 2, 4 and 6 units of mass, each its own segment: piece 0 hinged to the world,
// pieces 1 and 2 each hinged to the one before; together they are to weigh 24.
constexpr const char* kCraneSource =
    "id 34\nbox 0.4 0.3 1.2 -1 0 0.6 2 physical\ncollision-segment\nbox 0.4 0.3 1.2 0 0 0.6 4 physical\n"
    "collision-segment\nbox 0.4 0.3 1.2 1 0 0.6 6 physical\nphysical 6 0 1\ncollide-filter 0xFFFF 0x4 0\n"
    "record rigid-body\nrigid-pieces 24\npart 0 10 0 0\npart 1 10 0 0\npart 2 10 0 0\n"
    "rigid-joint 0 -1 0 -1 0 0\nrigid-joint 0 0 1 -0.5 0 0\nrigid-joint 0 1 2 0.5 0 0\n";
// The same pieces in a record that does not ask for them to be spawned.
constexpr const char* kStillSource =
    "id 35\nbox 0.4 0.3 1.2 -1 0 0.6 2 physical\nphysical 6 0 1\ncollide-filter 0xFFFF 0x4 0\n"
    "record rigid-body\npart 0 10 0 0\n";
constexpr int32_t kPieces = 3;
constexpr uint32_t kPiecesSetUp = 0x2000;

class JointedObjectFamilyTest : public ObjectTest {
 protected:
  JointedObjectFamilyTest() {
    AddObjectList("2\n34,crane\n35,still\n");  // ids no other test of the program loads
    ReadObjectList();
    InitCollideComponentArray();
    ConstructRigidbodyComponentArray();
    ::test::ScriptedNow() = 1000;
    client.SetClock(&::test::ReadScriptedNow);
    client.Initialise();
    RegisterRigidBodyObjectFamily();
    RegisterJointedObjectFamily();
  }
  ~JointedObjectFamilyTest() override {
    RemoveAllInstances();
    ResetStreamUnits();
    ConstructRigidbodyComponentArray();
    InitCollideComponentArray();
    UnregisterComponentDefinitionHooks(ComponentKey(kCollideDefinitionName));
    ClearObjectFamilies();
  }

  // The object as the world bears it: its collision and its own body, then its family's birth.
  Instance& Born(const ObjectRecord& record) {
    Instance& object = instances.Add(100);
    object.objectData = &record.facts;
    object.objectRecord = record.data->dataRecord.Get();
    object.position = {10, 0, 0, 0};
    EXPECT_TRUE(AssignObjectComponentBlock(object));
    EXPECT_NE(CreateInstanceCollision(object), nullptr);
    object.AddToPhysicsWorldAtBirth(true);
    ObjectComponent* component = GetObjectComponent(&object);
    component->InstallFamilyHandlers(kRigidBodyFamilyId);
    EXPECT_NE(component->handlers.birth, nullptr) << "the family registers its birth";
    component->handlers.birth(&object, nullptr);
    component->stateFlags |= ObjectComponent::kRunsOnRemove;  // as the game's post-birth hook marks it
    return object;
  }

  // The unit's data as the packer writes it from its source, loaded in stream slot `slot`.
  void LoadUnit(int slot, const std::string& source) {
    packer::UnitSource unit;
    std::string error;
    ASSERT_TRUE(packer::ParseUnitSource(source, "unit", &unit, &error)) << error;
    units.push_back(std::make_unique<::test::PlacedLayout>(packer::LayOutUnitData(unit)));
    StreamUnit& loaded = GetStreamUnits()[slot];
    loaded.unitId = unit.unitId;
    loaded.state = StreamUnit::kLoaded;
    loaded.unitData = units.back()->As<UnitData>(0);
    loaded.unitDataSize = static_cast<uint32_t>(units.back()->size());
  }
  static void StandIn(Instance& object, int32_t unitId) {
    StreamComponent* stream = GetStreamComponent(&object);
    if (stream == nullptr) stream = CreateStreamComponent(object);
    ASSERT_NE(stream, nullptr);
    stream->currentUnitId = static_cast<uint16_t>(unitId);
  }
  static void RunFrame(Instance& object) { GetObjectComponent(&object)->handlers.update(&object, nullptr); }

  std::vector<std::unique_ptr<::test::PlacedLayout>> units;
  ::test::InstanceWorld instances;
  ::test::GamePhysicsServices physics;
  VN9MultibodyClient& client = physics.client;
};

TEST_F(JointedObjectFamilyTest, BirthSpawnsJoinsAndWeighsThePiecesAndRemovalTakesThemAway) {
  const ObjectRecord* record = LoadObjectSource(kCraneSource, "crane");
  ASSERT_NE(record, nullptr);
  Instance& crane = Born(*record);
  RigidBodyObjectState* state = FindRigidBodyObjectState(&crane);
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(state->atomCount, kPieces);
  EXPECT_NE(GetObjectComponent(&crane)->stateFlags & kPiecesSetUp, 0u);
  EXPECT_EQ(PieceBody(&crane), nullptr) << "the object's own body gives way to its pieces'";
  for (int32_t i = 0; i < kPieces; ++i) {
    Instance* piece = state->atoms[i];
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(FindRigidBodyObjectState(piece), nullptr) << "a piece's own birth makes no state";
    const PhysicsBody* body = PieceBody(piece);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->owner, piece);
    EXPECT_NEAR(body->position.x, 9.0f + static_cast<float>(i), 1e-4f) << "at its segment";
    EXPECT_EQ(state->atomModes[i].mode, 1u) << "held by the object";
    EXPECT_EQ(state->atomModes[i].words[1], 10u) << "with its hit points";
  }
  for (int i = 0; i < kPieces; ++i) EXPECT_NE(state->joints[i], nullptr) << "joint " << i;
  // The placed families pick a piece's body through the object's piece queries.
  EXPECT_EQ(GetPlacedFamilyParts().PieceBody(crane, 2), PieceBody(state->atoms[2]));
  EXPECT_EQ(GetPlacedFamilyParts().PieceBody(crane, kPieces), nullptr);
  EXPECT_EQ(state->destroyedJoints, 0u);
  EXPECT_EQ(client.World()->BodyCount(), static_cast<uint32_t>(kPieces));
  {
    AtomPieces pieces(*state);
    EXPECT_FLOAT_EQ(TotalPieceMass(pieces.list), 24.0f);
    EXPECT_FLOAT_EQ(PieceBody(state->atoms[0])->mass, 4.0f) << "their ratios kept";
  }

  // Each frame the object stands where its first piece is.
  state->atoms[0]->position = {3, 4, 5, 0};
  GetObjectComponent(&crane)->handlers.update(&crane, nullptr);
  EXPECT_FLOAT_EQ(crane.position.x, 3.0f);
  EXPECT_FLOAT_EQ(crane.position.z, 5.0f);

  Instance* pieces[kPieces] = {state->atoms[0], state->atoms[1], state->atoms[2]};
  RemoveInstance(crane, RemovalKind::kGone, true);
  for (Instance* piece : pieces) {
    EXPECT_TRUE(QueuedForRemoval(*piece));
    EXPECT_EQ(PieceBody(piece), nullptr);
  }
  EXPECT_EQ(client.World()->BodyCount(), 0u);
  EXPECT_EQ(client.World()->JointCount(), 0u);
}

TEST_F(JointedObjectFamilyTest, ARecordThatSpawnsNoPiecesKeepsTheObjectWhole) {
  const ObjectRecord* record = LoadObjectSource(kStillSource, "still");
  ASSERT_NE(record, nullptr);
  Instance& still = Born(*record);
  RigidBodyObjectState* state = FindRigidBodyObjectState(&still);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->atomCount, 0);
  EXPECT_NE(PieceBody(&still), nullptr) << "its own body stays";
  EXPECT_NE(state->CurrentAtomTable(), nullptr) << "the pieces are its default atom-state table";
  client.RemoveInstance(still);
}

TEST_F(JointedObjectFamilyTest, PiecesBelowTheUnitsKillHeightAreLostAndTheObjectGoesWithTheLast) {
  LoadUnit(0, "id 21\nkill-height -50\n");
  float killHeight = 0.0f;
  ASSERT_TRUE(GetStreamUnitKillHeight(21, &killHeight)) << "the packer writes the unit's kill height";
  EXPECT_FLOAT_EQ(killHeight, -50.0f);
  const ObjectRecord* record = LoadObjectSource(kCraneSource, "crane");
  ASSERT_NE(record, nullptr);
  Instance& crane = Born(*record);
  StandIn(crane, 21);
  RigidBodyObjectState* state = FindRigidBodyObjectState(&crane);
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(state->atomCount, kPieces);

  state->atoms[1]->position.z = -50.0f;  // on the kill height, not below it
  state->atoms[2]->position.z = -50.5f;
  RunFrame(crane);
  EXPECT_NE(state->atoms[1], nullptr);
  EXPECT_EQ(state->atoms[2], nullptr) << "the piece below the kill height is gone";
  EXPECT_EQ(state->atomModes[2].mode, static_cast<uint32_t>(PieceState::kRemoved));
  EXPECT_EQ(client.World()->BodyCount(), static_cast<uint32_t>(kPieces - 1)) << "with its body";
  EXPECT_FALSE(QueuedForRemoval(crane)) << "the object stays while a piece is left";

  state->atoms[0]->position.z = -900.0f;
  state->atoms[1]->position.z = -900.0f;
  RunFrame(crane);
  EXPECT_EQ(client.World()->BodyCount(), 0u);
  EXPECT_TRUE(QueuedForRemoval(crane)) << "the object goes with its last piece";
}

TEST_F(JointedObjectFamilyTest, WithoutAKillHeightWhereTheObjectStandsNoDepthLosesAPiece) {
  LoadUnit(0, "id 22\n");
  struct Case {
    const char* why;
    int32_t unit;  // -1: the object has no stream component yet
  };
  const Case cases[] = {{"no stream unit", -1}, {"a unit not loaded", 23}, {"a unit without a kill-height line", 22}};
  const ObjectRecord* record = LoadObjectSource(kCraneSource, "crane");
  ASSERT_NE(record, nullptr);
  Instance& crane = Born(*record);
  RigidBodyObjectState* state = FindRigidBodyObjectState(&crane);
  ASSERT_NE(state, nullptr);
  for (const Case& c : cases) {
    if (c.unit >= 0) StandIn(crane, c.unit);
    for (int32_t i = 0; i < kPieces; ++i) state->atoms[i]->position.z = -1.0e6f;
    RunFrame(crane);
    for (int32_t i = 0; i < kPieces; ++i) EXPECT_NE(state->atoms[i], nullptr) << c.why << ", piece " << i;
    EXPECT_FALSE(QueuedForRemoval(crane)) << c.why;
  }
}

}  // namespace jointed_object_family_test
}  // namespace zyn::test
