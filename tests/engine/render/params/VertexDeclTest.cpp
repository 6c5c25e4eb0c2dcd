// Vertex declarations and stream requests: offsets, strides, order and hashes.
#include "engine/render/params/VertexDecl.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Crc32.h"
#include "engine/render/params/StreamRequestDecl.h"

namespace zyn {
namespace {

constexpr uint16_t kAuto = VertexDeclElement::kAutoOffset;

TEST(VertexDeclTest, ElementSizesFollowTheirTypes) {
  struct Case {
    uint8_t type;
    uint32_t bytes;
  };
  const Case cases[] = {{0, 4},  {1, 8},  {2, 12}, {3, 16}, {4, 4},  {10, 8},  {11, 4},
                        {13, 8}, {15, 8}, {19, 4}, {20, 8}, {21, 0}, {255, 0}};
  // The cast prints the type as a number; a uint8_t would be streamed as a character.
  for (const Case& c : cases) EXPECT_EQ(VertexDecl::ElementSize(c.type), c.bytes) << int(c.type);
  EXPECT_EQ(VertexDecl::SemanticId("Tangent"), Crc32Of("Tangent"));
}

TEST(VertexDeclTest, AutomaticOffsetsFollowEachStreamAndExplicitOnesRaiseItsSize) {
  const uint32_t position = VertexDecl::SemanticId("Position");
  const uint32_t colour = VertexDecl::SemanticId("Color");
  const uint32_t uv = VertexDecl::SemanticId("TexCoord0");
  const uint32_t normal = VertexDecl::SemanticId("Normal");
  // Each element gives semantic, offset, type and stream. By the sizes above, type 2 takes 12
  // bytes, type 4 takes 4 and type 1 takes 8.
  const VertexDeclElement elements[] = {
      {position, kAuto, 2, 0}, {colour, 20, 4, 0}, {uv, kAuto, 1, 0}, {normal, kAuto, 2, 1}};
  VertexDecl* decl = VertexDecl::Create(elements, 4, 0);
  // In caller order: position takes 0..12, the colour at 20 raises stream 0 to 24, so uv
  // comes at 24; stream 1 counts on its own.
  const VertexDeclElement* sorted = decl->Elements();
  // Looked up by semantic because Create has sorted the elements, so their positions no longer
  // follow the caller's order.
  EXPECT_EQ(decl->Elements()[decl->FindElement(position)].offset, 0u);
  EXPECT_EQ(decl->Elements()[decl->FindElement(uv)].offset, 24u);
  EXPECT_EQ(decl->Elements()[decl->FindElement(normal)].offset, 0u);
  // The uv's 8 bytes at 24 end the stream at 32. The stride of 0 passed to Create asks for this
  // computed value.
  EXPECT_EQ(decl->stride0, 32u);
  EXPECT_EQ(decl->stride1, 12u);
  for (uint16_t i = 1; i < decl->count; ++i) EXPECT_LT(sorted[i - 1].semantic, sorted[i].semantic);
  EXPECT_EQ(decl->FindElement(VertexDecl::SemanticId("Thickness")), VertexDecl::kNotFound);

  // Finalizing again changes nothing.
  const VertexDeclElement first = sorted[0];
  const uint32_t low = decl->hashLow;
  // The automatic offsets were replaced by real ones in Create, so this run meets a sorted array
  // with nothing left to place.
  decl->Finalize();
  EXPECT_EQ(decl->hashLow, low);
  EXPECT_EQ(decl->Elements()[0].offset, first.offset);
  VertexDecl::Free(decl);
}

TEST(VertexDeclTest, EqualElementsInAnyOrderHashAlikeAndAGivenStrideIsKept) {
  const uint32_t a = VertexDecl::SemanticId("InvMass");
  const uint32_t b = VertexDecl::SemanticId("RefVecs");
  // Offsets are explicit so that both orders describe one layout. With kAuto the backward array
  // would put b at 0 and a at 12, and the two declarations would truly differ.
  const VertexDeclElement forward[] = {{a, 0, 3, 0}, {b, 16, 2, 0}};
  const VertexDeclElement backward[] = {{b, 16, 2, 0}, {a, 0, 3, 0}};
  VertexDecl* one = VertexDecl::Create(forward, 2, 0);
  VertexDecl* two = VertexDecl::Create(backward, 2, 0);
  EXPECT_EQ(one->hashLow, two->hashLow);
  EXPECT_EQ(one->hashHigh, two->hashHigh);
  EXPECT_NE(one->hashLow | one->hashHigh, 0u);
  EXPECT_EQ(memcmp(one->Elements(), two->Elements(), 2 * sizeof(VertexDeclElement)), 0);

  // The elements end at 16 + 12 = 28, but a non-zero stride replaces that sum. It applies to
  // stream 0 only: stream 1 has no elements and stays at 0.
  VertexDecl* strided = VertexDecl::Create(forward, 2, 64);
  EXPECT_EQ(strided->stride0, 64u);
  EXPECT_EQ(strided->stride1, 0u);
  EXPECT_NE(strided->hashLow, one->hashLow);  // the stride is hashed
  VertexDecl::Free(one);
  VertexDecl::Free(two);
  VertexDecl::Free(strided);
}

TEST(VertexDeclTest, StreamRequestsSortByTheirSemanticAndClearTheLowHashBit) {
  const StreamRequestEntry entries[] = {{900, -1, 2, 0, {0, 0, 0, 1}}, {7, 12, 1, 1, {1, 1, 1, 1}}};
  // The same two entries the other way round; sorting by semantic puts 7 before 900 in both, which
  // is why the hashes can be compared.
  const StreamRequestEntry reversed[] = {entries[1], entries[0]};
  StreamRequestDecl* one = StreamRequestDecl::Create(entries, 2, 1);
  StreamRequestDecl* two = StreamRequestDecl::Create(reversed, 2, 1);
  EXPECT_EQ(one->Entries()[0].semantic, 7u);
  EXPECT_EQ(one->Entries()[1].defaultValue[3], 1.0f);
  EXPECT_EQ(one->hashLow & 1u, 0u);
  EXPECT_EQ(one->hashLow, two->hashLow);
  EXPECT_EQ(one->hashHigh, two->hashHigh);
  // The flag given to Create is kept in a field of its own and still reads 1, although the low bit
  // of the hash is 0.
  EXPECT_EQ(one->flag, 1u);
  StreamRequestDecl::Free(one);
  StreamRequestDecl::Free(two);
}

}  // namespace
}  // namespace zyn
