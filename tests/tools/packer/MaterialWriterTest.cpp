// The material writer and its readable sources: the header words at the places the back end
// reads them, pass records and their parts reached through relocations, and the sample
// materials of data/materials, each packed and accepted whole by the back end's layout check.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/dx11/materials/MaterialDataLayout.h"
#include "tests/support/PlacedMaterialSection.h"
#include "tools/packer/materials/MaterialSourceReader.h"
#include "tools/packer/materials/MaterialWriter.h"

namespace packer {
namespace {

// Copies four bytes in the host's byte order, so offset need not be aligned. Nothing checks the
// range: offset + 4 must lie within data.
uint32_t WordAt(const std::vector<uint8_t>& data, uint32_t offset) {
  uint32_t word;
  memcpy(&word, data.data() + offset, sizeof(word));
  return word;
}

// Stops at the first line the reader refuses, with the reason left in problem. Finish runs only
// when no line was refused, and its answer is then the result for the whole text.
bool ReadSource(const std::string& text, MaterialSourceReader* reader, std::string* problem) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Only a # in the first column marks a comment here; an indented one goes to the reader.
    if (line.empty() || line[0] == '#') continue;
    if (!reader->ReadLine(line, problem)) return false;
  }
  return reader->Finish(problem);
}

// Builds one material by hand, without the text reader, and checks it twice: as raw words at fixed
// offsets of the section, then through the back end's own view once the section is placed in
// memory.
TEST(MaterialWriterTest, HeaderWordsAndRelocations) {
  MaterialSource source;
  source.id = 9600;
  source.name = "ground";
  source.blendWord = 0x06540541;
  source.translucency = 5;
  source.flagsA = 0x8400;
  source.flagsB = 0x80000080;
  source.colour = 0xFF112233;
  MaterialPassSource pass;
  // A kind other than 0 shows that a record is found by its kind and not by its position in
  // passes, where this one is first.
  pass.kind = 7;
  pass.vertex = 9500;
  // Written as it stands and given no relocation, so the pixel library is not among the three
  // resource words expected below.
  pass.pixel = kUnresolvedLibrary;
  pass.mode = 0x20000;
  pass.pixelStage.constants = {1, 2, 3, 4, 5};  // a register and a part: two registers
  MaterialTextureSource texture;
  texture.texture = 31;
  texture.kind = 2;
  pass.vertexStage.textures = {texture};
  pass.tessellation = MaterialTessellationSource();
  pass.tessellation->hull = 9502;
  source.passes = {pass};
  const SectionFileSection section = WriteMaterialSection(source);
  EXPECT_EQ(section.type, 10);
  EXPECT_EQ(section.id, 9600u);
  const std::vector<uint8_t>& data = section.data;
  // The first two bytes are read as one 16-bit number, low byte first.
  EXPECT_EQ(data[0] | data[1] << 8, 19);
  EXPECT_EQ(WordAt(data, 4), 9600u);
  EXPECT_EQ(WordAt(data, 12), 0x06540541u);
  EXPECT_EQ(data[22], 5);
  EXPECT_EQ(WordAt(data, 24), 0x8400u);
  EXPECT_EQ(WordAt(data, 28), 0x80000080u);
  EXPECT_EQ(WordAt(data, 32), 0xFF112233u);
  EXPECT_EQ(WordAt(data, 68), 0x4D617444u);
  EXPECT_EQ(WordAt(data, 72), 0u);  // kinds without records stay null
  // Before placement a pointer word holds an offset into the section. The table has one word for
  // each kind from byte 72, so kind 7 is at 72 + 28 = 100, and the record it leads to starts at
  // 112.
  const uint32_t record = WordAt(data, 72 + 7 * 4);
  EXPECT_EQ(record, 112u);
  EXPECT_EQ(WordAt(data, record), 9500u);  // the id, which the loader makes an address
  EXPECT_EQ(WordAt(data, record + 4), kUnresolvedLibrary);
  EXPECT_EQ(WordAt(data, record + 8), 0x20000u);
  // Five floats at four a register round up to two registers.
  EXPECT_EQ(WordAt(data, record + 20), 2u);

  // Internal pointers: the pass record, the vertex bindings, the pixel constants, the
  // secondary record and the name; resource words: the vertex and hull libraries and the texture.
  EXPECT_EQ(section.relocations.internalPointers.size(), 5u);
  ASSERT_EQ(section.relocations.resourcePointers.size(), 3u);
  // Relocations count in 4-byte words, not bytes: the record at byte 112 gives word 28, which
  // holds its vertex library.
  EXPECT_EQ(section.relocations.resourcePointers[0].wordIndex, record / 4);
  EXPECT_EQ(section.relocations.resourcePointers[0].sectionType, kShaderLibSectionType);

  void* block = zyn::test::PlaceMaterialSection(section, {});
  zyn::MaterialDataLayoutView view;
  EXPECT_TRUE(zyn::ReadMaterialDataLayout(block, static_cast<uint32_t>(data.size()), &view));
  EXPECT_TRUE(zyn::IsMaterialDataSigned(*view.header));
  // Fatal, since the lines below read through passes[7].
  ASSERT_NE(view.passes[7], nullptr);
  ASSERT_NE(view.secondaries[7], nullptr);
  EXPECT_EQ(view.passes[7]->vertexTextures.BindingCount(), 1u);
  EXPECT_EQ(view.passes[7]->vertexBindings->kind, 2);
  EXPECT_STREQ(view.header->name.Get(), "ground");
  // The view's pointers lead into the block, so it is freed only after the last check on them.
  zyn::FreePCDX11MaterialData(block);
}

