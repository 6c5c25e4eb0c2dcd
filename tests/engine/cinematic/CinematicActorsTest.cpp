// Actors bound at the start and given back at the end: props keep the scene's last pose with
// pitch and roll cleared unless they are restored, and every actor leaves the cinematic.
#include "tests/engine/cinematic/CinematicFixture.h"

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::cinematic_test {

// Plays a one-actor scene on a handler around instances taken from the test world: play, one
// Update that binds the actor, then OnStop, with the instance inspected before and after. The
// scene finds its actor by the id the instance was added under, so the world has to hold the
// instance before Update runs. Where a test needs the actor moved, it writes the position itself
// between Update and OnStop.
class CinematicActorsTest : public CinematicFixture {
 protected:
  // A scene with one anchor and one prop actor of the intro id.
  static packer::CinematicSource PropScene(int32_t introId) {
    // OneCamera fills channels 0 to 15 with the camera. The anchor starts at 16 and takes nine
    // channels, which is why the actor's first channel is 25.
    packer::CinematicSource source = OneCamera({0.0f, 1.0f, 2.0f});
    source.anchors.push_back({0, 0, 16});
    packer::CinematicActorSource actor;
    actor.id = introId;
    actor.firstChannel = 25;
    source.actors.push_back(actor);
    const auto channels = static_cast<size_t>(packer::CinematicChannelCount(source));
    // OneCamera made its frames 16 values long, and a frame shorter than the header's channel
    // count ends the cinematic. The added channels are therefore filled with zeros.
    for (auto& frame : source.frames) frame.values.resize(channels, 0.0f);
    return source;
  }

  ::test::InstanceWorld world;
};

TEST_F(CinematicActorsTest, PropsKeepTheirPoseWithoutPitchAndRollOrGoBackWhenRestored) {
  for (bool restore : {false, true}) {
    // The world outlives the passes of the loop, so each pass takes an id of its own and the scene
    // can only mean the instance just added.
    Instance& prop = world.Add(restore ? 601 : 600);
    prop.position = Vector3{1.0f, 2.0f, 3.0f, 0.0f};
    prop.rotation = Euler{0.3f, 0.4f, 0.5f, kEulerOrderDefault};
    CinematicSettings settings;
    settings.restoreProps = restore ? 1 : 0;
    auto handler = std::make_unique<CinematicHandlerImpl>();
    handler->Attach(&stream, settings, 30);
    const std::vector<uint8_t> bytes = packer::WriteCinematic(PropScene(static_cast<int32_t>(prop.uniqueId)));
    handler->TakeData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    handler->OnPlay();
    stream.position = 0.5f;
    // Position 0.5 lies between frames 0 and 1, enough for the first Update to start the scene and
    // bind the actor. The placement the prop has at this moment is the one a restore brings back.
    handler->Update();
    ASSERT_FALSE(handler->IsAwaitingStart()) << restore;
    EXPECT_EQ(handler->ActorsBound(), 1u);
    EXPECT_NE(prop.flags & Instance::kInCinematic, 0) << "driven by the cinematic";
    EXPECT_EQ(handler->FindActor(prop), &handler->Scene().actors[0]);
    prop.position = Vector3{7.0f, 8.0f, 9.0f, 0.0f};  // where the scene leaves it
    handler->OnStop();
    EXPECT_EQ(prop.flags & Instance::kInCinematic, 0) << restore;
    EXPECT_EQ(handler->FindActor(prop), nullptr);
    // Restoring returns the placement from before the scene: x 1 instead of 7, and the old 0.3
    // about x. Otherwise the prop stays at x 7 and its rotation goes from (0.3, 0.4, 0.5) to (0,
    // 0, 0.5), so the turn about z survives.
    if (restore) {
      EXPECT_EQ(prop.position.x, 1.0f);
      EXPECT_EQ(prop.rotation.x, 0.3f);
    } else {
      EXPECT_EQ(prop.position.x, 7.0f);
      EXPECT_EQ(prop.rotation.x, 0.0f);
      EXPECT_EQ(prop.rotation.y, 0.0f);
      EXPECT_EQ(prop.rotation.z, 0.5f);
    }
  }
}

TEST_F(CinematicActorsTest, ActorsLeaveCollisionAndTheSimulationAndComeBackAsTheyWere) {
  struct Case {
    const char* name;
    bool collisionOffBefore;
  };
  const Case cases[] = {{"collision on: back on", false}, {"collision off: stays off", true}};
  InitCollideComponentArray();
  ConstructRigidbodyComponentArray();
  uint32_t id = 620;
  for (const Case& c : cases) {
    Instance& prop = world.Add(++id);
    prop.position = Vector3{4.0f, 5.0f, 6.0f, 0.0f};
    CollideComponent* collide = CreateCollideComponent(prop.handle.slotIndex, prop.handle.uniqueId, nullptr);
    ASSERT_NE(collide, nullptr);
    // The bit may be set before the scene takes over. OnStop has to bring back that earlier state;
    // clearing the bit regardless would switch collision on in the second case.
    if (c.collisionOffBefore) collide->flags |= CollideComponent::kCollisionOff;
    PhysicsBody body;
    body.flags = 0;
    body.shapes = nullptr;
    body.orientation = Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
    // The component gets a body local to this pass, so the test can read its flags and position
    // directly. The body starts with no flags, which makes kExcluded below the handler's doing.
    CreateRigidbodyComponent(prop, nullptr)->body = &body;
    auto handler = Start(packer::WriteCinematic(PropScene(static_cast<int32_t>(id))));
    stream.position = 0.5f;
    handler->Update();
    ASSERT_EQ(handler->FindActor(prop), &handler->Scene().actors[0]) << c.name;
    EXPECT_NE(collide->flags & CollideComponent::kCollisionOff, 0u) << c.name;
    EXPECT_NE(body.flags & PhysicsBody::kExcluded, 0u) << c.name << ": out of the simulation";
    prop.position = Vector3{7.0f, 8.0f, 9.0f, 0.0f};  // where the scene leaves it
    handler->OnStop();
    EXPECT_EQ((collide->flags & CollideComponent::kCollisionOff) != 0, c.collisionOffBefore) << c.name;
    EXPECT_EQ(body.flags & PhysicsBody::kExcluded, 0u) << c.name;
    // Default settings don't restore the prop, so it stays at x 7, z 9. OnStop must carry that
    // place over to the body, or the body would rejoin the simulation somewhere else than the
    // instance.
    EXPECT_FLOAT_EQ(body.position.x, 7.0f) << c.name << ": the body stands where the instance does";
    EXPECT_FLOAT_EQ(body.position.z, 9.0f) << c.name;
  }
  // Both arrays are set up afresh so that no later test meets these components, which were given
  // the address of a body local to the loop.
  ConstructRigidbodyComponentArray();
  InitCollideComponentArray();
}

namespace {

// RecordMessage is a plain function with no argument to carry a list, hence the global. Each case
// clears it before adding its actor.
std::vector<std::pair<uint32_t, uintptr_t>> g_messages;
void RecordMessage(Instance*, uint32_t id, const void* data) {
  // The messages checked here pass a small number in the pointer itself, so it is stored as an
  // integer and never followed.
  g_messages.emplace_back(id, reinterpret_cast<uintptr_t>(data));
}
// Query 1 answers that a state control drives the instance.
uintptr_t StateControlled(Instance*, uint32_t query) { return query == 1 ? 0x200 : 0; }

}  // namespace

TEST_F(CinematicActorsTest, PlayersAndStateControlledActorsHearThatTheyActAndThatTheyAreDone) {
  constexpr uint32_t kCinePuppet = 0xFC6CB2A3;
  using Messages = std::vector<std::pair<uint32_t, uintptr_t>>;
  struct Case {
    const char* name;
    bool player;
    bool stateControlled;
    Messages want;
  };
  // The lists cover the time from binding to OnStop and are compared for order and length. A
  // state-controlled actor gets 1 and then 0, while the player gets the closing 0 alone, so an
  // extra 1 sent to the player would fail.
  const Case cases[] = {
      {"a prop hears nothing", false, false, {}},
      {"under state control: puppet on, then off", false, true, {{kCinePuppet, 1}, {kCinePuppet, 0}}},
      {"the player: puppet off at the end", true, false, {{kCinePuppet, 0}}},
  };
  uint32_t id = 640;
  for (const Case& c : cases) {
    g_messages.clear();
    Instance& actor = world.Add(++id, &RecordMessage, c.stateControlled ? &StateControlled : nullptr);
    if (c.player) actor.flags |= Instance::kPlayerFlag;
    auto handler = Start(packer::WriteCinematic(PropScene(static_cast<int32_t>(id))));
    stream.position = 0.5f;
    handler->Update();
    ASSERT_EQ(handler->FindActor(actor), &handler->Scene().actors[0]) << c.name;
    // Read twice through the actor's handle, while bound and after OnStop. It turns true for the
    // player alone; a state-controlled actor gets the messages without the variable.
    const VariableRef inCinematic(HandleOf(&actor), "player_combat_status_is_in_cine");
    EXPECT_EQ(inCinematic.GetBool(), c.player) << c.name;
    handler->OnStop();
    EXPECT_FALSE(inCinematic.GetBool()) << c.name;
    EXPECT_EQ(g_messages, c.want) << c.name;
  }
}

TEST_F(CinematicActorsTest, AFinishedSceneThatLocksItsPoseLeavesAFarActorAsItStands) {
  struct Case {
    const char* name;
    bool lockFinalPose;
    Vector3 standsAt;
    Euler turned;
    Vector3 wantAt;
    float wantTurnX, wantTurnZ;
  };
  const Euler level{0.0f, 0.0f, 2.0f, kEulerOrderDefault};  // its z axis the final one's
  const Euler tipped{1.6f, 0.0f, 0.0f, kEulerOrderDefault};
  // The final placement is (3, 4, 5) turned 0.5 about z. Place and turn are judged separately.
  // From (1, 1, 1) the distance is about 5.4 and the actor is moved; from x 43 it is 40, so the
  // actor stays there but still takes the final turn. A tilt of 1.6 radians, just over a quarter
  // turn, keeps the rotation while the position is still taken.
  const Case cases[] = {
      {"near and level: the final placement", true, {1, 1, 1, 0}, level, {3, 4, 5, 0}, 0.0f, 0.5f},
      {"40 units off: where it stands", true, {43, 4, 5, 0}, level, {43, 4, 5, 0}, 0.0f, 0.5f},
      {"tipped over: as it is turned", true, {1, 1, 1, 0}, tipped, {3, 4, 5, 0}, 1.6f, 0.0f},
      {"no lock: the final placement however far", false, {43, 4, 5, 0}, tipped, {3, 4, 5, 0}, 0.0f, 0.5f},
  };
  uint32_t id = 660;
  for (const Case& c : cases) {
    Instance& prop = world.Add(++id);
    packer::CinematicSource source = PropScene(static_cast<int32_t>(id));
    source.trailer = true;
    source.actors[0].finalPosition[0] = 3.0f;
    source.actors[0].finalPosition[1] = 4.0f;
    source.actors[0].finalPosition[2] = 5.0f;
    source.actors[0].finalRotation[2] = 0.5f;
    CinematicSettings settings;
    settings.lockFinalPose = c.lockFinalPose ? 1 : 0;
    const auto handler = PlayTo(source, settings, 5.0f);  // past the last frame: the end marker is read
    ASSERT_TRUE(handler->IsFinished()) << c.name;
    // Set after the last Update and before OnStop, because OnStop weighs where the actor stands at
    // that moment.
    prop.position = c.standsAt;
    prop.rotation = c.turned;
    handler->OnStop();
    EXPECT_FLOAT_EQ(prop.position.x, c.wantAt.x) << c.name;
    EXPECT_FLOAT_EQ(prop.position.z, c.wantAt.z) << c.name;
    EXPECT_NEAR(prop.rotation.x, c.wantTurnX, 1e-4f) << c.name;
    EXPECT_NEAR(prop.rotation.z, c.wantTurnZ, 1e-4f) << c.name;
  }
}

TEST_F(CinematicActorsTest, ACutMarksEveryActorToReseatItsClothOnTheNextFrame) {
  Instance& prop = world.Add(602);
  packer::CinematicSource source = PropScene(602);
  // kCameraFlags can index the frame directly because this scene's camera starts at channel 0.
  source.frames[2].values[CinematicHandlerImpl::kCameraFlags] = 1.0f;  // frame 2 cuts
  auto handler = Start(packer::WriteCinematic(source));
  stream.position = 0.5f;
  handler->Update();
  ASSERT_EQ(handler->FindActor(prop), &handler->Scene().actors[0]);
  EXPECT_EQ(handler->Scene().actors[0].lastPoseFrame, -1);
  stream.position = 1.5f;
  handler->Update();
  EXPECT_TRUE(handler->IsPlayingCut());
  // Between frames 0 and 1 there was no cut and the mark was still -1. At 1.5 the current frame is
  // 2, and its cut sets the mark to 3.
  EXPECT_EQ(handler->Scene().actors[0].lastPoseFrame, handler->GetCurrentFrame() + 1);
  handler->OnStop();
}

}  // namespace zyn::cinematic_test
