/*
 * Checks how an account takes its texts from setters and from a service answer, and how error
 * codes are read out of such an answer. Setters cut a text that is too long, while reading an
 * answer leaves out a nickname that does not fit. The answer is played by a small map from child
 * names to texts, so a test supplies just the names it needs and a missing one reads as null.
 */
#include "game/player/profile/KVRAccount.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace zyn {
namespace {

/// An answer value of named child texts.
class TextValue final : public KVRResultValue {
 public:
  TextValue(std::initializer_list<std::pair<const std::string, std::string>> children) : children_(children) {}
  const char* FindChildText(const char* name) const override {
    const auto found = children_.find(name);
    // The returned pointer leads into the map's own string, so it is valid as long as this value
    // lives.
    return found != children_.end() ? found->second.c_str() : nullptr;
  }

 private:
  std::map<std::string, std::string> children_;
};

TEST(KVRAccountTest, AddressesNeedOneAtSomethingBeforeItAndALastDotTwoAfterItNotAtTheEnd) {
  struct Case {
    const char* address = "";
    bool valid = false;
  };
  const Case cases[] = {
      {"a@b.c", true},          {"first.last@quay.example", true}, {"@b.c", false}, {"a@.c", false},
      {"a@b.", false},          {"a@b@c.d", false},                {"", false},     {"a.b@c", false},
      {"a@bc", false},          {"a.b@cd.e", true},
  };
  for (const Case& c : cases) {
    KVRAccount account;
    // Setting accepts malformed and empty addresses alike; the judgement comes from IsEmailValid,
    // whose verdict must agree with the email error afterwards.
    ASSERT_TRUE(account.SetEmail(c.address));
    EXPECT_EQ(account.IsEmailValid(), c.valid) << c.address;
    EXPECT_EQ(account.HasError(KVRAccount::kErrorEmail), !c.valid) << c.address;
  }
}

TEST(KVRAccountTest, TextsAreCutToTheirFieldsAndResetClearsAllButKeepsTheUser) {
  KVRAccount account;
  EXPECT_FALSE(account.SetEmail(nullptr));
  EXPECT_FALSE(account.SetPassword(nullptr));
  ASSERT_TRUE(account.SetPassword(std::string(200, 'p').c_str()));
  EXPECT_EQ(std::string(account.password).size(), 127u);
  ASSERT_TRUE(account.SetEmail(std::string(300, 'e').c_str()));
  EXPECT_EQ(std::string(account.email).size(), 256u);
  // Status, errors and the social flag get values other than their reset ones, so the checks after
  // Reset can tell that it ran.
  account.errors.AddCode(404);
  account.status = 1;
  account.socialConnected = 1;
  account.Reset(42);
  EXPECT_EQ(account.userId, 42u);
  EXPECT_STREQ(account.password, "");
  EXPECT_STREQ(account.email, "");
  EXPECT_FALSE(account.HasErrors());
  EXPECT_EQ(account.status, KVRAccount::kDefaultStatus);
  EXPECT_EQ(account.socialConnected, 0);
}

TEST(KVRAccountTest, ReadingTakesTextsThatFitAndTheStatusDefaultsToTwo) {
  KVRAccount account;
  const TextValue all({{"s_Email", "a@b.c"},
                       {"s_Nickname", std::string(21, 'n')},  // one past the field: not taken
                       {"s_CountryCode", "DE"},
                       {"i16_FacebookStatus", "3"},
                       {"s_FacebookID", "77"},
                       {"s_QORD", "q1"}});
  account.ReadAll(&all);
  EXPECT_STREQ(account.email, "a@b.c");
  EXPECT_STREQ(account.nickname, "");
  EXPECT_STREQ(account.countryCode, "DE");
  EXPECT_EQ(account.socialConnected, 1);
  EXPECT_STREQ(account.socialUserId, "77");
  EXPECT_STREQ(account.identityCode, "") << "ReadAll does not read the identity";
  // The answer has no i16_KVRStatus, so the default applies.
  EXPECT_EQ(account.status, 2);
  const TextValue status({{"i16_KVRStatus", "1"}});
  account.ReadAll(&status);
  EXPECT_EQ(account.status, 1);
  EXPECT_EQ(account.socialConnected, 0) << "no social status: not connected";
  account.ReadIdentity(&all);
  EXPECT_STREQ(account.identityCode, "q1");
  // A null answer changes nothing: the status stays 1, whereas an answer without a status would
  // have set it to 2.
  account.ReadAll(nullptr);
  EXPECT_EQ(account.status, 1);
}

TEST(KVRAccountTest, ErrorsComeFromTheErrorTextUnlessTheAnswerCarriesAStatusCode) {
  KVRErrors both;
  // The mere presence of i16_Code, even as 0, makes Parse ignore the listed 404.
  const TextValue withCode({{"i16_Code", "0"}, {"s_ErrorsCodes", "404"}});
  EXPECT_FALSE(both.Parse(&withCode));
  KVRErrors listed;
  const TextValue codes({{"s_ErrorsCodes", "404;999;0"}});
  EXPECT_TRUE(listed.Parse(&codes));
  // 999 is unknown and becomes the generic code, and 0 means no error and is dropped.
  EXPECT_EQ(listed.Codes(), (std::vector<int32_t>{404, KVRErrors::kGenericErrorCode}));
  KVRErrors tooLong;
  // 125 separators and three digits make 128 characters. Parse refuses the whole text rather than
  // reading a cut one.
  const TextValue longText({{"s_ErrorsCodes", std::string(125, ';') + "404"}});
  EXPECT_FALSE(tooLong.Parse(&longText)) << "128 characters do not fit";
  EXPECT_FALSE(tooLong.Parse(nullptr));
}

}  // namespace
}  // namespace zyn
