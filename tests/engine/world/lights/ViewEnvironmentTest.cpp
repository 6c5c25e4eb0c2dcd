/*
 * Blends the environments of two neighbouring units by the camera's distance from the portal
 * between them, and checks what the view is handed. ComputeUnitBlendWeights stores a weight on
 * each unit; UpdateViewEnvironment works the weights out itself, sums the units' values by them,
 * applies the overrides and passes the results to the target. The fixture loads both units, links
 * them and gives the camera its current unit, which both calls need. The recording target keeps
 * the order of the calls and the values that the tests compare.
 */
#include "engine/world/lights/ViewEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/lights/ViewEnvironmentTarget.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace {

constexpr int16_t kValleyId = 10, kPassId = 11;
constexpr float kBlend = 4.0f;  // the pass's blend distance from the valley's portal

// Keeps what it is handed, in order, and four override records.
class RecordingEnvironment : public ViewEnvironmentTarget {
 public:
  // Hands out the array itself, so a test can fill a record before an update and read its active
  // flag afterwards.
  ViewEnvironmentOverride* EnvironmentOverrides(int& count) override {
    count = 4;
    return overrides;
  }
  // Curve 2 squares the progress, so 0.5 becomes 0.25; other curves leave it linear.
  float ApplyBlendCurve(float progress, uint32_t curve) override { return curve == 2 ? progress * progress : progress; }
  // The record is copied out whatever the answer; the return value says whether it applies.
  bool ReadShadowSplitOverride(ShadowSplitOverride& out) override {
    out = splitOverride;
    return hasSplitOverride;
  }
  void AddPostProcessBlock(const uint8_t* block, float weight, const Vector3&) override {
    // The block's first byte tells whose block it is: 1 for the valley, 2 for the pass. Cutting
    // the weight's text to four characters turns 0.500000 into 0.50.
    calls.push_back("post:" + std::to_string(block[0]) + "@" + std::to_string(weight).substr(0, 4));
  }
  void SetShadowSplits(uint32_t count, const float (&distances)[ShadowSplitOverride::kSplitCount]) override {
    calls.push_back("splits");
    splitCount = count;
    // Copies all four distances whatever the count, so tests can also check the ones past it.
    for (int i = 0; i < 4; ++i) splits[i] = distances[i];
  }
  void SetAmbientColour(const Vector4& colour) override { calls.push_back("ambient"), ambient = colour; }
  void SetSecondAmbientColour(const Vector4& colour) override { calls.push_back("second"), second = colour; }
  void SetThirdColour(const Vector4& colour, const Vector4& pair, const Vector4& quad) override {
    calls.push_back("third");
    third = colour;
    thirdPair = pair;
    thirdQuad = quad;
  }
  // Only the place of this call in the order is kept, as with the far value below.
  void SetFogTint(const Vector4&) override { calls.push_back("tint"); }
  void SetFog(uint32_t, const Vector4& colour, float nearDistance, float) override {
    calls.push_back("fog");
    fogColour = colour;
    fogNear = nearDistance;
  }
  void SetFarValue(float) override { calls.push_back("far"); }
  void SetLightVectors(const Vector4 (&vectors)[kLightVectorCount]) override {
    calls.push_back("vectors");
    firstVector = vectors[0];
  }

  ViewEnvironmentOverride overrides[4] = {};
  ShadowSplitOverride splitOverride;
  bool hasSplitOverride = false;
  std::vector<std::string> calls;
  uint32_t splitCount = 0;
  float splits[4] = {};
  Vector4 ambient = {}, second = {}, third = {}, thirdPair = {}, thirdQuad = {}, fogColour = {}, firstVector = {};
  float fogNear = 0.0f;
};

