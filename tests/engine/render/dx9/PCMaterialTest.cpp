// Direct3D 9 materials over data the packer's material writer makes, placed as the loader
// leaves it: usable data is kept; a wrong version or magic, no pass record or an unusable
// shader makes the material use the "ErrorMaterial" data; masks and textures follow the data.
#include "engine/render/dx9/materials/PCMaterial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>

#include "engine/render/device/RenderMode.h"
#include "engine/render/models/MaterialPassMask.h"
#include "tests/support/PlacedMaterialSection.h"
#include "tools/packer/materials/MaterialWriter.h"

namespace zyn {
namespace {

// Each test writes a MaterialSource to a section, places it with the ids in `resources_` turned
// into addresses, may damage the placed bytes, and hands the block to a PCMaterial. The material
// judges the block through `host_`, which holds the error block and three callbacks that compare
// addresses and read nothing behind them. SetUp must fill `resources_` before the error material
// is placed, and the host before a material is made. Materials are locals of the tests, so they
// are gone when TearDown frees the error block.
constexpr uint32_t kVertexLibrary = 1;
constexpr uint32_t kPixelLibrary = 2;
// Resolves to an address like the other two, but FakeShaderLoaded denies it.
constexpr uint32_t kUnloadedLibrary = 3;
constexpr uint32_t kFirstTexture = 10;
constexpr uint32_t kTextures = 6;
constexpr uint32_t kNotReadyTexture = kFirstTexture + kTextures - 1;

// Stand-ins for libraries and textures: only their addresses matter (static data lies low).
alignas(16) uint8_t gMaterialStandIns[3 + kTextures][16];

// Ids start at 1: library 1 is row 0 and library 3 is row 2. Id 0 has no row.
const void* Library(uint32_t id) { return gMaterialStandIns[id - 1]; }
// The textures follow the three libraries: id 10 is row 3 and id 15 is row 8, the last of the
// nine.
const void* Texture(uint32_t id) { return gMaterialStandIns[3 + id - kFirstTexture]; }

bool FakeShaderLoaded(const ShaderLibrary* library) {
  const void* address = library;
  return address == Library(kVertexLibrary) || address == Library(kPixelLibrary);
}
// Outside the ids 10 to 15, so it can never collide with a texture FakeTextureKnown accepts.
constexpr uint32_t kStrayTexture = 98;
bool FakeTextureKnown(const RenderResource* texture) {
  const void* address = texture;
  for (uint32_t i = 0; i < kTextures; ++i) {
    if (address == Texture(kFirstTexture + i)) return true;
  }
  return false;
}
// Tells ready from known: an address that is no texture still counts as ready here, so only
// FakeTextureKnown can reject it.
bool FakeTextureReady(const RenderResource* texture) {
  const void* address = texture;
  return address != nullptr && address != Texture(kNotReadyTexture);
}

packer::MaterialTextureSource Bound(uint32_t texture, uint8_t kind = 0) {
  packer::MaterialTextureSource binding;
  binding.texture = texture;
  binding.kind = kind;
  return binding;
}

/// Points the first pass record's rigid stream request at `target`.
void PointInputsAt(uint8_t* block, const void* target) {
  uint32_t record;
  // The word at byte 72 is the 32-bit address of the first pass record, valid only once the block
  // is placed.
  std::memcpy(&record, block + 72, 4);
  const uint32_t word = Ptr32<const void>(target).Word();
  std::memcpy(Ptr32<uint8_t>::FromWord(record).Get() + 56, &word, 4);
}

struct Placed {
  void* block;
  uint32_t size;
};

class PCMaterialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources_[{packer::kShaderLibSectionType, kVertexLibrary}] = Library(kVertexLibrary);
    resources_[{packer::kShaderLibSectionType, kPixelLibrary}] = Library(kPixelLibrary);
    resources_[{packer::kShaderLibSectionType, kUnloadedLibrary}] = Library(kUnloadedLibrary);
    for (uint32_t i = 0; i < kTextures; ++i) {
      resources_[{packer::kTextureResourceSectionType, kFirstTexture + i}] = Texture(kFirstTexture + i);
    }
    packer::MaterialSource error;
    error.id = 1;
    error.name = "ErrorMaterial";
    error.passes.push_back(Pass(0));
    // Slot 8 is one that Ground() leaves empty, so a record found there shows that the error data
    // is in use.
    error.passes.push_back(Pass(8));
    error_ = Place(error);
    host_.errorData = error_.block;
    host_.errorSize = error_.size;
    host_.shaderLoaded = &FakeShaderLoaded;
    host_.textureReady = &FakeTextureReady;
    host_.textureKnown = &FakeTextureKnown;
    // A texture word that names something else than a texture the loader holds.
    resources_[{packer::kTextureResourceSectionType, kStrayTexture}] = Library(kVertexLibrary);
  }
  void TearDown() override { FreePCDX11MaterialData(error_.block); }

