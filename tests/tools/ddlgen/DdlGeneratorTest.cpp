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
// game's record class included from its file's game folder and a base class from that of
// the file declaring it (Ship in Fleet's), arrays written without a count, neighbouring
// numbers, bools and arrays of them laid out in one block and appended at once; classes with
// their datasets numbered by member name after the base's (Flagship's m_dsFlag is 4), ids
// counting every class a file sees (Flagship: counter + 2), method ids in name order,
// actions first, stubs writing each argument, dispatch refusing arguments cut short; queue
// and qBuffer fields (a byte value, 16-bit count) whose counts the check reads before
// anything is applied; a class over one of the
// same file (Escort) in a header of its own; an extrapolated dataset (Wake) in its wrapper
// with the Legacy protocol, its fields as model channels, refreshed and housekept, and its
// update found before the plain datasets' (the whole object's update out of line).
TEST_F(DdlGeneratorGolden, SmallDefinitionMatchesTheReviewedSources) {
  std::string error;
  ASSERT_TRUE(GenerateDdlSources({kGoldenDir / "Shapes.ddl", kGoldenDir / "Sample.ddl", kGoldenDir / "Fleet.ddl",
                                  kGoldenDir / "Armada.ddl"},
                                 outDir_, error))
      << error;
  EXPECT_FALSE(std::filesystem::exists(outDir_ / "Sample_DO.h")) << "a file without classes has no class header";
  for (const char* name : {"Shapes_DDL.h", "Shapes_DDL.cpp", "Sample_DDL.h", "Sample_DDL.cpp", "Fleet_DDL.h",
                           "Fleet_DDL.cpp", "Fleet_DO.h", "Armada_DDL.h", "Armada_DDL.cpp", "Armada_DO.h", "Armada_DO_Escort.h"}) {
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

// The generated code includes a game class from the folder of the file that declares it, so
// a file the game completes names its folder; one that does not is refused and nothing is
// written. A file of concrete declarations alone needs none.
TEST_F(DdlGeneratorGolden, AFileTheGameCompletesWithoutItsFolderIsRefused) {
  const std::filesystem::path definitions = outDir_ / "definitions";
  std::filesystem::create_directories(definitions);
  std::ofstream(definitions / "Plain.ddl") << "record Mark concrete\n  int8 m_value\nend\n";
  std::ofstream(definitions / "Homeless.ddl") << "record Mark2 concrete\n  int8 m_value\nend\n"
                                               << "doclass Drifter : RootDO\nend\n";
  const std::filesystem::path generated = outDir_ / "generated";
  std::string error;
  ASSERT_TRUE(GenerateDdlSources({definitions / "Plain.ddl"}, generated, error)) << error;
  std::filesystem::remove_all(generated);
  EXPECT_FALSE(GenerateDdlSources({definitions / "Plain.ddl", definitions / "Homeless.ddl"}, generated, error));
  EXPECT_EQ(error, "Homeless.ddl: the game supplies 'Drifter', but the file names no 'gamefolder'");
  EXPECT_FALSE(std::filesystem::exists(generated));
}

TEST(DdlParser, RefusesIllFormedFilesNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"record A\n  float m_x\n", "Bad.ddl:1: 'A' has no 'end'"},
      {"record A\n  float m_x\nrecord B\n", "Bad.ddl:3: 'A' has no 'end'"},
      {"\n\nstruct A\n", "Bad.ddl:3: expected 'uses', 'record', 'dataset', 'doclass', 'type' or 'instance', found 'struct'"},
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
      // Queues hold numbers or handles, and are no arrays.
      {"record P\n  int8 m_x\nend\nrecord A\n  qvector<P> m_v\nend\n", "Bad.ddl:5: unknown type 'qvector<P>'"},
      {"record A\n  qlist<string> m_v\nend\n", "Bad.ddl:2: unknown type 'qlist<string>'"},
      {"record A\n  qvector<int32> m_v[2]\nend\n", "Bad.ddl:2: a container cannot be an array"},
      {"record A\n  qBuffer m_b[2]\nend\n", "Bad.ddl:2: a container cannot be an array"},
      // A record holding a qBuffer has no fixed wire size: no container element.
      {"record B\n  qBuffer m_b\nend\nrecord A\n  membervector<B> m_v\nend\n",
       "Bad.ddl:5: unknown type 'membervector<B>'"},
      // Elements have a fixed wire size: no record holding a string.
      {"record S\n  string m_s\nend\nrecord A\n  membervector<S> m_v\nend\n",
       "Bad.ddl:5: unknown type 'membervector<S>'"},
      // An extrapolated dataset's fields are the model's channels: at most four numbers.
      {"dataset E extrapolation_filter\n  float m_x\n  uint32 m_n\nend\n",
       "Bad.ddl:3: a field of an extrapolated dataset is a float, an int16 or an int8"},
      {"dataset E extrapolation_filter\n  float m_x[2]\nend\n",
       "Bad.ddl:2: a field of an extrapolated dataset is a float, an int16 or an int8"},
      {"dataset E extrapolation_filter\n  float m_a\n  float m_b\n  float m_c\n  float m_d\n  float m_e\nend\n",
       "Bad.ddl:7: an extrapolated dataset has at most 4 fields"},
      {"record R extrapolation_filter\n  float m_x\nend\n",
       "Bad.ddl:1: unknown property 'extrapolation_filter' of record 'R'"},
      // A type the game supplies is named once, and serves only as a container element.
      {"type\n", "Bad.ddl:1: 'type' takes one name"},
      {"type P\nrecord P\n  float m_x\nend\n", "Bad.ddl:2: 'P' is declared twice"},
      {"type P\nrecord A\n  P m_p\nend\n", "Bad.ddl:3: unknown type 'P'"},
      // The game's folder is an include path of plain names, never one that climbs out of
      // the include root or starts at the file system's.
      {"gamefolder\n", "Bad.ddl:1: 'gamefolder' takes one folder of names joined by '/', such as game/net/objects"},
      {"gamefolder game/net extra\n",
       "Bad.ddl:1: 'gamefolder' takes one folder of names joined by '/', such as game/net/objects"},
      {"gamefolder ../game\n",
       "Bad.ddl:1: 'gamefolder' takes one folder of names joined by '/', such as game/net/objects"},
      {"gamefolder /usr/include\n",
       "Bad.ddl:1: 'gamefolder' takes one folder of names joined by '/', such as game/net/objects"},
      {"gamefolder game//net\n",
       "Bad.ddl:1: 'gamefolder' takes one folder of names joined by '/', such as game/net/objects"},
      {"gamefolder game/net/\n",
       "Bad.ddl:1: 'gamefolder' takes one folder of names joined by '/', such as game/net/objects"},
      {"gamefolder game/./net\n",
       "Bad.ddl:1: 'gamefolder' takes one folder of names joined by '/', such as game/net/objects"},
      {"gamefolder game/net\ngamefolder game/net\n", "Bad.ddl:2: 'gamefolder' given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseDdl(c.text, "Bad", {}).error, c.error);
  }
}

TEST(DdlParser, RefusesIllFormedClassesNamingTheLine) {
  const DdlFile base = ParseDdl("dataset D\n  float m_x\nend\ndoclass B : RootDO\nend\n", "Base", {}).file;
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"doclass K\nend\n", "Bad.ddl:1: a class is 'doclass NAME : BASE [properties]'"},
      {"doclass K : Nowhere\nend\n", "Bad.ddl:1: unknown base class 'Nowhere'"},
      // A base of the same file comes before the class over it.
      {"doclass L : K\nend\ndoclass K : RootDO\nend\n", "Bad.ddl:1: unknown base class 'K'"},
      {"doclass K : RootDO shiny\nend\n", "Bad.ddl:1: unknown property 'shiny' of doclass 'K'"},
      {"doclass K : RootDO\n", "Bad.ddl:1: 'K' has no 'end'"},
      {"uses Base\ndoclass K : B\n  dataset E m_dsE\nend\n", "Bad.ddl:3: unknown dataset 'E'"},
      {"uses Base\ndoclass K : B\n  dataset D m_ds\n  dataset D m_ds\nend\n", "Bad.ddl:4: member 'm_ds' is declared twice"},
      {"doclass K : RootDO\n  rmc Steer()\nend\n", "Bad.ddl:2: a remote method's name begins with 'RMC_'"},
      {"doclass K : RootDO\n  action RMC_Go()\nend\n", "Bad.ddl:2: an action's name has no 'RMC_'"},
      {"doclass K : RootDO\n  rmc RMC_Go(int8)\nend\n", "Bad.ddl:2: a parameter is 'TYPE name' or 'TYPE name[LENGTH]'"},
      {"doclass K : RootDO\n  rmc RMC_Go(string s[2])\nend\n",
       "Bad.ddl:2: an array parameter holds a fixed-size scalar type"},
      {"doclass K : RootDO\n  rmc RMC_Go(uint64 u[0])\nend\n", "Bad.ddl:2: array length of 'u[0]' must be 1 to 4096"},
      {"instance membervector<quad>\n", "Bad.ddl:1: 'membervector<quad>' names no container of a type the file sees"},
      {"instance qvector<string>\n", "Bad.ddl:1: 'qvector<string>' names no container of a type the file sees"},
      {"instance membervector<D>\n", "Bad.ddl:1: 'membervector<D>' names no container of a type the file sees"},
      {"instance\n", "Bad.ddl:1: 'instance' takes one container type"},
      {"doclass K : RootDO\n  rmc RMC_Go(quad q)\nend\n", "Bad.ddl:2: unknown type 'quad'"},
      {"doclass K : RootDO\n  rmc RMC_Go(int8 a, int8 a)\nend\n", "Bad.ddl:2: parameter 'a' is declared twice"},
      {"doclass K : RootDO\n  rmc RMC_Go int8 a\nend\n", "Bad.ddl:2: a method is 'NAME(TYPE name, ...)'"},
      {"doclass K : RootDO\n  rmc RMC_Go() -> quad\nend\n", "Bad.ddl:2: unknown result type 'quad'"},
      {"doclass K : RootDO\n  action Go() -> int8\nend\n",
       "Bad.ddl:2: after the parameters only '-> TYPE', 'nostub' and 'withcall' of a remote method"},
      {"doclass K : RootDO\n  rmc RMC_Go() sideways\nend\n",
       "Bad.ddl:2: after the parameters only '-> TYPE', 'nostub' and 'withcall' of a remote method"},
      {"doclass K : RootDO\n  rmc RMC_Go() -> qBuffer\nend\n", "Bad.ddl:2: unknown result type 'qBuffer'"},
      {"doclass K : RootDO\n  rmc RMC_Go(qvector<string> s)\nend\n", "Bad.ddl:2: unknown type 'qvector<string>'"},
      {"doclass K : RootDO\n  rmc RMC_Go()\n  rmc RMC_Go()\nend\n", "Bad.ddl:3: method 'RMC_Go' is declared twice"},
      {"doclass K : RootDO\n  float m_x\nend\n",
       "Bad.ddl:2: expected 'dataset', 'rmc', 'action' or 'end' in doclass 'K', found 'float'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseDdl(c.text, "Bad", {base}).error, c.error);
  }
}

