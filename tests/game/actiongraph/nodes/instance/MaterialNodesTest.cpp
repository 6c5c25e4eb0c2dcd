// Material and model swap nodes: a material replaced and given back (also when the node
// goes), swap taking precedence; a model of a resource shown in place of the drawable's own
// and taken away again (also when the node goes), nothing for a resource that is not there.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/ComponentTable.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/components/MaterialSwap.h"
#include "engine/instance/drawing/DrawableRender.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/DrawableFakes.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace material_nodes {

using zyn::AGValue;

constexpr uint32_t kBannerId = 720;
constexpr uint32_t kOldMaterial = 31;
constexpr uint32_t kNewMaterial = 32;
constexpr uint32_t kModelResource = 900;

// A drawable that logs the replacements of its materials.
class ReplacingTargets final : public zyn::MaterialTargets {
 public:
  ReplacingTargets() : use_(zyn::MaterialTargetsSlot(), *this) {}
  bool TargetCount(zyn::Instance&, uint32_t& count) override {
    count = 1;
    return true;
  }
  void SetMaterial(zyn::Instance&, uint32_t, uint32_t, uint32_t) override {}
  void ResetTarget(zyn::Instance&, uint32_t) override {}
  void RefreshMaterialFlags(zyn::Instance&) override { log.push_back("refresh"); }
  void ReplaceMaterial(zyn::Instance&, uint32_t material, uint32_t replacement) override {
    log.push_back(std::to_string(material) + ">" + std::to_string(replacement));
  }

  std::vector<std::string> log;

 private:
  zyn::ScopedService<zyn::MaterialTargets> use_;
};

class MaterialNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  MaterialNodesTest() {
    zyn::MeshComponentTable().Construct("MeshComponentArray");
    zyn::DrawableTable().Construct("DrawableArray");
    banner = &world.Add(kBannerId);
  }
  ~MaterialNodesTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    zyn::DrawableTable().Construct("DrawableArray");
    zyn::MeshComponentTable().Construct("MeshComponentArray");
  }
  void Fire(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }

  test::InstanceWorld world;
  zyn::Instance* banner = nullptr;
  // The drawables' device outlives them: the fixture removes them first.
  test::FakeDrawableDevice device;
  zyn::ScopedService<zyn::DrawableRenderDevice> useDevice{zyn::DrawableRenderDeviceSlot(), device};
};

TEST_F(MaterialNodesTest, AMaterialIsReplacedAndGivenBack) {
  ReplacingTargets targets;
  ASSERT_NE(Build(147, Record().U32(0, kOldMaterial).U32(4, kNewMaterial).U32(8, kBannerId), 3, 1), nullptr);
  Fire(1);
  Fire(2);
  Write(1, AGValue::Signal());
  Write(2, AGValue::Signal());
  Drain();
  EXPECT_EQ(targets.log, (std::vector<std::string>{"31>32", "refresh", "31>0", "refresh", "31>32", "refresh"}));
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0, 0}));
  targets.log.clear();
  runtime.DestroyGraph(graph);
  graph = nullptr;
  EXPECT_EQ(targets.log, (std::vector<std::string>{"31>0", "refresh"})) << "the node gives it back as it goes";
}

TEST_F(MaterialNodesTest, AResourceModelIsShownInPlaceOfTheDrawablesOwn) {
  ASSERT_NE(zyn::MeshComponent::Create(*banner), nullptr);
  zyn::InstanceDrawable* drawable = zyn::InstanceDrawable::Create(*banner);
  ASSERT_NE(drawable, nullptr);
  ASSERT_NE(Build(148, Record().U32(0, kModelResource).U32(4, kBannerId), 3, 1), nullptr);
  EXPECT_EQ(device.resourcesAsked, (std::vector<uint32_t>{kModelResource}));
  Fire(1);
  ASSERT_NE(drawable->overrideModel, nullptr);
  EXPECT_EQ(drawable->GetRenderModel(), drawable->overrideModel);
  Fire(2);
  EXPECT_EQ(drawable->overrideModel, nullptr);
  Fire(1);
  const test::FakeRenderModel* shown = static_cast<const test::FakeRenderModel*>(drawable->overrideModel);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0, 0}));
  runtime.DestroyGraph(graph);
  graph = nullptr;
  EXPECT_EQ(drawable->overrideModel, nullptr) << "deleted while shown: the override goes";
  EXPECT_TRUE(shown->released);

  // A resource that is not loaded gives no model: showing it does nothing.
  Clear();
  Build(148, Record().U32(0, 0).U32(4, kBannerId), 3, 1);
  Fire(1);
  EXPECT_EQ(drawable->overrideModel, nullptr);
  EXPECT_TRUE(Outputs().empty());
}

}  // namespace material_nodes
}  // namespace nodetest
