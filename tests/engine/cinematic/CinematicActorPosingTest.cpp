// A bound actor posed from its bone groups: each bone on its parent (or on the root when its
// group says so), the bind matrix in front, bones without a group left alone, and the
// instance standing where bone 0 stands.
#include "tests/engine/cinematic/CinematicFixture.h"

#include "engine/collision/CollisionWorld.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "tests/support/DrawableFakes.h"
#include "tests/support/InstanceFrameFakes.h"
#include "tests/support/LightFakes.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"
#include "tests/support/StaticItemFixture.h"

namespace zyn::cinematic_test {

namespace {

constexpr int32_t kActorFirstChannel = 16;
constexpr int32_t kGroups = 3;
// Offsets inside one bone group: the translation takes 6 to 8 and the flags sit at 9. The shader
// parameter test also writes four values from offset 10.
constexpr int32_t kTranslation = 6, kFlags = 9;
constexpr float kPlaceOnRoot = 2.0f;

// A group's first channel lies behind the actor's lead channels, and the groups follow one another
// at a fixed stride. Code that adds channels to an actor has to start past Group(kGroups - 1) and
// its whole stride, as the light test does.
int32_t Group(int32_t g) { return kActorFirstChannel + CinematicActor::kLeadChannels + CinematicActor::kBoneChannels * g; }

// One camera and an actor of three bone groups: group 0 walks along x one unit a frame, group 1
// stands a unit along y from its parent, group 2 a unit up from the root.
packer::CinematicSource WalkingActorScene(int32_t introId) {
  packer::CinematicSource source = OneCamera({0.0f, 0.0f, 0.0f, 0.0f});
  packer::CinematicActorSource actor;
  actor.id = introId;
  actor.firstChannel = kActorFirstChannel;
  std::array<float, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The doubled matrix belongs to bone 0 alone, so a 2 on the diagonal of a posed bone shows that
  // its bind matrix was applied. Its translation is zero and leaves the expected positions as they
  // are.
  std::array<float, 16> doubled = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
  actor.bindMatrices = {doubled, identity, identity};
  source.actors.push_back(actor);
  // The count is taken after the actor is added so that it covers the actor's channels too. The
  // frames must be widened to it before the writes below, which index straight into the values.
  const auto channels = static_cast<size_t>(packer::CinematicChannelCount(source));
  for (auto& frame : source.frames) {
    frame.values.resize(channels, 0.0f);
    for (int32_t g = 0; g < kGroups; ++g)
      for (int32_t axis = 0; axis < 3; ++axis) frame.values[static_cast<size_t>(Group(g) + axis)] = 1.0f;
    // The translation equals the frame number, so an interpolated pose can be read off directly:
    // at stream position 1.5 the x is 1.5. The tests below take their expected x from this.
    frame.values[static_cast<size_t>(Group(0) + kTranslation)] = static_cast<float>(frame.number);
    frame.values[static_cast<size_t>(Group(1) + kTranslation + 1)] = 1.0f;
    frame.values[static_cast<size_t>(Group(2) + kTranslation + 2)] = 1.0f;
    frame.values[static_cast<size_t>(Group(2) + kFlags)] = kPlaceOnRoot;
  }
  return source;
}

// Translation is held in the fourth row of the matrix, so the x, y and z of a posed bone are
// m[3][0] to m[3][2].
void ExpectTranslation(const Matrix& m, float x, float y, float z, const char* what) {
  EXPECT_NEAR(m.m[3][0], x, 1e-5f) << what;
  EXPECT_NEAR(m.m[3][1], y, 1e-5f) << what;
  EXPECT_NEAR(m.m[3][2], z, 1e-5f) << what;
}

}  // namespace

// Level ground half a unit below the origin, facing up, in the game's collision world.
class Ground {
 public:
  // The collision world is shared with other tests, so the ground is registered for the lifetime
  // of this object alone. The destructor body runs before item_ is destroyed, which means the
  // world lets go of the item while it still exists.
  Ground() : item_(Mesh()) { EXPECT_TRUE(GetCollisionWorld().AddStaticItem(item_.item)); }
  ~Ground() { GetCollisionWorld().RemoveStaticItem(item_.item); }

