#include "online/feldra/core/ServiceErrorHook.h"

#include <gtest/gtest.h>

#include <atomic>

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/Runtime.h"
#include "online/feldra/core/ZErrorContext.h"
#include "tests/online/feldra/CountingAllocator.h"

namespace {

std::atomic<int> hookCalls{0};
std::atomic<int32_t> hookResult{0};
void Hook(int32_t result) {
  ++hookCalls;
  hookResult = result;
}

TEST(ServiceErrorHook, TheUnreachableResultsAreTheConnectionFailures) {
  for (int32_t result = -1; result <= 30; ++result) {
    const bool unreachable = (result >= 8 && result <= 13) || result == 21 || result == 22;
    EXPECT_EQ(Feldra::IsServiceUnreachableResult(result), unreachable) << result;
  }
}

TEST(ServiceErrorHook, FromStartUpTheLibrarysConnectionFailuresReachTheHook) {
  feldra_test::CountingAllocator allocator;
  feldra_test::MakeErrorContextForTheProcess();
  hookCalls = 0;
  Feldra::SetServiceDomain("services.test");
  Feldra::SetServiceErrorHook(&Hook);
  ASSERT_EQ(Feldra::Initialize(&allocator, "kolv", Feldra::kTransportSecure), 0);
  Feldra::ZErrorContext& errors = Feldra::ZErrorContext::Get();
  errors.SetLastError(Feldra::kResultParsingFailed);
  EXPECT_EQ(hookCalls.load(), 0);
  errors.SetLastError(Feldra::kResultConnectionLost);
  EXPECT_EQ(hookCalls.load(), 1);
  EXPECT_EQ(hookResult.load(), Feldra::kResultConnectionLost);
  errors.SetLastError(Feldra::kResultOk);
  Feldra::SetServiceErrorHook(nullptr);
  errors.SetLastError(Feldra::kResultTimeout);
  EXPECT_EQ(hookCalls.load(), 1);
  errors.SetLastError(Feldra::kResultOk);
  Feldra::Shutdown();
  Feldra::SetServiceDomain("");
}

}  // namespace
