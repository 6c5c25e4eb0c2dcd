// The sample objects' load order: a render mesh or terrain block names its materials by section
// id, and the loader resolves those names only to materials already loaded, so the object file
// that loads a mesh or a terrain lists the file of each material it names before it. A material
// loaded later leaves the name null and the groups drawing with it draw nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/packer/archives/ObjectFileWriter.h"
#include "tools/packer/objects/ObjectSources.h"

namespace packer {
namespace {

const std::filesystem::path kDataFolder = VALLORN_SOURCE_DATA_PATH;
constexpr const char* kDataRoot = "pc-w\\";
constexpr const char* kSectionFileSuffix = ".drm";

std::string ReadDataFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The source file of each archive path of archives.txt.
std::map<std::string, std::string> SourcesByArchivePath() {
  std::map<std::string, std::string> sources;
  std::istringstream lines(ReadDataFile(kDataFolder / "archives.txt"));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string source, path;
    if (!(words >> source >> path) || source.starts_with('#') || source == "archive") continue;
    sources[path] = source;
  }
  return sources;
}

/// The material ids a source declares (`material ID NAME` of a material file) or names
/// (`material ID` of a mesh or terrain block).
struct SourceMaterials {
  std::set<uint32_t> declared;
  std::set<uint32_t> named;
};

SourceMaterials MaterialsOf(const std::string& source) {
  SourceMaterials materials;
  std::istringstream lines(ReadDataFile(kDataFolder / source));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string keyword, id, name;
    if (!(words >> keyword >> id) || keyword != "material") continue;
    const auto value = static_cast<uint32_t>(std::stoul(id, nullptr, 0));
    (words >> name ? materials.declared : materials.named).insert(value);
  }
  return materials;
}

TEST(SampleDependenciesTest, EveryMaterialAMeshOrTerrainNamesIsLoadedBeforeIt) {
  const std::map<std::string, std::string> sources = SourcesByArchivePath();
  ASSERT_FALSE(sources.empty());
  int named = 0;
  for (const auto& file : std::filesystem::directory_iterator(kDataFolder / "objects")) {
    const std::string name = file.path().filename().string();
    if (!name.ends_with(".object.txt")) continue;
    ObjectContents object;
    std::string error;
    ASSERT_TRUE(ParseObjectSourceInFolder(ReadDataFile(file.path()), "objects/" + name, kDataFolder.string(), &object,
                                          &error))
        << error;
    std::set<uint32_t> loaded;
    for (const std::string& dependency : object.dependencies) {
      const auto source = sources.find(kDataRoot + dependency + kSectionFileSuffix);
      ASSERT_NE(source, sources.end()) << name << ": " << dependency;
      const SourceMaterials materials = MaterialsOf(source->second);
      for (uint32_t id : materials.named) {
        ++named;
        EXPECT_TRUE(loaded.contains(id)) << name << ": " << dependency << " names material " << id
                                         << " before a file that declares it is loaded";
      }
      loaded.insert(materials.declared.begin(), materials.declared.end());
    }
  }
  EXPECT_GT(named, 0);
}

}  // namespace
}  // namespace packer