  // `kind` is the slot that GetPassRecord is later asked for; both shaders are loaded ones.
  static packer::MaterialPassSource Pass(uint32_t kind) {
    packer::MaterialPassSource pass;
    pass.kind = kind;
    pass.vertex = kVertexLibrary;
    pass.pixel = kPixelLibrary;
    return pass;
  }
  Placed Place(const packer::MaterialSource& source) const {
    const packer::SectionFileSection section = packer::WriteMaterialSection(source);
    return {test::PlaceMaterialSection(section, resources_), static_cast<uint32_t>(section.data.size())};
  }
  /// A material given the source's data after `damage` changed its bytes.
  std::unique_ptr<PCMaterial> Make(const packer::MaterialSource& source,
                                   const std::function<void(uint8_t*)>& damage = {}) {
    auto material = std::make_unique<PCMaterial>(&host_);
    const Placed placed = Place(source);
    // Damage comes after placing, when the block's references are real addresses, and before
    // SetData, which has to see the damaged bytes.
    if (damage) damage(static_cast<uint8_t*>(placed.block));
    material->SetData(placed.block, placed.size);
    return material;
  }
  // `passes[0]` is slot 0 and `passes[1]` is slot 3; the tests edit by index but look records up
  // by slot.
  static packer::MaterialSource Ground() {
    packer::MaterialSource ground;
    ground.id = 9600;
    ground.name = "ground";
    ground.passes.push_back(Pass(0));
    ground.passes.push_back(Pass(3));
    return ground;
  }

  test::PlacedResources resources_;
  Placed error_{};
  // Materials get a pointer to this, so a test can change it between two Make calls.
  PCMaterialHost host_;
};

TEST_F(PCMaterialTest, UsableDataIsKept) {
  const auto material = Make(Ground());
  EXPECT_FALSE(material->UsesErrorData());
  EXPECT_EQ(material->GetMaterialData()->id, 9600u);
  EXPECT_NE(material->GetPassRecord(0), nullptr);
  EXPECT_NE(material->GetPassRecord(3), nullptr);
  EXPECT_EQ(material->GetPassRecord(1), nullptr);
  EXPECT_EQ(material->GetPassRecord(10), nullptr);
}

TEST_F(PCMaterialTest, UnusableDataDrawsAsTheErrorMaterial) {
  // `edit` changes the source before it is written, for faults the writer can express; `damage`
  // changes placed bytes, for those it cannot. Either may be empty.
  struct Case {
    const char* what;
    std::function<void(packer::MaterialSource&)> edit;
    std::function<void(uint8_t*)> damage;
  };
  const uint16_t version18 = 18;
  const Case cases[] = {
      {"version 18", {}, [&](uint8_t* block) { std::memcpy(block, &version18, 2); }},
      {"no magic", {}, [](uint8_t* block) { std::memset(block + 68, 0, 4); }},
      {"all slots absent", [](packer::MaterialSource& s) { s.passes.clear(); }, {}},
      {"unresolved shader", [](packer::MaterialSource& s) { s.passes[1].pixel = packer::kUnresolvedLibrary; }, {}},
      {"no shader at all",
       [](packer::MaterialSource& s) {
         // Both sides must be cleared, since a pass with just one shader is usable.
         s.passes[1].pixel = 0;
         s.passes[1].vertex = 0;
       },
       {}},
      {"unloaded shader", [](packer::MaterialSource& s) { s.passes[0].vertex = kUnloadedLibrary; }, {}},
      {"a record outside the data", {}, [](uint8_t* block) { std::memset(block + 72, 0x10, 4); }},
      {"a texture the loader does not hold",
       [](packer::MaterialSource& s) { s.passes[1].vertexStage.textures.push_back(Bound(kStrayTexture)); },
       {}},
      {"a stream request outside the data", {}, [](uint8_t* block) { PointInputsAt(block, gMaterialStandIns[0]); }},
      {"a stream request whose entries run past the data", {},
       [](uint8_t* block) {
         // The request read from the header's first bytes names more entries than the data holds.
         PointInputsAt(block, block);
         // 0xFFFFFF is 16,777,215 entries. With the request pointed at the block's start, its
         // count is read from byte 8.
         const uint32_t count = 0xFFFFFF;
         std::memcpy(block + 8, &count, sizeof(count));
       }},
  };
  for (const Case& c : cases) {
    packer::MaterialSource source = Ground();
    if (c.edit) c.edit(source);
    const auto material = Make(source, c.damage);
    EXPECT_TRUE(material->UsesErrorData()) << c.what;
    // The same address, not merely equal content: the material uses the host's block itself.
    EXPECT_EQ(material->GetMaterialData(), error_.block) << c.what;
    EXPECT_NE(material->GetPassRecord(8), nullptr) << c.what;
  }
}

TEST_F(PCMaterialTest, OneSidedShaderIsEnough) {
  packer::MaterialSource source = Ground();
  source.passes[0].pixel = 0;
  EXPECT_FALSE(Make(source)->UsesErrorData());
}

