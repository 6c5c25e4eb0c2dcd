// Appearance nodes: a model index the object does not hold leaves the model shown, draw
// groups hidden, shown and set (inverted), kept on a drawable with its own masks unless the
// node may change those, cloth nodes done with or without cloth, material swap sets applied
// before restored, shader parameters clamped to 0..1, and an instance's dynamic light steered
// (dark while hidden, a group beyond the table refused, nothing without a light).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/components/MaterialSwap.h"
#include "engine/instance/drawing/DrawableRender.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/world/lights/DynamicLights.h"
#include "engine/world/lights/LightRecord.h"
#include "game/components/SurvivalInstinctComponent.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/LightFakes.h"

namespace nodetest {
namespace appearance_nodes {

using zyn::AGValue;

constexpr uint32_t kStatueId = 90;
// Never added to the world, so a node that names it finds no instance.
constexpr uint32_t kMissingId = 99;

// A model that keeps its parameter vectors.
class ParamModel final : public zyn::RenderModelInstance {
 public:
  uint32_t MatrixCount() const override { return 1; }
  int32_t KindWord() const override { return 0; }
  uint32_t MeshFlags() const override { return 0; }
  void MeshRange(float& nearRange, float& farRange) const override { nearRange = farRange = 0.0f; }
  void SetFade(float, int32_t) override {}
  void SetGroupHidden(uint32_t, bool) override {}
  // Storing the vector unchanged matters: any clamping seen by a test was done before the model
  // was called.
  void SetParamVector(uint32_t index, const zyn::Vector4& value) override { params[index] = value; }
  // Throws for an index that was never written, instead of inventing a zero vector.
  zyn::Vector4 GetParamVector(uint32_t index) const override { return params.at(index); }
  uint32_t GetPassMask() const override { return 0; }
  void SetPassMask(uint32_t) override {}
  void SetOverlayValue(float) override {}
  void ResetState() override {}
  void Advance() override {}
  uint32_t MaterialCount() const override { return 0; }
  uint8_t MaterialFlags(uint32_t) const override { return 0; }
  uint32_t MaterialPassWord(uint32_t) const override { return 0; }
  void SetMaterialPassWord(uint32_t, uint32_t) override {}
  void SetHighlight(bool) override {}
  void SetCameraCentred(bool) override {}
  void SetStencil(const zyn::StencilState*) override {}
  bool WantsAlternativeStencil() const override { return false; }
  void Draw(zyn::IMatrixState&, float) override {}
  void Release() override {}

  // A map keeps an unwritten index distinguishable from one written with zeros.
  std::map<uint32_t, zyn::Vector4> params;
};

// A drawable of two material targets that logs what the swaps set and reset.
class LoggedTargets final : public zyn::MaterialTargets {
 public:
  // The object installs itself as the material service for its own lifetime, so a test needs only
  // to declare it before running a swap.
  LoggedTargets() : use_(zyn::MaterialTargetsSlot(), *this) {}
  bool TargetCount(zyn::Instance&, uint32_t& count) override {
    // Two targets make 0 and 1 the valid ones; the swap set used below addresses target 1.
    count = 2;
    return true;
  }
  void SetMaterial(zyn::Instance&, uint32_t target, uint32_t slot, uint32_t material) override {
    // Entries read target/slot=material, and sets and resets share one log so that their relative
    // order can be checked.
    log.push_back("set " + std::to_string(target) + "/" + std::to_string(slot) + "=" + std::to_string(material));
  }
  void ResetTarget(zyn::Instance&, uint32_t target) override { log.push_back("reset " + std::to_string(target)); }
  void RefreshMaterialFlags(zyn::Instance&) override {}
  void ReplaceMaterial(zyn::Instance&, uint32_t, uint32_t) override {}

  std::vector<std::string> log;

 private:
  zyn::ScopedService<zyn::MaterialTargets> use_;
};

// Both component tables are global, so the fixture constructs them anew before each test and again
// after it. Tests attach just the components they need to the statue, and a node finds them
// through the instance id in its record.
class AppearanceNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  AppearanceNodesTest() {
    zyn::MeshComponentTable().Construct("MeshComponentArray");
    zyn::DrawableTable().Construct("DrawableArray");
    statue = &world.Add(kStatueId);
  }
  ~AppearanceNodesTest() override {
    zyn::DrawableTable().Construct("DrawableArray");
    zyn::MeshComponentTable().Construct("MeshComponentArray");
  }
  // Signals one input and drains, so the outputs are complete on return. Tests that need two
  // inputs in the same drain write them directly instead.
  void Fire(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }

