#include "net/kit/errors/ResultCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "net/kit/errors/LastError.h"
#include "net/kit/errors/Result.h"

namespace {

std::u16string ErrorText(uint32_t code, uint32_t length = 128) {
  char16_t buffer[128] = u"untouched";
  Corvane::GetErrorText(code, buffer, length);
  return buffer;
}

TEST(KitResultCodes, OutcomeNamesComeFromTheOutcomeTable) {
  struct Case {
    uint32_t outcome;
    const char* name;
  };
  for (Case c : {Case{0x00010001u, "Success"}, Case{0x00060001u, "Success"}, Case{0x00060002u, "CallPostponed"},
                 Case{0x80010001u, "UnknownOutcome"}, Case{0x80060006u, "ErrorCallTimeout"},
                 Case{0x80060007u, "ErrorRMCDispatchFailed"}, Case{0x80060009u, "ErrorNoAuthority"},
                 Case{0x12345678u, "InvalidOutcome"}, Case{0x8006000Bu, "InvalidOutcome"}}) {
    EXPECT_STREQ(Corvane::GetOutcomeName(c.outcome), c.name) << std::hex << c.outcome;
  }
}

TEST(KitResultCodes, ErrorTextsAreLookedUpByFacilityAndCode) {
  EXPECT_EQ(ErrorText(0xE000000Eu), u"Invalid operation");
  EXPECT_EQ(ErrorText(0xA0000007u), u"An access beyond the end of the collection has occured");
  EXPECT_EQ(ErrorText(0xE0000019u), u"Buffer extraction overflow");
  EXPECT_EQ(ErrorText(0xE0030004u), u"Duplicated object not found");
  EXPECT_EQ(ErrorText(0xE0030019u), u"Transport not found");
  EXPECT_EQ(ErrorText(0xE0100000u), u"The facade is not initialized");
  // No text: a gap in the table, past its end, a facility without one, a platform code.
  EXPECT_EQ(ErrorText(0xE0000011u), u"Unknown error code");
  EXPECT_EQ(ErrorText(0xE000001Du), u"Unknown error code");
  EXPECT_EQ(ErrorText(0xE0070001u), u"Unknown error code");
  EXPECT_EQ(ErrorText(0x80060006u), u"Unknown error code");
  // Other facade codes leave the buffer as it was.
  EXPECT_EQ(ErrorText(0xE0100001u), u"untouched");
}

TEST(KitResultCodes, ALongTextIsCutToTheBufferAndAlwaysTerminated) {
  EXPECT_EQ(ErrorText(0xE000000Eu, 8), u"Invalid");
  EXPECT_EQ(ErrorText(0xE000000Eu, 1), u"");
  char16_t untouched[2] = {u'x', u'\0'};
  Corvane::GetErrorText(0xE000000Eu, untouched, 0);
  EXPECT_EQ(untouched[0], u'x');
}

TEST(KitResultCodes, ResultsTestSuccessByBit31AndCompareByCode) {
  Corvane::Result unknown;
  EXPECT_EQ(unknown.GetCode(), 0x80010001u);
  EXPECT_EQ(unknown.GetLine(), 20u);
  EXPECT_EQ(std::u16string(unknown.GetFile()), u"Result");
  EXPECT_TRUE(unknown == false);
  Corvane::Result success(Corvane::kOutcomeSuccess);
  EXPECT_EQ(success.GetLine(), 27u);
  EXPECT_TRUE(success == true);
  EXPECT_TRUE(Corvane::Result(0x00060001u).IsSuccess());
  EXPECT_TRUE(Corvane::Result(0x80060005u) == Corvane::Result(0x80060005u, u"Result", 89));
  EXPECT_FALSE(Corvane::Result(0x80060005u) == Corvane::Result(0x80060009u));
}

TEST(KitResultCodes, TheLastErrorBelongsToTheCallingThread) {
  Corvane::SignalErrorCode(Corvane::kErrorTimeout, 5);
  uint32_t seenByOther = 1;
  std::thread other([&] {
    seenByOther = Corvane::GetLastErrorCode();
    Corvane::SignalErrorCode(Corvane::kErrorInvalidOperation);
  });
  other.join();
  EXPECT_EQ(seenByOther, 0u);
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorTimeout);
  EXPECT_EQ(Corvane::GetLastSystemError(), 5u);
  Corvane::SignalErrorCode(0, 0);
  EXPECT_EQ(Corvane::GetLastErrorCode(), 0u);
}

}  // namespace
