// The bendable prop: its bones and touch sphere, the springs driven by wind, motion and
// pushes, the clamp at the edge, sleeping, the sway sound, events 13 and 14 and the shader
// parameters; the definition check.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/components/BendieComponentArray.h"
#include "game/physics/collision/CharacterContactQueries.h"
#include "game/physics/effects/PlantPush.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyDef.h"
#include "tests/game/physics/ScriptedCharacters.h"
#include "tests/game/physics/components/ComponentFixtures.h"

namespace {

using test::V;
using zyn::BendieComponent;

// A prop with box primitives for some bones, bone matrices it can move, a drawable and a sound.
class FakeBendieParts final : public zyn::BendieParts {
 public:
  uint32_t ShaderParameterCount(zyn::Instance&) override { return shaderParams; }
  // Answers false and leaves the output unwritten for a bone with no entry in boxes. The init test
  // uses that to make a component come up broken.
  bool BonePrimitive(zyn::Instance&, int32_t bone, zyn::BendieBox* out) override {
    const auto found = boxes.find(bone);
    if (found == boxes.end()) return false;
    *out = found->second;
    return true;
  }
  bool BoneMatrix(zyn::Instance&, int32_t bone, bool previous, zyn::Matrix* out) override {
    out->SetIdentity();
    // Indexing the map adds a value-initialised entry for a bone the test never placed, so such a
    // bone has the same position in both frames and shows no motion.
    out->SetTranslation(previous ? previousAt[bone] : at[bone]);
    return true;
  }
  bool IsDrawn(zyn::Instance&) override { return drawn; }
  void SetShaderParams(zyn::Instance&, const zyn::Vector3* params, uint32_t count) override {
    // Copies the parameters, so a test can read them after the update has returned. The size of
    // handed is the count that was passed in.
    handed.assign(params, params + count);
  }
  bool TransformChanged(zyn::Instance&) override { return moved; }
  bool SinglePlayerPosition(zyn::Vector3*) override { return false; }
  void RunFragmentEvent(zyn::Instance&, uint32_t event) override { events.push_back(event); }
  void PlaySway(zyn::Instance&, uint32_t sound, float parameter) override {
    playing = sound;
    swayParameter = parameter;
  }
  void StopSway(zyn::Instance&) override { playing = 0; }

  // Bones 1 and 2 fill the parameters with their own numbers, so four leaves room for both. The
  // shader parameter test lowers it to 2 to cut off the second bone.
  uint32_t shaderParams = 4;
  std::map<int32_t, zyn::BendieBox> boxes;
  std::map<int32_t, zyn::Vector3> at, previousAt;
  bool drawn = true;
  bool moved = false;
  std::vector<zyn::Vector3> handed;
  std::vector<uint32_t> events;
  // 0 means stopped. The parameter of the last sway stays in swayParameter after a stop.
  uint32_t playing = 0;
  float swayParameter = 0.0f;
};

// A bush at (100, 0, 0) without a body and a valid two-bone definition. The component is not made
// here, so a test can still change the definition, the boxes or the wind before it calls Create.
struct BendieTest : ::testing::Test {
  BendieTest() {
    zyn::ConstructBendieComponentArray();
    // The definition keeps a raw pointer to this vector's storage, so the vector gets its final
    // size here. Tests may change elements in place, but adding bones would leave def->bones
    // dangling.
    bones.assign(2, zyn::BendieBoneDef{});
    for (uint32_t i = 0; i < 2; ++i) {
      zyn::BendieBoneDef& b = bones[i];
      b.mass = 1.0f;
      b.offsetGain = 1.0f;
      b.shearGain = 1.0f;
      b.frequency = 0.5f;
      b.damping = 0.2f;
      b.windStrength = 2.0f;
      // Bones are numbered from 1, which leaves shader parameter 0 without a bone of its own.
      b.bone = static_cast<int16_t>(i + 1);
      b.shakeThreshold = 0.5f;
      b.touchThreshold = 0.2f;
      b.pushBase = 10.0f;
      b.pushFalloffPercent = 100;
      parts.boxes[b.bone] = zyn::BendieBox{V(0, 0, 5), V(2, 4, 10), zyn::Quaternion{0, 0, 0, 1}};
    }
    def = std::make_unique<zyn::BendieDef>();
    def->touchRadius = 8;
    def->touchCentre[2] = 4;
    def->swaySound = 77;
    def->swayThreshold = 0.1f;
    def->bones = bones.data();
    def->boneCount = 2;
  }
  // The body of the destructor runs before the members go, so the components are removed while the
  // definition, the bones, the parts and the scene they use still exist.
  ~BendieTest() override { zyn::BendieComponentArray().RemoveAll(); }
  BendieComponent& Create() { return *zyn::CreateBendieComponent(bush, def.get()); }

