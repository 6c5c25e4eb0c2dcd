// The general bank's lines of the lens, offscreen alpha and light rig words: what each writes
// into the render record, the materials the loader relocates, and the lines refused.
#include "tools/packer/archives/RenderRecordLines.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "engine/world/lights/LightRecord.h"
#include "game/render/screen/DynamicLightRig.h"
#include "game/render/screen/LensEffectRender.h"
#include "game/render/screen/OffscreenAlphaRender.h"
#include "game/shell/data/GeneralBank.h"
#include "tools/packer/objects/ObjectSources.h"

namespace packer {
namespace {

// Source text goes through ParseObjectSource, and the bytes of the resulting bank record are
// compared with what each line should have set. The bank reaches its render record through a
// pointer word, so RecordOf finds that base first and At then copies a word or a struct out at the
// base plus a field offset. The offsets and structs come from the game's own headers, which ties
// the packer's lines to the layout the game declares. A second test feeds single faulty lines and
// compares the whole error text.
template <class T>
T At(const ObjectContents& object, size_t offset) {
  // The record is a plain byte buffer with no alignment promised for T, so the value is copied out
  // instead of read through a cast pointer. Nothing checks the range here: offset + sizeof(T) must
  // lie inside the record.
  T value;
  memcpy(&value, object.record.data() + offset, sizeof(value));
  return value;
}

// The render record's offset in the bank's record: the target of the bank's pointer word.
size_t RecordOf(const ObjectContents& object) {
  for (const RecordPointer& pointer : object.recordPointers)
    if (pointer.offset == zyn::kGeneralBankRenderRecord) return pointer.target;
  // Zero stands for "no render record". A caller has to rule it out before adding field offsets,
  // or it would read the start of the bank's own record.
  return 0;
}

TEST(RenderRecordLinesTest, TheLinesFillTheirWordsOfTheRenderRecord) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 1\nrecord general-bank\n"
                                "render-material 4292 900\nrender-material 4124 901\nrender-material 4400 902\n"
                                "offscreen-alpha-depth 2.5 0.5\n"
                                "rig-light 1 10 20 30 -5 6 7 1 600 1.5 255 128 0\n"
                                "rig-glow 1 0.6 0.3 0.1\nrig-blur 2 1 3 1.5 4 2\nrig-thresholds 0.1 0.9 0.2 0.8 0.3 0.7\n"
                                "rig-view 1.25 4 0.5\n",
                                "generalbank.object.txt", &object, &error))
      << error;
  const size_t record = RecordOf(object);
  ASSERT_NE(record, 0u) << "the lines alone make the bank carry a render record";
  struct Material {
    uint32_t offset, id;
  };
  // Each pair ties a number in the source text to a named offset: 4292 must be kCompositeMaterial,
  // 4124 kCircleOfConfusionMaterial and 4400 kRigBackgroundMaterial. Moving one of these fields
  // therefore breaks the test until the text follows.
  for (const Material m : {Material{zyn::OffscreenAlphaRender::kCompositeMaterial, 900},
                           Material{zyn::LensEffectRender::kCircleOfConfusionMaterial, 901},
                           Material{zyn::kRigBackgroundMaterial, 902}}) {
    EXPECT_EQ(At<uint32_t>(object, record + m.offset), m.id) << m.offset;
    bool relocated = false;
    // Resource offsets count from the start of the bank's record, not of the render record, hence
    // record + m.offset in the comparison.
    for (const RecordResource& resource : object.recordResources)
      relocated = relocated || (resource.offset == record + m.offset && resource.sectionType == 10);
    EXPECT_TRUE(relocated) << "a material handle the loader relocates: " << m.offset;
  }
  EXPECT_EQ(At<float>(object, record + zyn::OffscreenAlphaRender::kCompositeDepthScale), 2.5f);
  EXPECT_EQ(At<float>(object, record + zyn::OffscreenAlphaRender::kCompositeDepthRange), 0.5f);

  // The source names light 1, so its descriptor lies one descriptor size past the start of the
  // array.
  const size_t light = record + zyn::kRigLightDescriptors + sizeof(zyn::RigLightDescriptor);
  const auto descriptor = At<zyn::RigLightDescriptor>(object, light);
  EXPECT_EQ(descriptor.rotationDegrees[2], 30.0f);
  EXPECT_EQ(descriptor.position[0], -5.0f);
  // The descriptor's settings are a slice of a LightRecord that begins at kSettingsOffset. Copying
  // the slice back to that offset in a zeroed record lets its fields be read by name.
  zyn::LightRecord settings = {};
  memcpy(reinterpret_cast<uint8_t*>(&settings) + zyn::RigLightDescriptor::kSettingsOffset, descriptor.settings,
         sizeof(descriptor.settings));
  EXPECT_EQ(settings.type, 1);
  EXPECT_EQ(settings.radius, 600.0f);
  EXPECT_EQ(settings.intensity, 1.5f);
  EXPECT_EQ(settings.colour[1], 128);
  EXPECT_EQ(At<zyn::RigLightDescriptor>(object, light - sizeof(zyn::RigLightDescriptor)).position[0], 0.0f)
      << "a light not given stays zero";

  // The blur line alternates widths and factors: 2 1 3 1.5 4 2 gives widths 2, 3, 4 and factors 1,
  // 1.5, 2. The thresholds pair up the same way, so the last number, 0.7, is the end of the third
  // pair.
  const auto view = At<zyn::RigViewSettings>(object, record + zyn::kRigViewSettings);
  EXPECT_EQ(view.glowOn, 1);
  EXPECT_EQ(view.glowWeights[1], 0.3f);
  EXPECT_EQ(view.blurWidths[2], 4.0f);
  EXPECT_EQ(view.blurFactors[1], 1.5f);
  EXPECT_EQ(view.thresholds[2][1], 0.7f);
  EXPECT_EQ(view.downsampleLane2, 1.25f);
  EXPECT_EQ(view.downsampleDivisor, 4.0f);
  EXPECT_EQ(view.register7W, 0.5f);
}

