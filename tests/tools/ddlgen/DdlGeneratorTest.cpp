#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/ddlgen/DdlGenTool.h"
#include "tools/ddlgen/DdlParser.h"

namespace vallorn::ddlgen {
namespace {

const std::filesystem::path kGoldenDir = VALLORN_DDLGEN_GOLDEN_DIR;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class DdlGeneratorGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    outDir_ = std::filesystem::temp_directory_path() /
              ("ddlgen-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(outDir_);
  }
  void TearDown() override { std::filesystem::remove_all(outDir_); }

  std::filesystem::path outDir_;
};

// The emitted classes of a small definition match the reviewed sources word for word:
// dataset fields in ASCII order (m_NPCisAttacker first), records in declaration order, the
// game's record class included from game/net, arrays written without a count.
TEST_F(DdlGeneratorGolden, SmallDefinitionMatchesTheReviewedSources) {
  std::string error;
  ASSERT_TRUE(GenerateDdlSources({kGoldenDir / "Shapes.ddl", kGoldenDir / "Sample.ddl"}, outDir_, error)) << error;
  for (const char* name : {"Shapes_DDL.h", "Shapes_DDL.cpp", "Sample_DDL.h", "Sample_DDL.cpp"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadFile(outDir_ / name), ReadFile(kGoldenDir / (std::string(name) + ".golden")));
  }
}

TEST_F(DdlGeneratorGolden, UnchangedOutputKeepsItsTimeStamp) {
  std::string error;
  const std::vector<std::filesystem::path> files = {kGoldenDir / "Shapes.ddl"};
  ASSERT_TRUE(GenerateDdlSources(files, outDir_, error)) << error;
  const auto header = outDir_ / "Shapes_DDL.h";
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  std::filesystem::last_write_time(header, old);
  ASSERT_TRUE(GenerateDdlSources(files, outDir_, error)) << error;
  EXPECT_EQ(std::filesystem::last_write_time(header), old);
}

TEST_F(DdlGeneratorGolden, RefusedFileWritesNothingAndNamesIt) {
  std::string error;
  EXPECT_FALSE(GenerateDdlSources({kGoldenDir / "Missing.ddl"}, outDir_, error));
  EXPECT_NE(error.find("Missing.ddl: cannot be read"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(outDir_));
}

TEST(DdlParser, RefusesIllFormedFilesNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"record A\n  float m_x\n", "Bad.ddl:1: 'A' has no 'end'"},
      {"record A\n  float m_x\nrecord B\n", "Bad.ddl:3: 'A' has no 'end'"},
      {"\n\nstruct A\n", "Bad.ddl:3: expected 'uses', 'record' or 'dataset', found 'struct'"},
      {"record A\n  quad m_x\nend\n", "Bad.ddl:2: unknown type 'quad'"},
      {"record A\n  A m_self\nend\n", "Bad.ddl:2: unknown type 'A'"},
      {"dataset D\n  float m_x\nend\ndataset E\n  D m_d\nend\n", "Bad.ddl:5: unknown type 'D'"},
      {"record A\n  float m_x\n  int32 m_x\nend\n", "Bad.ddl:3: field 'm_x' is declared twice"},
      {"record A\n  float m_x\nend\nrecord A\n  float m_y\nend\n", "Bad.ddl:4: 'A' is declared twice"},
      {"record A\nend\n", "Bad.ddl:2: 'A' has no fields"},
      {"record A fast\n  float m_x\nend\n", "Bad.ddl:1: unknown property 'fast' of record 'A'"},
      {"record A unreliable\n  float m_x\nend\n", "Bad.ddl:1: unknown property 'unreliable' of record 'A'"},
      {"dataset D constant constant\n  float m_x\nend\n", "Bad.ddl:1: property 'constant' given twice"},
      {"record A\n  float m_x[0]\nend\n", "Bad.ddl:2: array length of 'm_x[0]' must be 1 to 4096"},
      {"record A\n  float m_x[3\nend\n", "Bad.ddl:2: malformed array length in 'm_x[3'"},
      {"record A\n  float m_x[2a]\nend\n", "Bad.ddl:2: array length of 'm_x[2a]' must be 1 to 4096"},
      {"record A\n  float 9x\nend\n", "Bad.ddl:2: '9x' is not a field name"},
      {"record A\n  float m_x m_y\nend\n", "Bad.ddl:2: a field is a type and a name"},
      {"uses Nothing\n", "Bad.ddl:1: unknown file 'Nothing'"},
      {"record\n", "Bad.ddl:1: 'record' needs a name"},
      {"record A\n  membervector<int32> m_v[2]\nend\n", "Bad.ddl:2: a container cannot be an array"},
      {"record A\n  memberlist<int16> m_v\nend\n", "Bad.ddl:2: unknown type 'memberlist<int16>'"},
      {"record A\n  qvector<int32> m_v\nend\n", "Bad.ddl:2: unknown type 'qvector<int32>'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseDdl(c.text, "Bad", {}).error, c.error);
  }
}

TEST(DdlParser, ReadsDeclarationsInOrderWithCommentsAndUses) {
  const DdlFile shapes = ParseDdl("record Point\n  float m_x\nend\n", "Shapes", {}).file;
  const DdlParseResult result = ParseDdl(
      "# header\nuses Shapes\n\ndataset D concrete basic_update_protocol  # trailing\n"
      "  Point m_where\n  uint64 m_words[5]\n  bool m_b\nend",
      "Uses", {shapes});
  ASSERT_EQ(result.error, "");
  ASSERT_EQ(result.file.types.size(), 1u);
  const DdlType& dataset = result.file.types[0];
  EXPECT_EQ(dataset.kind, DdlKind::kDataSet);
  EXPECT_EQ(dataset.properties, (std::vector<std::string>{"concrete", "basic_update_protocol"}));
  ASSERT_EQ(dataset.fields.size(), 3u);
  EXPECT_EQ(dataset.fields[0].type, "Point");
  EXPECT_EQ(dataset.fields[1].arrayLength, 5u);
  EXPECT_EQ(dataset.fields[2].line, 7);
  EXPECT_EQ(result.file.uses, std::vector<std::string>{"Shapes"});
}

}  // namespace
}  // namespace vallorn::ddlgen
