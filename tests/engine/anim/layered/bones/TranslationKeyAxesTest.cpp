// A clip's translation keys reach the bone matrices on the axes they name: a key written by
// the packer from a clip's text, sampled by a layer and built into matrices keeps its sign,
// also under root controllers activated before the layer's first build (a player's set-up
// activates hers then), which seed from the matrices not yet built.

#include <gtest/gtest.h>

#include "engine/anim/layered/bones/BoneController.h"
#include "engine/anim/layered/bones/BoneControllerMatrices.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"
#include "tools/packer/anim/LayeredAnimSources.h"

namespace translation_key_axes_test {

using namespace zyn;

constexpr uint32_t kBones = 5;
constexpr uint16_t kClipId = 71;
constexpr uint16_t kFootBone = 3;

TEST(TranslationKeyAxes, EachTranslationComponentKeepsItsAxisAndSign) {
  struct Case {
    uint32_t component;  // 4 x, 5 y, 6 z
    float key;
  } cases[] = {{4, 7.0f}, {5, -3.0f}, {6, 40.0f}, {6, -40.0f}};
  for (const bool rootControllers : {false, true})
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "component " << c.component << " key " << c.key << " root controllers "
                                    << rootControllers);
    packer::LayeredClipSource source;
    source.id = kClipId;
    source.frames = 2;
    source.curves[kFootBone][c.component] = {c.key, c.key};
    test::LoadedClip clip(packer::LayeredClipWriter(source));
    test::LayeredRig rig(kBones);
    AnimLayer& layer = rig.Layer();
    if (rootControllers) {
      ASSERT_TRUE(EnableBoneController(&layer, 0, kControllerModelRotation));
      ASSERT_TRUE(EnableBoneController(&layer, 0, kControllerModelPosition));
    }
    layer.GetChannel(0)->SetAnim(clip.Clip(), -1, 0.0f, nullptr, nullptr);
    layer.Evaluate(0, false);
    const uint32_t axis = c.component - 4;
    EXPECT_FLOAT_EQ((&rig.Bone(kFootBone).translation.x)[axis], c.key) << "the sampled pose";

    layer.matrices[0].SetIdentity();
    BuildControlledBoneMatrices(layer, rig.component.Pose(), layer.matrices.data());
    const Matrix& foot = layer.matrices[1 + kFootBone];
    const Matrix& parent = layer.matrices[kFootBone];
    EXPECT_FLOAT_EQ(foot.m[3][axis] - parent.m[3][axis], c.key) << "the foot's matrix above its parent's";
  }
}

}  // namespace translation_key_axes_test
