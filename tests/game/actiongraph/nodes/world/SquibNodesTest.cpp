// Squib node: the blast handed to the multibody client carries the inputs and the record's
// own flags (the kept bool inputs as last written), its source falls back to the graph's
// object, the outputs report no effect object, and a threat goes to every listener only with
// a strength above 0.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/neighbours/ThreatStimulus.h"
#include "game/physics/effects/ExplosionDesc.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/QuietServices.h"

namespace nodetest {
namespace squib_nodes {

using zyn::AGValue;

constexpr uint32_t kOwnerId = 90;
constexpr uint32_t kVictimId = 91;

class RecordingBlasts final : public test::QuietMultibodyClient {
 public:
  void ApplyExplosion(const zyn::ExplosionDesc& explosion) override { blasts.push_back(explosion); }
  std::vector<zyn::ExplosionDesc> blasts;
};

/// Keeps the stimuli of "threatenNpc" sent to no instance.
class ThreatProbe final : public zyn::EventListener {
 public:
  ThreatProbe()
      : EventListener(kThreatenNpcEvent, kNoInstance, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate) {}
  void HandleEvent(zyn::EventId, zyn::Msg* msg) override {
    payloads.push_back(*static_cast<const ThreatStimulus*>(msg->GetPayload()));
  }
  static constexpr uint32_t kNoInstance = 0;
  std::vector<ThreatStimulus> payloads;
};

class SquibNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  SquibNodesTest() {
    zyn::InitEventSystem();
    world.Add(kOwnerId);
    victim = &world.Add(kVictimId);
    ownerId = kOwnerId;
  }
  void Fire() {
    Write(0, AGValue::Signal());
    Drain();
  }
  /// A squib at (1, 2, 3) of radius 4 on the victim: it reaches the player and others, passes
  /// on its target, sets fire, makes bodies and takes the first sight test.
  static Record Squib(float threat) {
    return Record()
        .F32(0, 1)
        .F32(4, 2)
        .F32(8, 3)
        .U32(12, kVictimId)
        .U8(25, 1)
        .F32(28, threat)
        .I32(40, 7)
        .F32(44, 4)
        .U8(48, 1)
        .U8(50, 1)
        .U8(51, 1)
        .U8(52, 1)
        .U8(53, 1)
        .U8(54, 1)
        .F32(56, 0.5f)
        .I32(60, 10)
        .I32(64, 20)
        .I32(84, 30)
        .I32(88, 40)
        .Size(108);
  }

  test::InstanceWorld world;
  zyn::Instance* victim = nullptr;
  RecordingBlasts client;
  zyn::ScopedService<zyn::MultibodySystem> useClient{zyn::MultibodyClientSlot(), client};
  ThreatProbe threats;
};

TEST_F(SquibNodesTest, TheBlastCarriesTheInputsAndTheRecordsFlags) {
  ASSERT_NE(Build(489, Squib(0.0f), 19, 2), nullptr);
  Write(6, AGValue::Bool(true));  // kept, though nothing fires
  Drain();
  EXPECT_TRUE(client.blasts.empty());
  Fire();
  ASSERT_EQ(client.blasts.size(), 1u);
  const zyn::ExplosionDesc& blast = client.blasts[0];
  const zyn::Instance* owner = zyn::FindInstanceByIntroID(kOwnerId);
  EXPECT_EQ(blast.instigator, owner->handle);
  EXPECT_EQ(blast.source, owner->handle) << "no player behind the graph's object, no effect object";
  EXPECT_EQ(blast.excluded, victim->handle);
  EXPECT_EQ(std::vector<float>({blast.centre.x, blast.centre.y, blast.centre.z}), std::vector<float>({1, 2, 3}));
  EXPECT_EQ(blast.radius, 4.0f);
  EXPECT_EQ(blast.lift, 0.5f);
  const std::vector<int32_t> ranges = {blast.damageAtEdge, blast.damageAtCentre, blast.impulseAtEdge,
                                       blast.impulseAtCentre};
  EXPECT_EQ(ranges, std::vector<int32_t>({10, 20, 30, 40}));
  EXPECT_EQ(blast.damageType, 7);
  EXPECT_EQ(blast.targetFlags, zyn::ExplosionDesc::kAffectPlayer | zyn::ExplosionDesc::kAffectNpcs |
                                   zyn::ExplosionDesc::kAffectOthers | zyn::ExplosionDesc::kPassOnTarget);
  EXPECT_EQ(blast.damageFlag, 1);
  EXPECT_EQ(blast.effectFlags, zyn::ExplosionDesc::kSetFire | zyn::ExplosionDesc::kMakeBodies |
                                   zyn::ExplosionDesc::kFirstSightTest);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(On(1)[0].words[0], 0u) << "no effect object";
  EXPECT_TRUE(threats.payloads.empty());

  // The point and the radius as written; a bool written off stays off.
  Write(1, AGValue::Vector(5.0f, 6.0f, 7.0f));
  Write(4, AGValue::Float(0.0f));
  Write(8, AGValue::Bool(false));
  Fire();
  ASSERT_EQ(client.blasts.size(), 2u);
  EXPECT_EQ(client.blasts[1].centre.x, 5.0f);
  EXPECT_EQ(client.blasts[1].radius, 0.0f) << "handed on: the client does nothing with it";
  EXPECT_EQ(client.blasts[1].effectFlags & zyn::ExplosionDesc::kSetFire, 0u);
}

TEST_F(SquibNodesTest, AThreatFromThePointReachesFiveRadiiAndIsWholeWithinOne) {
  ASSERT_NE(Build(490, Squib(2.0f), 19, 2), nullptr);
  Fire();
  ASSERT_EQ(threats.payloads.size(), 1u);
  const ThreatStimulus& payload = threats.payloads[0];
  EXPECT_EQ(payload.position.x, 1.0f);
  EXPECT_EQ(payload.position.z, 3.0f);
  EXPECT_EQ(payload.source, nullptr) << "no threat source";
  EXPECT_EQ(payload.amount, 2.0f) << "strength";
  EXPECT_EQ(payload.outerRadius, 20.0f);
  EXPECT_EQ(payload.innerRadius, 4.0f);
  EXPECT_EQ(payload.toLevel, 0);
  EXPECT_EQ(payload.hasPosition + payload.radiusLimit + payload.distanceFalloff, 3) << "weighed by distance within reach";
  EXPECT_EQ(payload.recordSource + payload.elevation + payload.factorFlags[0] + payload.factorFlags[1] +
                payload.factorFlags[2] + payload.picky,
            0);
  EXPECT_EQ(payload.subtractFloor + payload.applyBoost, 2);
  EXPECT_EQ(payload.falloffCurve, nullptr) << "no curve";

  Write(18, AGValue::Float(0.0f));
  Fire();
  EXPECT_EQ(threats.payloads.size(), 1u);
  EXPECT_EQ(client.blasts.size(), 2u);
}

}  // namespace squib_nodes
}  // namespace nodetest
