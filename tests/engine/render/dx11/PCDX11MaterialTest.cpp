// Materials over data the packer's material writer makes, placed as the loader leaves it:
// usable data is kept, anything unusable (a bad signature, a missing or unloaded shader, a
// word pointing outside the data) falls back to the error material's data, and the pass
// masks, textures, constant buffers and tessellation answers follow the data in use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/render/device/RenderMode.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx11/constants/PCDX11StaticConstantBuffer.h"
#include "engine/render/dx11/draws/WaveParticles.h"
#include "engine/render/dx11/materials/PCDX11BuiltInMaterials.h"
#include "engine/render/dx11/materials/PCDX11Material.h"
#include "engine/render/models/MaterialPassMask.h"
#include "engine/render/params/StreamRequestDecl.h"
#include "platform/d3d/D3DSystem.h"
#include "tests/engine/render/dx11/FullHdMachineTest.h"
#include "tests/support/PlacedMaterialSection.h"
#include "tools/packer/materials/MaterialWriter.h"

namespace zyn {
namespace {

// These ids stand in the written pass records where a placed block has pointers.
// PlaceMaterialSection looks them up in resources_, so an id used by a source must have an entry
// there unless the case wants a null library.
constexpr uint32_t kVertexLibrary = 1;
constexpr uint32_t kPixelLibrary = 2;
constexpr uint32_t kUnloadedLibrary = 3;
// The blend word a written source carries when a test leaves blendWord alone. The error material's
// data holds the same value.
constexpr uint32_t kOpaqueWord = 0x07010010;

// Builds a device manager, the built-in shader libraries and a material host, then lets each test
// describe a material as a packer source. Set writes that source, places it as the loader would
// and hands the block to a material. Tests that need damaged data edit the placed block in
// between.
class PCDX11MaterialTest : public FullHdMachineTest {
 protected:
  // The order matters: the shader libraries are created with the manager's shader manager, and
  // resources_ and host_ then take pointers from both. A failed ASSERT here is fatal, so gtest
  // skips the test body instead of running it on null pointers.
  void SetUp() override {
    FullHdMachineTest::SetUp();
    manager_ = std::make_unique<PCDX11DeviceManager>(Settings());
    ASSERT_TRUE(manager_->Init(0, Settings()));
    ASSERT_TRUE(CreateBuiltInResources(&libraries_, BuiltInShaderSectionBytes(), manager_->GetShaderManager(),
                                       platform::d3d::kFeatureLevel11_0, 0));
    // A library object that is constructed and given no shader data, so a record can point at a
    // real library that still cannot be used.
    unloaded_ = std::make_unique<PCDX11ShaderLib>(64, manager_->GetShaderManager(), false);
    // The ids do not match the library indices: id 1 resolves to built-in library 1 for the vertex
    // stage, while id 2 resolves to built-in library 0 for the pixel stage.
    resources_ = {{{packer::kShaderLibSectionType, kVertexLibrary}, AsLibrary(libraries_.GetLibrary(1))},
                  {{packer::kShaderLibSectionType, kPixelLibrary}, AsLibrary(libraries_.GetLibrary(0))},
                  {{packer::kShaderLibSectionType, kUnloadedLibrary}, AsLibrary(unloaded_.get())}};
    // A copy of the built-in materials' host, so it brings along defaultData, the error material's
    // block. Tests change the tessellation setting on this copy without touching the host the
    // built-in materials use.
    host_ = libraries_.GetMaterials()->GetHost();
    host_.manager = manager_.get();
  }
  // Runs SetUp backwards. Both the unloaded library and the built-in ones were made with the
  // manager's shader manager, so they go before the manager does.
  void TearDown() override {
    unloaded_.reset();
    libraries_.Release();
    manager_.reset();
    FullHdMachineTest::TearDown();
  }
  // Converts to the ShaderLibrary base before the type is lost. A base subobject may lie at
  // another address than the whole object, so a plain conversion to void could give a pointer that
  // no longer compares equal to, or reads as, a ShaderLibrary.
  static const void* AsLibrary(const PCDX11ShaderLib* library) { return static_cast<const ShaderLibrary*>(library); }

