/*
 * Converts small unit sources to section files, reads them back with ReadSectionFile and checks
 * the sections their lines became. Graph and texture lines name further source files, so those
 * tests first write them into a temporary folder and pass it to ConvertUnitSource. Camera data and
 * camera shake lines hold all their values themselves and are converted with an empty folder. In
 * each test the checked sections follow a first one at index 0, in the order of their lines. Each
 * test ends with lines that must be refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/camera/CameraData.h"
#include "engine/camera/shake/CameraShakeRecord.h"
#include "game/actiongraph/ActionGraphData.h"
#include "tests/engine/file/ArchiveTestSupport.h"
#include "tools/packer/PackToolConverters.h"
#include "tools/packer/archives/SectionFileReader.h"

namespace unitgraphs {
namespace {

// An output stream doesn't create missing folders, so the parent is made first. The temporary
// stream closes at the end of its statement, and the converter can read the file right after this
// returns.
void Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A unit's graph lines become design-data sections of its file, the first one named by the
// unit settings' action graph id.
TEST(UnitGraphSourceTest, GraphLinesBecomeDesignDataSections) {
  zyn::test::DiskFolder disk;
  const std::string folder = disk.folder.Path();
  // The name in a graph line is looked up as graphs/NAME.graph.txt under the source folder, so
  // these paths must match the unit source below. The subgraph line names its graph by id, 9,
  // which is the id the unit gives to inner.
  Write(std::filesystem::path(folder) / "graphs/main.graph.txt", "node 0\nsubgraph 9\n");
  Write(std::filesystem::path(folder) / "graphs/inner.graph.txt", "exposed 1 0\nnode 0\nlink -1 0 0 0\n");
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(packer::ConvertUnitSource("id 3\ngraph 8 main\ngraph 9 inner\n", "u.unit.txt", folder, &bytes, &error))
      << error;
  packer::SectionFileContents file;
  ASSERT_TRUE(packer::ReadSectionFile(bytes, &file, &error)) << error;
  // Two graph lines make two sections after the first, and the accesses to index 1 and 2 below
  // rely on this count.
  ASSERT_EQ(file.sections.size(), 3u);
  const packer::SectionFileSection& main = file.sections[1];
  EXPECT_EQ(main.type, 7);
  EXPECT_EQ(main.id, 8u);
  // The size is checked before the header is copied out of the section's bytes, since the copy
  // itself checks nothing.
  ASSERT_GE(main.data.size(), sizeof(zyn::ActionGraphDataHeader));
  zyn::ActionGraphDataHeader header;
  memcpy(&header, main.data.data(), sizeof header);
  // The sub-graph counts as a node, so "node 0" and "subgraph 9" together give 2.
  EXPECT_EQ(header.nodeCount, 2u);
  EXPECT_FALSE(main.relocations.internalPointers.empty()) << "the node records and the sub-graph record";
  EXPECT_EQ(file.sections[2].id, 9u);

  EXPECT_FALSE(packer::ConvertUnitSource("id 3\ngraph 8 missing\n", "u.unit.txt", folder, &bytes, &error));
  // The error has to name the path that was tried, not just the graph's name.
  EXPECT_NE(error.find("graphs/missing.graph.txt"), std::string::npos) << error;
  // The graph main exists, so the id 0 alone is the reason for the refusal.
  EXPECT_FALSE(packer::ConvertUnitSource("id 3\ngraph 0 main\n", "u.unit.txt", folder, &bytes, &error));
  const std::string withGraph = "id 3\ngraph 8 main\n";
  EXPECT_FALSE(packer::ConvertSource("u.unit.txt", std::vector<uint8_t>(withGraph.begin(), withGraph.end()), &bytes,
                                     &error))
      << "a unit with graphs is packed through the manifest, which knows the folder";
  EXPECT_NE(error.find("source folder"), std::string::npos) << error;
}

// A unit's texture lines become render-resource sections of the texture kind holding the
// "PCD9" bytes of the texture source; a missing source or a zero id is refused.
TEST(UnitGraphSourceTest, TextureLinesBecomeRenderResourceSections) {
  zyn::test::DiskFolder disk;
  const std::string folder = disk.folder.Path();
  Write(std::filesystem::path(folder) / "textures/stone.texture.txt", "size 8 4\nformat code 21\nlevels 1\n");
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(packer::ConvertUnitSource("id 3\ntexture 77 stone\n", "u.unit.txt", folder, &bytes, &error)) << error;
  packer::SectionFileContents file;
  ASSERT_TRUE(packer::ReadSectionFile(bytes, &file, &error)) << error;
  ASSERT_EQ(file.sections.size(), 2u);
  const packer::SectionFileSection& texture = file.sections[1];
  EXPECT_EQ(texture.type, 5);
  EXPECT_EQ(texture.subType, 5);
  EXPECT_EQ(texture.id, 77u);
  // The pixels follow 28 bytes of header: 8 by 4 pixels at four bytes each are 128 bytes, 156 in
  // all.
  ASSERT_EQ(texture.data.size(), 28u + 8 * 4 * 4);
  EXPECT_EQ(std::memcmp(texture.data.data(), "PCD9", 4), 0);

  EXPECT_FALSE(packer::ConvertUnitSource("id 3\ntexture 78 missing\n", "u.unit.txt", folder, &bytes, &error));
  EXPECT_NE(error.find("textures/missing.texture.txt"), std::string::npos) << error;
  EXPECT_FALSE(packer::ConvertUnitSource("id 3\ntexture 0 stone\n", "u.unit.txt", folder, &bytes, &error));
  const std::string withTexture = "id 3\ntexture 77 stone\n";
  // ConvertSource takes no folder, so it can't find the texture's source and must refuse the unit,
  // as it does one with graphs.
  EXPECT_FALSE(packer::ConvertSource("u.unit.txt", std::vector<uint8_t>(withTexture.begin(), withTexture.end()),
                                     &bytes, &error));
}

// A unit's camera data lines become design-data sections under their ids, in the camera data
// format; a line without an id or with an unknown kind is refused.
TEST(UnitGraphSourceTest, CameraDataLinesBecomeDesignDataSections) {
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(packer::ConvertUnitSource("id 3\ncameradata 4850 exploration distance 9 height 2\n", "u.unit.txt", "",
                                        &bytes, &error))
      << error;
  packer::SectionFileContents file;
  ASSERT_TRUE(packer::ReadSectionFile(bytes, &file, &error)) << error;
  ASSERT_EQ(file.sections.size(), 2u);
  EXPECT_EQ(file.sections[1].type, 7);
  EXPECT_EQ(file.sections[1].id, 4850u);
  zyn::CameraDataHeader header;
  ASSERT_GE(file.sections[1].data.size(), sizeof header);
  memcpy(&header, file.sections[1].data.data(), sizeof header);
  // The word "exploration" in the line selects the kind that the header stores as a number.
  EXPECT_EQ(header.kind, static_cast<uint32_t>(zyn::kCameraKindExploration));
  EXPECT_FALSE(packer::ConvertUnitSource("id 3\ncameradata 0 dummy\n", "u.unit.txt", "", &bytes, &error));
  EXPECT_FALSE(packer::ConvertUnitSource("id 3\ncameradata 9 sideways\n", "u.unit.txt", "", &bytes, &error));
}

// A unit's camera-shake lines become design-data sections under their ids that the engine's
// reader takes, their turns on a spring; an unknown option or a missing id is refused.
TEST(UnitGraphSourceTest, CameraShakeLinesBecomeDesignDataSections) {
  std::vector<uint8_t> bytes;
  std::string error;
  // The options come in pairs of a name and a value, after the id.
  ASSERT_TRUE(packer::ConvertUnitSource("id 3\ncamerashake 4940 roll 1.5 yaw 1 fadein 0.3 fadeout 1\n", "u.unit.txt",
                                        "", &bytes, &error))
      << error;
  packer::SectionFileContents file;
  ASSERT_TRUE(packer::ReadSectionFile(bytes, &file, &error)) << error;
  ASSERT_EQ(file.sections.size(), 2u);
  EXPECT_EQ(file.sections[1].type, 7);
  EXPECT_EQ(file.sections[1].id, 4940u);
  const char* problem = nullptr;
  // The engine's own reader takes the packed bytes, so a change of the record's layout on one side
  // only shows up here. When it refuses them, `problem` carries the reason into the failure
  // message.
  const zyn::CameraShakeRecord* shake =
      zyn::ReadCameraShakeRecord(file.sections[1].data.data(), file.sections[1].data.size(), &problem);
  ASSERT_NE(shake, nullptr) << problem;
  // Roll is stored as the turn about y and yaw as the turn about z; the two different amplitudes
  // would expose a swap.
  EXPECT_FLOAT_EQ(shake->rotation[zyn::CameraShakeRecord::kRotationY].amplitude, 1.5f) << "roll";
  EXPECT_FLOAT_EQ(shake->rotation[zyn::CameraShakeRecord::kRotationZ].amplitude, 1.0f) << "yaw";
  // The line sets no spring, so the converter has to supply a stiffness above zero by itself.
  EXPECT_GT(shake->rotationSpring.stiffness, 0.0f);
  EXPECT_FLOAT_EQ(shake->fadeIn, 0.3f);
  EXPECT_FLOAT_EQ(shake->fadeOut, 1.0f);
  // The three refusals are an id of 0, an option that doesn't exist, and a known option without
  // its value.
  EXPECT_FALSE(packer::ConvertUnitSource("id 3\ncamerashake 0 roll 1\n", "u.unit.txt", "", &bytes, &error));
  EXPECT_FALSE(packer::ConvertUnitSource("id 3\ncamerashake 9 wobble 1\n", "u.unit.txt", "", &bytes, &error));
  EXPECT_FALSE(packer::ConvertUnitSource("id 3\ncamerashake 9 roll\n", "u.unit.txt", "", &bytes, &error));
}

}  // namespace
}  // namespace unitgraphs
