// The sample objects as the level uses them: every object whose body may turn dynamic also
// tests the static world geometry (first flag word bit 0x80), or it falls through walls and
// floors that are not instances of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/packer/archives/ObjectFileWriter.h"
#include "tools/packer/objects/ObjectSources.h"

namespace packer {
namespace {

constexpr uint8_t kMayBeDynamic = 0x2;
constexpr uint32_t kTestsStaticGeometry = 0x80;

TEST(SampleBodiesTest, EveryBodyThatMayTurnDynamicMeetsTheStaticGeometry) {
  const std::filesystem::path folder = std::filesystem::path(VALLORN_SOURCE_DATA_PATH) / "objects";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int dynamicBodies = 0;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    const std::string name = file.path().filename().string();
    if (!name.ends_with(".object.txt")) continue;
    std::ifstream in(file.path());
    std::stringstream text;
    text << in.rdbuf();
    ObjectContents object;
    std::string error;
    ASSERT_TRUE(ParseObjectSourceInFolder(text.str(), "objects/" + name, VALLORN_SOURCE_DATA_PATH, &object, &error))
        << error;
    if (!object.physical.has_value() || (object.physical->flags & kMayBeDynamic) == 0) continue;
    ++dynamicBodies;
    EXPECT_NE(object.flags1 & kTestsStaticGeometry, 0u) << name;
  }
  EXPECT_GT(dynamicBodies, 0);
}

}  // namespace
}  // namespace packer
