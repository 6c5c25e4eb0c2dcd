#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/fx/EmitterCommandQueue.h"

namespace zyn {
namespace {

TEST(EmitterCommandThreadsTest, ConcurrentPostersEachGetTheirOwnSlots) {
  constexpr uint32_t kPosters = 6;
  constexpr uint32_t kEach = 400;
  auto queue = std::make_unique<EmitterCommandQueue>();
  std::vector<std::thread> posters;
  for (uint32_t t = 0; t < kPosters; ++t)
    posters.emplace_back([&queue, t] {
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

}  // namespace
}  // namespace zyn