  test::JointScene scene;
  zyn::Instance& bush = scene.Object(V(100, 0, 0), false);
  FakeBendieParts parts;
  // Declared after parts, so it is destroyed before the object it refers to.
  zyn::ScopedService<zyn::BendieParts> useParts{zyn::BendiePartsSlot(), parts};
  std::vector<zyn::BendieBoneDef> bones;
  std::unique_ptr<zyn::BendieDef> def;
};

TEST_F(BendieTest, InitBuildsTheBonesAndTheTouchSphere) {
  BendieComponent& plant = Create();
  ASSERT_EQ(plant.broken, 0);
  const zyn::BendieBoneState& bone = plant.Bone(0);
  EXPECT_EQ(bone.bone, 1);
  // The box measures 2 by 4 across the ground, and the stored factor is half the reciprocal: 0.5 /
  // 2 = 0.25 and 0.5 / 4 = 0.125.
  EXPECT_FLOAT_EQ(bone.inverseSize.x, 0.25f);
  EXPECT_FLOAT_EQ(bone.inverseSize.y, 0.125f);
  // The bounds are the box's centre minus and plus half its size: 0 - 2 / 2 = -1 in x, and 5 + 10
  // / 2 = 10 in z.
  EXPECT_FLOAT_EQ(bone.boundsMin.x, -1.0f);
  EXPECT_FLOAT_EQ(bone.boundsMax.z, 10.0f);
  EXPECT_GE(bone.gustScale, 0.0f);
  EXPECT_LE(bone.gustScale, 2.0f);
  const zyn::PhysicsShape* touch = plant.TouchShape();
  ASSERT_NE(touch, nullptr);
  EXPECT_EQ(touch->collisionClass, 7);
  ASSERT_NE(touch->collisionEntry, nullptr);
  EXPECT_FLOAT_EQ(touch->collisionEntry->radius, 8.0f);
  EXPECT_EQ(touch->collisionEntry->flags, 2);
  // The definition's centre (0, 0, 4) is relative to the owner at (100, 0, 0), which gives (100,
  // 0, 4) in the world.
  EXPECT_FLOAT_EQ(plant.TouchCentre().x, 100.0f);
  EXPECT_FLOAT_EQ(plant.TouchCentre().z, 4.0f);
  EXPECT_EQ(static_cast<const zyn::ShapeUserRecord*>(touch->user)->owner, &bush);
  // Creation alone already hands over a full set of parameters, before the first update.
  EXPECT_EQ(parts.handed.size(), 4u);

  // A bone without a primitive breaks the component: it stays inert.
  zyn::RemoveBendieComponent(bush);
  // Bone 9 has no box, while the first bone still has one: a single missing primitive is enough to
  // break the whole component.
  bones[1].bone = 9;
  BendieComponent& inert = Create();
  EXPECT_EQ(inert.broken, 1);
  // Drops whatever creation handed over, so an empty list afterwards shows that the update itself
  // did nothing.
  parts.handed.clear();
  inert.Update(nullptr, 1.0f);
  EXPECT_TRUE(parts.handed.empty());
}

TEST_F(BendieTest, ASteadyWindDrivesEveryBoneWhole) {
  scene.links.wind = V(3, 0, 0);
  BendieComponent& plant = Create();
  plant.Bone(0).gustPhase = 1.0f;  // a steady wind ignores the gusts
  plant.Update(nullptr, 1.0f);
  // An update with a frame time of 1 steps the springs by 1/30. Wind 3 times strength 2 over mass
  // 1 gives an acceleration of 6, and so a velocity of 0.2.
  const float h = 0.033333335f;
  // force = wind x strength (bend 0), acceleration = force / mass, velocity = acceleration x h.
  EXPECT_NEAR(plant.Bone(0).velocity.x, 3.0f * 2.0f * h, 1e-6f);
  EXPECT_EQ(plant.Bone(0).gustPhase, 1.0f);
  EXPECT_EQ(plant.Bone(0).force.x, 0.0f);  // spent
  EXPECT_FLOAT_EQ(scene.links.sound[10], 3.0f);  // the wind's speed to the sound component
}

TEST_F(BendieTest, ABonePushedPastTheEdgeStaysThereWithNoOutwardVelocity) {
  BendieComponent& plant = Create();
  // Set after Create on purpose: the component reads its bone definitions through the pointer, so
  // a later change still takes effect.
  bones[0].pushBase = 1e6f;
  plant.Push(V(96, 0, 4), V(0, 0, 0), 1.0f, 1);  // from -x, inside the sphere: pushed towards +x
  plant.Update(nullptr, 1.0f);
  // The huge push would carry the bend far beyond the edge. The clamp brings it back to length 1,
  // and the push runs along x, so x is exactly 1.
  EXPECT_EQ(plant.Bone(0).bend.x, 1.0f);
  EXPECT_EQ(plant.Bone(0).velocity.x, 0.0f);
  for (int frame = 0; frame < 5; ++frame) plant.Update(nullptr, 1.0f);
  EXPECT_LT(plant.Bone(0).velocity.x, 0.0f);  // the spring pulls it back
  const float length = std::sqrt(plant.Bone(0).bend.x * plant.Bone(0).bend.x + plant.Bone(0).bend.y * plant.Bone(0).bend.y);
  EXPECT_LE(length, 1.0f + 1e-6f);
}

TEST_F(BendieTest, EventsFireOnBendsPastTheThresholdsAndATouchCountsForOneFrame) {
  BendieComponent& plant = Create();
  bones[0].pushBase = 1e6f;
  // Lowered from 0.1 so that the sway left over in the second update is enough to start the sound.
  def->swayThreshold = 0.001f;
  // The last argument becomes the plant's touched flag. The resulting bend of 1 is past both the
  // shake threshold of 0.5 and the touch threshold of 0.2, so both events are due.
  plant.Push(V(96, 0, 4), V(0, 0, 0), 1.0f, 1);
  plant.Update(nullptr, 1.0f);
  EXPECT_EQ(parts.events, (std::vector<uint32_t>{13, 14}));
  EXPECT_EQ(plant.touched, 0);
  EXPECT_EQ(parts.playing, 0u);  // muted while touched
  parts.events.clear();
  plant.Update(nullptr, 1.0f);
  EXPECT_EQ(parts.events, std::vector<uint32_t>{13});  // no push since: no 14
  EXPECT_EQ(parts.playing, 77u);  // swaying hard, nothing touching
  EXPECT_GT(parts.swayParameter, 0.001f);
  EXPECT_LE(parts.swayParameter, 1.0f);
}

TEST_F(BendieTest, TheShaderParametersTakeEachBonesShearAndOffsetWithinTheirCount) {
  parts.shaderParams = 2;  // bone 2's parameter is beyond the mesh's
  scene.links.wind = V(0, 5, 0);
  BendieComponent& plant = Create();
  plant.Update(nullptr, 1.0f);
  ASSERT_EQ(parts.handed.size(), 2u);
  const zyn::BendieBoneState& first = plant.Bone(0);
  EXPECT_EQ(parts.handed[1].x, first.shear.x);
  // A parameter carries the shear in its leading components and the offset's y in w. The wind
  // blows along y, so that offset is not zero.
  EXPECT_EQ(parts.handed[1].w, first.offset.y);
  const zyn::BendieBoneState& second = plant.Bone(1);
  EXPECT_EQ(parts.handed[0].y, second.shear.y);  // the last bone written also fills parameter 0
  // The second bone is still simulated although its own parameter does not fit; just the write to
  // index 2 is left out.
  EXPECT_NE(second.offset.y, 0.0f);
}

TEST_F(BendieTest, ThePropSleepsUndrawnOrFarAndWakesAgain) {
  BendieComponent& plant = Create();
  const zyn::Vector3 far = V(200, 0, 0);
  // The viewer is 100 units away, but activeDistance is still 0, which switches the distance test
  // off.
  plant.Update(&far, 1.0f);  // no limit
  EXPECT_EQ(plant.sleeping, 0);
  // With a limit of 50, the viewer at 100 units puts the prop to sleep, and the one at x = 120, 20
  // units away, wakes it.
  def->activeDistance = 50.0f;
  plant.Update(&far, 1.0f);
  EXPECT_EQ(plant.sleeping, 1);
  // The touch sphere's flags go to 0 during sleep and return to 2 on waking, so both states have
  // to be checked on the shape as well as on the component.
  EXPECT_EQ(plant.TouchShape()->collisionEntry->flags, 0);
  const zyn::Vector3 near = V(120, 0, 0);
  plant.Update(&near, 1.0f);
  EXPECT_EQ(plant.sleeping, 0);
  EXPECT_EQ(plant.TouchShape()->collisionEntry->flags, 2);
  // Being undrawn is enough for sleep, even with the viewer well inside the active distance.
  parts.drawn = false;
  plant.Update(&near, 1.0f);
  EXPECT_EQ(plant.sleeping, 1);

  // A moved owner takes its touch sphere along.
  parts.drawn = true;
  // The new position is written straight to the instance, so the fake has to report the change for
  // the sphere to be moved.
  parts.moved = true;
  bush.position = V(0, 50, 0);
  plant.Update(nullptr, 1.0f);
  zyn::Vector3 at;
  zyn::Quaternion turn;
  plant.TouchShape()->GetWorldPose(&at, &turn);
  EXPECT_FLOAT_EQ(at.y, 50.0f);
}

TEST_F(BendieTest, BoneMotionBendsTheBoneBackAgainstIt) {
  BendieComponent& plant = Create();
  parts.at[1] = V(2, 0, 0);
  parts.previousAt[1] = V(0, 0, 0);
  // The bone moved 2 units in x in one frame. Times the inverse size of 0.25 this is 0.5, and the
  // coupling of 0.5 leaves a velocity change of 0.25.
  bones[0].baseCoupling = 0.5f;
  plant.Update(nullptr, 1.0f);
  EXPECT_LT(plant.Bone(0).velocity.x, 0.0f);  // u = 0.5: velocity -= 0.25
}

TEST(BendieDefs, TheCheckRefusesSpringsThatCannotRun) {
  std::vector<zyn::BendieBoneDef> bones(1, zyn::BendieBoneDef{});
  bones[0].mass = 1.0f;
  auto def = std::make_unique<zyn::BendieDef>();
  def->touchRadius = 2;
  def->bones = bones.data();
  def->boneCount = 1;
  const char* why = nullptr;
  EXPECT_TRUE(zyn::ValidateBendieDef(*def, &why));
  // NaN makes ordinary comparisons false, so a plain range test can let it through. Each bad value
  // is restored before the next is set, so a refusal has one cause.
  bones[0].frequency = NAN;
  EXPECT_FALSE(zyn::ValidateBendieDef(*def, &why));
  bones[0].frequency = 1.0f;
  // Acceleration is force divided by mass, so a mass of zero cannot be run.
  bones[0].mass = 0.0f;
  EXPECT_FALSE(zyn::ValidateBendieDef(*def, &why));
  bones[0].mass = 1.0f;
  // The array still holds one bone, so the test relies on the count being refused before the bones
  // are read.
  def->boneCount = zyn::kMaxBendieBones + 1;
  EXPECT_FALSE(zyn::ValidateBendieDef(*def, &why));
  def->boneCount = 1;
  def->touchRadius = 0;
  EXPECT_FALSE(zyn::ValidateBendieDef(*def, &why));
}

// The class table's plant push: movers through the touch sphere push the bones with their
// position, velocity and mass; the pair never goes on to the contact tests.
struct PlantPushTest : BendieTest {
  // The base fixture has already built the scene. Initialising the client fills in the class table
  // whose pair filters the first test looks up.
  PlantPushTest() { scene.client.OnInitialised(); }
  // Runs before the base destructor, so the world is still there to take the shapes back. The user
  // pointers are cleared first because they point into records_, which goes away afterwards.
  ~PlantPushTest() override {
    for (zyn::PhysicsShape* shape : shapes_) {
      shape->user = nullptr;
      scene.World().FreeShape(shape);
    }
  }
  /// A shape of the class owned by the instance, with a listener of the proxy factor.
  zyn::PhysicsShape* Mover(uint8_t collisionClass, zyn::Instance& owner, float proxyFactor = 0.0f) {
    zyn::ProxyComponent* listener = nullptr;
    // A factor of 0 makes no listener at all, so it stands for a mover without a proxy component
    // and not for one with a factor of zero.
    if (proxyFactor != 0.0f) {
      proxyDefs_.push_back(std::make_unique<zyn::ProxyDef>());
      proxyDefs_.back()->proxyFactor = proxyFactor;
      listeners_.push_back(std::make_unique<zyn::ProxyComponent>());
      listeners_.back()->definition = proxyDefs_.back().get();
      listener = listeners_.back().get();
    }
    records_.push_back(std::make_unique<zyn::ShapeUserRecord>(zyn::ShapeUserRecord{&owner, nullptr, nullptr, listener}));
    zyn::PhysicsShape* shape = scene.World().AllocShape();
    // The sphere is placed once, where the owner stands at this moment; moving the owner later
    // does not move it.
    shape->SetSphere(1.0f, owner.position);
    shape->SetOwner(records_.back().get());
    shape->collisionClass = collisionClass;
    shapes_.push_back(shape);
    return shape;
  }
  /// The bones' forces after the filter saw the pair (false asserted), then cleared.
  std::vector<zyn::Vector3> ForcesFromFilter(zyn::PhysicsShape* a, zyn::PhysicsShape* b) {
    EXPECT_FALSE(zyn::PlantPushFilter(0, a, b));
    return TakeForces();
  }
  std::vector<zyn::Vector3> ForcesFromPush(const zyn::Vector3& at, const zyn::Vector3& velocity, float mass) {
    // The expected side of the comparisons: the same push made directly, with the touched flag
    // passed as 0.
    Plant().Push(at, velocity, mass, 0);
    return TakeForces();
  }
  // Create must have run first, since the result of the lookup is dereferenced unchecked.
  BendieComponent& Plant() { return *zyn::FindBendieComponent(&bush); }