  test::InstanceWorld world;
  zyn::Instance* statue = nullptr;
};

TEST_F(AppearanceNodesTest, AModelIndexTheObjectDoesNotHoldLeavesTheModelShown) {
  zyn::MeshComponent* mesh = zyn::MeshComponent::Create(*statue);
  ASSERT_NE(mesh, nullptr);
  // The shown model starts at 1, a value that neither 0x102 nor its low byte 2 equals, so storing
  // the index whole or cut to a byte would both be noticed.
  mesh->currentModel = 1;
  ASSERT_NE(Build(168, Record().U32(0, kStatueId).I32(4, 0x102), 3, 1), nullptr);
  Fire(0);
  EXPECT_EQ(mesh->currentModel, 1);
  // The node still reports that it is done, even though the index was refused.
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
}

TEST_F(AppearanceNodesTest, DrawGroupsAreHiddenShownAndSet) {
  zyn::MeshComponent* mesh = zyn::MeshComponent::Create(*statue);
  ASSERT_NE(mesh, nullptr);
  // Byte 4 asks for inversion; 0x5 is the low mask and 0x30 the high one.
  ASSERT_NE(Build(110, Record().U32(0, kStatueId).U8(4, 1).U32(8, 0x5).U32(12, 0x30).Size(17), 7, 1), nullptr);
  Fire(0);
  EXPECT_EQ(mesh->hiddenGroupsLowA, ~0x5u) << "inverted: every group hidden but 0 and 2";
  // The record's high mask of 0x30 does not show up here: after this input the high word is 0,
  // neither the mask nor its inverse.
  EXPECT_EQ(mesh->hiddenGroupsHigh, 0u);
  mesh->hiddenGroupsLowA = 0x7;
  mesh->hiddenGroupsHigh = 0x31;
  // Input 5 shows groups by clearing their bits: 0x7 without 0x5 leaves 0x2, and 0x31 without 0x30
  // leaves 0x1. The inversion flag has no effect on this input or the next.
  Fire(5);
  EXPECT_EQ(mesh->hiddenGroupsLowA, 0x2u);
  EXPECT_EQ(mesh->hiddenGroupsHigh, 0x1u);
  // Input 6 hides by adding the bits back to what is there: 0x2 with 0x5 gives 0x7, and 0x1 with
  // 0x30 gives 0x31.
  Fire(6);
  EXPECT_EQ(mesh->hiddenGroupsLowA, 0x7u);
  EXPECT_EQ(mesh->hiddenGroupsHigh, 0x31u);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0, 0}));
}

TEST_F(AppearanceNodesTest, ADrawableWithItsOwnMasksKeepsThemUnlessTheNodeMayChangeThem) {
  zyn::MeshComponent* mesh = zyn::MeshComponent::Create(*statue);
  zyn::InstanceDrawable* drawable = zyn::InstanceDrawable::Create(*statue);
  ASSERT_NE(mesh, nullptr);
  ASSERT_NE(drawable, nullptr);
  // Marks the drawable as having masks of its own, which is what makes the node ask for
  // permission.
  drawable->explicitParams = 1;
  // The refusing case has to run first. Mesh and drawable are shared by both passes, so after the
  // permitted pass their masks would already hold 0x3 and the expected 0 could not be seen.
  for (uint8_t also : {0, 1}) {
    SCOPED_TRACE(also);
    Rebuild(110, Record().U32(0, kStatueId).U32(8, 0x3).U8(16, also), 7, 1);
    Fire(6);
    EXPECT_EQ(mesh->hiddenGroupsLowA, also != 0 ? 0x3u : 0u);
    EXPECT_EQ(drawable->explicitLow, also != 0 ? 0x3u : 0u);
    // A refused change is not reported as done, unlike a refused model index.
    EXPECT_EQ(Outputs().size(), also != 0 ? 1u : 0u);
  }
}