TEST_F(PCMaterialTest, TheErrorDataOutlivesItsMaterialsAndBuiltInLibrariesCountAsLoaded) {
  packer::MaterialSource source = Ground();
  source.passes[0].vertex = kUnloadedLibrary;
  {
    // The inner scope ends the material before the error block is read again below.
    auto material = Make(source);
    ASSERT_TRUE(material->UsesErrorData());
    material->SetData(error_.block, error_.size);  // given the device's own block: not freed
  }
  const ShaderLibrary* builtIn[] = {static_cast<const ShaderLibrary*>(Library(kUnloadedLibrary))};
  host_.builtInLibraries = builtIn;
  // FakeShaderLoaded still refuses this library, so only the built-in list can make the pass
  // usable.
  EXPECT_FALSE(Make(source)->UsesErrorData());
  EXPECT_EQ(std::memcmp(error_.block, "\x13\x00", 2), 0);
}

TEST_F(PCMaterialTest, PassMasksForFullOpacityAndFading) {
  packer::MaterialSource source = Ground();
  // The same 1 is the first argument of TranslucentBlendWord in the expected values below.
  source.translucency = 1;
  const auto material = Make(source);
  const MaterialPassInputs inputs{0, 0, false, static_cast<int32_t>(RenderMode)};
  EXPECT_EQ(material->GetFullPassMask(), ComputeMaterialPassMask(inputs, source.blendWord));
  EXPECT_EQ(material->GetFadeBlendWord(), TranslucentBlendWord(1, source.blendWord));
  EXPECT_EQ(material->GetFadePassMask(), ComputeMaterialPassMask(inputs, TranslucentBlendWord(1, source.blendWord)));
  // Without this difference the two GetPassMaskFor checks could not tell which mask was returned.
  EXPECT_NE(material->GetFullPassMask(), material->GetFadePassMask());
  EXPECT_EQ(material->GetPassMaskFor(1.0f), material->GetFullPassMask());
  EXPECT_EQ(material->GetPassMaskFor(0.5f), material->GetFadePassMask());
  EXPECT_EQ(material->GetPassMask(1), static_cast<uint16_t>(material->GetFadePassMask()));
}

TEST_F(PCMaterialTest, TheTextureListHoldsFourDistinctReadyTexturesAtMost) {
  packer::MaterialSource source = Ground();
  // Slot 0: textures 10, 11, 10 again and the one not ready; slot 3: 12, 13, 14.
  for (const uint32_t id : {10u, 11u, 10u, kNotReadyTexture}) source.passes[0].pixelStage.textures.push_back(Bound(id));
  // The list fills in slot order: 10 and 11 enter, the second 10 and the unready 15 are skipped,
  // 12 and 13 take the last places, and 14 finds the list full.
  for (const uint32_t id : {12u, 13u, 14u}) source.passes[1].pixelStage.textures.push_back(Bound(id));
  // A vertex stage's textures are not listed.
  source.passes[1].vertexStage.textures.push_back(Bound(14));
  const auto material = Make(source);
  ASSERT_FALSE(material->UsesErrorData());
  ASSERT_EQ(material->GetTextureCount(), PCMaterial::kMaxTextures);
  const uint32_t expected[] = {10, 11, 12, 13};
  for (uint32_t i = 0; i < PCMaterial::kMaxTextures; ++i) {
    EXPECT_EQ(static_cast<const void*>(material->GetTexture(i)), Texture(expected[i])) << i;
  }
  EXPECT_EQ(material->GetTexture(4), nullptr);
}

TEST_F(PCMaterialTest, InstanceTextureCategoriesOfPixelStagesFormTheCategoryMask) {
  packer::MaterialSource source = Ground();
  // A kind of n stands for category n - 1, so kinds 3 and 5 set bits 2 and 4, a mask of 20. Kind 1
  // belongs to an own texture and kind 4 to a vertex stage, so bits 0 and 3 must stay clear.
  source.passes[0].pixelStage.textures = {Bound(10, 1), Bound(0, 3), Bound(0, 5)};
  source.passes[1].vertexStage.textures = {Bound(0, 4)};
  // The first binding is the own texture; the other two become instance textures.
  const auto material = Make(source, [](uint8_t* block) {
    uint32_t word;
    std::memcpy(&word, block + 72, 4);
    auto* record = reinterpret_cast<MaterialPassRecord*>(static_cast<uintptr_t>(word));
    record->pixelTextures.ownCount = 1;
    record->pixelTextures.sceneEnd = 1;
    record->pixelTextures.instanceCount = 2;
  });
  ASSERT_FALSE(material->UsesErrorData());
  EXPECT_EQ(material->GetCategoryMask(), (1u << 2) | (1u << 4));
  EXPECT_TRUE(material->HasTextureCategory(2));
  EXPECT_FALSE(material->HasTextureCategory(0));
  EXPECT_FALSE(material->HasTextureCategory(3));
  // 40 lies past the bits of a 32-bit mask, where a plain shift would be undefined; the answer
  // must still be false.
  EXPECT_FALSE(material->HasTextureCategory(40));
  EXPECT_EQ(material->GetTextureCount(), 1);
}

}  // namespace
}  // namespace zyn
