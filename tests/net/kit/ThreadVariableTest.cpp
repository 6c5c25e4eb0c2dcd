#include "net/kit/threads/ThreadVariable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(KitThreadVariables, EachThreadStartsFromTheDefault) {
  Corvane::ThreadVariable<int> depth(7);
  depth.Get() = 1;
  int seen = 0;
  std::thread other([&] {
    seen = depth.Get();
    depth.Get() = 99;
  });
  other.join();
  EXPECT_EQ(seen, 7);
  EXPECT_EQ(depth.Get(), 1);
  EXPECT_EQ(depth.GetThreadCount(), 2u);  // the other thread's value stays until dropped
}

TEST(KitThreadVariables, TheRegistryDropsOneThreadsValuesOrAll) {
  ASSERT_TRUE(Corvane::ThreadVariableRegistry::IsAlive());
  const uint32_t before = Corvane::ThreadVariableRegistry::GetCount();
  {
    Corvane::ThreadVariable<int> a(0);
    Corvane::ThreadVariable<int> b(0);
    EXPECT_EQ(Corvane::ThreadVariableRegistry::GetCount(), before + 2);
    // A thread that never set a value changes nothing by leaving.
    a.Get() = 5;
    std::thread idle([] { Corvane::ThreadVariableRegistry::ReleaseCurrentThread(); });
    idle.join();
    EXPECT_EQ(a.GetThreadCount(), 1u);
    EXPECT_EQ(a.Get(), 5);

    std::thread worker([&] {
      a.Get() = 1;
      b.Get() = 2;
      Corvane::ThreadVariableRegistry::ReleaseCurrentThread();  // as a kit thread ends
    });
    worker.join();
    EXPECT_EQ(a.GetThreadCount(), 1u);
    EXPECT_EQ(b.GetThreadCount(), 0u);
    Corvane::ThreadVariableRegistry::ClearAllVariables();
    EXPECT_EQ(a.GetThreadCount(), 0u);
    EXPECT_EQ(a.Get(), 0);
  }
  EXPECT_EQ(Corvane::ThreadVariableRegistry::GetCount(), before);
}

}  // namespace

namespace {

TEST(KitThreadVariables, AStaticVariableHoldsItsBuildersValueFromTheStart) {
  std::atomic<size_t> countInside{0};
  std::thread builder([&] {
    Corvane::ThreadVariable<int> lasting(3, Corvane::kStaticThreadVariable);
    countInside = lasting.GetThreadCount();
  });
  builder.join();
  EXPECT_EQ(countInside.load(), 1u);
  Corvane::ThreadVariable<int> ordinary(3);
  EXPECT_EQ(ordinary.GetThreadCount(), 0u);
}

}  // namespace
