/*
 * Packs square shadow tiles into the atlas and builds the matrix that leads into one of them.
 * Requests are sorted largest first and served from a stack of free squares; ShadowTileMatrix then
 * maps clip space onto a placed tile.
 */
#include "engine/render/dx9/lights/PCShadowAtlasLayout.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace zyn {

namespace {

constexpr uint32_t kHalfSize = kShadowAtlasWidth / 2;
constexpr float kTexelCentre = 0.5f;
/// Each placement pushes three quadrants per halving, at most log2(2048) halvings.
constexpr uint32_t kMaxHalvings = 11;
// Room for the worst case: 2 + 16 * 3 * 11 = 530 squares, so the pushes below need no bounds
// check.
constexpr uint32_t kStackRoom = 2 + kShadowAtlasTiles * 3 * kMaxHalvings;

struct FreeSquare {
  uint32_t x;
  uint32_t y;
  uint32_t size;
};

}  // namespace

// Indices must be distinct, since a repeated one overwrites the earlier place. Requests beyond the
// sixteenth are cut off and not counted as refused.
PCShadowAtlasLayout PlaceShadowTiles(const uint32_t* requests, uint32_t count) {
  PCShadowAtlasLayout layout;
  std::array<uint32_t, kShadowAtlasTiles> sorted{};
  count = std::min(count, kShadowAtlasTiles);
  std::copy(requests, requests + count, sorted.begin());
  // The size sits in the high bits, so sorting whole words sorts by size. Descending order keeps
  // the smallest free square on top of the stack, which is why testing the top alone is enough.
  std::sort(sorted.begin(), sorted.begin() + count, std::greater<uint32_t>());

  std::array<FreeSquare, kStackRoom> stack{};
  uint32_t top = 0;
  stack[top++] = {kHalfSize, 0, kHalfSize};
  stack[top++] = {0, 0, kHalfSize};
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t size = sorted[i] >> kShadowTileSizeShift;
    const uint32_t index = sorted[i] & kShadowTileIndexMask;
    // Sorted requests of power-of-two sizes that fit the atlas never run out of squares;
    // any other is refused.
    if (index >= kShadowAtlasTiles || !std::has_single_bit(size) || size > kShadowTileMaxSize || top == 0 ||
        stack[top - 1].size < size) {
      // Nothing was popped, so a later, smaller request can still use the top square.
      ++layout.refused;
      continue;
    }
    FreeSquare square = stack[--top];
    // Splitting keeps the top-left quadrant, so this corner is already final. A 1024 tile lands at
    // (0, 0); a 512 tile after it takes the corner of the free square at (0, 1024).
    layout.tiles[index] = {square.x, square.y, size, true};
    while (square.size > size) {
      const uint32_t s = square.size / 2;
      stack[top++] = {square.x + s, square.y + s, s};
      stack[top++] = {square.x + s, square.y, s};
      stack[top++] = {square.x, square.y + s, s};
      square.size = s;
    }
  }
  return layout;
}

PCShadowAtlasLayout PlaceShadowTiles(const PCShadowAtlasRequests& atlas) {
  std::array<uint32_t, kShadowAtlasTiles> words{};
  for (uint32_t i = 0; i < atlas.GetTileCount(); ++i) words[i] = atlas.GetTile(i);
  return PlaceShadowTiles(words.data(), atlas.GetTileCount());
}

Matrix ShadowTileMatrix(const Matrix& viewProjection, const PCShadowTilePlace& tile, uint32_t width, uint32_t height) {
  const auto h = static_cast<float>(tile.size / 2);
  const auto w = static_cast<float>(width);
  const auto t = static_cast<float>(height);
  Matrix transform;
  transform.SetIdentity();
  transform.m[0][0] = h / w;
  transform.m[1][1] = -h / t;
  // For x = 1024, size 1024 and width 4096, clip x -1 maps to 1024.5 / 4096 and +1 to 2048.5 /
  // 4096. The half texel aims at texel centres, and the negative y scale above turns clip y up
  // into texture y down.
  transform.m[3][0] = (static_cast<float>(tile.x) + h + kTexelCentre) / w;
  transform.m[3][1] = (static_cast<float>(tile.y) + h + kTexelCentre) / t;
  Matrix out;
  MatrixMultiply(&out, transform, viewProjection);
  return out;
}

}  // namespace zyn
