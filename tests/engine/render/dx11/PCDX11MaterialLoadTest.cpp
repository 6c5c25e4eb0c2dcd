// A material file the packer writes, loaded by the section loader onto the Direct3D 11
// render device: the device makes the libraries and the material, the loader turns the
// library ids into the libraries' addresses, and the material keeps its own data because
// every library it names is loaded.
#include <gtest/gtest.h>

#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/PCDX11ShaderLib.h"
#include "engine/render/dx11/constants/PCDX11StaticConstantBuffer.h"
#include "engine/render/dx11/materials/PCDX11Material.h"
#include "engine/render/resources/RenderSections.h"
#include "engine/resource/ResolveLoader.h"
#include "platform/d3d/D3DSystem.h"
#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tools/packer/materials/MaterialWriter.h"

namespace zyn {
namespace {

constexpr uint32_t kFileVertexLibrary = 9500;
constexpr uint32_t kFilePixelLibrary = 9501;
constexpr uint32_t kFileAbsentLibrary = 9599;

class PCDX11MaterialLoadTest : public RenderDeviceOnFullHdTest {
 protected:
  void SetUp() override {
    RenderDeviceOnFullHdTest::SetUp();
    MakeDevice(640, 480);
    ASSERT_TRUE(CreateBuiltInResources(&libraries_, BuiltInShaderSectionBytes(), manager_->GetShaderManager(),
                                       platform::d3d::kFeatureLevel11_0, 0));
    previous_ = g_renderDevice;
    g_renderDevice = device_.get();
    InitResolve("data\\");
    InstallRenderSections();
  }
  void TearDown() override {
    InitResolve("data\\");  // drops the render handlers' place before the device goes
    g_renderDevice = previous_;
    RunFrames(3);  // the released materials and libraries go with the deferred releases
    libraries_.Release();
    RenderDeviceOnFullHdTest::TearDown();
  }
  static packer::MaterialPassSource FilePass(uint32_t kind, uint32_t pixel) {
    packer::MaterialPassSource pass;
    pass.kind = kind;
    pass.vertex = kFileVertexLibrary;
    pass.pixel = pixel;
    return pass;
  }
  static packer::MaterialSource MaterialOf(uint32_t id, uint32_t pixel) {
    packer::MaterialSource material;
    material.id = id;
    material.name = "loaded";
    material.passes = {FilePass(0, pixel), FilePass(3, pixel)};
    material.passes[0].pixelStage.constants = {1, 2, 3, 4};
    return material;
  }

  test::MemoryFileSystem files;
  test::ScopedTopFileSystem top{&files};
  PCDX11BuiltInShaderLibs libraries_;
  CommonRenderDevice* previous_ = nullptr;
};

TEST_F(PCDX11MaterialLoadTest, LoadedMaterialsFindTheirLibrariesOrFallBack) {
  packer::MaterialFileSource file;
  file.libraries = {{kFileVertexLibrary, 2, 16}, {kFilePixelLibrary, 1, 8}};
  file.materials = {MaterialOf(9600, kFilePixelLibrary), MaterialOf(9601, packer::kUnresolvedLibrary)};
  files.Add("data\\materials.drm", packer::WriteMaterialFile(file));
  ResolveRequest request{.path = "data\\materials.drm"};
  ResolveObject* object = ResolveLoad(request);
  files.Sync();
  ASSERT_TRUE(IsResolveLoaded(object));

  const auto* pixel = dynamic_cast<const PCDX11ShaderLib*>(
      static_cast<ShaderLibrary*>(GetResolveSection(9)->GetData(kFilePixelLibrary)));
  ASSERT_NE(pixel, nullptr);
  ASSERT_NE(pixel->GetTable(), nullptr);
  EXPECT_EQ(pixel->GetTable()->GetEntryCount(), 8u);

  auto* kept = dynamic_cast<PCDX11Material*>(static_cast<zyn::Material*>(GetResolveSection(10)->GetData(9600)));
  ASSERT_NE(kept, nullptr);
  EXPECT_FALSE(kept->UsesDefaultData());
  EXPECT_EQ(kept->GetDataWord1(), 9600u);
  EXPECT_EQ(kept->GetPassRecord(3)->pixel.Get(), static_cast<const ShaderLibrary*>(pixel));
  EXPECT_STREQ(kept->GetMaterialData()->name.Get(), "loaded");
  ASSERT_NE(kept->GetConstantBuffer(0, 1), nullptr);
  EXPECT_NE(kept->GetConstantBuffer(0, 1)->GetBuffer(), nullptr);  // made on the worker

  auto* fallen = dynamic_cast<PCDX11Material*>(static_cast<zyn::Material*>(GetResolveSection(10)->GetData(9601)));
  ASSERT_NE(fallen, nullptr);
  EXPECT_TRUE(fallen->UsesDefaultData());
  EXPECT_EQ(fallen->GetMaterialData(), libraries_.GetMaterials()->GetErrorMaterial()->GetMaterialData());
  ResolveRelease(&object);
  EXPECT_EQ(GetResolveSection(10)->Find(9600), kNoResolveHandle);
}

TEST_F(PCDX11MaterialLoadTest, ALibraryNoSectionHoldsReadsAsNoShader) {
  // A library no loaded section holds: the loader leaves its word null, as no shader.
  packer::MaterialFileSource file;
  file.libraries = {{kFileVertexLibrary, 2, 16}};
  packer::MaterialSource material = MaterialOf(9602, kFileAbsentLibrary);
  material.passes[1].vertex = 0;  // kind 3: a pixel shader alone, which the loader leaves null
  file.materials = {material};
  files.Add("data\\lone.drm", packer::WriteMaterialFile(file));
  ResolveRequest request{.path = "data\\lone.drm"};
  ResolveObject* object = ResolveLoad(request);
  files.Sync();
  auto* loaded = dynamic_cast<PCDX11Material*>(static_cast<zyn::Material*>(GetResolveSection(10)->GetData(9602)));
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->UsesDefaultData());  // kind 3 has neither shader
  ResolveRelease(&object);
}

}  // namespace
}  // namespace zyn
