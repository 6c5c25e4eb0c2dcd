/*
 * Runs two tables of inputs against fixed expected words. ComputeMaterialPassMask turns a
 * material's flags, its record 7, the render mode and a blend word into a mask of passes, while
 * TranslucentBlendWord picks the blend word for a translucency kind. Neither test needs a device
 * or shares state, so the order of the rows doesn't matter.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/models/MaterialPassMask.h"

namespace zyn {
namespace {

constexpr uint32_t kOpaque = 0x07010010;        // blending off, no alpha test
constexpr uint32_t kAlphaBlended = 0x06540541;  // blending on
constexpr uint32_t kOpaqueTested = 0x00010010;  // blending off, alpha tested
constexpr uint32_t kNotOpaqueOperation = 0x0000000A;
constexpr int32_t kDirect3D11 = 1;
constexpr int32_t kDirect3D9 = 0;

TEST(MaterialPassMaskTest, FlagsAndBlendWordsGiveTheirPasses) {
  struct Case {
    const char* name;
    MaterialPassInputs inputs;
    uint32_t word;
    uint32_t expected;
  };
  // Compare rows that differ in one input to see its effect. Record 7 turns 0xC147 into 0x5147:
  // 0x8000 goes out and 0x1000 comes in, and 0x40 in flags B undoes that. The first row fills the
  // whole first flags word and still gives just 0x8801, because 0x80 in flags B outranks it.
  const Case cases[] = {
      {"flags B bit 7: fixed", {0xFFFFFFFF, 0x80, true, kDirect3D11}, kAlphaBlended, 0x8801},
      {"decal apply", {0, 0x4000, false, kDirect3D11}, kOpaque, 0x200},
      {"decal apply and normal", {0, 0xC000, false, kDirect3D11}, kOpaque, 0x2200},
      {"opaque", {0, 0, false, kDirect3D11}, kOpaque, 0xFFFFC147},
      {"opaque with record 7", {0, 0, true, kDirect3D11}, kOpaque, 0xFFFF5147},
      {"record 7 without the normal pass", {0, 0x40, true, kDirect3D11}, kOpaque, 0xFFFFC147},
      {"opaque shadow caster", {0, 0x40000000, false, kDirect3D11}, kOpaque, 0xFFFFC1C7},
      {"blended, bloom, depth, shadow", {0x402, 0x40000000, false, kDirect3D11}, kAlphaBlended, 0xFFFFC1DD},
      {"blended in the second translucent pass", {0x4000, 0, false, kDirect3D11}, kAlphaBlended, 0xFFFF4544},
      {"colour copy pass", {0, 0x2, false, kDirect3D11}, kOpaque, 0xFFFF4164},
      {"nine: not-opaque operation with record 7", {0, 0, true, kDirect3D9}, kNotOpaqueOperation, 0xFFFFD147},
      {"nine: not-opaque operation without", {0, 0, false, kDirect3D9}, kNotOpaqueOperation, 0xFFFFC147},
      {"nine: opaque keeps the normal pass alone", {0, 0, true, kDirect3D9}, kOpaque, 0xFFFF5147},
      {"nine: alpha tested adds the second depth", {0, 0, true, kDirect3D9}, kOpaqueTested, 0xFFFFD147},
      {"nine: unless flags B has 0x20", {0, 0x20, true, kDirect3D9}, kOpaqueTested, 0xFFFF5147},
      {"eleven: alpha tested as opaque", {0, 0, true, kDirect3D11}, kOpaqueTested, 0xFFFF5147},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComputeMaterialPassMask(c.inputs, c.word), c.expected) << c.name;
  }
}

TEST(MaterialPassMaskTest, TranslucencyKindsChooseTheirBlendWords) {
  struct Case {
    uint32_t kind;
    uint32_t own;
    uint32_t expected;
  };
  // Kind 0 hands back the own word; 6 and 0xFFFF give the same word as kind 1. Kind 5 looks at the
  // own word: a blended one is kept, an opaque one becomes 0x0701A01A, and an alpha test or the
  // 0x0A bits make it 0x0601A01A.
  const Case cases[] = {
      {0, kOpaqueTested, kOpaqueTested}, {1, kOpaque, 0x06540541},       {2, kOpaque, 0x06010010},
      {3, kOpaque, 0x0E010010},          {4, kOpaque, 0x16010010},       {5, kOpaque, 0x0701A01A},
      {5, kAlphaBlended, kAlphaBlended}, {5, kOpaqueTested, 0x0601A01A}, {5, kOpaque | kNotOpaqueOperation, 0x0601A01A},
      {6, kOpaque, 0x06540541},          {0xFFFF, kOpaque, 0x06540541},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TranslucentBlendWord(c.kind, c.own), c.expected) << "kind " << c.kind << " own " << std::hex << c.own;
  }
}

}  // namespace
}  // namespace zyn