// Takes each sample through the reader and the whole-file writer, then each of its materials
// through the section writer and the layout check, so a failure in a sample's text shows before
// one in its layout.
TEST(MaterialWriterTest, SampleMaterialsPackWhole) {
  const std::filesystem::path folder = std::filesystem::path(VALLORN_SOURCE_DATA_PATH) / "materials";
  uint32_t files = 0;
  for (const char* name : {"ground", "crate", "post", "player", "water"}) {
    std::ifstream in(folder / (std::string(name) + ".material.txt"));
    ASSERT_TRUE(in) << name;
    std::stringstream text;
    text << in.rdbuf();
    MaterialSourceReader reader;
    std::string problem;
    ASSERT_TRUE(ReadSource(text.str(), &reader, &problem)) << name << ": " << problem;
    ASSERT_FALSE(WriteMaterialFile(reader.File()).empty());
    for (const MaterialSource& material : reader.File().materials) {
      const SectionFileSection section = WriteMaterialSection(material);
      void* block = zyn::test::PlaceMaterialSection(section, {});
      zyn::MaterialDataLayoutView view;
      EXPECT_TRUE(zyn::ReadMaterialDataLayout(block, static_cast<uint32_t>(section.data.size()), &view)) << name;
      EXPECT_NE(view.passes[0], nullptr) << name;  // every sample material draws in the opaque kind
      if (material.name == "water") {
        // The wave particles' block fills the opaque pass's first six domain registers.
        ASSERT_NE(view.secondaries[0], nullptr);
        ASSERT_EQ(view.secondaries[0]->domainRegisters, 6u);
        float numParticles = 0.0f;
        // Byte 60 is the sixteenth float, the last of the fourth register (60 = 3 * 16 + 12), and
        // lies within the 96 bytes of the six registers checked above.
        std::memcpy(&numParticles, view.secondaries[0]->domainConstants.Get() + 60, sizeof(numParticles));
        // A float holds 512 exactly, so comparing for equality needs no tolerance.
        EXPECT_EQ(numParticles, 512.0f);
        EXPECT_EQ(view.passes[0]->mode, 0x10000u);
      }
      zyn::FreePCDX11MaterialData(block);
    }
    ++files;
  }
  EXPECT_EQ(files, 5u);
}

// Three pixel constants are refused here, though HeaderWordsAndRelocations writes five: whole
// registers are the reader's demand, while the writer rounds up.
TEST(MaterialWriterTest, SourceProblems) {
  struct Case {
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {"blend 0x07010010\n", "no material yet"},
      {"material 1 m\npixel-texture 0 1 0\n", "no pass yet"},
      {"material 1 m\npass 10 vertex none pixel none\n", "expected pass"},
      {"material 1 m\npass 0 vertex 5 pixel none\n", "does not carry"},
      {"material 1 m\npass 0 vertex none pixel none\npass 0 vertex none pixel none\n", "given twice"},
      {"material 1 m\npass 0 vertex none pixel none\npixel-constants 1 2 3\n", "four floats a register"},
      {"material 1 m\npass 0 vertex none pixel none\ndomain-constants 1 2 3 4\n", "before the pass's tessellation"},
      {"material 1 m\ntranslucency 6\n", "expected translucency"},
      {"shader-library 1 compute 1\n", "unknown library kind"},
      {"material 1 m\npass 0 vertex none pixel none\npixel-texture 0 32 0\n", "KIND(0-31)"},
      {"shader-library 1 vertex 1\n", "no material"},
  };
  for (const Case& c : cases) {
    // A new reader for each case, so a material or pass from one text cannot satisfy the next.
    MaterialSourceReader reader;
    std::string problem;
    EXPECT_FALSE(ReadSource(c.text, &reader, &problem)) << c.text;
    // The expected text is a fragment, so the rest of the message may change without breaking the
    // case.
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << " gave: " << problem;
  }
}

}  // namespace
}  // namespace packer