  /// A pass record of a kind over the loaded libraries.
  static packer::MaterialPassSource Pass(uint32_t kind) {
    packer::MaterialPassSource pass;
    pass.kind = kind;
    pass.vertex = kVertexLibrary;
    pass.pixel = kPixelLibrary;
    return pass;
  }
  /// A material of two passes (opaque and other) over the loaded libraries.
  static packer::MaterialSource TwoPasses() {
    packer::MaterialSource source;
    source.id = 77;
    source.name = "test";
    // The list index equals the pass kind here, so tests can write passes[1] to mean kind 1. Kinds
    // without an entry, such as 2, get a null record in the placed header.
    source.passes = {Pass(0), Pass(1)};
    return source;
  }
  // The start distance and the fade length add up to the fade distance: 600 and 400 give 1000. The
  // size value and the distance are the two sources the tessellation distance can come from.
  static packer::MaterialTessellationSource Distances(float start, float length, float size, float distance) {
    packer::MaterialTessellationSource tessellation;
    tessellation.startDistance = start;
    tessellation.fadeLength = length;
    tessellation.sizeValue = size;
    tessellation.distance = distance;
    return tessellation;
  }
  static packer::MaterialTessellationSource UnresolvedHull() {
    packer::MaterialTessellationSource tessellation;
    // An unresolved library is not the same as none. Zero means the record has no such shader and
    // can still be usable, while this value marks a shader that was wanted and not found.
    tessellation.hull = packer::kUnresolvedLibrary;
    return tessellation;
  }
  // The kind becomes a bit in the material's texture kind mask, counted from one: kind 1 is bit 0,
  // kind 3 is bit 2 and kind 31 is bit 30.
  static packer::MaterialTextureSource Texture(uint32_t texture, uint8_t kind, uint8_t slot) {
    packer::MaterialTextureSource binding;
    binding.texture = texture;
    binding.kind = kind;
    binding.slot = slot;
    return binding;
  }
  /// The source written and placed, `change` applied to the placed block, then given to the material.
  void Set(PCDX11Material* material, const packer::MaterialSource& source,
           const std::function<void(uint8_t* block, uint32_t size)>& change = nullptr) {
    const packer::SectionFileSection section = packer::WriteMaterialSection(source);
    // After placement the block's words hold addresses instead of file offsets, with library ids
    // replaced by the pointers in resources_. This is why the block changes below write addresses.
    auto* block = static_cast<uint8_t*>(test::PlaceMaterialSection(section, resources_));
    const auto size = static_cast<uint32_t>(section.data.size());
    // The change has to run before SetData, because that is where the material checks the block
    // and decides between it and the error data.
    if (change) change(block, size);
    material->SetData(block, size);
  }
  // Copies bytes instead of writing through a cast pointer, so the write needs no particular
  // alignment or type at that offset.
  static void PutWord(uint8_t* block, uint32_t offset, uint32_t word) { memcpy(block + offset, &word, 4); }
  // The address in the 32-bit form a Ptr32 stores, so it can be compared with, or written over, a
  // pointer word of the block.
  static uint32_t Address(const uint8_t* at) { return Ptr32<const uint8_t>(at).Word(); }
  /// The offset of pass record `kind` in a placed block.
  static uint32_t RecordOffset(const uint8_t* block, uint32_t kind) {
    // Subtracting the block's address turns the placed pointer back into an offset. The kind must
    // have a record: a null word would wrap around to a huge offset. It must also be asked before
    // a change overwrites that header word.
    const auto* header = reinterpret_cast<const MaterialDataHeader*>(block);
    return header->passes[kind].Word() - Address(block);
  }