// The valley's portal to the pass: the square x = 0, 0 <= y, z <= 10, facing +x.
packer::UnitSource Valley() {
  packer::UnitSource valley;
  valley.unitId = kValleyId;
  packer::UnitLinkSource link{"pass", kPassId, 1, 1};
  // The corners run round the edge of the square, so neighbouring rows share an edge.
  const float corners[4][3] = {{0, 0, 0}, {0, 10, 0}, {0, 10, 10}, {0, 0, 10}};
  for (int c = 0; c < 4; ++c) {
    for (int a = 0; a < 3; ++a) link.corners[c][a] = corners[c][a];
  }
  link.boxMax[1] = link.boxMax[2] = 10.0f;
  link.normal[0] = 1.0f;
  valley.links = {link};
  // The blend distance grows the link's box by 4 on each side, so y and z reach from -4 to 14.
  valley.linkSettings = {{.unitId = kPassId, .blendDistance = kBlend}};
  valley.fogNear = 100.0f;
  valley.fogFar = 1000.0f;
  valley.fogColour[0] = 200;
  valley.environment.ambient[0] = 100;
  valley.environment.ambientIntensity = 2.0f;
  valley.environment.postProcessFirstByte = 1;
  valley.environment.thirdPair[0] = 8.0f;  // stored second component first
  valley.environment.thirdQuad[3] = 6.0f;  // stored last component first
  valley.environment.lightVectors[0][1] = 1.0f;
  valley.environment.lightVectorScale = 3.0f;
  // Two of the four splits are given; the other two are filled in by repeating the second.
  valley.environment.shadowSplitCount = 2;
  valley.environment.shadowSplitsAbsolute = true;
  valley.environment.shadowSplits[0] = 10.0f;
  valley.environment.shadowSplits[1] = 30.0f;
  return valley;
}

packer::UnitSource Pass() {
  packer::UnitSource pass;
  pass.unitId = kPassId;
  pass.fogNear = 300.0f;
  pass.fogFar = 1000.0f;
  // Only the pass has a second ambient colour, which lets one test see both the authored value and
  // the substitute for a unit without one.
  pass.environment.hasSecondAmbient = true;
  pass.environment.secondAmbient[1] = 50;
  pass.environment.secondAmbientIntensity = 1.0f;
  pass.environment.postProcessFirstByte = 2;
  pass.environment.shadowSplitCount = 1;
  pass.environment.shadowSplitsAbsolute = true;
  pass.environment.shadowSplits[0] = 50.0f;
  return pass;
}

class ViewEnvironmentTest : public ::testing::Test {
 protected:
  ViewEnvironmentTest() {
    valley_ = &Load(0, Valley());
    pass_ = &Load(1, Pass());
    // The link's neighbour pointer is set by hand, and only after both units are loaded, since
    // pass_ must be known by then.
    valley_->unitData->header->links.Get()[0].neighbour = pass_;
    camera_ = &world_.Add(1);
    // The camera's unit is found by this id, and the blend starts from that unit.
    CreateStreamComponent(*camera_)->currentUnitId = kValleyId;
  }
  // The units point into the blocks held by layouts_, so they are reset here, before the members
  // are destroyed.
  ~ViewEnvironmentTest() override { ResetStreamUnits(); }

  StreamUnit& Load(int slot, const packer::UnitSource& source) {
    // Each block has its own allocation, so growing the vector moves only the pointers and
    // unitData stays valid.
    layouts_.push_back(std::make_unique<::test::PlacedLayout>(packer::LayOutUnitData(source)));
    StreamUnit& unit = GetStreamUnits()[slot];
    unit.unitId = source.unitId;
    unit.state = StreamUnit::kLoaded;
    // A neighbour needs this flag to get any weight; being loaded is not enough.
    unit.flags = StreamUnit::kFlagRegistered;
    unit.unitData = layouts_.back()->As<UnitData>(0);
    unit.unitDataSize = static_cast<uint32_t>(layouts_.back()->size());
    unit.partSettings = unit.unitData->settings->partBlock;
    return unit;
  }

  // Moves the camera, computes the weights afresh and returns the pass's share. Every call also
  // checks that the camera's unit is the valley and that the two shares add up to 1.
  float PassWeightAt(float x, float y, float z) {
    camera_->position = {x, y, z, 0.0f};
    EXPECT_EQ(ComputeUnitBlendWeights(*camera_), valley_);
    EXPECT_NEAR(valley_->blendWeight + pass_->blendWeight, 1.0f, 1e-6f);
    return pass_->blendWeight;
  }

  std::vector<std::unique_ptr<::test::PlacedLayout>> layouts_;
  ::test::InstanceWorld world_;
  // These point into the table of units and into world_; the fixture does not own them separately.
  StreamUnit* valley_ = nullptr;
  StreamUnit* pass_ = nullptr;
  Instance* camera_ = nullptr;
  RecordingEnvironment target_;
  // Declared after target_, which it refers to, so it is built later and destroyed sooner.
  ScopedService<ViewEnvironmentTarget> useTarget_{ViewEnvironmentTargetSlot(), target_};
};

