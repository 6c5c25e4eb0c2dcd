// The light shader set as the general bank's render record names it: each handle of the set
// and each composite comes from its own word, and a record without them gives null handles.

#include <gtest/gtest.h>

#include <map>

#include "engine/core/statics/Service.h"
#include "engine/render/resources/RenderResourceStandIns.h"
#include "game/render/lights/LightShaderRecord.h"
#include "game/render/screen/ScreenEffectMaterials.h"

namespace {

using zyn::Material;

// Every word of the light block names a material of its own.
class WordMaterials final : public zyn::ScreenEffectMaterials {
 public:
  // Takes a reference to the map slot, so the first request for an offset creates a null entry and
  // fills it in place. A later request for the same offset returns the same pointer, which lets
  // the test compare handles by identity.
  Material* At(uint32_t offset) override {
    Material*& material = byOffset[offset];
    if (material == nullptr) material = zyn::NewStandInMaterial();
    return material;
  }
  // Words are four bytes wide: index 21 lies 84 bytes past the start of the light block.
  Material* AtIndex(uint32_t index) { return At(zyn::kRenderRecordLightMaterials + 4 * index); }
  // Ordered by offset, so the last entry is the highest word requested so far.
  std::map<uint32_t, Material*> byOffset;
};

class NoMaterials final : public zyn::ScreenEffectMaterials {
 public:
  Material* At(uint32_t) override { return nullptr; }
};

WordMaterials& Words() {
  static WordMaterials words;  // its stand-ins live as long as the program
  return words;
}

TEST(RecordLightShaderSource, EachHandleComesFromItsOwnWord) {
  // Declared before the source, so the source is destroyed first and never outlives its registered
  // materials.
  zyn::ScopedService<zyn::ScreenEffectMaterials> use(zyn::ScreenEffectMaterialsSlot(), Words());
  zyn::RecordLightShaderSource source;
  const zyn::LightShaderSet* set = source.GetLightShaderSet();
  ASSERT_NE(set, nullptr);
  struct Case {
    const char* name;
    Material* got;
    uint32_t index;
  };
  // First and last entries pin the array bounds: directional variants run from word 3 to 21 and
  // point variants start at 22, so a wrong variant count shifts a later row.
  const Case cases[] = {
      {"mark", set->fullScreenMark, 0},
      {"volume", set->volumeMaterial, 1},
      {"spot volume", set->spotVolumeMaterial, 2},
      {"first directional", set->directional[0], 3},
      {"last directional", set->directional[zyn::kDirectionalLightVariants - 1], 21},
      {"first point", set->point[0], 22},
      {"first spot", set->spot[0], 32},
      {"last spot", set->spot[zyn::kSpotLightVariants - 1], 52},
      {"first capsule", set->capsule[0], 53},
      {"first half-capsule", set->halfCapsule[0], 63},
      {"last box", set->box[zyn::kVolumeLightVariants - 1], 82},
      {"Direct3D 9 composite", source.GetCompositeMaterial(false), 83},
      {"Direct3D 11 composite", source.GetCompositeMaterial(true), 84},
      {"HDAO composite", source.GetHDAOCompositeMaterial(false), 85},
      {"HDAO two-level composite", source.GetHDAOCompositeMaterial(true), 86},
  };
  // A handle read from the wrong word holds another word's material, so the pointers differ.
  for (const Case& c : cases) EXPECT_EQ(c.got, Words().AtIndex(c.index)) << c.name;
  uint32_t count = 0;
  // Compares the array's address, not its contents, so the set must hand out its own storage.
  EXPECT_EQ(set->Variants(zyn::kLightSpot, &count), set->spot);
  EXPECT_EQ(count, zyn::kSpotLightVariants);
  // The highest index above is 86, at 344 bytes into the block; adding the word's own four bytes
  // must give the record size.
  EXPECT_EQ(Words().byOffset.rbegin()->first + 4, zyn::kGeneralBankRenderRecordSize) << "the last word ends the record";
}

TEST(RecordLightShaderSource, ARecordWithoutLightShadersGivesNullHandles) {
  NoMaterials none;
  zyn::ScopedService<zyn::ScreenEffectMaterials> use(zyn::ScreenEffectMaterialsSlot(), none);
  // The stub answers for materials alone, so the record is cleared too before the models and
  // default texture are checked.
  zyn::SetGeneralBankRenderRecord(nullptr);
  zyn::RecordLightShaderSource source;
  const zyn::LightShaderSet* set = source.GetLightShaderSet();
  EXPECT_EQ(set->fullScreenMark, nullptr);
  EXPECT_EQ(set->box[0], nullptr);
  for (void* model : set->volumeModels) EXPECT_EQ(model, nullptr);
  EXPECT_EQ(source.GetCompositeMaterial(true), nullptr);
  EXPECT_EQ(source.GetDefaultTexture(), nullptr);
}

}  // namespace