TEST(DdlParser, ReadsClassesWithTheirMembersAndMethods) {
  const DdlParseResult result = ParseDdl(
      "dataset D\n  float m_x\nend\ndoclass K : RootDO wellknown\n  dataset D m_dsD\n"
      "  rmc RMC_Go(int8 a, string b) -> uint16\n  rmc RMC_Stop() withcall\n  action Wave( bool up )\nend\n",
      "Classes", {});
  ASSERT_EQ(result.error, "");
  ASSERT_EQ(result.file.classes.size(), 1u);
  const DdlClass& type = result.file.classes[0];
  EXPECT_EQ(type.base, "RootDO");
  EXPECT_TRUE(type.HasProperty("wellknown"));
  ASSERT_EQ(type.datasets.size(), 1u);
  EXPECT_EQ(type.datasets[0].name, "m_dsD");
  ASSERT_EQ(type.rmcs.size(), 2u);
  ASSERT_EQ(type.rmcs[0].parameters.size(), 2u);
  EXPECT_EQ(type.rmcs[0].parameters[1].type, "string");
  EXPECT_EQ(type.rmcs[0].returnType, "uint16");
  EXPECT_TRUE(type.rmcs[1].parameters.empty());
  EXPECT_TRUE(type.rmcs[1].stub);
  EXPECT_TRUE(type.rmcs[1].passesCall);
  ASSERT_EQ(type.actions.size(), 1u);
  EXPECT_EQ(type.actions[0].parameters[0].name, "up");
}

