// The device's built-in materials: fourteen defaults in two sets with the blend set-ups of
// their kind, chosen by draw flags, and the "ErrorMaterial" a rejected block draws as.
#include "engine/render/dx9/materials/PCBuiltInMaterials.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/dx11/materials/PCDX11Material.h"

namespace zyn {
namespace {

// Nine distinct addresses that stand for eight shader libraries and a texture. The tests compare
// the pointers and don't look at the bytes behind them.
alignas(16) uint8_t gBuiltInStandIns[9][16];
const ShaderLibrary* Lib(uint32_t i) { return reinterpret_cast<const ShaderLibrary*>(gBuiltInStandIns[i]); }

class PCBuiltInMaterialsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters, as the expectations rely on it: 0 is the pixel library of slots 0, 1, 3
    // and 8, with 1 and 2 as their vertex libraries for the two sets. 3 is the pixel library of
    // slot 5, with 4 and 5 for the sets, and 6 and 7 belong to the error material.
    libraries_ = {Lib(0), Lib(1), Lib(2), Lib(3), Lib(4), Lib(5), Lib(6), Lib(7),
                  reinterpret_cast<RenderResource*>(gBuiltInStandIns[8]), {}};
    // The span refers to the fixture's own `texture` member, so it has to be set after the
    // assignment above, which leaves it empty, and it holds as long as the fixture lives.
    libraries_.deviceTextures = std::span<RenderResource* const>(&libraries_.texture, 1);
    materials_.Build(libraries_);
  }
  PCBuiltInMaterialLibraries libraries_;
  PCBuiltInMaterials materials_;
};

TEST_F(PCBuiltInMaterialsTest, DefaultsCarryTheirBlendSetUpAndSetLibraries) {
  struct Row {
    uint32_t blendWord;
    uint32_t blendFactor;
    uint8_t reference;
  };
  // One row per kind of default. The fourteen defaults come in pairs, so `index / 2` picks the row
  // and `index % 2` the set: index 13 is row 6 in the second set, with vertex libraries 2 and 5.
  const Row rows[7] = {{0x07010010, 0, 127}, {0x06010010, 0, 127}, {0x06540541, 0, 1}, {0x26140141, 0, 1},
                       {0x26144145, 0, 1},   {0x47460461, 0, 1},   {0x07BA0BA1, 0x80808080, 1}};
  for (uint32_t index = 0; index < PCBuiltInMaterials::kDefaultCount; ++index) {
    const PCMaterial* material = materials_.GetDefault(index);
    ASSERT_NE(material, nullptr) << index;
    EXPECT_FALSE(material->UsesErrorData()) << index;
    const MaterialDataHeader& header = *material->GetMaterialData();
    EXPECT_EQ(header.blendWord, rows[index / 2].blendWord) << index;
    EXPECT_EQ(header.blendFactor, rows[index / 2].blendFactor) << index;
    // `level` follows the kind, 127 for the first two and 1 for the rest, whereas `alphaReference`
    // below stays at 127 throughout.
    EXPECT_EQ(header.level, rows[index / 2].reference) << index;
    EXPECT_EQ(header.flagsA, 512u);
    EXPECT_EQ(header.word2, 15u);
    EXPECT_EQ(header.alphaReference, 127);
    EXPECT_EQ(header.secondBlendWord, 0x06540541u);
    const bool setB = index % 2 == 1;
    for (const uint32_t slot : {0u, 1u, 3u, 8u}) {
      const MaterialPassRecord* record = material->GetPassRecord(slot);
      ASSERT_NE(record, nullptr) << index << " " << slot;
      EXPECT_EQ(record->pixel.Get(), Lib(0));
      EXPECT_EQ(record->vertex.Get(), setB ? Lib(2) : Lib(1)) << index;
    }
    const MaterialPassRecord* slot5 = material->GetPassRecord(5);
    ASSERT_NE(slot5, nullptr);
    EXPECT_EQ(slot5->pixel.Get(), Lib(3));
    EXPECT_EQ(slot5->vertex.Get(), setB ? Lib(5) : Lib(4)) << index;
    // Slots without a pass give null, so callers have to test the record before using it.
    for (const uint32_t slot : {2u, 4u, 6u, 7u, 9u}) EXPECT_EQ(material->GetPassRecord(slot), nullptr);
    // One instance texture of category 1 that falls back to the device's texture.
    EXPECT_EQ(slot5->pixelTextures.instanceCount, 1);
    EXPECT_EQ(slot5->pixelBindings.Get()->texture.Get(), libraries_.texture);
    EXPECT_TRUE(material->HasTextureCategory(0));
    EXPECT_EQ(slot5->instanceRanges[3], 1);
  }
  // The index one past the last default gives null.
  EXPECT_EQ(materials_.GetDefault(PCBuiltInMaterials::kDefaultCount), nullptr);
}

