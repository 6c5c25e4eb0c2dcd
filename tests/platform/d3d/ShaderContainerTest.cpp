/*
 * Writes a small vertex shader description with the packer's writer and reads it back with the
 * platform's reader, so the two sides are held to one binary layout. The first test follows the
 * tables through the resulting view. The second damages one field or the size of a good container
 * at a time and expects the reader to refuse it. Blob holds the bytes in between and gives both
 * raw and typed access to them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/d3d/ShaderContainer.h"
#include "tools/packer/shaders/ShaderContainerWriter.h"

namespace platform::d3d {
namespace {

// Fills the tables that the broken cases later damage. The one variable takes up its whole 64-byte
// buffer, so moving it by any amount pushes it over the end.
packer::ShaderContainerSource LitVertexShader() {
  packer::ShaderContainerSource source;
  source.stage = ShaderStage::Vertex;
  source.modelMajor = 5;
  source.modelMinor = 0;
  source.inputs = {{"POSITION", 0, 0}, {"TEXCOORD", 1, 1}};
  source.outputs = {{"SV_Position", 0, 0}};
  source.resources = {{"DiffuseMap", ShaderResourceKind::Texture, 2}, {"Frame", ShaderResourceKind::ConstantBuffer, 0}};
  source.constantBuffers = {{"Frame", 0, 64, {{"WorldViewProj", 0, 64}}}};
  return source;
}

// Words, so that the reader's alignment holds.
struct Blob {
  std::vector<uint32_t> words;
  // The length told to the reader, kept apart from the storage so that a case can shorten the
  // container without touching its words.
  size_t size;
  // Rounds up to whole words: 77 bytes need (77 + 3) / 4 = 20 words. The spare bytes at the end
  // stay zero.
  explicit Blob(const std::vector<uint8_t>& bytes) : words((bytes.size() + 3) / 4), size(bytes.size()) {
    std::memcpy(words.data(), bytes.data(), bytes.size());
  }
  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(words.data()); }
  ShaderContainerHeader* Header() { return reinterpret_cast<ShaderContainerHeader*>(words.data()); }
  bool Read(ShaderContainerView* view) { return ReadShaderContainer(Bytes(), size, view); }
};

TEST(ShaderContainerTest, WrittenContainerReadsBackWithItsTablesAndModel) {
  Blob blob(packer::WriteShaderContainer(LitVertexShader()));
  ShaderContainerView view;
  ASSERT_TRUE(blob.Read(&view));
  EXPECT_EQ(view.header->stage, static_cast<uint32_t>(ShaderStage::Vertex));
  // The model is major times ten plus minor, so 5.0 reads as 50.
  EXPECT_EQ(view.Model(), 50u);
  // Raw offsets pin the stored byte order, which a matching mistake in writer and reader would
  // otherwise hide.
  EXPECT_EQ(blob.Bytes()[76], 0);  // minor
  EXPECT_EQ(blob.Bytes()[77], 5);  // major
  ASSERT_EQ(view.header->inputs.count, 2u);
  EXPECT_STREQ(view.inputs[1].semantic, "TEXCOORD");
  EXPECT_EQ(view.inputs[1].semanticIndex, 1u);
  ASSERT_EQ(view.header->resources.count, 2u);
  EXPECT_STREQ(view.resources[0].name, "DiffuseMap");
  EXPECT_EQ(view.resources[0].registerIndex, 2u);
  ASSERT_EQ(view.header->constantBuffers.count, 1u);
  EXPECT_EQ(view.constantBuffers[0].byteSize, 64u);
  // A buffer finds its variables by index in a table that stands apart from the buffers.
  EXPECT_STREQ(view.variables[view.constantBuffers[0].firstVariable].name, "WorldViewProj");
  EXPECT_GE(view.header->code.count, 1u);
}

TEST(ShaderContainerTest, BrokenContainersAreRefused) {
  const std::vector<uint8_t> good = packer::WriteShaderContainer(LitVertexShader());
  struct Case {
    const char* what;
    std::function<void(Blob&)> breakIt;
  };
  // The large counts test the bounds arithmetic. In 32 bits, 0x80000000 times any even entry size
  // comes to 0, so a table with that count would seem to fit unless the check avoids the wrap.
  const Case cases[] = {
      {"short of the header", [](Blob& b) { b.size = sizeof(ShaderContainerHeader) - 1; }},
      {"short of its total", [](Blob& b) { b.size -= 4; }},
      {"wrong magic", [](Blob& b) { b.Header()->magic ^= 1; }},
      {"unknown stage", [](Blob& b) { b.Header()->stage = kShaderStageCount; }},
      {"inputs past the end", [](Blob& b) { b.Header()->inputs.count = 1000000; }},
      {"table inside the header", [](Blob& b) { b.Header()->resources.offset = 8; }},
      {"count times size wraps", [](Blob& b) { b.Header()->variables.count = 0x80000000u; }},
      {"code past the end", [](Blob& b) { b.Header()->code.count = b.Header()->totalBytes; }},
      {"unterminated name",
       [](Blob& b) { std::memset(b.Bytes() + b.Header()->inputs.offset, 'A', kShaderNameBytes); }},
      {"unknown resource kind",
       [](Blob& b) {
         auto* binding = reinterpret_cast<ShaderResourceBinding*>(b.Bytes() + b.Header()->resources.offset);
         // The count of kinds is used as the first value that names no kind.
         binding->kind = kShaderResourceKindCount;
       }},
      {"variables beyond the table",
       [](Blob& b) {
         auto* buffer = reinterpret_cast<ShaderConstantBufferLayout*>(b.Bytes() + b.Header()->constantBuffers.offset);
         // The container holds a single variable, so a range of two runs off the table.
         buffer->variableCount = 2;
       }},
      {"variable beyond its buffer",
       [](Blob& b) {
         auto* variable = reinterpret_cast<ShaderConstantVariable*>(b.Bytes() + b.Header()->variables.offset);
         // 8 + 64 = 72, past the 64 bytes of the buffer.
         variable->byteOffset = 8;
       }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one case's damage out of the next.
    Blob blob(good);
    c.breakIt(blob);
    ShaderContainerView view;
    EXPECT_FALSE(blob.Read(&view)) << c.what;
    // A refused container must also leave the view without a header, so a caller cannot go on to
    // its tables.
    EXPECT_EQ(view.header, nullptr) << c.what;
  }
}

}  // namespace
}  // namespace platform::d3d
