/*
 * Checks how a vertex buffer hands out runs of vertices from a fixed store, and how it answers
 * when it has none. The used count lives outside the buffer in an atomic that the caller passes to
 * `Allocate`, so it has to outlive the buffer's use.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "engine/world/emitters/EmitterVertexBuffer.h"

namespace zyn {
namespace {

EmitterBatchVertex Quad(uint32_t colour, EmitterBatchVertex* out) {
  for (int i = 0; i < 4; ++i) out[i] = {colour, {float(i), 0, 0}, {0, 0}, {0, 0, 1}, {1, 0, 0}};
  return out[0];
}

TEST(EmitterVertexBufferTest, ReservesQuadRunsUntilFull) {
  std::atomic<uint32_t> used{7};
  EmitterVertexBuffer buffer;
  // Capacity is asked for in quads and reported in vertices: 2 quads give 8.
  buffer.Allocate(2, &used);
  EXPECT_EQ(buffer.Capacity(), 8);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.Vertices()) % 32, 0u);
  buffer.ResetCount();
  EXPECT_EQ(used.load(), 0u);
  EmitterBatchVertex quad[4];
  Quad(0xFF00FF00u, quad);
  EXPECT_EQ(buffer.Reserve(quad, 4, -1), 0);
  EXPECT_EQ(buffer.Reserve(quad, 4, -1), 4);
  EXPECT_EQ(buffer.Reserve(quad, 4, -1), -1) << "full";
  EXPECT_EQ(buffer.Used(), 8);
  EXPECT_EQ(buffer.Vertices()[5].colour, 0xFF00FF00u);
  Quad(0x11223344u, quad);
  // A start of -1 appends, while 4 rewrites vertices 4 to 7. A start of 6 would need 10 of the 8.
  EXPECT_EQ(buffer.Reserve(quad, 4, 4), 4) << "a kept run is written again in place";
  EXPECT_EQ(buffer.Vertices()[7].colour, 0x11223344u);
  EXPECT_EQ(buffer.Reserve(quad, 4, 6), -1) << "a run past the end is refused";
}

TEST(EmitterVertexBufferTest, WithoutStorageTheStartComesBackUnchanged) {
  std::atomic<uint32_t> used{0};
  EmitterVertexBuffer buffer;
  buffer.Allocate(0, &used);
  EmitterBatchVertex quad[4];
  Quad(1, quad);
  EXPECT_EQ(buffer.Capacity(), 0);
  EXPECT_EQ(buffer.Reserve(quad, 4, -1), -1);
  EXPECT_EQ(buffer.Reserve(quad, 4, 12), 12);
  buffer.ResetCount();
  buffer.Free();
  EXPECT_EQ(buffer.Used(), 0);
}

}  // namespace
}  // namespace zyn
