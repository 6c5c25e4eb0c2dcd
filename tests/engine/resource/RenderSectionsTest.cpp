// The render handlers: render resources shared by id and refreshed in place, shader
// libraries told their last piece, materials built from their data, and light descriptions
// given their texture's address and a light resource.
#include "engine/core/Ptr32.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/render/lights/LightResourceData.h"
#include "engine/render/null/NullDrawableDevice.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/resources/RenderSections.h"
#include "engine/resource/DTPDataSection.h"
#include "tests/engine/resource/ResolveTestSupport.h"

namespace zyn::test {
namespace {

// Runs the real render handlers on a null device that counts resource requests and remembers the
// last light description. A test writes section files into the memory file system, loads them,
// drains the reads with files.Sync(), and then asks the handlers found through GetResolveSection
// what they hold. The fixture points the global render device at its own before installing the
// handlers, and puts the old one back at the end. Ids are shared between files, so the tests
// release each loaded object and check what survives.
class CountingDevice : public NullRenderDevice {
 public:
  RenderResource* CreateRenderResource(uint32_t subType, uint32_t size) override {
    ++resourcesMade;
    return NullRenderDevice::CreateRenderResource(subType, size);
  }
  LightResource* CreateLightResource(const void* description, uint32_t size) override {
    lightDescription = description;
    lightDescriptionSize = size;
    return NullRenderDevice::CreateLightResource(description, size);
  }
  int resourcesMade = 0;
  const void* lightDescription = nullptr;
  uint32_t lightDescriptionSize = 0;
};

class RenderSectionsTest : public ResolveTest {
 protected:
  RenderSectionsTest() {
    // The base fixture has already put recording handlers on types 7 and 12 by the time this body
    // runs, so the handlers installed here take over from them.
    previousDevice_ = g_renderDevice;
    g_renderDevice = &device;
    InstallRenderSections();
    SetResolveSection(7, &realDesignData);  // the fixture put a recording handler there
  }
  ~RenderSectionsTest() override {
    // The device and the design data handler are members and die after this body, so the global
    // pointer has to leave this device first.
    g_renderDevice = previousDevice_;
    InitResolve("data\\");  // the loader's own handlers again
  }
  // The language mask and relocations keep their defaults; tests that need more change the
  // returned section.
  static packer::SectionFileSection Section(uint8_t type, uint32_t id, uint8_t subType, std::vector<uint8_t> data) {
    packer::SectionFileSection section;
    section.type = type;
    section.id = id;
    section.subType = subType;
    section.data = std::move(data);
    return section;
  }

  CountingDevice device;
  DTPDataSection realDesignData;
  RenderResourceSection* textures() { return static_cast<RenderResourceSection*>(GetResolveSection(5)); }

 private:
  CommonRenderDevice* previousDevice_;
};

TEST_F(RenderSectionsTest, RenderResourcesAreSharedAndRefreshedInPlace) {
  packer::SectionFileContents file;
  file.primary = 0;
  file.sections = {Section(5, 3, kRenderResourceTexture, TestBytes(64, 1)), Section(12, 4, 27, TestBytes(8, 0))};
  // Offset 0 is made a pointer to offset 8 of the same section, so after loading the first word
  // holds base + 8 and not the bytes 1, 2, 3, 4.
  file.sections[0].relocations.internalPointers = {{.offset = 0, .target = 8}};
  Add("a", file);
  Add("b", file);
  ResolveObject* a = Load("a");
  ResolveObject* b = Load("b");
  files.Sync();
  // Two files with two sections each would make four requests if nothing were shared; the second
  // file only adds a use to ids 3 and 4.
  EXPECT_EQ(device.resourcesMade, 2);  // kind 27 asks the device too, and gets no object
  auto* base = static_cast<uint8_t*>(textures()->GetBase(3));
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(Word(base, 0), Ptr32<uint8_t>(base + 8).Word());  // relocated against the object's data
  EXPECT_EQ(textures()->GetUseCount(3), 2);
  EXPECT_EQ(GetResolveSection(12)->GetData(4), nullptr);  // an entry without an object
  EXPECT_EQ(GetResolveSection(12)->Find(4), 4);

  // The same path now answers with bytes counting from 100, with the relocation kept. Nothing
  // loaded changes until the refresh reads the file again.
  files.Add("data\\a.drm", [&] {
    file.sections[0].data = TestBytes(64, 100);
    return packer::WriteSectionFile(file);
  }());
  EXPECT_TRUE(RefreshResolveSections(a, 5));
  files.Sync();
  const std::vector<uint8_t> refreshed = TestBytes(64, 100);
  // The comparison goes through the base pointer taken before the refresh, which shows that the
  // block was reused. It starts at byte 8 because the first word holds a relocated address, not
  // the file's bytes.
  EXPECT_TRUE(std::equal(refreshed.begin() + 8, refreshed.end(), base + 8));
  EXPECT_EQ(textures()->GetUseCount(3), 2);
  // The refresh added no use, so the count is still one for a and one for b: the texture outlives
  // a and goes with b.
  ResolveRelease(&a);
  EXPECT_EQ(textures()->Find(3), 3);
  ResolveRelease(&b);
  EXPECT_EQ(textures()->Find(3), kNoResolveHandle);
  EXPECT_EQ(textures()->GetUseCountOrZero(3), 0);
}

TEST_F(RenderSectionsTest, RenderModelsAreCountedOnceWhenConstructed) {
  packer::SectionFileContents file;
  file.primary = 0;
  file.sections = {Section(12, 6, kRenderResourceModel, TestBytes(32, 0)), Section(12, 7, 27, TestBytes(8, 0))};
  Add("m", file);
  Add("n", file);
  // The count is program-wide, so only its growth is checked.
  const uint32_t before = CountBuiltRenderModels();
  ResolveObject* m = Load("m");
  ResolveObject* n = Load("n");  // shares the model the first file made
  files.Sync();
  EXPECT_EQ(CountBuiltRenderModels(), before + 1) << "one model, the other kind is no model";
  ResolveRelease(&m);
  ResolveRelease(&n);
}

TEST_F(RenderSectionsTest, AnObjectModelNamingALoadedRenderModelGetsAnInstanceOfIt) {
  constexpr uint32_t kCrateModel = 0x1201;
  constexpr uint32_t kCrateTexture = 0x1205;
  constexpr uint32_t kNothingLoaded = 0x7777;
  packer::SectionFileContents file;
  file.primary = 0;
  file.sections = {Section(12, kCrateModel, kRenderResourceModel, TestBytes(32, 0)),
                   Section(12, kCrateTexture, kRenderResourceTexture, TestBytes(16, 0))};
  Add("crate", file);
  ResolveObject* crate = Load("crate");
  files.Sync();
  // The drawable device sits on top of the counting one, so instances made through it show up in
  // the totals of the device below.
  NullDrawableDevice drawing(&device, DrawableRenderDeviceSlot().Get());
  const uint64_t before = device.GetTotals().modelInstances;

  ObjectModel record{};
  record.renderModelId = kCrateModel;
  RenderModelInstance* instance = drawing.CreateRenderModelInstance(record);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->GetGroupCount(), 0u) << "the least back end builds no mesh";
  // Asking by resource id reaches the same model as the record does, but each call makes an
  // instance of its own, hence two more in the total.
  RenderModelInstance* ofResource = drawing.CreateRenderModelInstanceOfResource(kCrateModel);
  ASSERT_NE(ofResource, nullptr);
  EXPECT_NE(ofResource, instance);
  EXPECT_EQ(device.GetTotals().modelInstances, before + 2);

