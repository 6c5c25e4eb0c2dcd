/*
 * Parses text descriptions of shader layouts, programs and tables and checks both the parsed
 * result and the exact error for a malformed line. SmallSource builds the smallest complete text,
 * and the tests insert their own lines into it, so that the line numbers they expect depend on its
 * length. One test reads the real shader source from the data folder instead. The last test goes
 * through files: it packs a source into a C++ file and then checks the errors for a malformed and
 * a missing input.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"
#include "tools/packer/shaders/BuiltInShaderSectionWriter.h"
#include "tools/packer/shaders/BuiltInShaderSource.h"
#include "tools/packer/shaders/ShaderBlobWriter.h"

namespace packer {
namespace {

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// the packer opens the file. Binary mode keeps the line ends as they are.
void WriteShaderSourceFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A source with one program and the 46 libraries, each of one entry; `extra` goes before them.
std::string SmallSource(const std::string& extra) {
  std::string text =
      "layout Scene SceneBuffer 32\n  View 0 float4\n  Fog 16 float4\n"
      "program p ps_4_0 SV_POSITION,TEXCOORD1 -> SV_Target\n  t0 Texture\n  b2 Scene\n" + extra;
  for (uint32_t i = 1; i <= zyn::kBuiltInLibraryCount; ++i) text += "library " + std::to_string(i) + " pixel 1\n  0 p\n";
  return text;
}

TEST(BuiltInShaderSourceTest, TheProgramsSourcePacksEveryProgramAndTable) {
  const std::string text = ::test::ReadFile(VALLORN_SOURCE_DATA_PATH "/shaders/builtin.shaders.txt");
  BuiltInShaderSource source;
  std::string error;
  ASSERT_TRUE(ParseBuiltInShaderSource(text, &source, &error)) << error;
  EXPECT_EQ(source.programs.size(), 88u + 47u);
  EXPECT_EQ(source.tables.size(), zyn::kBuiltInLibraryCount + 10u + 19u);
  const ShaderContainerSource& gather = source.programs.at("hair.gather-vs");
  ASSERT_EQ(gather.outputs.size(), 4u);
  EXPECT_EQ(gather.outputs[2].semantic, "TEXCOORD");
  EXPECT_EQ(gather.outputs[2].semanticIndex, 2u);
  EXPECT_EQ(gather.outputs[2].registerIndex, 2u);
  const ShaderConstantBufferSource& scene = source.programs.at("device.two-uv-ps").constantBuffers.at(0);
  EXPECT_EQ(scene.byteSize, 1360u);
  EXPECT_EQ(scene.registerIndex, 2u);
  EXPECT_EQ(scene.variables.back().name, "StereoOffset");
  // The last variable starts at 1344, 16 bytes before the buffer's end at 1360.
  EXPECT_EQ(scene.variables.back().byteOffset, 1344u);
  // Direct3D 9 float constants are variables of one register buffer, 16 bytes a register.
  const ShaderConstantBufferSource& registers = source.programs.at("dx9.library.1-1").constantBuffers.at(0);
  ASSERT_EQ(registers.variables.size(), 2u);
  // Register numbers become byte offsets: the first variable starts at register 85, byte 1360, and
  // spans 168 registers, 2688 bytes.
  EXPECT_EQ(registers.variables[0].byteOffset, 85u * 16);
  EXPECT_EQ(registers.variables[0].byteSize, 168u * 16);
  // The buffer is measured from register 0, not from its first variable, so it takes 253 registers
  // or 4048 bytes.
  EXPECT_EQ(registers.byteSize, (85u + 168) * 16);
  // Tables are indexed from 0 and libraries numbered from 1, so library 38 is at index 37.
  EXPECT_EQ(source.tables[37].firstWord, 0u) << "library 38's records carry another first word";
  EXPECT_EQ(source.tables[0].firstWord, kShaderRecordFirstWord);
}

TEST(BuiltInShaderSourceTest, ArrayFieldsKeepTheirCopiesOneRegisterApart) {
  BuiltInShaderSource source;
  std::string error;
  // The three bools start at bytes 0, 16 and 32, which leaves Spot free to start at 48.
  ASSERT_TRUE(ParseBuiltInShaderSource(SmallSource("layout L Lights 64\n  Enabled 0 bool[3]\n  Spot 48 float3\n"),
                                       &source, &error))
      << error;
  // A layout adds no table of its own, so the count stays that of the libraries.
  EXPECT_EQ(source.tables.size(), zyn::kBuiltInLibraryCount);
  // One float3x4 takes 48 bytes, so from byte 16 it ends exactly at the buffer's 64 and still
  // fits.
  EXPECT_TRUE(ParseBuiltInShaderSource(SmallSource("layout L Lights 64\n  Maps 16 float3x4\n"), &source, &error));
  EXPECT_FALSE(ParseBuiltInShaderSource(SmallSource("layout L Lights 64\n  Maps 0 float3x4[2]\n"), &source, &error))
      << "two float3x4 copies take 96 bytes";
}

TEST(BuiltInShaderSourceTest, MalformedSourcesAreRefusedNamingTheLine) {
  // Each text breaks one rule, and the expected line is where that shows. A field at 4 of type
  // float2 ends at 12, outside a buffer of 8; entries count from 0, so a table of two has no entry
  // 2; and a wrong number of libraries can only be reported at the end of the text.
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {SmallSource("program p vs_4_0 POSITION -> SV_POSITION\n"), "line 7: program \"p\" given twice"},
      {SmallSource("layout Big Big 8\n  Far 4 float2\n"), "line 8: field \"Far\" lies outside its buffer"},
      {SmallSource("program q ps_4_0 - -> SV_Target\n  b0 Missing\n"), "line 8: unknown layout \"Missing\""},
      {SmallSource("program q px_4_0 - -> SV_Target\n"), "line 7: expected: program ID MODEL INPUTS -> OUTPUTS"},
      {SmallSource("program q ps_4_0 - -> SV_Target\n  x0 Thing\n"), "line 8: unknown register \"x0\""},
      {SmallSource("table device vertex 1\n  0 p\n"), "line 8: program \"p\" is not of its table's kind"},
      {SmallSource("table device pixel 2\n  2 p\n"), "line 8: entry 2 outside its table"},
      {SmallSource("table device pixel 2\n  0 p\n  0 p\n"), "line 9: entry 0 given twice"},
      {SmallSource("table device pixel 1\n  0 q\n"), "line 8: unknown program \"q\""},
      {SmallSource("table elsewhere pixel 1\n"), "line 7: expected: table GROUP KIND ENTRIES"},
      {SmallSource("library 2 pixel 1\n"), "line 7: library 1 expected"},
      {SmallSource("") + "library 47 pixel 1\n", "line 99: 47 libraries, not 46"},
      {"  0 p\n", "line 1: \"0\" outside a layout, program or table"},
      {"program p ps_4_0 - -> -\nlibrary 1 pixel 1\n  0 p\n", "line 3: 1 libraries, not 46"},
  };
  for (const Case& c : cases) {
    BuiltInShaderSource source;
    std::string error;
    EXPECT_FALSE(ParseBuiltInShaderSource(c.text, &source, &error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

TEST(BuiltInShaderSourceTest, ThePackerWritesTheSectionAsASourceAndReportsAnUnreadableOne) {
  ::test::TempFolder folder;
  const std::string in = folder.Path() + "/shaders.txt";
  const std::string out = folder.Path() + "/section.cpp";
  WriteShaderSourceFile(in, SmallSource(""));
  std::string error;
  ASSERT_TRUE(PackBuiltInShaderSection(in, out, &error)) << error;
  const std::string written = ::test::ReadFile(out);
  EXPECT_NE(written.find("std::span<const uint8_t> BuiltInShaderSectionBytes()"), std::string::npos);
  EXPECT_NE(written.find("0x53534256,"), std::string::npos) << "the magic opens the words";
  // The same input is overwritten, so the next call meets a readable file with a bad first line.
  // Its error is the parser's own, with the file's path in front.
  WriteShaderSourceFile(in, "library 2 pixel 1\n");
  EXPECT_FALSE(PackBuiltInShaderSection(in, out, &error));
  EXPECT_EQ(error, in + ": line 1: library 1 expected");
  EXPECT_FALSE(PackBuiltInShaderSection(folder.Path() + "/missing.txt", out, &error));
  EXPECT_EQ(error, "can't read \"" + folder.Path() + "/missing.txt\"");
}

}  // namespace
}  // namespace packer