  test::ScriptedCharacters characters;
  zyn::ScopedService<zyn::CharacterContactQueries> useCharacters{zyn::CharacterContactQueriesSlot(), characters};

 private:
  std::vector<zyn::Vector3> TakeForces() {
    std::vector<zyn::Vector3> forces;
    for (uint32_t i = 0; i < Plant().BoneCount(); ++i) {
      forces.push_back(V(Plant().Bone(i).force.x, Plant().Bone(i).force.y, 0));
      // Cleared so that the next reading holds the forces of its own push alone.
      Plant().Bone(i).force = {};
    }
    return forces;
  }
  std::vector<std::unique_ptr<zyn::ShapeUserRecord>> records_;
  std::vector<std::unique_ptr<zyn::ProxyDef>> proxyDefs_;
  std::vector<std::unique_ptr<zyn::ProxyComponent>> listeners_;
  std::vector<zyn::PhysicsShape*> shapes_;
};

void ExpectSameForces(const std::vector<zyn::Vector3>& got, const std::vector<zyn::Vector3>& want) {
  // A fatal assertion leaves this helper on a size mismatch, before the loop could read past the
  // shorter list.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_FLOAT_EQ(got[i].x, want[i].x) << "bone " << i;
    EXPECT_FLOAT_EQ(got[i].y, want[i].y) << "bone " << i;
  }
}