  // Three ways to be refused: id 0, an id no file has loaded, and an id that is loaded but is a
  // texture. None of them may raise the instance total.
  for (uint32_t id : {0u, kNothingLoaded, kCrateTexture}) {
    record.renderModelId = id;
    EXPECT_EQ(drawing.CreateRenderModelInstance(record), nullptr) << std::hex << id;
  }
  EXPECT_EQ(device.GetTotals().modelInstances, before + 2);

  // The instances go before the crate file, so the model they were made from outlives them.
  instance->Release();
  ofResource->Release();
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_TRUE(device.BeginFrame(0.0f));
    device.EndFrame();
  }
  EXPECT_EQ(drawing.CurrentFrameIndex(), device.GetFrameIndex());
  ResolveRelease(&crate);
}

TEST_F(RenderSectionsTest, ShaderLibrariesAndMaterials) {
  packer::SectionFileContents file;
  file.sections = {Section(9, 1, 0, TestBytes(300, 1)), Section(10, 2, 0, TestBytes(48, 2))};
  file.sections[1].param = 77;
  Add("a", file);
  // Pieces of 100 bytes split the 300-byte library over several fills, so the handler must gather
  // them before the library is complete.
  files.pieceSize = 100;
  ResolveObject* a = Load("a");
  files.Sync();
  EXPECT_NE(GetResolveSection(9)->GetData(1), nullptr);
  EXPECT_EQ(GetResolveSection(9)->GetSize(1), 300u);
  ResolveSection* materials = GetResolveSection(10);
  EXPECT_NE(materials->GetData(2), nullptr);
  EXPECT_EQ(materials->GetBase(2), nullptr);  // the data block is let go once the material is built
  EXPECT_EQ(materials->GetParam(2), 77);
  ResolveRelease(&a);
  EXPECT_EQ(GetResolveSection(9)->Find(1), kNoResolveHandle);
  EXPECT_EQ(materials->Find(2), kNoResolveHandle);
}

TEST_F(RenderSectionsTest, LightDescriptionGetsItsTextureAddressAndLightResource) {
  packer::SectionFileContents file;
  std::vector<uint8_t> light(kLightResourceDataSize, 0);
  const uint32_t textureId = 3;
  const uint32_t spot = kLightTypeSpot;
  const float range = 750.0f;
  // In the file the texture field holds the id 3; loading replaces it with the texture's 32-bit
  // address.
  memcpy(light.data() + LightResourceType::kTextureOffset, &textureId, 4);
  memcpy(light.data() + light_data::kType, &spot, 4);
  memcpy(light.data() + light_data::kRange, &range, 4);
  // The texture section comes before the light that names it.
  file.sections = {Section(5, textureId, kRenderResourceTexture, TestBytes(16, 0)), Section(7, 9, 17, light)};
  Add("a", file);
  ResolveObject* a = Load("a");
  files.Sync();
  auto* description = static_cast<uint8_t*>(FindDTPData(9));
  ASSERT_NE(description, nullptr);
  // The device receives the loaded block itself, not a copy, so the address and the light resource
  // are found in the same bytes.
  EXPECT_EQ(device.lightDescription, description);
  EXPECT_EQ(Word(description, LightResourceType::kTextureOffset), Ptr32<void>(textures()->GetData(textureId)).Word());
  EXPECT_EQ(device.lightDescriptionSize, kLightResourceDataSize);
  const auto* resource = Ptr32<LightResource>::FromWord(Word(description, LightResourceType::kLightResourceOffset)).Get();
  ASSERT_NE(resource, nullptr);
  // The light resource took its kind and range from the description: a spot light reaching 750.
  EXPECT_EQ(resource->GetParameters().kind, kLightTypeSpot);
  EXPECT_FLOAT_EQ(resource->GetParameters().range, range);
  ResolveRelease(&a);
  EXPECT_FALSE(HasDTPData(9));
}

}  // namespace
}  // namespace zyn::test
