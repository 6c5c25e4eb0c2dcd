#include "online/feldra/net/ZHttpRequestHead.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/online/feldra/CountingAllocator.h"

namespace {

using Feldra::ZHeaderMap;
using Feldra::ZString;

class ZHttpRequestHeadTest : public testing::Test {
 protected:
  ZHttpRequestHeadTest() {
    identity_.buildId = "build-7";
    identity_.gameName = "kolv";
    identity_.gameVersion = "1.0";
    identity_.ticket.provider = 3;
    identity_.ticket.ticketSize = 4;
    identity_.ticket.ticketData = "QUJD";
    identity_.ticket.userId = "76561";
  }
  std::string Head(const char* url, const ZHeaderMap& user, Feldra::ZRequestBodyShape body = {},
                   bool keepAlive = true, bool absoluteTarget = false, const char* accept = "") {
    ZHeaderMap headers;
    Feldra::AddStandardHeaders(user, body, identity_, &headers);
    const Feldra::ZUrl target(url);
    return Feldra::WriteRequestHead({"GET", &target, accept, keepAlive, absoluteTarget}, headers).CStr();
  }

  feldra_test::CountingAllocator allocator_;
  Feldra::ZRequestIdentity identity_;
};

TEST_F(ZHttpRequestHeadTest, ARequestWithoutUserHeadersIsWrittenByteForByteInNameOrder) {
  EXPECT_EQ(Head("https://kolv.services.test/kolv/Profiles?id=7", {}),
            "GET /kolv/Profiles?id=7 HTTP/1.1\r\n"
            "Accept:*/*\r\n"
            "Accept-Charset:UTF-8\r\n"
            "Accept-Encoding:identity;q=1.0, deflate;q=0\r\n"
            "Host:kolv.services.test:443\r\n"
            "Cache-Control:max-age=0\r\n"
            "DataServiceVersion:2.0\r\n"
            "FL-AuthProvider:3\r\n"
            "FL-AuthTicketData:QUJD\r\n"
            "FL-AuthTicketSize:4\r\n"
            "FL-BuildID:build-7\r\n"
            "FL-Game:kolv\r\n"
            "FL-GameVersion:1.0\r\n"
            "FL-Platform:Steam\r\n"
            "FL-UID:76561\r\n"
            "MaxDataServiceVersion:2.0\r\n"
            "User-Agent:FL/4.2.5/Windows/official\r\n"
            "\r\n");
}

TEST_F(ZHttpRequestHeadTest, TheCallersUserAgentCarriesTheLibrarysTokenOnItsOneLine) {
  for (const char* name : {"user-agent", "User-Agent", "USER-AGENT"}) {
    ZHeaderMap user;
    user.Set(name, "X");
    const std::string head = Head("http://h/p", user);
    EXPECT_NE(head.find(std::string(name) + ":X FL/4.2.5/Windows/official\r\n"), std::string::npos) << name;
    EXPECT_EQ(head.find("FL/4.2.5"), head.rfind("FL/4.2.5")) << name << ": one user agent only";
  }
}

TEST_F(ZHttpRequestHeadTest, TheHostLineNamesThePortUnless80AndPrefersTheAlias) {
  const struct {
    const char* url;
    const char* hostLine;
  } cases[] = {
      {"http://h/p", "Host:h\r\n"},
      {"https://h/p", "Host:h:443\r\n"},
      {"http://h:8080/p", "Host:h:8080\r\n"},
      {"http://alias!h/p", "Host:alias\r\n"},
  };
  for (const auto& c : cases) EXPECT_NE(Head(c.url, {}).find(c.hostLine), std::string::npos) << c.url;
}

TEST_F(ZHttpRequestHeadTest, ConnectionCloseAcceptAndTheProxysAbsoluteTargetAreWrittenWhenAsked) {
  const std::string head = Head("http://h/p?a=1", {}, {}, false, true, "application/json");
  EXPECT_EQ(head.rfind("GET http://h:80/p?a=1 HTTP/1.1\r\nAccept:application/json\r\nConnection:close\r\n", 0), 0u)
      << head;
  EXPECT_EQ(Head("http://h/p", {}).find("Connection:"), std::string::npos);
}

TEST_F(ZHttpRequestHeadTest, StandardHeadersReplaceTheCallersAndBodyHeadersFollowTheBody) {
  ZHeaderMap user;
  user.Set("Cache-Control", "no-store");
  user.Set("FL-Platform", "Other");
  user.Set("X-Extra", "1");
  const std::string head = Head("http://h/p", user, {"application/json", 12, true});
  for (const char* line : {"Cache-Control:max-age=0\r\n", "FL-Platform:Steam\r\n", "X-Extra:1\r\n",
                           "Content-Type:application/json\r\n", "Content-Length:12\r\n",
                           "Transfer-Encoding:chunked\r\n"})
    EXPECT_NE(head.find(line), std::string::npos) << line;
  EXPECT_EQ(head.find("no-store"), std::string::npos);
  EXPECT_EQ(Head("http://h/p", {}).find("Content-"), std::string::npos);
  EXPECT_EQ(Head("http://h/p", {}).find("FL-DBTarget"), std::string::npos);
}

TEST_F(ZHttpRequestHeadTest, AnEmptyTicketStillSendsItsHeaders) {
  identity_.ticket = {};
  const std::string head = Head("http://h/p", {});
  for (const char* line : {"FL-AuthProvider:0\r\n", "FL-AuthTicketData:\r\n", "FL-AuthTicketSize:0\r\n", "FL-UID:\r\n"})
    EXPECT_NE(head.find(line), std::string::npos) << line;
}

}  // namespace