TEST_F(PlantPushTest, TheFilterIsInstalledForMoversAndLeavesProxiesAndPlantsUntouched) {
  // The pairs name class 7 first or second, so the lookup has to give the filter in either order.
  for (const auto& [a, b] : std::vector<std::pair<uint8_t, uint8_t>>{{7, 1}, {7, 2}, {5, 7}, {7, 6}, {9, 7}}) {
    EXPECT_EQ(scene.World().GetPairFilter(a, b), &zyn::PlantPushFilter) << int(a) << "," << int(b);
  }
  EXPECT_NE(scene.World().GetPairFilter(7, 4), &zyn::PlantPushFilter);
  EXPECT_NE(scene.World().GetPairFilter(7, 7), &zyn::PlantPushFilter);
}

TEST_F(PlantPushTest, ABodyPushesWithItsVelocityAndMassAndAnOwnerWithoutOneWithItsMovement) {
  // The fixture leaves this factor at zero. At 1 the mover's speed counts in the force, so a wrong
  // velocity would show up in the comparisons.
  for (auto& b : bones) b.pushSpeedFactor = 1.0f;
  Create();
  zyn::PhysicsShape* plant = Plant().TouchShape();
  // A loose object's body.
  zyn::Instance& crate = scene.Object(V(96, 1, 4), false);
  zyn::PhysicsShape* crateShape = Mover(2, crate);
  zyn::PhysicsBody body{};
  body.linearVelocity = V(3, 0, 0);
  body.mass = 4.0f;
  crateShape->body = &body;
  // Set beforehand so that the 0 expected below shows the filter's push wrote the flag.
  Plant().touched = 1;
  const std::vector<zyn::Vector3> byBody = ForcesFromFilter(plant, crateShape);
  EXPECT_EQ(Plant().touched, 0) << "not the player";
  // Detached before the next case, which needs a mover without a body, and before the local body
  // goes out of scope.
  crateShape->body = nullptr;
  ExpectSameForces(byBody, ForcesFromPush(crate.position, V(3, 0, 0), 4.0f));
  // Two lists of zeros would also compare equal, so this makes sure there was a push. The crate at
  // x = 96 is on the -x side of the centre at 100.
  EXPECT_GT(byBody[0].x, 0.0f) << "pushed away from the mover";
  // Without a body: the owner's movement since the last frame, mass 1.
  crate.previousPosition = V(95, 1, 4);
  ExpectSameForces(ForcesFromFilter(plant, crateShape), ForcesFromPush(crate.position, V(1, 0, 0), 1.0f));
  // The wrong way round, a plant against a plant, or a moving body-less mover: no push.
  for (const auto& pair : {std::pair{crateShape, plant}, std::pair{plant, Mover(7, crate)}}) {
    ExpectSameForces(ForcesFromFilter(pair.first, pair.second), {V(0, 0, 0), V(0, 0, 0)});
  }
  crateShape->collisionEntry->flags |= zyn::CollisionGeomEntry::kMovingBodyless;
  ExpectSameForces(ForcesFromFilter(plant, crateShape), {V(0, 0, 0), V(0, 0, 0)});
}

