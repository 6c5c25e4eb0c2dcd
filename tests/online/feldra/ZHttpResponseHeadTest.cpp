#include "online/feldra/net/ZHttpResponseHead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/online/feldra/CountingAllocator.h"

namespace {

/// Feeds the head's lines (split after each LF) and finishes it against the request's URL.
class ZHttpResponseHeadTest : public testing::Test {
 protected:
  bool Read(const std::string& head, const char* requestUrl = "https://kolv.services.test/kolv/Profiles") {
    head_.Reset();
    size_t start = 0;
    while (start < head.size()) {
      size_t end = head.find('\n', start);
      end = end == std::string::npos ? head.size() : end + 1;
      const auto result = head_.AddLine(head.data() + start, static_cast<uint32_t>(end - start));
      start = end;
      if (result != Feldra::ZHttpResponseHead::kMore) break;
    }
    return head_.Finish(Feldra::ZUrl(requestUrl));
  }

  feldra_test::CountingAllocator allocator_;
  Feldra::ZHttpResponseHead head_;
};

TEST_F(ZHttpResponseHeadTest, AnInterimAnswerIsFollowedByTheFinalOne) {
  EXPECT_TRUE(Read("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n"));
  EXPECT_EQ(head_.GetStatus(), 200);
  EXPECT_EQ(head_.GetContentLength(), 12);
  EXPECT_TRUE(head_.IsVersionAtLeast(1, 1));
  EXPECT_FALSE(head_.IsVersionAtLeast(1, 2));
  EXPECT_TRUE(head_.IsHeadRead());
}

TEST_F(ZHttpResponseHeadTest, HeaderNamesAreLoweredAndValuesTrimmed) {
  ASSERT_TRUE(Read("HTTP/1.1 200 OK\r\nX-Mixed-Case:   some value  \r\nEmpty:   \r\nno colon here\r\nX-Mixed-Case: later\r\n\r\n"));
  EXPECT_STREQ(head_.GetHeader("x-mixed-case").CStr(), "later");  // the later line replaces
  EXPECT_STREQ(head_.GetHeader("X-MIXED-CASE").CStr(), "later");
  EXPECT_STREQ(head_.GetHeader("empty").CStr(), "");
  EXPECT_STREQ(head_.GetHeader("absent").CStr(), "");
}

TEST_F(ZHttpResponseHeadTest, TheContentTypeGivesTextAndTheCharset) {
  const struct {
    const char* type;
    bool isText;
    const char* charset;
  } cases[] = {
      {"application/json; charset=\"utf-8\"", true, "utf-8"},
      {"text/html;charset=iso-8859-1 ", true, "iso-8859-1"},
      {"application/atom+xml; charset='utf-16'", true, "utf-16"},
      {"image/png; charset=utf-8", false, ""},
      {"text/plain; charset=a; charset=b", true, "b"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Read(std::string("HTTP/1.1 200 OK\r\nContent-Type: ") + c.type + "\r\n\r\n")) << c.type;
    EXPECT_EQ(head_.IsText(), c.isText) << c.type;
    EXPECT_STREQ(head_.GetCharset().CStr(), c.charset) << c.type;
  }
  ASSERT_TRUE(Read("HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=" + std::string(400, 'c') + "\r\n\r\n"));
  EXPECT_EQ(head_.GetCharset().Length(), static_cast<int32_t>(Feldra::ZHttpResponseHead::kMaxCharsetLength));
}

TEST_F(ZHttpResponseHeadTest, TransferCodingLengthAndConnection) {
  const struct {
    const char* lines;
    bool chunked;
    int64_t length;
    bool keepAlive;
  } cases[] = {
      {"Transfer-Encoding: gzip, chunked\r\n", true, -1, true},
      {"Transfer-Encoding: Chunked\r\n", false, -1, true},  // the coding's name is matched as sent
      {"Transfer-Encoding: chunked\r\nContent-Length: 40\r\n", true, 40, true},
      {"Content-Length: 99999999999999999999999\r\n", false, -1, true},  // capped, then refused below
      {"Connection: close\r\n", false, -1, false},
      {"Connection: Close\r\n", false, -1, true},
  };
  for (const auto& c : cases) {
    const bool usable = Read(std::string("HTTP/1.1 200 OK\r\n") + c.lines + "\r\n");
    EXPECT_EQ(head_.IsChunked(), c.chunked) << c.lines;
    EXPECT_EQ(head_.KeepsAlive(), c.keepAlive) << c.lines;
    if (c.length >= 0) {
      EXPECT_EQ(head_.GetContentLength(), c.length) << c.lines;
    }
    EXPECT_EQ(usable, c.length >= -1 && head_.GetContentLength() <= Feldra::ZHttpResponseHead::kMaxBodyBytes) << c.lines;
  }
}

TEST_F(ZHttpResponseHeadTest, StatusClassesGiveTheirOutcome) {
  const struct {
    const char* head;
    bool usable;
    int32_t error;
  } cases[] = {
      {"HTTP/1.1 204 No Content\r\n\r\n", true, 0},
      {"HTTP/1.1 304 Not Modified\r\n\r\n", true, 0},
      {"HTTP/1.1 303 See Other\r\nLocation: /elsewhere\r\n\r\n", false, 0},
      {"HTTP/1.1 404 Not Found\r\n\r\n", false, 10},
      {"HTTP/1.1 500 Error\r\nConnection: close\r\n\r\n", false, 9},
      {"HTTP/1.1 200 OK\r\nContent-Length: 16777217\r\n\r\n", false, 5},
      {"HTTP/1.1 200 OK\r\nContent-Length: 16777216\r\n\r\n", true, 0},
      {"SSH-2.0-OpenSSH\r\n\r\n", false, 2},
      {"", false, 2},
      {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", false, 2},  // the head never ended
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read(c.head), c.usable) << c.head;
    EXPECT_EQ(head_.GetError(), c.error) << c.head;
  }
}

TEST_F(ZHttpResponseHeadTest, AMoveToAnotherUrlBecomesTheRedirect) {
  EXPECT_FALSE(Read("HTTP/1.1 302 Found\r\nLocation:  /kolv/Other?x=1 \r\n\r\n"));
  ASSERT_TRUE(head_.HasRedirect());
  EXPECT_STREQ(head_.GetRedirect().ToString(false).CStr(), "https://kolv.services.test:443/kolv/Other?x=1");
  EXPECT_EQ(head_.GetError(), 0);
  EXPECT_FALSE(Read("HTTP/1.1 301 Moved\r\nLocation: https://kolv.services.test/kolv/Profiles\r\n\r\n"));
  EXPECT_FALSE(head_.HasRedirect());  // to where it was asked: nothing to follow
  EXPECT_FALSE(Read("HTTP/1.1 302 Found\r\n\r\n"));
  EXPECT_FALSE(head_.HasRedirect());
}

TEST_F(ZHttpResponseHeadTest, HeadsPastTheirBoundsAreRefused) {
  std::string many = "HTTP/1.1 200 OK\r\n";
  for (uint32_t i = 0; i < Feldra::ZHttpResponseHead::kMaxHeaderLines; ++i) many += "X-" + std::to_string(i) + ": v\r\n";
  EXPECT_TRUE(Read(many + "\r\n"));
  EXPECT_FALSE(Read(many + "X-One-Too-Many: v\r\n\r\n"));
  EXPECT_EQ(head_.GetError(), Feldra::ZHttpResponseHead::kErrorTooLarge);
  EXPECT_FALSE(Read("HTTP/1.1 200 OK\r\nX-Big: " + std::string(Feldra::ZHttpResponseHead::kMaxHeadBytes, 'b') + "\r\n\r\n"));
  EXPECT_EQ(head_.GetError(), Feldra::ZHttpResponseHead::kErrorTooLarge);
  ASSERT_TRUE(Read("HTTP/1.1 200 OK\r\n" + std::string(300, 'N') + ": v\r\n\r\n"));  // no ':' early enough: ignored
  ASSERT_TRUE(Read("HTTP/1.1 200 OK\r\n" + std::string(250, 'n') + ": v\r\n\r\n"));
  EXPECT_STREQ(head_.GetHeader(std::string(250, 'n').c_str()).CStr(), "v");
}

TEST_F(ZHttpResponseHeadTest, ContentRangeCacheControlAndTheServersTicket) {
  ASSERT_TRUE(Read("HTTP/1.1 200 OK\r\nContent-Range: bytes 100-199/*\r\n"
                   "Cache-Control: max-age = \"60\", no-cache, private=\"a,b\"\r\nFL-AuthResponse: bmV3\r\n\r\n"));
  int64_t first = 0;
  int64_t total = 0;
  ASSERT_TRUE(head_.GetContentRange(&first, &total));
  EXPECT_EQ(first, 100);
  EXPECT_EQ(total, 200);
  EXPECT_STREQ(head_.GetHeader("max-age").CStr(), "60");
  EXPECT_STREQ(head_.GetHeader("no-cache").CStr(), "no-cache");
  EXPECT_STREQ(head_.GetHeader("private").CStr(), "a,b");
  EXPECT_STREQ(head_.GetAuthResponse().CStr(), "bmV3");
  ASSERT_TRUE(Read("HTTP/1.1 206 Partial\r\nContent-Range: bytes 0-9/500\r\n\r\n"));
  ASSERT_TRUE(head_.GetContentRange(&first, &total));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(total, 500);
  ASSERT_TRUE(Read("HTTP/1.1 200 OK\r\n\r\n"));
  EXPECT_FALSE(head_.GetContentRange(&first, &total));
}

}  // namespace