TEST_F(AppearanceNodesTest, ClothNodesAreDoneWithoutClothButNotWithoutAnInstance) {
  struct Case {
    int16_t type;
    uint32_t inputs;
    uint32_t id;
    std::vector<uint32_t> outputs;
  };
  // The statue has no cloth, yet both node types report done for it; with the missing id neither
  // does.
  for (const Case& c : {Case{171, 3, kStatueId, {0}}, Case{172, 2, kStatueId, {0}}, Case{171, 3, kMissingId, {}},
                        Case{172, 2, kMissingId, {}}}) {
    SCOPED_TRACE(c.type);
    Rebuild(c.type, Record().U32(0, c.id).Size(8), c.inputs, 1);
    Fire(0);
    EXPECT_EQ(Outputs(), c.outputs);
  }
}

TEST_F(AppearanceNodesTest, AMaterialSwapAppliesBeforeItRestoresAndSkipsAnUnknownSet) {
  LoggedTargets targets;
  // Swap records are loaded data: they live where 32-bit words can name them.
  static const zyn::MaterialPair pairs[] = {{1, 77}};
  // The pointers are wrapped in 32-bit words, so the pairs and the sets must both have static
  // storage; locals on the stack might lie beyond their reach.
  static const zyn::MaterialSwapSet sets[] = {{zyn::Ptr32<const zyn::MaterialPair>(pairs), 1, 1, 0}};
  static const zyn::MaterialSwapRecord record = {zyn::Ptr32<const zyn::MaterialSwapSet>(sets), 1};
  zyn::MaterialSwapComponentArray().Construct("MaterialSwapComponentArray");
  ASSERT_NE(zyn::CreateMaterialSwapComponent(*statue, &record), nullptr);
  for (int16_t type : {145, 146}) {
    SCOPED_TRACE(type);
    targets.log.clear();
    Rebuild(type, Record().U32(0, 0).U32(4, kStatueId), 3, 1);
    // Apply and restore are signalled together before one drain, and restore once more afterwards.
    // Three signals give one set, then one reset, and two outputs: a restore that ran first would
    // have put the reset ahead in the log.
    Write(1, AGValue::Signal());
    Write(2, AGValue::Signal());
    Drain();
    Fire(2);
    EXPECT_EQ(targets.log, (std::vector<std::string>{"set 1/1=77", "reset 1"}));
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0}));
  }
  // The record holds a single set, so index 5 lies beyond it.
  Rebuild(145, Record().U32(0, 5).U32(4, kStatueId), 3, 1);
  targets.log.clear();
  Fire(1);
  EXPECT_TRUE(targets.log.empty());
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0}) << "a set beyond the record changes nothing but is done";
  // The array is not among those the fixture constructs anew, so the statue's component has to be
  // removed here.
  zyn::MaterialSwapComponentArray().RemoveAll();
}

TEST_F(AppearanceNodesTest, ShaderParametersAreClampedToUnitRange) {
  zyn::InstanceDrawable* drawable = zyn::InstanceDrawable::Create(*statue);
  ASSERT_NE(drawable, nullptr);
  ParamModel model;
  // The drawable keeps a plain pointer to a local model. It is reset at the end of the test
  // because the drawable lives on until the fixture's destructor, after the model is gone.
  drawable->overrideModel = &model;
  // Parameter 2 gets four components that cover both sides of the range: -1 is raised to 0, 3 is
  // lowered to 1, and 0.25 and 0.5 pass unchanged.
  ASSERT_NE(Build(167, Record().U32(0, kStatueId).I32(4, 2).F32(8, -1.0f).F32(12, 0.25f).F32(16, 3.0f).F32(20, 0.5f),
                  5, 1),
            nullptr);
  Fire(0);
  // Checked before the indexing below, which would insert a vector for a missing key and hide that
  // nothing was written.
  ASSERT_EQ(model.params.count(2), 1u);
  const zyn::Vector4 written = model.params[2];
  EXPECT_EQ((std::vector<float>{written.x, written.y, written.z, written.w}),
            (std::vector<float>{0.0f, 0.25f, 1.0f, 0.5f}));
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  drawable->overrideModel = nullptr;
}

