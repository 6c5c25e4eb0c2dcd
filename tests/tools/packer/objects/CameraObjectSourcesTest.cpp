// The camera statement of object sources and the camera data record it becomes, as the
// engine's definition check reads it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/camera/controllers/AnchoredCameraData.h"
#include "engine/camera/controllers/CameraBoneCameraData.h"
#include "engine/camera/CameraData.h"
#include "engine/camera/controllers/exploration/ExplorationCameraData.h"
#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "tools/packer/CameraDataWriter.h"
#include "tools/packer/objects/ObjectSources.h"

namespace packer {
namespace {

// A camera line is parsed into the object's camera source, WriteCameraData turns that into bytes,
// and the tests copy those bytes into the engine's structs to read them. The record is a common
// header, followed for some kinds by a block of their own, so its total size is checked before the
// block is read. The last test hands written records to the definition check the engine registers
// for its camera component, which has to be installed before it can be looked up.
TEST(CameraObjectSourcesTest, TheCameraLineBecomesTheObjectsCameraDefinition) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 12\ncamera free view 0 pad 1 own-controls real-time 1 category 7\n",
                                "hero.object.txt", &object, &error))
      << error;
  ASSERT_TRUE(object.camera.has_value());
  const std::vector<uint8_t> bytes = WriteCameraData(*object.camera);
  ASSERT_EQ(bytes.size(), sizeof(zyn::CameraDataHeader));  // the free camera has no kind block
  zyn::CameraDataHeader header;
  std::memcpy(&header, bytes.data(), sizeof header);
  EXPECT_EQ(header.kind, zyn::kCameraKindFree);
  EXPECT_EQ(header.showInView, 1);
  // The view key is 0 for "view 0", the same as for no view at all, so showInView is what tells
  // the two apart.
  EXPECT_EQ(header.viewKey, 0u);
  EXPECT_EQ(header.pad, 1);
  EXPECT_EQ(header.ownControls, 1);
  EXPECT_EQ(header.realTimeFactor, 1.0f);
  EXPECT_EQ(header.category, 7u);
  EXPECT_EQ(header.deferred, 0);

  // The dummy camera names no view, and so showInView must stay off. The words player-controls and
  // deferred stand alone and take no value.
  ObjectContents dummy;
  ASSERT_TRUE(ParseObjectSource("id 13\ncamera dummy player-controls deferred\n", "d.object.txt", &dummy, &error));
  EXPECT_EQ(dummy.camera->pad, zyn::kCameraPadPlayerControls);
  EXPECT_TRUE(dummy.camera->deferred);
  EXPECT_FALSE(dummy.camera->showInView);

  // The refused lines lack a kind, name one the statement doesn't take, give a view or pad out of
  // range, use an unknown word, repeat the camera line, or give a factor that isn't finite.
  for (const char* bad : {"id 1\ncamera\n", "id 1\ncamera aim\n", "id 1\ncamera free view 9\n",
                          "id 1\ncamera free pad 4\n", "id 1\ncamera free wobble\n", "id 1\ncamera free\ncamera free\n",
                          "id 1\ncamera free real-time inf\n"}) {
    ObjectContents rejected;
    EXPECT_FALSE(ParseObjectSource(bad, "x.object.txt", &rejected, &error)) << bad;
  }
}

TEST(CameraObjectSourcesTest, AnExplorationLineWritesItsWholeBlock) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 12\ncamera exploration view 0 pad 0 distance 6 height 1.2 pitch 20 radius 0.3\n",
                                "hero.object.txt", &object, &error))
      << error;
  const std::vector<uint8_t> bytes = WriteCameraData(*object.camera);
  ASSERT_EQ(bytes.size(), sizeof(zyn::CameraDataHeader) + sizeof(zyn::ExplorationCameraData));
  zyn::CameraDataHeader header;
  std::memcpy(&header, bytes.data(), sizeof header);
  EXPECT_EQ(header.kind, zyn::kCameraKindExploration);
  EXPECT_TRUE(zyn::CameraKindBlockFits(header, static_cast<uint32_t>(bytes.size())));
  // The size is the record's exact length, so a single missing byte is enough for the block not to
  // fit.
  EXPECT_FALSE(zyn::CameraKindBlockFits(header, static_cast<uint32_t>(bytes.size() - 1)));
  zyn::ExplorationCameraData body;
  std::memcpy(&body, bytes.data() + sizeof header, sizeof body);
  // The line gives one distance and one height, and both have to reach each framing key; a key
  // left out would keep other values than the line asked for.
  for (const zyn::FramingKeyData& key : body.keys) {
    EXPECT_EQ(key.distance, 6.0f);
    EXPECT_FLOAT_EQ(key.offset[2], 1.2f);
  }
  EXPECT_EQ(body.initialPitch, 20.0f);
  EXPECT_FLOAT_EQ(body.tuning.collision.pivotProbeRadius, 0.3f);
  // The distance and radius cases test the limits of the values, and pitch nan a value that is no
  // number. In the free camera's line the number is fine, but that kind has no distance.
  for (const char* bad : {"id 1\ncamera exploration distance -1\n", "id 1\ncamera exploration radius 0\n",
                          "id 1\ncamera free distance 6\n", "id 1\ncamera exploration pitch nan\n"}) {
    ObjectContents rejected;
    EXPECT_FALSE(ParseObjectSource(bad, "x.object.txt", &rejected, &error)) << bad;
  }
}

