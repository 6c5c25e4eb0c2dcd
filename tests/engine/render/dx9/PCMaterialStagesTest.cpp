// Binding a material pass record's stages: own constants and textures, scene textures by
// category, instance textures by override, instance constants from the parameter block; the
// record's indices and counts never reach past the samplers, the register files or the block.
#include "engine/render/dx9/materials/PCMaterialStages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "engine/render/dx11/materials/PCDX11Material.h"
#include "engine/render/dx9/materials/PCMaterialStates.h"
#include "engine/render/immediate/MaterialParamBlock.h"

namespace zyn {
namespace {

// Storage that only supplies eight distinct addresses. The tests compare these pointers and never
// read a texture through them, so the index must stay below 8.
alignas(16) uint8_t gStageTextures[8][16];
RenderResource* TextureAt(uint32_t i) { return reinterpret_cast<RenderResource*>(gStageTextures[i]); }

struct BoundTexture {
  uint32_t sampler;
  RenderResource* texture;
  uint32_t filter;
  float bias;
};
// One recorded constant upload. The count is in registers of four floats, so data holds count * 4
// values. They are copied because the caller's pointer need not stay valid after the call.
struct Upload {
  bool pixel;
  uint32_t first;
  uint32_t count;
  std::vector<float> data;
};

// Stands in for the device states and logs binds and uploads in call order, so a test can check
// both what was set and in which sequence.
class RecordingStates final : public PCMaterialStates {
 public:
  void BindTexture(uint32_t sampler, RenderResource* texture, uint32_t filter, float bias) override {
    textures.push_back({sampler, texture, filter, bias});
  }
  void SetPixelConstants(uint32_t first, const float* data, uint32_t count) override {
    uploads.push_back({true, first, count, std::vector<float>(data, data + count * 4)});
  }
  void SetVertexConstants(uint32_t first, const float* data, uint32_t count) override {
    uploads.push_back({false, first, count, std::vector<float>(data, data + count * 4)});
  }
  RenderResource* GetSceneTexture(uint32_t category) const override {
    // Categories past the array answer null just like an empty entry, so asking for category 11
    // means that the scene has no such texture.
    return category < 8 ? scene[category] : nullptr;
  }
  // Nonzero, so that a stage which adds the global bias can be told from one that does not: a
  // stored 0.5 becomes 0.75.
  float GetGlobalMipBias() const override { return 0.25f; }
  bool BindSceneTarget(uint32_t, uint32_t, uint32_t, float) override { return false; }

  RenderResource* scene[8] = {};
  std::vector<BoundTexture> textures;
  std::vector<Upload> uploads;
};

// A pass record with its bindings and constants in one low block, as loaded data lies.
class RecordBlock {
 public:
  static constexpr uint32_t kBindings = 8;
  // More than either register file takes, so the oversized counts in the tests (200 and 280) still
  // lie inside this allocation.
  static constexpr uint32_t kRegisters = 300;
  RecordBlock() : bytes_(static_cast<uint8_t*>(AllocPCDX11MaterialData(kBytes))) {
    std::memset(bytes_, 0, kBytes);
    record = new (bytes_) MaterialPassRecord{};
    // The arrays follow the record in the same allocation. The 12-byte gap is also counted in
    // kBytes, and the two must change together.
    bindings = reinterpret_cast<MaterialTextureBinding*>(bytes_ + sizeof(MaterialPassRecord) + 12);
    constants = reinterpret_cast<float*>(bindings + kBindings);
    // Every float holds its own index, so register r starts with the value 4 * r and an upload
    // shows where it was read from.
    for (uint32_t i = 0; i < kRegisters * 4; ++i) constants[i] = static_cast<float>(i);
  }
  ~RecordBlock() { FreePCDX11MaterialData(bytes_); }
  // The destructor frees the block, so a copy would free it twice and its pointers would refer to
  // the other object's memory.
  RecordBlock(const RecordBlock&) = delete;
  RecordBlock& operator=(const RecordBlock&) = delete;

