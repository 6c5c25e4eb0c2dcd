/*
 * Answers format questions from two constant tables by linear search, with 0 as the answer when
 * nothing matches. The three depth getters share FindDepth and differ only in the column they
 * return, while ConvertTextureFormat walks its own table. Nothing is written at run time, so calls
 * from several threads do not disturb each other.
 */
#include "engine/render/dx11/PCDX11Formats.h"

namespace zyn {
namespace {

// One row per typeless depth format, in DXGI numbers; a 0 in stencilRead means the format has no
// stencil to read.
struct DepthFormats {
  uint32_t typeless, view, depthRead, stencilRead;
};

// DXGI numbering.
constexpr DepthFormats kDepthFormats[] = {
    {39, 40, 41, 0},   // R32_TYPELESS: D32_FLOAT, R32_FLOAT
    {44, 45, 46, 47},  // R24G8_TYPELESS: D24_UNORM_S8_UINT, R24_UNORM_X8_TYPELESS, X24_TYPELESS_G8_UINT
    {53, 55, 56, 0},   // R16_TYPELESS: D16_UNORM, R16_UNORM
};

struct TextureFormat {
  uint32_t code, dxgi;
};

constexpr uint32_t kR8G8B8A8Unorm = 28;
constexpr uint32_t kB8G8R8A8Unorm = 87;
constexpr uint32_t kBc1Unorm = 71;
constexpr uint32_t kBc2Unorm = 74;
constexpr uint32_t kBc3Unorm = 77;

// Several codes share one DXGI format, so the table cannot be read backwards. Each code appears
// once, so row order does not affect the result. Four-character codes such as DXT1, 0x31545844,
// lie far above the small numbers and cannot collide with them.
constexpr TextureFormat kTextureFormats[] = {
    {20, kR8G8B8A8Unorm}, {21, kR8G8B8A8Unorm}, {22, kR8G8B8A8Unorm}, {26, kR8G8B8A8Unorm},
    {27, kR8G8B8A8Unorm}, {29, kR8G8B8A8Unorm}, {30, kR8G8B8A8Unorm}, {23, 85},  // B5G6R5_UNORM
    {24, 86},             {25, 86},                                             // B5G5R5A1_UNORM
    {28, 65},                                                                    // A8_UNORM
    {31, 24},             {35, 24},                                             // R10G10B10A2_UNORM
    {32, kB8G8R8A8Unorm}, {33, kB8G8R8A8Unorm}, {34, 35},                        // R16G16_UNORM
    {36, 11},                                                                    // R16G16B16A16_UNORM
    {111, 54},            {112, 34},            {113, 10},                       // R16, R16G16, R16G16B16A16 FLOAT
    {114, 41},            {115, 16},            {116, 2},                        // R32, R32G32, R32G32B32A32 FLOAT
    {FourCC("DXT1"), kBc1Unorm},                {FourCC("DXT2"), kBc2Unorm},     {FourCC("DXT3"), kBc2Unorm},
    {FourCC("DXT4"), kBc3Unorm},                {FourCC("DXT5"), kBc3Unorm},
};

// The pointer refers to the constant table and stays valid; null means no row matched, which
// callers must test.
const DepthFormats* FindDepth(uint32_t typeless) {
  for (const DepthFormats& formats : kDepthFormats) {
    if (formats.typeless == typeless) return &formats;
  }
  return nullptr;
}

}  // namespace

uint32_t GetDepthViewFormat(uint32_t typelessFormat) {
  const DepthFormats* formats = FindDepth(typelessFormat);
  return formats != nullptr ? formats->view : 0;
}

uint32_t GetDepthReadFormat(uint32_t typelessFormat) {
  const DepthFormats* formats = FindDepth(typelessFormat);
  return formats != nullptr ? formats->depthRead : 0;
}

// 0 has two causes: 39 finds a row without stencil, 28 finds no row. 44 gives 47.
uint32_t GetStencilReadFormat(uint32_t typelessFormat) {
  const DepthFormats* formats = FindDepth(typelessFormat);
  return formats != nullptr ? formats->stencilRead : 0;
}

uint32_t ConvertTextureFormat(uint32_t code) {
  for (const TextureFormat& format : kTextureFormats) {
    if (format.code == code) return format.dxgi;
  }
  return 0;
}

}  // namespace zyn
