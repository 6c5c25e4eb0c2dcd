#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/terrain/SceneTerrainCallback.h"
#include "engine/world/terrain/TerrainRenderServices.h"
#include "engine/world/units/UnitView.h"

namespace {

// Made from a plain number and only ever compared, so it must not be dereferenced.
zyn::RenderTexture* const kMadeBlendTexture = reinterpret_cast<zyn::RenderTexture*>(uintptr_t{0x4000});

// Calls that change render state append to one log, so a test can check order across different
// methods. The queries answer from the public fields and log nothing, so an empty log means that
// no state was touched.
class RecordingTerrainServices final : public zyn::TerrainRenderServices {
 public:
  bool IsViewReady() const override { return viewReady; }
  zyn::Vector3 ViewTranslation() const override { return view; }
  void SetDrawContext(bool mode, uint32_t value) override {
    // The bool is promoted to int here, so false is logged as "0", as in "context 0 0".
    log.push_back("context " + std::to_string(mode) + " " + std::to_string(value));
  }
  bool FindBlendSource(int32_t, int32_t placementId, zyn::TerrainBlendSource& found) override {
    // Any other id leaves found untouched and reports failure; a test changes livePlacement to
    // make the instance disappear.
    if (placementId != livePlacement) return false;
    found = source;
    return true;
  }
  zyn::RenderTexture* CreateBlendTexture(const zyn::TerrainBlendRecord& record) override {
    log.push_back("create " + std::to_string(record.width) + "x" + std::to_string(record.height));
    return kMadeBlendTexture;
  }
  void SetMaterialConstant(int index, const zyn::Vector4& v) override {
    // The log gets the index alone; the values go to constants, in the same call order.
    constants.push_back(v);
    log.push_back("constant " + std::to_string(index));
  }
  void RedrawBlendTexture(const zyn::TerrainBlendRecord&, float factor, const zyn::TerrainBlendSource&) override {
    factors.push_back(factor);
    log.push_back("redraw");
  }
  void BindFinishedBlendTexture(const zyn::TerrainBlendRecord&) override { log.push_back("finished"); }
  void SetBaseTextureValue(uint32_t value) override { log.push_back("base " + std::to_string(value)); }
  void BindMaterialTexture(uint32_t id, uint32_t value) override {
    log.push_back("texture " + std::to_string(id) + " " + std::to_string(value));
  }
  void BindTextureSlot(int slot, uint32_t id) override {
    log.push_back("slot " + std::to_string(slot) + " " + std::to_string(id));
  }

  bool viewReady = true;
  zyn::Vector3 view = {};
  int32_t livePlacement = 77;
  zyn::TerrainBlendSource source;
  std::vector<std::string> log;
  std::vector<zyn::Vector4> constants;
  std::vector<float> factors;
};

class TerrainCallbackTest : public ::testing::Test {
 protected:
  static constexpr int32_t kViewUnit = 31;
  static constexpr int32_t kOtherUnit = 32;

  // By default the node can be drawn: its block lies in unit 31, which is loaded and is the view's
  // unit. The coordinates differ from each other, so a swapped or missing term changes the result.
  TerrainCallbackTest() {
    zyn::StreamUnit* units = zyn::GetStreamUnits();
    units[0].unitId = kViewUnit;
    units[0].state = zyn::StreamUnit::kLoaded;
    units[1].unitId = kOtherUnit;
    units[1].state = zyn::StreamUnit::kLoaded;
    zyn::SetCurrentViewUnitId(kViewUnit);
    block.unitId = kViewUnit;
    block.origin = {100.0f, 200.0f, 10.0f, 0.0f};
    data.position = {110.0f, 230.0f, 12.0f, 0.0f};
    data.offset = {1.0f, 2.0f, 3.0f, 0.0f};
    data.settings = &settings;
    data.block = &block;
    node.data = &data;
    settings.material = &settings;  // any address
    settings.blend = &blend;
    services.view = {5.0f, 6.0f, 7.0f, 0.0f};
  }
  // These globals outlive the fixture, so without the reset the next test would start with this
  // one's units, view and offset flag.
  ~TerrainCallbackTest() override {
    zyn::ResetStreamUnits();
    zyn::SetCurrentViewUnitId(-1);
    zyn::TerrainOffsetUsed() = false;
  }

