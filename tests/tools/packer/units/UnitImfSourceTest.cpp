// A unit source's placed level geometry: the level model entries its file carries, the IMF
// records that name them, and the files the unit's file waits for.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/instance/units/UnitImfRecord.h"
#include "engine/render/resources/RenderSections.h"
#include "engine/world/imf/ImfModelResources.h"
#include "tools/packer/PackToolConverters.h"
#include "tools/packer/archives/SectionFileReader.h"
#include "tools/packer/materials/MaterialWriter.h"
#include "tools/packer/units/UnitRecordsWriter.h"

namespace unit_imf_source {
namespace {

// Two entries and two records cover the long and the short form of each line: 0x5101 has a fade
// range, and its record a turn of 90 degrees and part 0, while 0x5102 leaves all of these to their
// defaults. The tests below check the numbers given here.
constexpr char kSource[] =
    "id 3\npart deck\n"
    "dependency models\\post\n"
    "imf-model 0x5101 0x1203 30 40\n"
    "imf-model 0x5102 0x1204\n"
    "imf 0x5101 1 2 3 90 0\n"
    "imf 0x5102 4 5 6\n";

// Copies a value out of packed bytes, where it may lie at an unaligned offset. The type must be
// trivially copyable, and the caller must make sure that the bytes reach far enough.
template <typename T>
T At(const std::vector<uint8_t>& bytes, size_t offset) {
  T value;
  memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

TEST(UnitImfSourceTest, ImfLinesPlaceRecordsOfTheEntriesTheUnitsFileCarries) {
  packer::UnitSource unit;
  std::string error;
  ASSERT_TRUE(packer::ParseUnitSource(kSource, "u.unit.txt", &unit, &error)) << error;
  ASSERT_EQ(unit.imfs.size(), 2u);
  const packer::ImfSource& turned = unit.imfs[0];
  EXPECT_EQ(turned.modelKey, 0x5101u);
  // Parts count from 0 in the order of the source, so this is deck.
  EXPECT_EQ(turned.part, 0);
  EXPECT_NEAR(turned.matrix[0], 0.0f, 1e-6f);  // the x axis turned a quarter about z
  // For 90 degrees the cosine is 0 and the sine 1, which gives 0, 1 in the first row and -1 at the
  // start of the second. The tolerance is there because the cosine of a quarter turn doesn't come
  // out as an exact zero in floating point.
  EXPECT_NEAR(turned.matrix[1], 1.0f, 1e-6f);
  EXPECT_NEAR(turned.matrix[4], -1.0f, 1e-6f);
  // The position is kept in elements 12 to 14, straight from the line's 1 2 3, so it can be
  // compared exactly.
  EXPECT_EQ(turned.matrix[12], 1.0f);
  EXPECT_EQ(turned.matrix[14], 3.0f);
  EXPECT_EQ(unit.imfs[1].part, -1) << "the default part";
  EXPECT_EQ(unit.imfs[1].matrix[0], 1.0f);

  // The records as the unit's data holds them.
  packer::ByteLayout out;
  const packer::UnitRecordListOffsets at = packer::AppendUnitRecordLists(out, {}, unit.imfs);
  // The list field is filled in by a pointer, so the first record is found through the pointer
  // whose offset is that field. The 0 stays if there is none, and the check after the loop stops
  // the test before it reads from a wrong place.
  uint32_t record = 0;
  for (const packer::RecordPointer& pointer : out.pointers)
    if (pointer.offset == at.imfList) record = pointer.target;
  ASSERT_NE(record, 0u);
  EXPECT_EQ(At<uint32_t>(out.bytes, record + offsetof(zyn::UnitImfRecord, modelKey)), 0x5101u);
  // Element 13 of the matrix is the y position, 2 in the record's line.
  EXPECT_EQ(At<float>(out.bytes, record + offsetof(zyn::UnitImfRecord, matrix) + 13 * sizeof(float)), 2.0f);
  EXPECT_EQ(At<float>(out.bytes, record + offsetof(zyn::UnitImfRecord, scale)), 1.0f);
  // The line says nothing about scale, level of detail or collision material, so these are the
  // defaults the writer stores.
  EXPECT_EQ(At<int8_t>(out.bytes, record + offsetof(zyn::UnitImfRecord, lodFar)), zyn::UnitImfRecord::kOwnLod);
  EXPECT_EQ(At<int32_t>(out.bytes, record + offsetof(zyn::UnitImfRecord, collisionMaterial)), -1);
  EXPECT_EQ(At<int32_t>(out.bytes, record + offsetof(zyn::UnitImfRecord, part)), 0);

  // The file: the entries as shader library data entries naming their render models, and
  // the dependency that loads those models first.
  std::vector<uint8_t> bytes;
  // The array's size includes the terminating zero, which must not become part of the source text.
  ASSERT_TRUE(packer::ConvertSource("u.unit.txt", std::vector<uint8_t>(kSource, kSource + sizeof kSource - 1), &bytes,
                                    &error))
      << error;
  packer::SectionFileContents file;
  ASSERT_TRUE(packer::ReadSectionFile(bytes, &file, &error)) << error;
  ASSERT_EQ(file.dependencies, std::vector<std::string>{"models\\post"});
  // The two entries follow the first section in the order of their lines: 0x5101 at index 1 and
  // 0x5102 at index 2.
  ASSERT_EQ(file.sections.size(), 3u);
  const packer::SectionFileSection& entry = file.sections[1];
  EXPECT_EQ(entry.type, packer::kShaderLibSectionType);
  EXPECT_EQ(entry.param, zyn::ShaderLibSection::kDataEntryParam);
  EXPECT_EQ(entry.id, 0x5101u);
  ASSERT_EQ(entry.relocations.resourcePointers.size(), 1u);
  // In the file the model field holds the render model's id, 0x1203, as the line gave it.
  EXPECT_EQ(At<uint32_t>(entry.data, offsetof(zyn::ImfModelResourceEntry, model)), 0x1203u);
  const auto fade = At<zyn::ImfLodEntry>(entry.data, offsetof(zyn::ImfModelResourceEntry, lods));
  EXPECT_EQ(fade.fadeOutStart, 30.0f);
  EXPECT_EQ(fade.fadeOutEnd, 40.0f);
  const auto never = At<zyn::ImfLodEntry>(file.sections[2].data, offsetof(zyn::ImfModelResourceEntry, lods));
  EXPECT_GT(never.fadeOutEnd, 1e30f) << "an entry without a fade is never faded out";
}

TEST(UnitImfSourceTest, BrokenImfLinesAreRefused) {
  // The entry lines fail on a zero key or model, a fade start without an end, an end before its
  // start, a word too many and a key given twice. The record lines fail on a missing coordinate, a
  // zero key, a turn that isn't a number, and a part the unit lacks: part 0 without any part line,
  // or part 1 when deck is the only one.
  for (const char* text :
       {"id 3\nimf-model 0 0x1203\n", "id 3\nimf-model 1 0\n", "id 3\nimf-model 1 2 40\n",
        "id 3\nimf-model 1 2 40 30\n", "id 3\nimf-model 1 2 30 40 50\n", "id 3\nimf-model 1 2\nimf-model 1 3\n",
        "id 3\nimf 1 2 3\n", "id 3\nimf 0 1 2 3\n", "id 3\nimf 1 2 3 4 east\n", "id 3\nimf 1 2 3 4 0 0\n",
        "id 3\npart deck\nimf 1 2 3 4 0 1\n", "id 3\npart deck\nimf 1 2 3 4 0 0 extra\n", "id 3\ndependency\n",
        "id 3\ndependency a b\n"}) {
    packer::UnitSource refused;
    std::string error;
    EXPECT_FALSE(packer::ParseUnitSource(text, "u.unit.txt", &refused, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

// A file that can't be opened gives an empty text, not an error, so a missing file shows up only
// in the checks that use its contents.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The source file of each packed path of archives.txt.
std::map<std::string, std::string> SourcesByPackedPath(const std::filesystem::path& data) {
  std::map<std::string, std::string> sources;
  std::istringstream lines(ReadText(data / "archives.txt"));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string source, path;
    // Lines with fewer than two words are skipped, as are those whose first word starts with '#'.
    // If a packed path is listed twice, the later line wins.
    if ((words >> source >> path) && !source.starts_with('#')) sources[path] = source;
  }
  return sources;
}

/// The render model id a mesh source declares ("id N"), or 0.
uint32_t MeshIdOf(const std::string& text) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string keyword, id;
    // Base 0 lets the id be written in decimal or with 0x. The first "id" line decides, and the
    // rest of the text isn't read.
    if ((words >> keyword >> id) && keyword == "id") return static_cast<uint32_t>(std::stoul(id, nullptr, 0));
  }
  return 0;
}

// The sample units' IMF records name entries of their own unit, and each entry's render model
// is declared by a mesh the unit's file waits for: loaded before the entry, which the loader
// resolves to it.
TEST(UnitImfSourceTest, TheSampleUnitsRecordsDrawModelsTheirFilesWaitFor) {
  const std::filesystem::path data = VALLORN_SOURCE_DATA_PATH;
  const std::map<std::string, std::string> sources = SourcesByPackedPath(data);
  uint32_t records = 0;
  // Every file in the folder is taken for a unit source. The order of the files is unspecified, so
  // the sets below are built anew for each unit and only the sum of records is carried over.
  for (const auto& file : std::filesystem::directory_iterator(data / "units")) {
    const std::string name = file.path().filename().string();
    packer::UnitSource unit;
    std::string error;
    ASSERT_TRUE(packer::ParseUnitSource(ReadText(file.path()), name, &unit, &error)) << error;
    std::set<uint32_t> loadedModels;
    for (const std::string& dependency : unit.dependencies) {
      // The dependency is written without the platform folder and the ending that archives.txt
      // uses: "models\post" is looked up as "pc-w\models\post.drm".
      const auto source = sources.find("pc-w\\" + dependency + ".drm");
      ASSERT_NE(source, sources.end()) << name << ": " << dependency;
      // Dependencies on other kinds of source must be listed as well, but they declare no render
      // model.
      if (source->second.ends_with(".mesh.txt")) loadedModels.insert(MeshIdOf(ReadText(data / source->second)));
    }
    std::set<uint32_t> keys;
    for (const packer::ImfModelEntrySource& entry : unit.imfModels) {
      EXPECT_EQ(loadedModels.count(entry.model), 1u) << name << ": entry " << entry.key;
      keys.insert(entry.key);
    }
    // The keys are those of this unit alone, so a record that names another unit's entry fails.
    for (const packer::ImfSource& record : unit.imfs) EXPECT_EQ(keys.count(record.modelKey), 1u) << name;
    records += static_cast<uint32_t>(unit.imfs.size());
  }
  // Without this the test would pass on sample units that hold no records at all.
  EXPECT_GT(records, 0u) << "the sample level places level geometry";
}

}  // namespace
}  // namespace unit_imf_source