  /// The pixel (or vertex) stage: own, scene and instance groups over the first bindings.
  void Stage(bool pixel, uint8_t own, uint8_t sceneEnd, uint8_t instances) {
    MaterialStageTextures& textures = pixel ? record->pixelTextures : record->vertexTextures;
    // The field order differs from the parameter order. sceneEnd is an end index, not a count: own
    // bindings fill [0, own), scene bindings [own, sceneEnd), and the instance bindings follow.
    // Stage(true, 1, 3, 2) gives own 0, scene 1-2 and instance 3-4.
    textures = {0, instances, own, sceneEnd};
    (pixel ? record->pixelBindings : record->vertexBindings) = bindings;
  }
  // Sets one stage only. The other keeps its zero count and null pointer from the constructor.
  void Constants(bool pixel, uint32_t registers) {
    if (pixel) {
      record->pixelRegisters = registers;
      record->pixelConstants = reinterpret_cast<const uint8_t*>(constants);
    } else {
      record->vertexRegisters = registers;
      record->vertexConstants = reinterpret_cast<const uint8_t*>(constants);
    }
  }

  // These three point into bytes_ and are valid only as long as the block lives.
  MaterialPassRecord* record;
  MaterialTextureBinding* bindings;
  float* constants;

 private:
  static constexpr uint32_t kBytes =
      sizeof(MaterialPassRecord) + 12 + kBindings * sizeof(MaterialTextureBinding) + kRegisters * 16;
  uint8_t* bytes_;
};

TEST(PCMaterialStagesTest, PixelGroupsBindOwnSceneAndInstanceTextures) {
  RecordBlock block;
  block.Stage(true, 1, 3, 2);
  // The values are texture, mip bias, an unused-here zero, category, sampler slot and filter, in
  // that order.
  block.bindings[0] = {TextureAt(0), 0.5f, 0, 1, 0, 7};
  block.bindings[1] = {TextureAt(1), 0.0f, 0, 2, 1, 7};   // scene category 2: the scene has one
  block.bindings[2] = {TextureAt(2), 0.0f, 0, 11, 2, 7};  // category 11, scene has none: own, filter 0
  block.bindings[3] = {TextureAt(3), 0.0f, 0, 3, 3, 9};   // instance category 3: overridden
  block.bindings[4] = {TextureAt(4), 0.0f, 0, 4, 4, 9};   // instance category 4: no override
  RecordingStates states;
  states.scene[2] = TextureAt(6);
  MaterialInstanceTextures instance;
  // Overrides are indexed by category minus one: entry 2 serves category 3. Category 4 would use
  // entry 3, which is left empty, so that binding keeps its own texture.
  instance.overrides[2] = TextureAt(7);

  BindMaterialStage(MaterialStage::Pixel, *block.record, &instance, nullptr, true, states);
  ASSERT_EQ(states.textures.size(), 5u);
  // Only the own binding shows the global bias, 0.5 + 0.25 = 0.75; the others are expected at
  // their stored 0. Sampler 2 falls back to the record's texture and its filter drops from 7 to 0.
  const BoundTexture expected[] = {{0, TextureAt(0), 7, 0.75f},
                                   {1, TextureAt(6), 7, 0.0f},
                                   {2, TextureAt(2), 0, 0.0f},
                                   {3, TextureAt(7), 9, 0.0f},
                                   {4, TextureAt(4), 9, 0.0f}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(states.textures[i].sampler, expected[i].sampler) << i;
    EXPECT_EQ(states.textures[i].texture, expected[i].texture) << i;
    EXPECT_EQ(states.textures[i].filter, expected[i].filter) << i;
    EXPECT_FLOAT_EQ(states.textures[i].bias, expected[i].bias) << i;
  }

  // Without own and scene textures only the instance group binds.
  states.textures.clear();
  BindMaterialStage(MaterialStage::Pixel, *block.record, &instance, nullptr, false, states);
  ASSERT_EQ(states.textures.size(), 2u);
  EXPECT_EQ(states.textures[0].sampler, 3u);
}

// Direct3D 9 numbers vertex samplers from 257, so slot 1 becomes 258. The scene is empty here, so
// both scene bindings fall back to their own textures: category 11 keeps filter 5, while category
// 2 gets filter 0.
TEST(PCMaterialStagesTest, VertexSamplersStartAt257AndCategory11KeepsItsFilter) {
  RecordBlock block;
  block.Stage(false, 1, 3, 0);
  block.bindings[0] = {TextureAt(0), 0.5f, 0, 1, 1, 7};
  block.bindings[1] = {TextureAt(1), 0.0f, 0, 11, 2, 5};
  block.bindings[2] = {TextureAt(2), 0.0f, 0, 2, 3, 5};
  RecordingStates states;
  BindMaterialStage(MaterialStage::Vertex, *block.record, nullptr, nullptr, true, states);
  ASSERT_EQ(states.textures.size(), 3u);
  EXPECT_EQ(states.textures[0].sampler, 258u);
  EXPECT_FLOAT_EQ(states.textures[0].bias, 0.5f);  // no global bias in the vertex stage
  EXPECT_EQ(states.textures[1].filter, 5u);
  EXPECT_EQ(states.textures[2].filter, 0u);
}

// Pixel samplers run from 0 to 15, so slot 15 is the last one bound, and 16 and 255 are dropped
// without stopping the pass.
TEST(PCMaterialStagesTest, SamplersOutsideTheStageAreSkipped) {
  RecordBlock block;
  block.Stage(true, 3, 3, 0);
  block.bindings[0] = {TextureAt(0), 0, 0, 1, 15, 0};
  block.bindings[1] = {TextureAt(1), 0, 0, 1, 16, 0};
  block.bindings[2] = {TextureAt(2), 0, 0, 1, 255, 0};
  RecordingStates states;
  BindMaterialStage(MaterialStage::Pixel, *block.record, nullptr, nullptr, true, states);
  ASSERT_EQ(states.textures.size(), 1u);
  EXPECT_EQ(states.textures[0].sampler, 15u);
  block.Stage(false, 3, 3, 0);  // the same bindings as vertex samplers: only 0-3 exist
  // Both stages share one binding array, so the slots are edited in place. Slot 3 maps to 257 + 3
  // = 260, the last vertex sampler; slot 4 would be 261 and is skipped, as is the 255 left in the
  // third binding.
  block.bindings[0].slot = 3;
  block.bindings[1].slot = 4;
  states.textures.clear();
  BindMaterialStage(MaterialStage::Vertex, *block.record, nullptr, nullptr, true, states);
  ASSERT_EQ(states.textures.size(), 1u);
  EXPECT_EQ(states.textures[0].sampler, 260u);
}

// The own count is limited by the array's real length, 2 + 0 = 2, instead of running to 200. The
// two bindings are bound once, not a second time as scene textures.
TEST(PCMaterialStagesTest, AnOwnCountPastTheArrayReadsNoFurther) {
  RecordBlock block;
  block.Stage(true, 200, 2, 0);  // the array holds the scene end plus the instances: 2
  block.bindings[0] = {TextureAt(0), 0, 0, 1, 0, 0};
  block.bindings[1] = {TextureAt(1), 0, 0, 1, 1, 0};
  RecordingStates states;
  BindMaterialStage(MaterialStage::Pixel, *block.record, nullptr, nullptr, true, states);
  EXPECT_EQ(states.textures.size(), 2u);
}

TEST(PCMaterialStagesTest, OwnConstantsStartAtTheirBaseAndAreClippedToTheRegisterFile) {
  struct Case {
    bool pixel;
    uint32_t registers;
    uint32_t first;
    uint32_t uploaded;
  };
  // Pixel constants start at 100 and end at register 224, leaving 124; vertex constants start at
  // 25 and end at 256, leaving 231. In the last row the low 16 bits give 280, which is then
  // clipped to 231.
  const Case cases[] = {
      {true, 4, 100, 4}, {true, 124, 100, 124}, {true, 200, 100, 124},
      {false, 4, 25, 4}, {false, 231, 25, 231}, {false, 0x10000 + 280, 25, 231},  // low 16 bits counted
  };
  for (const Case& c : cases) {
    // A new block per case keeps the constants of one stage from showing up as a second upload in
    // the next case.
    RecordBlock block;
    block.Constants(c.pixel, c.registers);
    RecordingStates states;
    BindMaterialStage(c.pixel ? MaterialStage::Pixel : MaterialStage::Vertex, *block.record, nullptr, nullptr, true,
                      states);
    ASSERT_EQ(states.uploads.size(), 1u) << c.registers;
    EXPECT_EQ(states.uploads[0].pixel, c.pixel);
    EXPECT_EQ(states.uploads[0].first, c.first);
    EXPECT_EQ(states.uploads[0].count, c.uploaded) << c.registers;
    // Float 5 is the y of the second register. The value 5 shows that the data is read from the
    // start of the array, not offset by the destination register.
    EXPECT_EQ(states.uploads[0].data[5], 5.0f);
  }
}

// The ranges are pairs of start and count: entries 0-1 are pixel A, 2-3 vertex A, 4-5 pixel B and
// 6-7 vertex B. The record has no own constants, so each upload seen here comes from a range.
TEST(PCMaterialStagesTest, InstanceConstantsComeFromTheParameterBlockAndZerosPastIt) {
  RecordBlock block;
  // Pixel A: 2 registers from vector 1; pixel B: 3 from vector 8 + 14 (22, 23, then past the block).
  block.record->instanceRanges[0] = 1;
  block.record->instanceRanges[1] = 2;
  block.record->instanceRanges[4] = 14;
  block.record->instanceRanges[5] = 3;
  // Vertex A: 255 registers from 57 + 250: clipped to the file; vertex B: 1 from vector 8.
  block.record->instanceRanges[2] = 250;
  block.record->instanceRanges[3] = 255;
  block.record->instanceRanges[6] = 0;
  block.record->instanceRanges[7] = 1;
  MaterialParamBlock params{};
  // x carries the vector's index, so the first float of each uploaded register names its source. w
  // is 1, which tells a real vector from zero filling.
  for (uint32_t i = 0; i < MaterialParamBlock::kVectorCount; ++i) params.vectors[i] = {float(i), 0, 0, 1};

  RecordingStates states;
  BindMaterialStage(MaterialStage::Pixel, *block.record, nullptr, &params, false, states);
  ASSERT_EQ(states.uploads.size(), 2u);
  EXPECT_EQ(states.uploads[0].first, 133u);
  EXPECT_EQ(states.uploads[0].count, 2u);
  EXPECT_EQ(states.uploads[0].data[0], 1.0f);
  EXPECT_EQ(states.uploads[0].data[4], 2.0f);
  // B is uploaded after A although its registers start lower, so the log order is by range and not
  // by register.
  EXPECT_EQ(states.uploads[1].first, 130u);
  EXPECT_EQ(states.uploads[1].count, 3u);
  EXPECT_EQ(states.uploads[1].data[0], 22.0f);
  EXPECT_EQ(states.uploads[1].data[4], 23.0f);
  EXPECT_EQ(states.uploads[1].data[8], 0.0f);
  // The third register would come from vector 24. Its w is 0 where a vector of the block has 1, so
  // it was filled with zeros, and the count still stays 3.
  EXPECT_EQ(states.uploads[1].data[11], 0.0f);

  states.uploads.clear();
  BindMaterialStage(MaterialStage::Vertex, *block.record, nullptr, &params, false, states);
  // Range A begins at register 307, so nothing of it fits and no call is made at all, not even one
  // with a zero count. Range B is still uploaded.
  ASSERT_EQ(states.uploads.size(), 1u);  // 57 + 250 lies past the 256 registers
  EXPECT_EQ(states.uploads[0].first, 41u);
  EXPECT_EQ(states.uploads[0].data[0], 8.0f);

  // Without a block the ranges upload zeros.
  states.uploads.clear();
  BindMaterialStage(MaterialStage::Pixel, *block.record, nullptr, nullptr, false, states);
  // Both ranges keep their uploads without a block, so their registers are overwritten with zeros
  // instead of keeping the values of an earlier instance.
  ASSERT_EQ(states.uploads.size(), 2u);
  for (const float value : states.uploads[0].data) EXPECT_EQ(value, 0.0f);
}

}  // namespace
}  // namespace zyn