TEST_F(PCBuiltInMaterialsTest, DrawFlagsChooseTheDefault) {
  // The kind is doubled and 1 is added unless the first-set flag is present: kind 2 gives 4 or 5.
  // Bit 0x100 has no effect on the choice, so 6 | 0x100 still gives 2 * 6 + 1 = 13.
  EXPECT_EQ(DefaultMaterialIndex(2 | kDefaultMaterialFirstSet), 4u);
  EXPECT_EQ(DefaultMaterialIndex(2), 5u);
  EXPECT_EQ(DefaultMaterialIndex(0 | kDefaultMaterialFirstSet), 0u);
  EXPECT_EQ(DefaultMaterialIndex(6 | 0x100), 13u);
  EXPECT_EQ(materials_.GetDefault(DefaultMaterialIndex(2 | kDefaultMaterialFirstSet))->GetMaterialData()->blendWord,
            0x06540541u);
}

TEST_F(PCBuiltInMaterialsTest, ARejectedBlockDrawsWithTheErrorMaterialsShaders) {
  const PCMaterial* error = materials_.GetErrorMaterial();
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMaterialData()->name.Get(), "ErrorMaterial");
  EXPECT_EQ(error->GetMaterialData()->blendWord, 0x07010010u);
  EXPECT_EQ(error->GetMaterialData()->level, 128);

  // A copy of a default's data marked version 18.
  auto* block = static_cast<uint8_t*>(AllocPCDX11MaterialData(sizeof(MaterialDataHeader)));
  std::memcpy(block, materials_.GetDefault(0)->GetMaterialData(), sizeof(MaterialDataHeader));
  const uint16_t version18 = 18;
  // The version sits in the first two bytes of the block; the rest of the header stays as the
  // default had it, so the version is what gets the block rejected.
  std::memcpy(block, &version18, sizeof(version18));
  PCMaterial material(&materials_.GetHost());
  material.SetData(block, sizeof(MaterialDataHeader));
  ASSERT_TRUE(material.UsesErrorData());
  // These are the slots the defaults fill too, but here slot 5 uses the same two libraries as the
  // others.
  for (const uint32_t slot : {0u, 1u, 3u, 5u, 8u}) {
    const MaterialPassRecord* record = material.GetPassRecord(slot);
    ASSERT_NE(record, nullptr) << slot;
    EXPECT_EQ(record->pixel.Get(), Lib(6));
    EXPECT_EQ(record->vertex.Get(), Lib(7));
    // Both input variants need a declaration, or a rejected block would have nothing to draw with.
    EXPECT_NE(record->inputs[0].Word(), 0u);
    EXPECT_NE(record->inputs[1].Word(), 0u);
  }

  // Built again, the set stands as before.
  materials_.Build(libraries_);
  // Index 13 is the last default, so the second build must have got through the whole set.
  EXPECT_FALSE(materials_.GetDefault(13)->UsesErrorData());
}

}  // namespace
}  // namespace zyn