 private:
  static packer::StaticMeshSource Mesh() {
    constexpr float kSize = 50.0f, kZ = -0.5f;
    packer::StaticMeshSource mesh;
    // Seen from above, the corners run counter-clockwise, and both triangles keep that order.
    // Reversing one would turn that half of the ground to face down.
    mesh.vertices = {{-kSize, -kSize, kZ}, {kSize, -kSize, kZ}, {kSize, kSize, kZ}, {-kSize, kSize, kZ}};
    mesh.triangles.push_back({{0, 1, 2}, 0, 0xff});
    mesh.triangles.push_back({{0, 2, 3}, 0, 0xff});
    return mesh;
  }
  ::test::StaticItemFixture item_;
};

// One world serves all cases of a test, so the looping tests add an instance under a new id for
// each case and name that id in the scene. An actor is found by this id, and a reused one could
// meet the instance of an earlier case.
class CinematicActorPosingTest : public CinematicFixture {
 protected:
  ::test::FrameWorld world;
};

TEST_F(CinematicActorPosingTest, BonesFollowTheirGroupsAndTheInstanceStandsOnBoneZero) {
  // Four model bones in a chain, one more than the actor has groups.
  world.transforms.bones = {{-1, {}}, {0, {}}, {1, {}}, {2, {}}};
  Instance& deer = world.AddFramed(700, 5);
  Instance& bystander = world.AddFramed(701, 5);
  TransformComponent& transform = ::test::FrameWorld::Transform(deer);
  // A recognisable value is put into bone 3 beforehand. If the pose wrote to a bone without a
  // group, even with an identity matrix, the 9s would be gone.
  transform.current[3].BuildTranslation({9.0f, 9.0f, 9.0f, 0.0f});
  auto handler = Start(packer::WriteCinematic(WalkingActorScene(700)));
  EXPECT_FALSE(handler->ApplyActorPose(deer)) << "not started yet";

  stream.position = 1.5f;  // halfway between frames 1 and 2
  handler->Update();
  ASSERT_FALSE(handler->IsAwaitingStart());
  // The scene lists no bone ids, so the bones map by index. Three groups cover bones 0 to 2, and
  // bone 3 gets -1.
  EXPECT_EQ(handler->Scene().actors[0].boneMap, (std::vector<int32_t>{0, 1, 2, -1}));
  ASSERT_TRUE(handler->ApplyActorPose(deer));
  EXPECT_FALSE(handler->ApplyActorPose(bystander)) << "no actor's instance";

  ExpectTranslation(transform.current[0], 1.5f, 0.0f, 0.0f, "bone 0 walks, interpolated");
  EXPECT_NEAR(transform.current[0].m[0][0], 2.0f, 1e-5f) << "its bind matrix in front";
  // Bone 0 carries a doubling bind matrix, yet its child stands at y = 1 and not 2. A child is
  // therefore placed on its parent's matrix without the bind matrix, which goes into the parent's
  // own result alone.
  ExpectTranslation(transform.current[1], 1.5f, 1.0f, 0.0f, "bone 1 on its parent");
  // With the root flag the bone keeps the root's x of 1.5 and adds its own z of 1. Placed on bone
  // 1 it would also have taken over y = 1.
  ExpectTranslation(transform.current[2], 1.5f, 0.0f, 1.0f, "bone 2 on the root, not on bone 1");
  ExpectTranslation(transform.current[3], 9.0f, 9.0f, 9.0f, "a bone without a group is left alone");
  EXPECT_NEAR(deer.position.x, 1.5f, 1e-5f);
  ExpectTranslation(*transform.RootMatrix(), 1.5f, 0.0f, 0.0f, "the root stands on bone 0");

  // The default settings do not put props back, so stopping ends the handler's hold on the
  // instance but leaves the matrices of the last pose in place.
  handler->OnStop();
  EXPECT_FALSE(handler->ApplyActorPose(deer)) << "given back";
  ExpectTranslation(*transform.RootMatrix(), 1.5f, 0.0f, 0.0f, "a prop left where the scene put it");
}

TEST_F(CinematicActorPosingTest, AnActorPutBackAtTheEndHasItsMatricesThereToo) {
  world.transforms.bones = {{-1, {}}, {0, {0.0f, 1.0f, 0.0f, 0.0f}}};
  Instance& deer = world.AddFramed(740, 3);
  // The position is set before the scene starts, as this is the place that the end has to bring
  // back. It differs from everything the scene itself produces.
  deer.position = Vector3{-4.0f, 0.0f, 0.0f, 0.0f};
  CinematicSettings settings;
  settings.restoreProps = 1;
  const auto handler = PlayTo(WalkingActorScene(740), settings, 1.5f);
  ASSERT_TRUE(handler->ApplyActorPose(deer));
  TransformComponent& transform = ::test::FrameWorld::Transform(deer);
  ExpectTranslation(*transform.RootMatrix(), 1.5f, 0.0f, 0.0f, "posed by the scene");
  handler->OnStop();
  EXPECT_EQ(deer.position.x, -4.0f);
  ExpectTranslation(*transform.RootMatrix(), -4.0f, 0.0f, 0.0f, "the root back where it stood");
  // Moving the root alone would leave bone 1 at x = 1.5 from the last pose. The expected (-4, 1,
  // 0) is the restored root plus the bone's offset of one unit along y.
  ExpectTranslation(transform.current[1], -4.0f, 1.0f, 0.0f, "its bones with it");
}

TEST_F(CinematicActorPosingTest, AfterACutThePoseOfTheNextFrameReseatsTheCloth) {
  world.transforms.bones = {{-1, {}}};
  Instance& deer = world.AddFramed(705, 2);
  packer::CinematicSource source = WalkingActorScene(705);
  // The camera flags are written straight into the frame's values and need no actor offset. The
  // cut therefore belongs to the scene, and the actor's pose reacts to it.
  source.frames[2].values[CinematicHandlerImpl::kCameraFlags] = 1.0f;  // frame 2 cuts
  auto handler = Start(packer::WriteCinematic(source));
  stream.position = 1.5f;
  handler->Update();
  ASSERT_EQ(handler->Scene().actors.size(), 1u);
  const CinematicActor& actor = handler->Scene().actors[0];
  ASSERT_TRUE(handler->ApplyActorPose(deer));
  // Position 1.5 counts as frame 2, the one with the cut. Posing there notes frame 2 + 1 = 3 as
  // the frame to wait for, so this first pose is needed before the next one can have its effect.
  EXPECT_EQ(actor.lastPoseFrame, 3) << "the frame after the cut, not reached yet";
  stream.position = 2.5f;
  handler->Update();
  ASSERT_EQ(handler->GetCurrentFrame(), 3);
  ASSERT_TRUE(handler->ApplyActorPose(deer));
  // The pose at frame 3 finds the noted frame reached and sets the mark back to -1, so the
  // re-seating is done once per cut.
  EXPECT_EQ(actor.lastPoseFrame, -1) << "re-seated once reached";
  handler->OnStop();
}

// Two conditions must hold together: the scene's setting locks the final pose, and the instance's
// own variable asks for it. The second and third cases each drop one of them and fall back to the
// scene's pose at x = 1.5.
TEST_F(CinematicActorPosingTest, AnActorThatAsksIsHeldAtTheFinalPlacementWithItsBonesCarried) {
  struct Case {
    const char* name;
    bool lockFinalPose;
    bool asks;
    float wantX;
  };
  const Case cases[] = {
      {"locked and asked: held at the final placement", true, true, 20.0f},
      {"not asked: posed by the scene", true, false, 1.5f},
      {"the scene does not lock: posed by the scene", false, true, 1.5f},
  };
  world.transforms.bones = {{-1, {}}, {0, {0.0f, 1.0f, 0.0f, 0.0f}}};
  uint32_t id = 720;
  for (const Case& c : cases) {
    Instance& deer = world.AddFramed(++id, 3);
    VariableRef(HandleOf(&deer), "CineBadActorDataWorkaround_LockIntoFinalPoseFlag").SetBool(c.asks);
    packer::CinematicSource source = WalkingActorScene(static_cast<int32_t>(id));
    source.trailer = true;
    // The final placement is far from the walk, which reaches x = 1.5 at the tested position, so
    // the two outcomes cannot be confused.
    source.actors[0].finalPosition[0] = 20.0f;
    CinematicSettings settings;
    settings.lockFinalPose = c.lockFinalPose ? 1 : 0;
    const auto handler = PlayTo(source, settings, 1.5f);
    ASSERT_TRUE(handler->ApplyActorPose(deer)) << c.name;
    TransformComponent& transform = ::test::FrameWorld::Transform(deer);
    ExpectTranslation(transform.current[0], c.wantX, 0.0f, 0.0f, c.name);
    // Bone 1 has to keep its offset of one unit along y from bone 0 in both outcomes. In the
    // locked case that gives (20, 1, 0), which shows that the whole skeleton moved and not just
    // its first bone.
    ExpectTranslation(transform.current[1], c.wantX, 1.0f, 0.0f, c.name);
    EXPECT_NEAR(deer.position.x, c.wantX, 1e-5f) << c.name;
    handler->OnStop();
  }
}

// An object of one model with four bones, for a drawable with a parameter vector per bone.
packer::ObjectContents FourBoneObject() {
  packer::ObjectContents object = ::test::ObjectOf(530);
  packer::ObjectModelContents model;
  model.boneCount = 4;
  object.models.push_back(model);
  return object;
}

// Empty drawable and mesh tables for a test's lifetime (declared after what the drawables use,
// so they go first).
struct DrawableTables {
  DrawableTables() { Construct(); }
  // Constructing the tables again on the way out leaves them empty for the next test, so no entry
  // made here remains in these shared tables.
  ~DrawableTables() { Construct(); }
  static void Construct() {
    DrawableTable().Construct("DrawableArray");
    MeshComponentTable().Construct("MeshComponentArray");
  }
};

TEST_F(CinematicActorPosingTest, AnAnimatedActorsGroupsFeedTheLastTwoLanesOfItsShaderParameters) {
  ::test::DrawableStage stage;
  ::test::ResidentObject resident(FourBoneObject());
  DrawableTables tables;
  world.transforms.bones = {{-1, {}}, {0, {}}, {1, {}}, {2, {}}};
  Instance& deer = world.AddFramed(730, 5);
  deer.objectData = &resident.facts();
  MeshComponent::Create(deer)->SetModel(0);
  InstanceDrawable& drawable = *InstanceDrawable::Create(deer);
  // All lanes start at 7, a value that no channel of the scene holds. A lane that still reads 7
  // was left alone, and the 0 expected for bone 3 must have been written by the pose.
  const std::vector<Vector4> before(4, Vector4{7.0f, 7.0f, 7.0f, 7.0f});
  drawable.SetParamVectors(before.data(), 0xF, 0);
  ASSERT_EQ(drawable.paramVectorCount, 4u) << "one per bone";
  packer::CinematicSource source = WalkingActorScene(730);
  for (auto& frame : source.frames)
    for (int32_t lane = 0; lane < 4; ++lane)
      frame.values[static_cast<size_t>(Group(1) + 10 + lane)] = static_cast<float>(lane + 1);
  auto handler = Start(packer::WriteCinematic(source));
  stream.position = 1.5f;
  handler->Update();

  ASSERT_TRUE(handler->ApplyActorPose(deer));
  EXPECT_EQ(drawable.paramVectors[1].z, 7.0f) << "not animated: its parameters are left alone";
  // The drawable's parameters are fed only once the instance counts as animated. The same scene
  // position is posed a second time, so this switch is the one thing that differs between the two
  // calls.
  world.transforms.animated.insert(&deer);
  ASSERT_TRUE(handler->ApplyActorPose(deer));
  EXPECT_EQ(drawable.paramVectors[1].x, 7.0f) << "lanes x and y are kept";
  EXPECT_EQ(drawable.paramVectors[1].y, 7.0f);
  EXPECT_EQ(drawable.paramVectors[1].z, 3.0f) << "group 1's third parameter";
  EXPECT_EQ(drawable.paramVectors[1].w, 4.0f);
  EXPECT_EQ(drawable.paramVectors[3].z, 0.0f) << "a bone without a group gets zero";
  EXPECT_EQ(drawable.paramVectors[3].x, 7.0f);
  handler->OnStop();
}

// An actor's lead channels give its transform's pose index (0 for one outside its three bone
// groups) and its drawable's value each frame; a scene that puts its props back restores the
// pose index and the unit the prop stood in.
TEST_F(CinematicActorPosingTest, TheLeadChannelsGiveThePoseIndexAndTheDrawableValueAndTheEndRestoresThem) {
  constexpr int32_t kPoseChannel = kActorFirstChannel + 1, kValueChannel = kActorFirstChannel + 2;
  // The starting pose index differs from every index expected during the scene (2 or 0). Finding 1
  // again after the stop therefore proves a restore.
  constexpr uint8_t kPoseBefore = 1;
  constexpr uint16_t kUnitBefore = 5, kUnitDuring = 9;
  struct Case {
    float pose;
    uint8_t index;
  };
  // Fractions are cut off, so 2.75 gives 2. The valid range is 0 to 2 for three groups, and both 3
  // and -1 fall back to 0.
  const Case cases[] = {{2.0f, 2}, {2.75f, 2}, {0.0f, 0}, {3.0f, 0}, {-1.0f, 0}};
  DrawableTables tables;
  world.transforms.bones = {{-1, {}}, {0, {}}, {1, {}}};
  int32_t introId = 750;
  for (const Case& c : cases) {
    Instance& deer = world.AddFramed(static_cast<uint32_t>(++introId), 3);
    InstanceDrawable& drawable = *InstanceDrawable::Create(deer);
    CreateStreamComponent(deer)->currentUnitId = kUnitBefore;
    TransformComponent& transform = ::test::FrameWorld::Transform(deer);
    transform.poseIndex = kPoseBefore;
    packer::CinematicSource source = WalkingActorScene(introId);
    for (auto& frame : source.frames) {
      frame.values[static_cast<size_t>(kPoseChannel)] = c.pose;
      frame.values[static_cast<size_t>(kValueChannel)] = 42.0f;
    }
    CinematicSettings settings;
    settings.restoreProps = 1;
    const auto handler = PlayTo(source, settings, 1.5f);
    ASSERT_TRUE(handler->ApplyActorPose(deer)) << c.pose;
    EXPECT_EQ(transform.poseIndex, c.index) << c.pose;
    EXPECT_EQ(drawable.cinematicValue, 42) << c.pose;
    // This stands for a unit change while the scene runs. The end must bring back the unit noted
    // from before the scene and not keep the one found when it stops.
    GetStreamComponent(&deer)->currentUnitId = kUnitDuring;
    handler->OnStop();
    EXPECT_EQ(transform.poseIndex, kPoseBefore) << c.pose;
    EXPECT_EQ(GetStreamComponent(&deer)->currentUnitId, kUnitBefore) << c.pose;
  }
}

TEST_F(CinematicActorPosingTest, ACharacterLockedIntoItsFinalPoseSettlesOntoTheGroundAtTheEnd) {
  struct Case {
    const char* name;
    bool lockFinalPose;
    bool character;
    float wantZ;
  };
  const Case cases[] = {
      {"a character locked into its final pose, on the last frame: on the ground", true, true, -0.5f},
      {"no lock: where the scene puts it", false, true, 0.0f},
      {"not a character: where the scene puts it", true, false, 0.0f},
  };
  // The ground is there for all three cases. Where z stays at 0, it is the missing lock or the
  // missing character flag that prevents the settling, not a lack of ground.
  Ground ground;
  world.transforms.bones = {{-1, {}}};
  ObjectData character;
  character.flagWord = ObjectData::kPlayerObject;
  uint32_t id = 710;
  for (const Case& c : cases) {
    Instance& deer = world.AddFramed(++id, 2);
    if (c.character) deer.objectData = &character;
    packer::CinematicSource source = WalkingActorScene(static_cast<int32_t>(id));
    // Position 1.5 counts as frame 2, so this makes the tested frame the last one. The settling is
    // then complete: z goes all the way from 0 to the ground's -0.5, while x stays on the walk.
    source.headerWord = 2;  // the last frame
    CinematicSettings settings;
    settings.lockFinalPose = c.lockFinalPose ? 1 : 0;
    const auto handler = PlayTo(source, settings, 1.5f);
    ASSERT_EQ(handler->GetCurrentFrame(), 2) << c.name;
    ASSERT_TRUE(handler->ApplyActorPose(deer)) << c.name;
    EXPECT_NEAR(deer.position.z, c.wantZ, 1e-4f) << c.name;
    EXPECT_NEAR(deer.position.x, 1.5f, 1e-4f) << c.name;
    handler->OnStop();
    // The object data is a local of this test, so the pointer is cleared to leave no instance in
    // the fixture's world pointing at it afterwards.
    deer.objectData = nullptr;
  }
}

namespace {
// Query 46 answers that the instance is only seen in cinematics.
uintptr_t SeenInCinematics(Instance*, uint32_t query) { return query == 46 ? 1 : 0; }
}  // namespace

TEST_F(CinematicActorPosingTest, ACharacterSeenOnlyInCinematicsIsShownWithWhatItCarriesAndHiddenAfter) {
  struct Case {
    const char* name;
    bool character;
    bool disabledAtEnd;
    bool shownDuring;
    bool shownAfter;
  };
  // All three instances answer the query with 1, so the second case shows that the answer alone is
  // not enough: the instance must also be a character. The third changes the state after the scene
  // has shown the instance, and the end then does not hide it.
  const Case cases[] = {
      {"a character: shown for the scene, hidden after", true, false, true, false},
      {"not a character: left hidden", false, false, false, false},
      {"switched off meanwhile: left as it is", true, true, true, true},
  };
  ::test::DrawableStage stage;
  DrawableTables tables;
  world.transforms.bones = {{-1, {}}};
  ObjectData character;
  character.flagWord = ObjectData::kPlayerObject;
  uint32_t id = 740;
  for (const Case& c : cases) {
    Instance& deer = world.AddFramed(++id);
    Instance& lantern = world.AddFramed(++id);
    GetObjectComponent(&deer)->handlers.query = &SeenInCinematics;
    if (c.character) deer.objectData = &character;
    // The lantern is not an actor of the scene. It is shown and hidden because it is attached to
    // the deer, which is why the link must exist before the scene starts.
    HierarchyComponent::Of(&lantern)->AttachTo(&deer, kSegmentBone, 0, kSegmentBone, 0);
    InstanceDrawable& body = *InstanceDrawable::Create(deer);
    InstanceDrawable& carried = *InstanceDrawable::Create(lantern);
    // Both drawables are hidden before the scene starts, so a cleared hidden flag can come only
    // from the scene.
    body.Hide();
    carried.Hide();
    const auto handler = PlayTo(WalkingActorScene(static_cast<int32_t>(deer.uniqueId)), {}, 0.5f);
    ASSERT_EQ(handler->FindActor(deer), &handler->Scene().actors[0]) << c.name;
    // These checks stand before the first pose on purpose: the instance is already shown when the
    // scene has started. The request mark stays set until a pose has been applied, and the pose
    // below clears it.
    EXPECT_EQ((body.flags & InstanceDrawable::kHidden) == 0, c.shownDuring) << c.name;
    EXPECT_EQ((carried.flags & InstanceDrawable::kHidden) == 0, c.shownDuring) << c.name << ": what it carries";
    EXPECT_EQ((body.showRequests & InstanceDrawable::kShownForCinematic) != 0, c.shownDuring) << c.name;
    ASSERT_TRUE(handler->ApplyActorPose(deer)) << c.name;
    EXPECT_EQ(body.showRequests & InstanceDrawable::kShownForCinematic, 0) << c.name << ": the pose serves the mark";
    if (c.disabledAtEnd) GetObjectComponent(&deer)->stateFlags |= ObjectComponent::kDisabled;
    handler->OnStop();
    EXPECT_EQ((body.flags & InstanceDrawable::kHidden) == 0, c.shownAfter) << c.name;
    EXPECT_EQ((carried.flags & InstanceDrawable::kHidden) == 0, c.shownAfter) << c.name;
    deer.objectData = nullptr;
  }
}

TEST_F(CinematicActorPosingTest, ActorLightsComeOnWithTheirFlagsAtTheirBonesAndGoOutAtTheEnd) {
  // The light channels start right behind the last bone group. Starting any earlier would let the
  // light values overwrite the bones' channels.
  constexpr int32_t kLightFirst = kActorFirstChannel + CinematicActor::kLeadChannels + CinematicActor::kBoneChannels * kGroups;
  constexpr int32_t kFlagsChannel = 5;
  ::test::FakeLightScene lights;
  ScopedService<LightScene> useLights(LightSceneSlot(), lights);
  world.transforms.bones = {{-1, {}}};
  Instance& deer = world.AddFramed(760);
  packer::CinematicSource source = WalkingActorScene(760);
  packer::CinematicActorSource& actor = source.actors[0];
  actor.lightFirstChannel = kLightFirst;
  actor.lights = {{0, 1, 0, 0, 0, -1},   // on bone 0, kind 1: type 0
                  {7, 0, 0, 0, 0, -1}};  // on a bone the model lacks
  // The frames were sized before the actor had lights, so the count is taken again and the frames
  // are widened before the light channels are written.
  const auto channels = static_cast<size_t>(packer::CinematicChannelCount(source));
  // The flag is read from the frame before the stream position and is not interpolated: 0.5 uses
  // frame 0 (on), 1.5 uses frame 1 (off) and 2.5 uses frame 2 (on). The frame number is also the
  // index here, so it must stay within 0 to 3.
  const float on[] = {1.0f, 0.0f, 1.0f, 1.0f};  // per frame
  for (auto& frame : source.frames) {
    frame.values.resize(channels, 0.0f);
    for (int32_t light = 0; light < 2; ++light) {
      const auto first = static_cast<size_t>(kLightFirst + CinematicActor::kLightChannels * light);
      frame.values[first + 0] = 0.25f;  // red, green, blue
      frame.values[first + 1] = 0.5f;
      frame.values[first + 2] = 0.75f;
      frame.values[first + 3] = 2.0f;  // inner range
      frame.values[first + 9] = 3.0f;  // outer range beyond the inner
      frame.values[first + kFlagsChannel] = on[frame.number];
    }
  }
  auto handler = PlayTo(source, {}, 0.5f);
  ASSERT_TRUE(handler->ApplyActorPose(deer));
  ASSERT_EQ(lights.lights.size(), 1u) << "only the light on a bone of the model";
  ASSERT_TRUE(handler->ApplyActorPose(deer));
  ASSERT_EQ(lights.lights.size(), 1u) << "made once";
  // This reference holds only while the light exists. The checks through it must come before the
  // move to position 1.5, where the light is released.
  const ::test::FakeSceneLight& light = *lights.lights[0];
  EXPECT_EQ(light.description.type, 0);
  EXPECT_EQ(light.description.radius, 5000.0f);
  EXPECT_EQ(light.description.intensity, 1.0f);
  EXPECT_EQ(light.description.falloff[0], 255);
  EXPECT_EQ(light.description.falloff[128], 191) << "255 x (1 - (128/255)^2), rounded";
  EXPECT_EQ(light.description.falloff[255], 0);
  EXPECT_FLOAT_EQ(light.colour.x, 0.25f);
  EXPECT_FLOAT_EQ(light.colour.z, 0.75f);
  // The outer channel is added to the inner one: 2 + 3 = 5.
  EXPECT_FLOAT_EQ(light.range, 5.0f) << "the outer range";
  EXPECT_TRUE(light.active);
  const Matrix& bone = ::test::FrameWorld::Transform(deer).current[0];
  // The half turn flips the y and z axes, while the translation stays that of the bone. Comparing
  // with the posed matrix includes the bone's doubling bind matrix, whatever its scale.
  EXPECT_FLOAT_EQ(light.transform.m[1][1], -bone.m[1][1]) << "half a turn about x";
  EXPECT_FLOAT_EQ(light.transform.m[2][2], -bone.m[2][2]);
  EXPECT_FLOAT_EQ(light.transform.m[3][0], bone.m[3][0]);

  stream.position = 1.5f;
  handler->Update();
  ASSERT_TRUE(handler->ApplyActorPose(deer));
  // Switching off releases the light instead of just making it inactive, and switching on makes a
  // new one. Hence the release count is 1 here and 2 after the stop.
  EXPECT_TRUE(lights.lights.empty()) << "switched off";
  EXPECT_EQ(lights.released, 1);
  stream.position = 2.5f;
  handler->Update();
  ASSERT_TRUE(handler->ApplyActorPose(deer));
  EXPECT_EQ(lights.lights.size(), 1u) << "on again";
  handler->OnStop();
  EXPECT_TRUE(lights.lights.empty()) << "the end releases it";
  EXPECT_EQ(lights.released, 2);
}

TEST_F(CinematicActorPosingTest, ACollidingProxyIsCarriedToWhereThePoseAnchorsIt) {
  struct Case {
    const char* name;
    uint32_t flags;
    float wantX;
  };
  const Case cases[] = {
      {"colliding: anchored on the posed instance", ProxyComponent::kCollisionOn, 1.5f},
      {"not colliding: left alone", 0, 0.0f},
  };
  // The component array is shared by the whole program, so it is constructed afresh here and again
  // at the end. That way the proxies of this test do not remain for the next one.
  ConstructProxyComponentArray();
  world.transforms.bones = {{-1, {}}};
  uint32_t id = 770;
  for (const Case& c : cases) {
    Instance& deer = world.AddFramed(++id);
    ProxyComponent* proxy = CreateProxyComponent(deer, nullptr);
    ASSERT_NE(proxy, nullptr);
    // The flags are set before the pose, which reads them to decide whether the proxy is carried
    // along. Without the collision flag, both anchor and target stay at x = 0 although the
    // instance itself walks to 1.5.
    proxy->flags = c.flags;
    const auto handler = PlayTo(WalkingActorScene(static_cast<int32_t>(id)), {}, 1.5f);
    ASSERT_TRUE(handler->ApplyActorPose(deer)) << c.name;
    EXPECT_NEAR(proxy->anchor.x, c.wantX, 1e-5f) << c.name;
    EXPECT_NEAR(proxy->target.x, c.wantX, 1e-5f) << c.name << ": its transform follows";
    handler->OnStop();
  }
  ConstructProxyComponentArray();
}

}  // namespace zyn::cinematic_test