  // host_ keeps a raw pointer to this manager, and resources_ keeps raw pointers to the libraries
  // below, so none of them may be replaced while a test still sets materials.
  std::unique_ptr<PCDX11DeviceManager> manager_;
  PCDX11BuiltInShaderLibs libraries_;
  std::unique_ptr<PCDX11ShaderLib> unloaded_;
  test::PlacedResources resources_;
  PCDX11MaterialHost host_;
};

TEST_F(PCDX11MaterialTest, UsableDataIsKeptWithItsPassMasks) {
  PCDX11Material material(&host_);
  packer::MaterialSource source = TwoPasses();
  source.translucency = 2;
  source.flagsA = 0x400;
  Set(&material, source);
  ASSERT_FALSE(material.UsesDefaultData());
  // Data word 1 is the id the source was written with.
  EXPECT_EQ(material.GetDataWord1(), 77u);
  EXPECT_NE(material.GetPassRecord(0), nullptr);
  EXPECT_EQ(material.GetPassRecord(2), nullptr);
  // The flags repeat the source's flagsA. The expected masks come from the shared mask function,
  // so the checks below prove which inputs and which blend word the material feeds it, not the
  // meaning of single mask bits.
  const MaterialPassInputs inputs{0x400, 0, false, static_cast<int32_t>(RenderMode)};
  EXPECT_EQ(material.GetPassMaskOf(false), ComputeMaterialPassMask(inputs, kOpaqueWord));
  // With translucency 2 and no blend word of its own, the material derives its translucent word
  // from the opaque one: 0x07010010 becomes 0x06010010, which clears bit 24 and leaves the rest.
  EXPECT_EQ(material.GetTranslucentBlendWord(), 0x06010010u);
  EXPECT_EQ(material.GetPassMaskOf(true), ComputeMaterialPassMask(inputs, 0x06010010));
  EXPECT_EQ(material.GetPassWord(), material.GetPassMaskOf(false));
  // The indexed form returns 16 bits, so the wider mask is narrowed before comparing. Index 1 is
  // the translucent mask.
  EXPECT_EQ(material.GetPassMask(1), static_cast<uint16_t>(material.GetPassMaskOf(true)));
}

// Each case spoils one thing in an otherwise usable two-pass material, either in the source before
// it is written or in the block after it is placed. One bad part must reject the whole block, not
// just the record it belongs to.
TEST_F(PCDX11MaterialTest, UnusableDataFallsBackToTheErrorMaterial) {
  using Change = std::function<void(packer::MaterialSource*)>;
  using BlockChange = std::function<void(uint8_t*, uint32_t)>;
  struct Case {
    const char* name;
    Change source;
    BlockChange block;
  };
  // Offset 68 is the magic word, and 72 and 76 are the header's record words for kinds 0 and 1.
  // The record past the end starts inside the data: at size minus one record plus 4, its last four
  // bytes lie outside. This shows that the check covers a record's whole extent and not just its
  // start. The magic case changes 0x4D617444 by one.
  const Case cases[] = {
      {"version 18", nullptr, [](uint8_t* b, uint32_t) { b[0] = 18; }},
      {"wrong magic", nullptr, [](uint8_t* b, uint32_t) { PutWord(b, 68, 0x4D617445); }},
      {"no pass record", [](packer::MaterialSource* s) { s->passes.clear(); }, nullptr},
      {"the only pass record lacks its pixel shader",
       [](packer::MaterialSource* s) {
         // With the second pass dropped, no other record could keep the material usable.
         s->passes.resize(1);
         s->passes[0].pixel = packer::kUnresolvedLibrary;
       },
       nullptr},
      {"a vertex shader unresolved", [](packer::MaterialSource* s) { s->passes[1].vertex = packer::kUnresolvedLibrary; },
       nullptr},
      {"neither shader", [](packer::MaterialSource* s) { s->passes[1].vertex = s->passes[1].pixel = 0; }, nullptr},
      {"a library not loaded", [](packer::MaterialSource* s) { s->passes[0].pixel = kUnloadedLibrary; }, nullptr},
      {"a secondary record's hull shader unresolved",
       [](packer::MaterialSource* s) {
         // Both shaders of the pass stay valid, so the hull shader in the secondary record is the
         // sole reason to reject.
         s->passes[0].tessellation = UnresolvedHull();
       },
       nullptr},
      // Words that point outside the data, which nothing may follow.
      {"a pass record past the end", nullptr,
       [](uint8_t* b, uint32_t size) { PutWord(b, 72, Address(b + size - sizeof(MaterialPassRecord) + 4)); }},
      {"a pass record before the data", nullptr, [](uint8_t* b, uint32_t) { PutWord(b, 76, Address(b) - 68); }},
      {"a pass record word that is a stray value", nullptr, [](uint8_t* b, uint32_t) { PutWord(b, 72, 0x1234); }},
      {"a pass record off its word alignment", nullptr,
       [](uint8_t* b, uint32_t) { PutWord(b, 72, Address(b + RecordOffset(b, 0) + 2)); }},
      {"a library word naming a pass record", nullptr,
       [](uint8_t* b, uint32_t) { PutWord(b, RecordOffset(b, 0) + 4, Address(b + RecordOffset(b, 1))); }},
      {"pixel constants past the end",
       [](packer::MaterialSource* s) { s->passes[0].pixelStage.constants = {1, 2, 3, 4}; },
       [](uint8_t* b, uint32_t) { PutWord(b, RecordOffset(b, 0) + offsetof(MaterialPassRecord, pixelRegisters), 1000); }},
      {"texture bindings past the end",
       [](packer::MaterialSource* s) { s->passes[0].vertexStage.textures = {Texture(0, 1, 0)}; },
       [](uint8_t* b, uint32_t) { b[RecordOffset(b, 0) + offsetof(MaterialPassRecord, vertexTextures) + 3] = 200; }},
      {"a secondary record outside", nullptr,
       [](uint8_t* b, uint32_t) { PutWord(b, RecordOffset(b, 1) + offsetof(MaterialPassRecord, secondary), 0x7FFFFFF0); }},
      {"hull constants outside",
       [](packer::MaterialSource* s) {
         // An otherwise empty secondary record with one register of hull constants, so the block
         // has a valid constants word for the change below to spoil.
         s->passes[0].tessellation = packer::MaterialTessellationSource();
         s->passes[0].tessellation->hullConstants = {1, 2, 3, 4};
       },
       [](uint8_t* b, uint32_t) {
         // Follows the still valid pass record to its secondary record and spoils just the
         // constants word inside it. The new address lies 1 MiB after the block's start, far
         // beyond this small block, so the check must reach two levels down.
         const auto* record = reinterpret_cast<const MaterialPassRecord*>(b + RecordOffset(b, 0));
         const uint32_t secondary = record->secondary.Word() - Address(b);
         PutWord(b, secondary + offsetof(MaterialSecondaryRecord, hullConstants), Address(b) + 0x100000);
       }},
  };
  for (const Case& c : cases) {
    // A new material for each case, so a fallback left from the case before cannot make this one
    // pass.
    PCDX11Material material(&host_);
    packer::MaterialSource source = TwoPasses();
    if (c.source) c.source(&source);
    // The source change is already in the written section at this point. The block change, if
    // there is one, is applied inside Set after placement.
    Set(&material, source, c.block);
    EXPECT_TRUE(material.UsesDefaultData()) << c.name;
    // The material must point at the host's own default block, not at a copy with equal contents.
    EXPECT_EQ(static_cast<const void*>(material.GetMaterialData()), host_.defaultData) << c.name;
    EXPECT_EQ(material.GetDataWord7(), 0u) << c.name;
    EXPECT_EQ(material.GetBlendState(), kOpaqueWord) << c.name;  // the error material's
  }
}

// The counterpart of the fallback test: records that look incomplete but must be accepted. It
// keeps the checks from growing too strict.
TEST_F(PCDX11MaterialTest, RecordsThatStayUsable) {
  struct Case {
    const char* name;
    std::function<void(packer::MaterialSource*)> change;
  };
  const Case cases[] = {
      {"a vertex shader alone", [](packer::MaterialSource* s) { s->passes[1].pixel = 0; }},
      // The loader leaves null where no section holds the library: the record has no pixel shader.
      {"a pixel library no section holds", [](packer::MaterialSource* s) { s->passes[0].pixel = 99; }},
      {"the last kind's secondary record is not checked",
       [](packer::MaterialSource* s) {
         // The same unresolved hull shader makes the material fall back when it sits on pass kind
         // 0, but it is let through on kind 9.
         s->passes.push_back(Pass(9));
         s->passes.back().tessellation = UnresolvedHull();
       }},
      {"a secondary record without shaders",
       [](packer::MaterialSource* s) { s->passes[0].tessellation = packer::MaterialTessellationSource{}; }},
  };
  for (const Case& c : cases) {
    PCDX11Material material(&host_);
    packer::MaterialSource source = TwoPasses();
    c.change(&source);
    Set(&material, source);
    EXPECT_FALSE(material.UsesDefaultData()) << c.name;
  }
}

TEST_F(PCDX11MaterialTest, FlagsBBit7GivesTheFixedMaskAndSetPassMaskFollowsTheSeparateBit) {
  PCDX11Material fixed(&host_);
  packer::MaterialSource source = TwoPasses();
  // Bit 7 of flagsB makes both masks 0x8801 whatever the blend word says. The source keeps this
  // bit for the cases further down.
  source.flagsB = 0x80;
  source.blendWord = 0x06540541;
  Set(&fixed, source);
  EXPECT_EQ(fixed.GetPassMaskOf(false), 0x8801u);
  EXPECT_EQ(fixed.GetPassMaskOf(true), 0x8801u);

  struct Case {
    uint32_t blendWord;
    bool translucent;
    uint32_t opaque;
    uint32_t translucentMask;
  };
  // Both masks start at 0x8801 because the source still has flagsB bit 7, so that value in a
  // result column means the call left the mask alone and 0x10 means it was written. The blend word
  // decides whether the two masks are separate.
  const Case cases[] = {
      {kOpaqueWord, false, 0x10, 0x10},  // one mask: the opaque call sets both
      {kOpaqueWord, true, 0x8801, 0x8801},  // and the translucent call is ignored
      {0x06540541, false, 0x10, 0x8801},  // separate masks: only the chosen one
      {0x06540541, true, 0x8801, 0x10},
  };
  for (const Case& c : cases) {
    PCDX11Material material(&host_);
    source.blendWord = c.blendWord;
    Set(&material, source);
    material.SetPassMask(0x10, c.translucent);
    EXPECT_EQ(material.GetPassMaskOf(false), c.opaque) << std::hex << c.blendWord << " " << c.translucent;
    EXPECT_EQ(material.GetPassMaskOf(true), c.translucentMask) << std::hex << c.blendWord << " " << c.translucent;
  }
}

TEST_F(PCDX11MaterialTest, TessellationAnswersFollowTheRecordAndTheSetting) {
  // The source's flags, mode and secondary record with the host's setting, followed by the answers
  // expected from them.
  struct Case {
    const char* name;
    uint32_t flagsA;
    uint32_t mode;
    bool secondary;
    bool setting;
    float sizeValue;
    float distance;
    bool tessellated;
    float tessellationDistance;
    float fadeDistance;
    uint32_t modeNear;  // at distance 500 (inside the fade distance of 1000)
  };
  // By distance, the record's own 800 is the answer. By size, or when that distance is 0, it is 16
  // times the size value: 2 gives 32 and 3 gives 48. Without a secondary record there is nothing
  // to read either distance from, so the material counts as tessellated but answers 0.
  const Case cases[] = {
      {"by distance", 0x8000, 0x20000, true, true, 2, 800, true, 800, 1000, 0x20000},
      {"by distance, none given: by size", 0x8000, 0x20000, true, true, 2, 0, true, 32, 1000, 0x20000},
      {"by size", 0x8000, 0x10000, true, true, 3, 800, true, 48, 1000, 0x10000},
      {"setting off", 0x8000, 0x20000, true, false, 2, 800, false, 0, 0, 0},
      {"not a tessellated material: no mode-2 record", 0, 0x20000, true, true, 2, 800, false, 0, 0, 0},
      {"mode 2 needs a secondary record", 0x8000, 0x20000, false, true, 2, 800, true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Set before the material exists and gets its data, so the answers below are for this case's
    // setting throughout.
    host_.tessellation = c.setting;
    PCDX11Material material(&host_);
    packer::MaterialSource source = TwoPasses();
    source.flagsA = c.flagsA;
    source.passes[1].mode = c.mode;
    if (c.secondary) {
      source.passes[1].tessellation =
          Distances(600, 400, c.sizeValue, c.distance);
    }
    Set(&material, source);
    ASSERT_FALSE(material.UsesDefaultData()) << c.name;
    EXPECT_EQ(material.IsTessellated(), c.tessellated) << c.name;
    EXPECT_EQ(material.GetTessellationDistance(), c.tessellationDistance) << c.name;
    EXPECT_EQ(material.GetTessellationFadeDistance(), c.fadeDistance) << c.name;
    EXPECT_EQ(material.GetTessellationMode(500), c.modeNear) << c.name;
    // The fade distance itself is outside the range: 500 is below 1000 and gives the mode, while
    // exactly 1000 gives none.
    EXPECT_EQ(material.GetTessellationMode(1000), 0u) << c.name;  // at the fade distance: none
  }
  // Mode 3 needs neither the flag nor a secondary record to be the tessellation record.
  host_.tessellation = true;
  // Its flagsA lacks 0x8000 and its pass has no secondary record, so the mode word alone makes
  // record 1 the tessellation record.
  PCDX11Material always(&host_);
  packer::MaterialSource source = TwoPasses();
  source.passes[1].mode = 0x30000;
  Set(&always, source);
  EXPECT_EQ(always.GetTessellationRecord(), always.GetPassRecord(1));
  EXPECT_EQ(always.GetTessellationMode(0), 0u);  // not tessellated: no fade distance
}

TEST_F(PCDX11MaterialTest, OnlySizeModeTessellationUpdatesWaveParticlesAndEveryTessellationRecordAnswersTrue) {
  // Takes the place of the wave particle system and counts the updates that reach it.
  struct Counting final : PCDX11WaveParticleSystem {
    void Update(PCDX11RenderDevice*, const PCDX11Material&) override { ++updates; }
    uint32_t updates = 0;
  } particles;
  // The scope object fills the service slot until the test ends. It is declared after particles,
  // so it is destroyed first and the slot does not outlive the object it refers to.
  ScopedService<PCDX11WaveParticleSystem> use(WaveParticleSystemSlot(), particles);
  struct Case {
    const char* name;
    uint32_t mode;
    bool setting;
    bool answer;
    uint32_t updates;
  };
  // The answer and the update count are separate results: modes 1, 2 and 3 all answer true while
  // the setting is on, but just mode 1 reaches the particle system.
  const Case cases[] = {{"by size", 0x10000, true, true, 1},  {"by distance", 0x20000, true, true, 0},
                        {"always", 0x30000, true, true, 0},   {"setting off", 0x10000, false, false, 0},
                        {"no tessellation record", 0, true, false, 0}};
  for (const Case& c : cases) {
    particles.updates = 0;
    host_.tessellation = c.setting;
    PCDX11Material material(&host_);
    packer::MaterialSource source = TwoPasses();
    source.flagsA = 0x8000;
    source.passes[1].mode = c.mode;
    source.passes[1].tessellation = Distances(600, 400, 2, 800);
    Set(&material, source);
    // Counting ignores the device it is given, so null serves here.
    EXPECT_EQ(UpdateWaveParticles(nullptr, material), c.answer) << c.name;
    EXPECT_EQ(particles.updates, c.updates) << c.name;
  }
}

TEST_F(PCDX11MaterialTest, BoxDistance) {
  // Needed for the material to count as tessellated, which the calls with a true last argument
  // depend on.
  host_.tessellation = true;
  PCDX11Material material(&host_);
  packer::MaterialSource source = TwoPasses();
  source.flagsA = 0x8000;
  source.passes[0].mode = 0x20000;
  source.passes[0].tessellation = Distances(600, 400, 0, 0);
  Set(&material, source);
  const Vector3 low{0, 0, 0, 0};
  const Vector3 high{10, 10, 10, 0};
  // A point inside the box is at distance 0. The point (13, 14, 5) lies 3 beyond the box in x and
  // 4 in y, and the root of 9 + 16 is 5. The point at x = -2 is 2 below the low corner.
  EXPECT_EQ(material.GetBoxDistance(low, high, {5, 5, 5, 0}, false), 0.0f);
  EXPECT_EQ(material.GetBoxDistance(low, high, {13, 14, 5, 0}, false), 5.0f);
  EXPECT_EQ(material.GetBoxDistance(low, high, {-2, 5, 5, 0}, true), 2.0f);
  PCDX11Material plain(&host_);
  Set(&plain, TwoPasses());
  EXPECT_EQ(plain.GetBoxDistance(low, high, {13, 14, 5, 0}, true), 0.0f);  // only asked for tessellated ones
  EXPECT_EQ(plain.GetBoxDistance(low, high, {13, 14, 5, 0}, false), 5.0f);
}

TEST_F(PCDX11MaterialTest, PassObjectsAreBuiltFromTheRecordsAndRebuiltOnNewData) {
  PCDX11Material material(&host_);
  packer::MaterialSource source = TwoPasses();
  // Eight floats fill two registers of four, which is the register count expected below.
  source.passes[0].vertexStage.constants = std::vector<float>(8, 1.0f);
  // 160 floats are 40 registers. The buffer keeps the first 32 and the rest are dropped without
  // rejecting the material.
  source.passes[0].pixelStage.constants = std::vector<float>(4 * 40, 2.0f);  // more than a buffer keeps
  source.passes[0].pixelStage.textures = {Texture(0, 1, 0), Texture(0, 3, 1)};
  source.passes[1].vertexStage.textures = {Texture(555, 31, 0)};  // a texture no section holds
  source.passes[1].tessellation = packer::MaterialTessellationSource();
  // Domain constants but no hull constants, so in pass 1 stage 3 has a buffer and stage 2 has
  // none.
  source.passes[1].tessellation->domainConstants = {1, 2, 3, 4};
  Set(&material, source);
  ASSERT_FALSE(material.UsesDefaultData());
  ASSERT_NE(material.GetConstantBuffer(0, 0), nullptr);
  EXPECT_EQ(material.GetConstantBuffer(0, 0)->GetRegisterCount(), 2);
  ASSERT_NE(material.GetConstantBuffer(0, 1), nullptr);
  EXPECT_EQ(material.GetConstantBuffer(0, 1)->GetRegisterCount(), 32);
  float first;
  memcpy(&first, material.GetConstantBuffer(0, 1)->GetData(), sizeof(first));
  EXPECT_EQ(first, 2.0f);
  EXPECT_EQ(material.GetConstantBuffer(1, 2), nullptr);
  ASSERT_NE(material.GetConstantBuffer(1, 3), nullptr);
  // The mask joins the kinds of both passes and both stages, 1, 3 and 31, even though none of the
  // textures could be resolved.
  EXPECT_EQ(material.GetTextureKindMask(), 0x1u | 0x4u | 0x40000000u);
  EXPECT_EQ(material.GetTextureCount(), 0);  // none of them is a loaded texture

  Set(&material, TwoPasses());  // again, as on reload: the old objects go
  EXPECT_EQ(material.GetConstantBuffer(0, 0), nullptr);
  EXPECT_EQ(material.GetTextureKindMask(), 0u);

  // The same host without a manager. The material must accept the data and skip making device
  // objects instead of following the null pointer.
  PCDX11MaterialHost noDevice = host_;
  noDevice.manager = nullptr;
  PCDX11Material quiet(&noDevice);
  Set(&quiet, source);
  EXPECT_EQ(quiet.GetConstantBuffer(0, 0), nullptr);  // nothing to make them with
}

TEST_F(PCDX11MaterialTest, BuiltInAndErrorMaterials) {
  const PCDX11BuiltInMaterials& builtIn = *libraries_.GetMaterials();
  // The built-in materials made in SetUp are also the current ones the rest of the renderer can
  // ask for.
  EXPECT_EQ(CurrentPCDX11BuiltInMaterials(), &builtIn);
  const PCDX11Material* error = builtIn.GetErrorMaterial();
  ASSERT_NE(error, nullptr);
  const MaterialDataHeader& data = *error->GetMaterialData();
  // The error material uses the very block other materials fall back to, so the values checked
  // below are what a material with unusable data shows.
  EXPECT_EQ(static_cast<const void*>(&data), builtIn.GetHost().defaultData);
  EXPECT_EQ(data.version, 19);
  EXPECT_EQ(data.word2, 15u);
  EXPECT_EQ(data.blendWord, 0x07010010u);
  EXPECT_EQ(data.colour, 0xFF808080u);
  EXPECT_EQ(data.secondBlendWord, 0x06540541u);
  EXPECT_EQ(data.level, 128);
  EXPECT_EQ(data.alphaReference, 127);
  EXPECT_EQ(data.blendStates[0], 0xFF00000Eu);
  EXPECT_EQ(data.blendStates[2], 0xFFFFu);
  EXPECT_STREQ(data.name.Get(), "ErrorMaterial");
  EXPECT_EQ(data.magic, 0x4D617444u);
  for (uint32_t kind = 0; kind < kMaterialPassCount; ++kind) {
    // The error material has records for these four kinds; a material that falls back is not drawn
    // in the others.
    const bool drawn = kind == 0 || kind == 1 || kind == 3 || kind == 8;
    EXPECT_EQ(error->GetPassRecord(kind) != nullptr, drawn) << kind;
  }
  const MaterialPassRecord& draw = *error->GetPassRecord(0);
  // Compared through AsLibrary because the record stores the address of the ShaderLibrary base.
  EXPECT_EQ(draw.pixel.Get(), AsLibrary(libraries_.GetErrorPixelLibrary()));
  EXPECT_EQ(draw.vertex.Get(), AsLibrary(libraries_.GetErrorVertexLibrary()));
  ASSERT_NE(draw.inputs[0].Get(), nullptr);
  EXPECT_EQ(draw.inputs[0]->count, 1u);
  ASSERT_NE(draw.inputs[1].Get(), nullptr);
  EXPECT_EQ(draw.inputs[1]->count, 3u);

  // One blend word for every two neighbouring indices: defaults 4 and 5 both have words[2],
  // 0x26140141. The level, blend factor and second word below follow the same halved index.
  const uint32_t words[PCDX11BuiltInMaterials::kGroupSize] = {0x06010010, 0x06540541, 0x26140141, 0x26144145,
                                                               0x47460461, 0x07BA0BA1, 0x07010010};
  for (uint32_t index = 0; index < PCDX11BuiltInMaterials::kDefaultCount; ++index) {
    const PCDX11Material* material = builtIn.GetDefault(index);
    ASSERT_NE(material, nullptr) << index;
    EXPECT_FALSE(material->UsesDefaultData()) << index;
    const MaterialDataHeader& header = *material->GetMaterialData();
    EXPECT_EQ(header.blendWord, words[index / 2]) << index;
    EXPECT_EQ(header.level, index / 2 == 0 || index / 2 == 6 ? 127 : 1) << index;
    EXPECT_EQ(header.blendFactor, index / 2 == 5 ? 0x80808080u : 0u) << index;
    EXPECT_EQ(header.secondBlendWord, index / 2 == 0 ? 0x06010010u : 0u) << index;
  }
  // An index equal to the count is already out of range and gives null.
  EXPECT_EQ(builtIn.GetDefault(PCDX11BuiltInMaterials::kDefaultCount), nullptr);
}

}  // namespace
}  // namespace zyn
