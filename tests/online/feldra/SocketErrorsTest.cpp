#include "online/feldra/net/SocketErrors.h"

#include <gtest/gtest.h>

#include <string>

#include "online/feldra/core/ZErrorContext.h"
#include "tests/online/feldra/CountingAllocator.h"

namespace {

TEST(SocketErrorsTest, EachKindHasItsResultAndTextAndTheLibrarysHookStoresThem) {
  feldra_test::MakeThreadErrorRecord();
  feldra_test::CountingAllocator allocator;
  const struct {
    int32_t kind;
    int32_t result;
    const char* text;
  } cases[] = {{0, 0, ""},
               {1, 16, ""},
               {2, 23, "Argument error"},
               {3, 8, "Timeout error (or \"wouldblock\" for asynch communication)"},
               {4, 22, ""},
               {5, 23, "Message to big"},
               {6, 23, "X509 certificate not trusted"},
               {7, 23, "X509 certificate invalid date"},
               {8, 23, "Invalid X509 certificate"},
               {9, 9, "TLS fail to connect"},
               {10, 1, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(Feldra::SocketErrorResult(c.kind), c.result) << c.kind;
    EXPECT_EQ(std::string(Feldra::SocketErrorText(c.kind)), c.text) << c.kind;
  }
  Feldra::RecordSocketError(Feldra::kSocketCertificateExpired);
  const Feldra::ZError error = Feldra::ZErrorContext::Get().GetLastError();
  EXPECT_EQ(error.code, 23);
  EXPECT_EQ(std::string(error.message.CStr()), "X509 certificate invalid date");
  Feldra::ZErrorContext::Get().SetLastError(0);
}

}  // namespace
