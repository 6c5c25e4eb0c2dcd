// The skin pass's callback: flagged materials draw with the bank's first subsurface material,
// the others with the second, and a bank without them leaves each draw its own material.

#include <gtest/gtest.h>

#include <map>

#include "engine/core/statics/Service.h"
#include "engine/render/resources/GeneralBankRenderRecord.h"
#include "engine/render/resources/RenderResourceStandIns.h"
#include "game/render/lights/SubsurfaceScatterPassCustomCallback.h"
#include "game/render/screen/ScreenEffectMaterials.h"
#include "tests/support/RenderModelInstanceFixtures.h"

namespace {

using zyn::Material;
using zyn::test::FixtureMaterial;

// Plays the bank's material record as a map from offset to material. An offset that was not filled
// in gives null, which is how the tests express a material that is not loaded.
class RecordMaterials final : public zyn::ScreenEffectMaterials {
 public:
  Material* At(uint32_t offset) override {
    const auto found = byOffset.find(offset);
    return found != byOffset.end() ? found->second : nullptr;
  }
  std::map<uint32_t, Material*> byOffset;
};

// The callback receives the address of a local copy and may replace what it points to. The return
// value is therefore the material the draw would use, while its status goes to answer.
Material* Select(Material* incoming, int32_t* answer) {
  Material* material = incoming;
  *answer = zyn::GetSubsurfaceScatterPassCustomCallback().SelectMaterial(nullptr, 0, 0, nullptr, nullptr, 0, &material);
  return material;
}

TEST(SubsurfaceScatterPassCustomCallback, ChoosesTheBanksMaterialByTheSubsurfaceFlag) {
  FixtureMaterial first(1, 0), second(2, 0);
  RecordMaterials record;
  record.byOffset[zyn::kRenderRecordSubsurfaceMaterials] = &first;
  // The second material's slot lies four past the first, so the pair is found from one base
  // offset.
  record.byOffset[zyn::kRenderRecordSubsurfaceMaterials + 4] = &second;
  zyn::ScopedService<zyn::ScreenEffectMaterials> use(zyn::ScreenEffectMaterialsSlot(), record);
  struct Case {
    uint32_t flags;
    const Material* expected;
  };
  // One bit decides. Other bits beside the flag do not change the first choice, and all the other
  // bits together do not bring it about.
  const Case cases[] = {
      {zyn::kSubsurfaceMaterialFlag, &first},
      {zyn::kSubsurfaceMaterialFlag | 0x8u, &first},
      {0u, &second},
      {0x0FFFu, &second},         // every bit below the flag
      {~zyn::kSubsurfaceMaterialFlag, &second},
  };
  for (const Case& c : cases) {
    // The incoming material is neither of the bank's two, so a callback that left it in place
    // would fail the comparison.
    FixtureMaterial drawn(9, 0);
    drawn.flagsA = c.flags;
    int32_t answer = 0;
    EXPECT_EQ(Select(&drawn, &answer), c.expected) << std::hex << c.flags;
    EXPECT_EQ(answer, zyn::kRenderPassMaterialChosen);
  }
  // A material without the shared flags word counts as unflagged.
  static Material* const standIn = zyn::NewStandInMaterial();
  int32_t answer = 0;
  EXPECT_EQ(Select(standIn, &answer), &second);
}

TEST(SubsurfaceScatterPassCustomCallback, ABankWithoutSkinMaterialsKeepsTheDrawsOwn) {
  FixtureMaterial first(1, 0);
  RecordMaterials record;
  record.byOffset[zyn::kRenderRecordSubsurfaceMaterials] = &first;  // the second is not loaded
  zyn::ScopedService<zyn::ScreenEffectMaterials> use(zyn::ScreenEffectMaterialsSlot(), record);
  FixtureMaterial plain(9, 0);
  int32_t answer = 0;
  // An unflagged draw needs the second material. The record gives null for it, so the incoming
  // pointer stays, yet the answer is still kRenderPassMaterialChosen and does not reveal the
  // fallback.
  EXPECT_EQ(Select(&plain, &answer), &plain);
  EXPECT_EQ(answer, zyn::kRenderPassMaterialChosen);
  plain.flagsA = zyn::kSubsurfaceMaterialFlag;
  // The two slots are looked up independently: the missing second material does not stop a flagged
  // draw from getting the first.
  EXPECT_EQ(Select(&plain, &answer), &first);
}

}  // namespace