TEST(DdlParser, ReadsArrayParametersGivenIdClassesAndContainerInstances) {
  const DdlParseResult result = ParseDdl(
      "record R concrete\n  membervector<float> m_scores\nend\n"
      "doclass K : RootDO givenid\n  rmc RMC_Go(int8 a, uint64 ids[5], bool b)\nend\n"
      "instance membervector<R>\ninstance qlist<dohandle>\n",
      "Forms", {});
  ASSERT_EQ(result.error, "");
  const DdlClass& type = result.file.classes[0];
  EXPECT_TRUE(type.HasProperty("givenid"));
  ASSERT_EQ(type.rmcs[0].parameters.size(), 3u);
  EXPECT_EQ(type.rmcs[0].parameters[1].name, "ids");
  EXPECT_EQ(type.rmcs[0].parameters[1].arrayLength, 5u);
  EXPECT_EQ(type.rmcs[0].parameters[2].arrayLength, 0u);
  EXPECT_EQ(result.file.instances, (std::vector<std::string>{"membervector<R>", "qlist<dohandle>"}))
      << "a record holding a container is an element";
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
  EXPECT_EQ(result.file.gameFolder, "");
  EXPECT_EQ(ParseDdl("gamefolder game/net/objects_2\n", "Placed", {}).file.gameFolder, "game/net/objects_2");
}

}  // namespace
}  // namespace vallorn::ddlgen
