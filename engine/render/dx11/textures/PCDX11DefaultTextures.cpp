/*
 * Turns a constant table into textures: the constructor walks kRows and makes one texture per row,
 * so a row's index is the enum value that Get takes. The texel bytes have static storage, so they
 * stay readable for as long as a creation needs them.
 */
#include "engine/render/dx11/textures/PCDX11DefaultTextures.h"

#include "engine/render/dx11/textures/PCDX11Texture.h"

namespace zyn {
namespace {

constexpr uint32_t kTexelFormat = 28;  // R8G8B8A8_UNORM
constexpr uint32_t kTexelBytes = 4;
constexpr uint8_t kKindTwoD = 0;
constexpr uint8_t kKindOne = 1;

// Texel bytes in memory order; the device keeps reading them until the texture is made.
constexpr uint8_t kWhite[kTexelBytes] = {255, 255, 255, 255};
constexpr uint8_t kTransparentBlack[kTexelBytes] = {0, 0, 0, 0};
constexpr uint8_t kFlatNormal[kTexelBytes] = {255, 128, 128, 128};
constexpr uint8_t kCubeTexels[kMaxTextureFaces][kTexelBytes] = {
    {255, 0, 0, 128}, {255, 0, 128, 0}, {255, 128, 0, 0}, {255, 0, 0, 128}, {255, 0, 128, 0}, {255, 128, 0, 0}};

// A row with one face sets only the first pointer of texels; the other five are null.
struct DefaultTextureRow {
  uint8_t kind;
  uint32_t faces;
  const uint8_t* texels[kMaxTextureFaces];
};
// Rows must stay in the enum's order: kDefaultCube is 3, so the cube stands fourth.
constexpr DefaultTextureRow kRows[kDefaultTextureCount] = {
    {kKindTwoD, 1, {kWhite}},
    {kKindTwoD, 1, {kTransparentBlack}},
    {kKindTwoD, 1, {kFlatNormal}},
    {kTextureKindCube, kMaxTextureFaces,
     {kCubeTexels[0], kCubeTexels[1], kCubeTexels[2], kCubeTexels[3], kCubeTexels[4], kCubeTexels[5]}},
    {kKindOne, 1, {kWhite}},
};

}  // namespace

PCDX11DefaultTextures::PCDX11DefaultTextures(PCDX11RenderDevice* device) {
  for (uint32_t i = 0; i < kDefaultTextureCount; ++i) {
    textures_[i] = std::make_unique<PCDX11Texture>(device);
    textures_[i]->CreateFromTexels(kRows[i].kind, kTexelFormat, kRows[i].faces, kRows[i].texels);
  }
}

// Defined here because destroying the unique_ptr members needs the complete PCDX11Texture type.
PCDX11DefaultTextures::~PCDX11DefaultTextures() = default;

}  // namespace zyn
