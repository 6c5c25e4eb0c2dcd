#include "game/player/profile/KVRErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

TEST(KVRErrorsTest, KnowsExactlyTheServiceCodes) {
  for (int32_t code : {0, 102, 107, 200, 202, 203, 204, 205, 206, 400, 401, 402, 403, 404, 405, 407, 408})
    EXPECT_TRUE(KVRErrors::IsKnownCode(code)) << code;
  for (int32_t code : {201, 207, 399, 406, 409, -1, 1, 101, 103, INT32_MIN, INT32_MAX})
    EXPECT_FALSE(KVRErrors::IsKnownCode(code)) << code;
}

TEST(KVRErrorsTest, ReadsTheErrorTextIntoDistinctCodes) {
  struct Case {
    const char* text;
    std::vector<int32_t> codes;
  };
  const Case cases[] = {
      {"0", {}},
      {"403;403", {403}},
      {"999", {KVRErrors::kGenericErrorCode}},
      {";;;", {}},
      {"abc", {}},
      {"", {}},
      {";200;;406;999;0;", {200, KVRErrors::kGenericErrorCode}},  // unknown codes share the generic one
      {"-5;405x", {KVRErrors::kGenericErrorCode, 405}},         // atoi: a sign, then digits up to a letter
  };
  for (const Case& c : cases) {
    KVRErrors errors;
    EXPECT_EQ(errors.ReadErrorCodes(c.text), !c.codes.empty()) << c.text;
    EXPECT_EQ(errors.Codes(), c.codes) << c.text;
  }
  KVRErrors none;
  EXPECT_FALSE(none.ReadErrorCodes(nullptr));
}

TEST(KVRErrorsTest, ATextPastTheReadBufferIsCut) {
  // 127 characters fit; the code that starts at the last of them is read from its first digit.
  const std::string text = std::string(125, ';') + "40" + "3";
  KVRErrors errors;
  EXPECT_TRUE(errors.ReadErrorCodes(text.c_str()));
  EXPECT_EQ(errors.Codes(), std::vector<int32_t>{KVRErrors::kGenericErrorCode});  // "40" is no known code
  errors.AddCode(1);
  EXPECT_EQ(errors.Codes().size(), 1u);
}

}  // namespace
}  // namespace zyn