  RecordingTerrainServices services;
  // Declared after services: members are built in this order and destroyed in reverse, so the
  // object handed over here outlives use.
  zyn::ScopedService<zyn::TerrainRenderServices> use{zyn::TerrainRenderServicesSlot(), services};
  zyn::TerrainBlock block;
  zyn::TerrainBlendRecord blend;
  zyn::TerrainNodeSettings settings;
  zyn::TerrainNodeData data;
  zyn::TerrainCallbackQuery node;
  zyn::TerrainCallback& callback = zyn::GetTerrainCallback();
};

TEST_F(TerrainCallbackTest, AViewRelativeNodeDrawsOnlyInItsUnitsViewWithItsPositionOffset) {
  settings.flags = zyn::kTerrainNodeViewRelative;
  zyn::TerrainDrawRecord draw;
  EXPECT_TRUE(callback.PrepareNode(node, draw));
  EXPECT_EQ(draw.material, &settings);
  EXPECT_TRUE(zyn::TerrainOffsetUsed());
  // View plus node position, less block origin and node offset: x is 14, y is 34 and z is 6.
  EXPECT_FLOAT_EQ(draw.position.x, 5.0f + 110.0f - 100.0f - 1.0f);
  EXPECT_FLOAT_EQ(draw.position.y, 6.0f + 230.0f - 200.0f - 2.0f);
  EXPECT_FLOAT_EQ(draw.position.z, 7.0f + 12.0f - 10.0f - 3.0f);

  // Unit 32 is loaded as well, so the refusal comes from its not being the view's unit and not
  // from its load state.
  block.unitId = kOtherUnit;
  zyn::TerrainDrawRecord other;
  EXPECT_FALSE(callback.PrepareNode(node, other));
}

TEST_F(TerrainCallbackTest, HiddenSubUnitAndSettingLessNodesAreRefusedAndANodeWithoutDataIsDrawn) {
  zyn::TerrainDrawRecord draw;
  // The view-relative bit alone would let this node draw, as its block is in the view's unit; the
  // hidden bit has to win.
  settings.flags = zyn::kTerrainNodeHidden | zyn::kTerrainNodeViewRelative;
  EXPECT_FALSE(callback.PrepareNode(node, draw));
  settings.flags = 0;
  zyn::GetStreamUnits()[0].isSubUnit = 1;
  EXPECT_FALSE(callback.PrepareNode(node, draw));
  // Put back so that the next call shows the sub-unit mark was the sole reason for the refusal.
  zyn::GetStreamUnits()[0].isSubUnit = 0;
  EXPECT_TRUE(callback.PrepareNode(node, draw));
  data.settings = nullptr;
  EXPECT_FALSE(callback.PrepareNode(node, draw));
  EXPECT_TRUE(callback.PrepareNode(zyn::TerrainCallbackQuery{}, draw));
  // Five calls, two of them accepted, must leave a single context line; setting the context for
  // refused nodes too would add more.
  EXPECT_EQ(services.log, std::vector<std::string>{"context 0 0"});
}

TEST_F(TerrainCallbackTest, TheSettingsBitsSetTheDrawRecordsFlags) {
  const struct {
    uint32_t settings;
    uint8_t byte;
    uint32_t word;
  } cases[] = {
      {0, 0x00, 0x7FFFFFFCu},
      {zyn::kTerrainNodeContextMode, 0x04, 0x7FFFFFFCu},
      {zyn::kTerrainNodeFlagBit5, 0x02, 0x7FFFFFFEu},
      {zyn::kTerrainNodeKeepByteBit0, 0x01, 0x7FFFFFFCu},
      {zyn::kTerrainNodeKeepWordBit0 | zyn::kTerrainNodeKeepWordBit31, 0x00, 0xFFFFFFFDu},
  };
  for (const auto& c : cases) {
    settings.flags = c.settings;
    zyn::TerrainDrawRecord draw;
    // Starts at 0xF9. Bits 1 and 2 are clear, so finding them set proves the callback set them;
    // bit 0 is set, so it can be seen to be kept or cleared.
    draw.flagByte = 0xFF & ~0x06;
    draw.flagWord = 0xFFFFFFFFu;
    ASSERT_TRUE(callback.PrepareNode(node, draw));
    // The upper five bits must come through unchanged. With no settings bits 0xF9 becomes 0xF8,
    // and with the context mode bit it becomes 0xFC.
    EXPECT_EQ(draw.flagByte, static_cast<uint8_t>(0xF8 | c.byte)) << c.settings;
    // Without keep bits, bits 0, 1 and 31 are cleared, giving 0x7FFFFFFC; the last case keeps 0
    // and 31 and loses only bit 1, giving 0xFFFFFFFD.
    EXPECT_EQ(draw.flagWord, c.word) << c.settings;
  }
}

TEST_F(TerrainCallbackTest, TheBlendTextureIsMadeOnceThenRedrawnByDistanceAndAGoneInstanceKeepsTheState) {
  blend.flags = zyn::TerrainBlendRecord::kEnabled;
  blend.placementId = 77;
  blend.width = 64;
  blend.height = 32;
  blend.nearDistance = 10.0f;
  blend.farDistance = 30.0f;
  services.source = {{5.0f, 6.0f}, {2.0f, 4.0f}, nullptr};
  // The distance is measured in x and y: (20 - 10) / (30 - 10) = 0.5.
  services.view = {5.0f, 26.0f, 0.0f, 0.0f};  // 20 from the centre: factor 0.5

  // The first call only creates the texture. Constants and redraw wait for a later call that finds
  // blend.texture set.
  EXPECT_TRUE(callback.PrepareNodeBlend(node));
  EXPECT_EQ(blend.texture, kMadeBlendTexture);
  EXPECT_EQ(services.log, std::vector<std::string>{"create 64x32"});

  EXPECT_TRUE(callback.PrepareNodeBlend(node));
  ASSERT_EQ(services.constants.size(), 1u);
  // The scale is 0.5 divided by the source's second pair: 0.5 / 2 and 0.5 / 4. The offsets, -0.75
  // and -0.25, put the centre at 0.5, as 5 * 0.25 - 0.75 shows.
  EXPECT_FLOAT_EQ(services.constants[0].x, 0.25f);
  EXPECT_FLOAT_EQ(services.constants[0].y, 0.125f);
  EXPECT_FLOAT_EQ(services.constants[0].z, 0.5f - 0.25f * 5.0f);
  EXPECT_FLOAT_EQ(services.constants[0].w, 0.5f - 0.125f * 6.0f);
  ASSERT_EQ(services.factors.size(), 1u);
  EXPECT_FLOAT_EQ(services.factors[0], 0.5f);

  // Now 54 from the centre, past farDistance, so the finished texture is bound in place of another
  // redraw.
  services.view = {5.0f, 60.0f, 0.0f, 0.0f};
  callback.PrepareNodeBlend(node);
  EXPECT_EQ(services.log.back(), "finished");

  services.log.clear();
  services.livePlacement = -5;  // the placement's instance is gone
  EXPECT_TRUE(callback.PrepareNodeBlend(node));
  // Restored first, so that the view not being ready is the only thing stopping the next call.
  services.livePlacement = 77;
  services.viewReady = false;
  EXPECT_TRUE(callback.PrepareNodeBlend(node));
  // Covers both calls above: each returns true, yet neither touches render state nor drops the
  // texture already made.
  EXPECT_TRUE(services.log.empty());
  EXPECT_EQ(blend.texture, kMadeBlendTexture);
}

TEST_F(TerrainCallbackTest, TheMaterialBindsItsBaseValueEntriesSlotsAndOverlappingConstants) {
  const zyn::TerrainTextureEntry firstEntries[] = {{0, -1, 9}, {12, -1, 3}, {13, 2, 4}};
  const zyn::TerrainTextureEntry secondEntries[] = {{0, -1, 8}, {14, -1, 5}};
  float words[zyn::TerrainMaterial::kConstantWords];
  // Each word holds its own index, so a component's value tells which word it was read from.
  for (int i = 0; i < zyn::TerrainMaterial::kConstantWords; ++i) words[i] = static_cast<float>(i);
  zyn::TerrainMaterial second;
  second.entries = secondEntries;
  second.entryCount = 2;
  zyn::TerrainMaterial first;
  first.next = &second;
  first.entries = firstEntries;
  first.entryCount = 3;
  first.textureIds[0] = 21;
  first.textureIds[2] = 23;
  first.constants = words;
  node.materials = &first;

  callback.BindNodeMaterial(node);
  // Entries with id 0 give the base value, and the later material's 8 replaces 9 in a single call
  // made before the textures. Entry 13, the one whose middle field is not -1, is not bound as a
  // texture. Slot 1 has no id set and is skipped.
  const std::vector<std::string> expected = {"base 8",     "texture 12 3", "texture 14 5", "slot 0 21", "slot 2 23",
                                             "constant 0", "constant 1",   "constant 2",   "constant 3"};
  EXPECT_EQ(services.log, expected);
  ASSERT_EQ(services.constants.size(), 4u);
  // The four vectors start at words 0, 2, 6 and 10, so the first two share words 2 and 3.
  EXPECT_EQ(services.constants[0].z, 2.0f);
  EXPECT_EQ(services.constants[1].x, 2.0f);
  EXPECT_EQ(services.constants[1].w, 5.0f);
  EXPECT_EQ(services.constants[2].x, 6.0f);
  EXPECT_EQ(services.constants[3].w, 13.0f);

  services.log.clear();
  callback.BindNodeMaterial(zyn::TerrainCallbackQuery{});
  EXPECT_TRUE(services.log.empty());
}

}  // namespace