TEST_F(AppearanceNodesTest, TheOutlineFadesInOnlyFromOpaqueAndOutOnlyFromShown) {
  zyn::SeeThroughComponentArray().Construct("SeeThroughComponentArray");
  zyn::SeeThroughComponent* outline = zyn::SeeThroughComponentArray().Add(statue->handle.slotIndex, statue->handle.uniqueId);
  ASSERT_NE(outline, nullptr);
  using State = zyn::SeeThroughComponent::State;
  struct Case {
    State state;
    uint32_t input;
    uint8_t request;
  };
  // Input 1 asks for a fade in and is accepted from kOff but not from kShown. Input 2 asks for a
  // fade out and is accepted from kShown and from a fade in still under way, but not from kOff or
  // while already fading out. The output fires whether or not a request was made.
  for (const Case& c : {Case{State::kOff, 1, 1}, Case{State::kShown, 1, 0}, Case{State::kShown, 2, 1},
                        Case{State::kFadingIn, 2, 1}, Case{State::kOff, 2, 0}, Case{State::kFadingOut, 2, 0}}) {
    SCOPED_TRACE(c.state);
    outline->state = c.state;
    // Cleared for each case, since one component serves them all and an earlier request would pass
    // for a new one.
    outline->request = 0;
    Rebuild(114, Record().U32(0, kStatueId), 3, 1);
    Fire(c.input);
    EXPECT_EQ(outline->request, c.request);
    EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  }
  zyn::SeeThroughComponentArray().RemoveAll();
}

TEST_F(AppearanceNodesTest, TheDynamicLightTakesItsSettingsAndGoesDarkWhileHidden) {
  test::LightStage stage;
  const auto record = [](uint32_t id, uint32_t group) {
    // The colour word is read lowest byte first: 0x00302010 gives red 0x10, green 0x20 and blue
    // 0x30. Offset 12 is the radius and offset 16 the group.
    return Record().U32(0, id).F32(4, 0.5f).U32(8, 0x00302010u).F32(12, 6.0f).U32(16, group);
  };
  // Without a light nothing is set and nothing fires.
  ASSERT_NE(Build(111, record(kStatueId, 3), 5, 1), nullptr);
  Write(1, AGValue::Float(0.5f));
  Drain();
  EXPECT_TRUE(Outputs().empty());

  // The light is added after the node was built, and the node is not rebuilt before the next
  // write, so it must look the light up when its input arrives.
  zyn::DynamicLight* light =
      zyn::CreateDynamicLight(statue, zyn::DynamicLight::kAtPosition, 1, zyn::DynamicLight::kNoLimit, false, nullptr);
  ASSERT_NE(light, nullptr);
  zyn::LightRecord* lit = light->Record();
  ASSERT_NE(lit, nullptr);
  // A radius other than the record's 6 and a cleared flag make sure that both the new radius and
  // its change mark come from the node.
  lit->radius = 1.0f;
  light->flags &= static_cast<uint8_t>(~zyn::DynamicLight::kRadiusChanged);
  Write(1, AGValue::Float(0.5f));
  Drain();
  EXPECT_FLOAT_EQ(lit->intensity, 0.5f);
  EXPECT_EQ((std::vector<uint8_t>{lit->colour[0], lit->colour[1], lit->colour[2]}),
            (std::vector<uint8_t>{0x10, 0x20, 0x30}));
  EXPECT_FLOAT_EQ(lit->radius, 6.0f);
  EXPECT_NE(light->flags & zyn::DynamicLight::kRadiusChanged, 0);
  EXPECT_EQ(lit->group, 3u);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});

  // A group beyond the light table keeps the group; a hidden instance's light goes dark.
  zyn::InstanceDrawable* drawable = zyn::InstanceDrawable::Create(*statue);
  ASSERT_NE(drawable, nullptr);
  drawable->flags |= zyn::InstanceDrawable::kHidden;
  // Two refusals in one pass: group 18 leaves the 3 set earlier in place, and the hidden drawable
  // turns the requested 0.5 into an intensity of 0. The node still reports done.
  Rebuild(111, record(kStatueId, 18), 5, 1);
  Write(1, AGValue::Float(0.5f));
  Drain();
  EXPECT_FLOAT_EQ(lit->intensity, 0.0f);
  EXPECT_EQ(lit->group, 3u);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});

  Rebuild(111, record(kMissingId, 3), 5, 1);
  Write(1, AGValue::Float(0.5f));
  Drain();
  EXPECT_TRUE(Outputs().empty()) << "no instance, no output";
}

}  // namespace appearance_nodes
}  // namespace nodetest