TEST_F(PlantPushTest, CharactersPushWithTheirForceTableBodyAndTheirProxyFactor) {
  for (auto& b : bones) b.pushSpeedFactor = 1.0f;
  Create();
  zyn::PhysicsShape* plant = Plant().TouchShape();
  zyn::Instance& player = scene.Object(V(97, -1, 4), false);
  player.flags |= zyn::Instance::kPlayerFlag;
  player.previousPosition = V(90, -1, 4);  // its movement is not what it pushes with
  characters.bodies[&player] = {V(0, 2, 0), 70.0f};
  // The proxy factor scales the mass: 70 x 0.5 = 35. Without a listener, as in the next check, the
  // full 70 counts.
  ExpectSameForces(ForcesFromFilter(plant, Mover(5, player, 0.5f)), ForcesFromPush(player.position, V(0, 2, 0), 35.0f));
  ExpectSameForces(ForcesFromFilter(plant, Mover(5, player)), ForcesFromPush(player.position, V(0, 2, 0), 70.0f));
  // Run once more by itself: the direct push in the comparison above passes 0 for the touched
  // flag, and the order in which its two arguments are evaluated is not fixed.
  ForcesFromFilter(plant, Mover(5, player));
  EXPECT_EQ(Plant().touched, 1) << "the player touched it";
  // An NPC takes the longer of its body's velocity and its movement across the ground.
  zyn::Instance& npc = scene.Object(V(103, 0, 4), false);
  npc.flags |= zyn::Instance::kNpcFlag;
  npc.previousPosition = V(103, 0, 0);  // a long fall, but no movement across the ground
  characters.bodies[&npc] = {V(0, -1, 0), 50.0f};
  zyn::PhysicsShape* npcShape = Mover(6, npc, 2.0f);
  // The movement across the ground is zero, so the body's speed of 1 wins. The mass is 50 x 2 =
  // 100.
  ExpectSameForces(ForcesFromFilter(plant, npcShape), ForcesFromPush(npc.position, V(0, -1, 0), 100.0f));
  // Now the movement is 103 - 106 = -3 in x; its length of 3 beats the body's 1, while the mass
  // still comes from the body.
  npc.previousPosition = V(106, 0, 4);
  ExpectSameForces(ForcesFromFilter(plant, npcShape), ForcesFromPush(npc.position, V(-3, 0, 0), 100.0f));
  // No body in the force table: as any mover, the proxy factor still on the mass.
  characters.bodies.clear();
  // The fallback mass of 1 times the proxy factor of 2 gives 2.
  ExpectSameForces(ForcesFromFilter(plant, npcShape), ForcesFromPush(npc.position, V(-3, 0, 0), 2.0f));
}

}  // namespace