TEST(RenderRecordLinesTest, MalformedLinesAreRefused) {
  const struct {
    const char* line;
    const char* problem;
  } cases[] = {
      {"render-material 4122 5", "expected render-material OFFSET MATERIAL with a word offset of 4124 to 7680, once each"},
      {"render-material 4126 5", "expected render-material OFFSET MATERIAL with a word offset of 4124 to 7680, once each"},
      {"render-material 7684 5", "expected render-material OFFSET MATERIAL with a word offset of 4124 to 7680, once each"},
      {"render-material 4124 0", "expected render-material OFFSET MATERIAL with a word offset of 4124 to 7680, once each"},
      {"offscreen-alpha-depth 1", "expected offscreen-alpha-depth SCALE RANGE"},
      {"rig-light 3 0 0 0 0 0 0 1 1 1 1 1 1", "expected rig-light INDEX RX RY RZ PX PY PZ TYPE RADIUS INTENSITY R G B"},
      {"rig-light 0 0 0 0 0 0 0 1 1 1 256 1 1", "expected rig-light INDEX RX RY RZ PX PY PZ TYPE RADIUS INTENSITY R G B"},
      {"rig-glow 2 1 1 1", "expected rig-glow ON W1 W2 W3"},
      {"rig-blur 1 2 3", "expected rig-blur WIDTH1 FACTOR1 WIDTH2 FACTOR2 WIDTH3 FACTOR3"},
      {"rig-thresholds 1 2 3 4 5 6 7", "expected rig-thresholds S1 E1 S2 E2 S3 E3"},
      {"rig-view 1 2", "expected rig-view LANE2 DIVISOR REGISTER7W"},
  };
  for (const auto& c : cases) {
    ObjectContents object;
    std::string error;
    EXPECT_FALSE(ParseObjectSource(std::string("id 1\nrecord general-bank\n") + c.line + "\n", "x.object.txt",
                                   &object, &error))
        << c.line;
    EXPECT_EQ(error, std::string("x.object.txt:3: ") + c.problem) << c.line;
  }
}

}  // namespace
}  // namespace packer