TEST_F(ViewEnvironmentTest, TheNeighbourWeighsByTheCamerasNearnessToThePortal) {
  // The pass's raw weight is 1 - distance / 4 and the valley's is 1, and both are divided by their
  // sum. On the plane that is 1 / 2; at x = 2 it is 0.5 / 1.5 = 1 / 3; one unit beside the quad it
  // is 0.75 / 1.75. At z = 14.5 the camera is past the grown box's 14, so the weight is 0 although
  // it stands on the plane.
  struct Case {
    const char* where;
    float x, y, z;
    float passWeight;
  } cases[] = {
      {"inside the valley, outside every grown box", 20.0f, 5.0f, 5.0f, 0.0f},
      {"on the portal's plane inside its quad", 0.0f, 5.0f, 5.0f, 0.5f},
      {"inside the quad at half the blend distance", 2.0f, 5.0f, 5.0f, 1.0f / 3.0f},
      {"beside the quad, a quarter of the distance from its edge", 0.0f, -1.0f, 5.0f, 0.75f / 1.75f},
      {"outside the grown box on one axis only", 0.0f, 5.0f, 14.5f, 0.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(PassWeightAt(c.x, c.y, c.z), c.passWeight, 1e-5f) << c.where;
}

TEST_F(ViewEnvironmentTest, ANeighbourNotYetRegisteredOrAnUnloadedCameraUnitGetsNoWeight) {
  // Clears the registered flag while the state stays loaded; the valley then takes the whole
  // weight.
  pass_->flags = 0;
  EXPECT_EQ(PassWeightAt(0.0f, 5.0f, 5.0f), 0.0f);
  // No loaded unit has id 99, so there is no unit to start the blend from.
  GetStreamComponent(camera_)->currentUnitId = 99;
  EXPECT_EQ(ComputeUnitBlendWeights(*camera_), nullptr);
  EXPECT_EQ(valley_->blendWeight, 1.0f) << "without the camera's unit the weights stay as they were";
  UpdateViewEnvironment(*camera_);
  EXPECT_TRUE(target_.calls.empty()) << "and the view is left alone";
}

TEST_F(ViewEnvironmentTest, AUnitTwoLinksReachWeighsOnceByItsNearerPortal) {
  packer::UnitSource valley = Valley();
  packer::UnitLinkSource farther = valley.links[0];  // the same portal moved to x = 2
  for (auto& corner : farther.corners) corner[0] = 2.0f;
  farther.signalPosition[0] = farther.boxMax[0] = 2.0f;
  valley.links = {valley.links[0], farther};
  // Loads into slot 0 again and replaces the fixture's valley. The links of the new block are
  // fresh, so their neighbours have to be set again.
  valley_ = &Load(0, valley);
  for (int i = 0; i < 2; ++i) valley_->unitData->header->links.Get()[i].neighbour = pass_;
  // On the first portal's plane (weight 1) and half the blend distance from the second's (0.5).
  EXPECT_NEAR(PassWeightAt(0.0f, 5.0f, 5.0f), 0.5f, 1e-6f);
  // Puts the nearer portal last. The larger raw weight counts once, giving 1 / (1 + 1) = 0.5 in
  // both orders; adding the two would give 1.5 / 2.5 = 0.6, and letting the last link win would
  // give 1 / 3 in the first order.
  std::swap(valley_->unitData->header->links.Get()[0], valley_->unitData->header->links.Get()[1]);
  EXPECT_NEAR(PassWeightAt(0.0f, 5.0f, 5.0f), 0.5f, 1e-6f) << "whichever link comes last";
}

TEST_F(ViewEnvironmentTest, TheViewGetsTheWeightedSumInOrder) {
  camera_->position = {0.0f, 5.0f, 5.0f, 0.0f};  // half and half
  UpdateViewEnvironment(*camera_);
  // Post-process blocks are passed on one by one with their units' weights; everything after them
  // is a single call with the blended value.
  EXPECT_EQ(target_.calls, (std::vector<std::string>{"post:1@0.50", "post:2@0.50", "splits", "ambient", "second",
                                                     "third", "tint", "fog", "far", "vectors"}));
  EXPECT_FLOAT_EQ(target_.ambient.x, 100.0f * 2.0f * 0.5f);
  // The valley gives no second ambient: half its ambient; the pass gives its own.
  EXPECT_FLOAT_EQ(target_.second.x, 100.0f * 2.0f * 0.5f * 0.5f);
  // The pass's own colour at its share: 50 * 1 * 0.5.
  EXPECT_FLOAT_EQ(target_.second.y, 25.0f);
  // The valley's pair is 8 in its first stored component, which lands in y at half weight.
  // Likewise the quad's last stored component, 6, arrives as 3 in x.
  EXPECT_FLOAT_EQ(target_.thirdPair.y, 4.0f);
  EXPECT_FLOAT_EQ(target_.thirdQuad.x, 3.0f);
  // Halfway between 100 and 300.
  EXPECT_FLOAT_EQ(target_.fogNear, 200.0f);
  EXPECT_FLOAT_EQ(target_.fogColour.x, 100.0f);
  // The vector's 1 is scaled by 3 and then by the valley's half.
  EXPECT_FLOAT_EQ(target_.firstVector.y, 1.5f);
  // Missing splits repeat the last given: the valley's (10, 30, 30, 30), the pass's 50 for all.
  EXPECT_EQ(target_.splitCount, 2u);
  // The first split is (10 + 50) / 2 and the last is (30 + 50) / 2.
  EXPECT_FLOAT_EQ(target_.splits[0], 30.0f);
  EXPECT_FLOAT_EQ(target_.splits[3], 40.0f);
}

TEST_F(ViewEnvironmentTest, OverridesTakeTheirShareFromTheLastRecordAndSwitchOffWhenSpent) {
  camera_->position = {20.0f, 5.0f, 5.0f, 0.0f};  // the valley alone
  ViewEnvironmentOverride& full = target_.overrides[3];
  // The pair is stored second component first here too, so {0, 7} must arrive as x = 7, y = 0.
  full = {.active = 1, .start = 1.0f, .target = 1.0f, .progress = 1.0f, .thirdColour = {9, 0, 0}, .thirdPair = {0, 7}};
  ViewEnvironmentOverride& spent = target_.overrides[1];
  // The blend has finished at a strength of 0, so this record adds nothing and can be switched
  // off.
  spent = {.active = 1, .start = 0.0f, .target = 0.0f, .progress = 1.0f};
  ViewEnvironmentOverride& waiting = target_.overrides[0];
  // Its strength is 0 as well, but the target is 1 and the progress has only begun, so it must
  // stay active.
  waiting = {.active = 1, .start = 0.0f, .target = 1.0f, .curve = 2, .progress = 0.0f};
  UpdateViewEnvironment(*camera_);
  EXPECT_FLOAT_EQ(target_.third.x, 9.0f) << "an override at full strength replaces the colour";
  EXPECT_FLOAT_EQ(target_.thirdPair.x, 7.0f);
  // The valley's own y is 8, so 0 shows that the pair was replaced and not added to.
  EXPECT_FLOAT_EQ(target_.thirdPair.y, 0.0f);
  EXPECT_EQ(full.active, 1);
  EXPECT_EQ(spent.active, 0) << "nothing left to give at the end of its blend";
  EXPECT_EQ(waiting.active, 1) << "still blending in";
}

TEST_F(ViewEnvironmentTest, AFullShadowSplitOverrideReplacesTheSplitsAndTheirCount) {
  camera_->position = {20.0f, 5.0f, 5.0f, 0.0f};
  target_.hasSplitOverride = true;
  // The 99 lies past the count of 3 and must never reach the view.
  target_.splitOverride = {.absolute = true, .splitCount = 3, .factor = 1.0f, .distances = {5, 6, 7, 99}};
  UpdateViewEnvironment(*camera_);
  EXPECT_EQ(target_.splitCount, 3u);
  EXPECT_FLOAT_EQ(target_.splits[2], 7.0f);
  EXPECT_FLOAT_EQ(target_.splits[3], 7.0f) << "past the block's count the last distance repeats";

  // The second update starts again from the valley's own 10, 30, 30, 30 and not from the result of
  // the first.
  target_.splitOverride.factor = 0.5f;
  target_.splitOverride.splitCount = 1;
  UpdateViewEnvironment(*camera_);
  EXPECT_EQ(target_.splitCount, 2u) << "a partial override keeps the larger count";
  // The override's single distance, 5, repeats into this split, so the result is 15 + 2.5 = 17.5.
  EXPECT_FLOAT_EQ(target_.splits[1], 30.0f * 0.5f + 5.0f * 0.5f);
}

}  // namespace
}  // namespace zyn
