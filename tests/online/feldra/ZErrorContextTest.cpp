#include "online/feldra/core/ZErrorContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "online/feldra/core/EResult.h"
#include "tests/online/feldra/CountingAllocator.h"

namespace {

std::atomic<int> gCalls{0};
std::atomic<int32_t> gLastCode{0};
void CountCall(uint32_t, const Feldra::ZError& error) {
  ++gCalls;
  gLastCode = error.code;
  EXPECT_TRUE(error.message.IsNull());  // the callback hears the code alone
}

// The records live as long as the process, so this test's allocator does too.
feldra_test::CountingAllocator& ProcessAllocator() {
  static feldra_test::CountingAllocator* allocator = new feldra_test::CountingAllocator;
  return *allocator;
}

TEST(ZErrorContextThreads, EachThreadKeepsItsOwnLastErrorAndTheCallbackHearsEachNewOne) {
  ProcessAllocator();
  Feldra::ZErrorContext& context = Feldra::ZErrorContext::Get();
  context.SetErrorCallback(&CountCall);
  gCalls = 0;

  std::thread([&] {
    const Feldra::ZError fresh = context.GetLastError();
    EXPECT_EQ(fresh.code, 0);
    EXPECT_STREQ(fresh.message.CStr(), "Ok");
    context.SetLastError(Feldra::kResultTimeout, Feldra::ZString("slow"));
    context.SetLastError(Feldra::kResultTimeout, Feldra::ZString("slow"));  // the same: no call
    EXPECT_EQ(gCalls.load(), 1);
    EXPECT_EQ(gLastCode.load(), Feldra::kResultTimeout);
    context.SetLastError(Feldra::kResultTimeout);  // an equal code alone changes nothing
    EXPECT_STREQ(context.GetLastError().message.CStr(), "slow");
    context.SetLastError(Feldra::kResultOk);  // code 0 never calls
    EXPECT_EQ(gCalls.load(), 1);
    EXPECT_EQ(context.GetLastError().code, 0);
  }).join();

  std::thread([&] {
    context.SetLastError(Feldra::kResultParsingFailed);
    EXPECT_EQ(context.GetLastError().code, Feldra::kResultParsingFailed);
    std::thread([&] { EXPECT_EQ(context.GetLastError().code, 0); }).join();  // not another thread's
  }).join();
  EXPECT_EQ(gCalls.load(), 2);
  context.SetErrorCallback(nullptr);
}

}  // namespace
