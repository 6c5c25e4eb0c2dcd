#include <gtest/gtest.h>

#include "engine/render/models/CommonMaterial.h"
#include "engine/render/models/TextureReadiness.h"

namespace zyn {
namespace {

RenderTexture* LoadedTexture(uintptr_t n) { return reinterpret_cast<RenderTexture*>(n * 0x100); }

// A back end whose one texture still loading is refused; it counts what it is asked.
class OneTextureLoading final : public TextureReadiness {
 public:
  explicit OneTextureLoading(const RenderTexture* loading) : loading_(loading) {}
  bool IsReady(const RenderTexture* texture) const override {
    ++asked;
    return texture != loading_;
  }
  mutable int asked = 0;

 private:
  const RenderTexture* loading_;
};

TEST(GroupTextureSetTest, ATextureIsUsableOnlyWhenRealAndReadyForTheBackEnd) {
  RenderTexture* const defaults[GroupTextureSet::kTextureCount] = {LoadedTexture(1), nullptr, NullTextureSentinel(),
                                                                   LoadedTexture(2), LoadedTexture(3)};
  GroupTextureSet set;
  set.Init(defaults);  // the least test: every real texture is ready
  EXPECT_EQ(set.usableMask, 0b11001u);

  OneTextureLoading backEnd(LoadedTexture(3));
  ScopedService<TextureReadiness> use(TextureReadinessSlot(), backEnd);
  set.Init(defaults);
  EXPECT_EQ(set.usableMask, 0b01001u);
  EXPECT_EQ(backEnd.asked, 3);  // null and the sentinel are never asked about

  set.SetTexture(4, LoadedTexture(4));  // loaded now under another texture
  set.SetTexture(0, LoadedTexture(3));  // the loading one moves to slot 0
  EXPECT_EQ(set.usableMask, 0b11000u);
  set.SetTexture(3, nullptr);
  EXPECT_EQ(set.usableMask, 0b10000u);
  set.SetTexture(GroupTextureSet::kTextureCount, LoadedTexture(5));  // no such slot
  EXPECT_EQ(set.usableMask, 0b10000u);
}

TEST(GroupTextureSetTest, TheLeastReadinessTestIsBackWhenAReplacementEnds) {
  {
    OneTextureLoading backEnd(LoadedTexture(1));
    ScopedService<TextureReadiness> use(TextureReadinessSlot(), backEnd);
    EXPECT_FALSE(TextureReadinessSlot().Get().IsReady(LoadedTexture(1)));
  }
  EXPECT_TRUE(TextureReadinessSlot().OnLeastDefault());
  EXPECT_TRUE(TextureReadinessSlot().Get().IsReady(LoadedTexture(1)));
}

}  // namespace
}  // namespace zyn
