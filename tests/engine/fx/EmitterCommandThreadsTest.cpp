/*
 * Runs the command queue and the vertex buffer under several writing threads at once and checks
 * that no writer's data is lost or mixed with another's. Each thread tags what it writes with its
 * own number. The results are read only after all threads have joined, so the checks themselves
 * need no locking.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/fx/EmitterCommandQueue.h"
#include "engine/world/emitters/EmitterVertexBuffer.h"

namespace zyn {
namespace {

TEST(EmitterCommandThreadsTest, ConcurrentPostersEachGetTheirOwnSlots) {
  constexpr uint32_t kPosters = 6;
  constexpr uint32_t kEach = 400;
  auto queue = std::make_unique<EmitterCommandQueue>();
  std::vector<std::thread> posters;
  for (uint32_t t = 0; t < kPosters; ++t)
    posters.emplace_back([&queue, t] {
      // The particle field carries the sequence number, and 0 to 399 fits its 12 bits. All 6 * 400
      // = 2400 words must fit in the queue, or some posts would be refused and the counts below
      // would fall short.
      for (uint32_t i = 0; i < kEach; ++i) queue->Post(kEmitterCommandEmit, t, i);
    });
  for (std::thread& t : posters) t.join();
  std::vector<std::vector<uint32_t>> seen(kPosters);
  auto record = [](const EmitterCommand& c, void* context) {
    (*static_cast<std::vector<std::vector<uint32_t>>*>(context))[c.emitter].push_back(c.particle);
  };
  EXPECT_EQ(queue->Drain(record, &seen), static_cast<int32_t>(kPosters * kEach));
  for (uint32_t t = 0; t < kPosters; ++t) {
    ASSERT_EQ(seen[t].size(), kEach) << t;
    for (uint32_t i = 0; i < kEach; ++i) EXPECT_EQ(seen[t][i], i) << "one poster's words keep their order";
  }
}

TEST(EmitterCommandThreadsTest, ConcurrentQuadReservationsNeverOverlap) {
  constexpr int kWriters = 4;
  constexpr int kQuadsEach = 50;
  std::atomic<uint32_t> used{0};
  EmitterVertexBuffer buffer;
  // The buffer gets room for exactly 4 * 50 = 200 quads, so every reservation must succeed and any
  // overlap leaves some writer with fewer than 50.
  buffer.Allocate(kWriters * kQuadsEach, &used);
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w)
    writers.emplace_back([&buffer, w] {
      EmitterBatchVertex quad[4] = {};
      // Colours start at 1, so a quad still at colour 0 is not credited to any writer.
      for (EmitterBatchVertex& v : quad) v.colour = static_cast<uint32_t>(w + 1);
      for (int i = 0; i < kQuadsEach; ++i) ASSERT_GE(buffer.Reserve(quad, 4, -1), 0);
    });
  for (std::thread& t : writers) t.join();
  int perWriter[kWriters + 1] = {};
  for (int q = 0; q < buffer.Capacity(); q += 4) {
    const uint32_t colour = buffer.Vertices()[q].colour;
    for (int i = 1; i < 4; ++i) EXPECT_EQ(buffer.Vertices()[q + i].colour, colour) << "a quad is one writer's";
    ++perWriter[colour];
  }
  for (int w = 1; w <= kWriters; ++w) EXPECT_EQ(perWriter[w], kQuadsEach);
}

}  // namespace
}  // namespace zyn