// Both kinds add a block behind the header, but each with its own settings: a bone for the one, a
// distance and a height for the other.
TEST(CameraObjectSourcesTest, BoneAndAnchoredLinesWriteTheirBlocks) {
  ObjectContents sail;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 14\ncamera bone view 1 bone 2\n", "windmill.object.txt", &sail, &error)) << error;
  const std::vector<uint8_t> boneBytes = WriteCameraData(*sail.camera);
  ASSERT_EQ(boneBytes.size(), sizeof(zyn::CameraDataHeader) + sizeof(zyn::CameraBoneCameraData));
  zyn::CameraBoneCameraData bone;
  std::memcpy(&bone, boneBytes.data() + sizeof(zyn::CameraDataHeader), sizeof bone);
  EXPECT_EQ(sail.camera->kind, zyn::kCameraKindCameraBone);
  EXPECT_EQ(bone.AttachPoint(), 2);
  // The source line says nothing about a cut filter, so this 1 is the writer's default.
  EXPECT_EQ(bone.cutFilter, 1);

  ObjectContents prop;
  ASSERT_TRUE(ParseObjectSource("id 43\ncamera anchored view 2 distance 3 height 1.5\n", "camprop.object.txt", &prop,
                                &error))
      << error;
  const std::vector<uint8_t> anchoredBytes = WriteCameraData(*prop.camera);
  ASSERT_EQ(anchoredBytes.size(), sizeof(zyn::CameraDataHeader) + sizeof(zyn::AnchoredCameraData));
  zyn::AnchoredCameraData anchored;
  std::memcpy(&anchored, anchoredBytes.data() + sizeof(zyn::CameraDataHeader), sizeof anchored);
  EXPECT_EQ(anchored.distance, 3.0f);
  EXPECT_EQ(anchored.height, 1.5f);
  EXPECT_EQ(prop.camera->viewKey, 2u);
  // A bone number of 70000 is out of range and a distance of nan is no number. The last two lines
  // swap the settings of the two kinds, and each kind refuses the other's.
  for (const char* bad : {"id 1\ncamera bone bone 70000\n", "id 1\ncamera anchored distance nan\n",
                          "id 1\ncamera bone distance 3\n", "id 1\ncamera anchored bone 2\n"}) {
    ObjectContents rejected;
    EXPECT_FALSE(ParseObjectSource(bad, "x.object.txt", &rejected, &error)) << bad;
  }
}

TEST(CameraObjectSourcesTest, TheEngineAcceptsAWrittenDefinitionOnlyWhollyInsideItsSection) {
  // The hooks are found by component key in a registry, so the lookup below depends on this call
  // having come first.
  zyn::InstallCameraDefinitionHooks();
  const zyn::ComponentDefinitionHooks* hooks =
      zyn::FindComponentDefinitionHooks(zyn::ComponentKey(zyn::kCameraComponentName));
  ASSERT_NE(hooks, nullptr);
  CameraDataSource source;
  source.realTimeFactor = 0.5f;
  // The buffer stands in for a loaded section. It is aligned to 16 so that whether a record is
  // aligned depends on its offset alone: 16 and 48 are aligned, 17 is not.
  alignas(16) uint8_t section[64] = {};
  const std::vector<uint8_t> bytes = WriteCameraData(source);
  std::memcpy(section + 16, bytes.data(), bytes.size());
  const char* why = nullptr;
  EXPECT_TRUE(hooks->fits(section + 16, section, sizeof section, &why));
  // From offset 48 just 16 bytes are left, fewer than the header needs.
  EXPECT_FALSE(hooks->fits(section + 48, section, sizeof section, &why));  // runs past the end
  EXPECT_FALSE(hooks->fits(section + 17, section, sizeof section, &why));  // misaligned
  EXPECT_FALSE(hooks->fits(nullptr, section, sizeof section, &why));
  // The record keeps its place and size, and only the factor becomes nan, so this refusal is about
  // the value and not about the bounds.
  source.realTimeFactor = std::stof("nan");
  const std::vector<uint8_t> broken = WriteCameraData(source);
  std::memcpy(section + 16, broken.data(), broken.size());
  EXPECT_FALSE(hooks->fits(section + 16, section, sizeof section, &why));
  // The registry outlives the test, so the hooks are taken out again; otherwise tests that run
  // later in the same process would still find them.
  zyn::UnregisterComponentDefinitionHooks(zyn::ComponentKey(zyn::kCameraComponentName));
}

}  // namespace
}  // namespace packer
