#pragma once
// The head of an HTTP answer, read line by line as the transport receives it: the status
// line, the header lines (names lower-cased, values trimmed) and what they say about the
// transfer: length, chunked coding, textual media type and character set, whether the
// connection closes, a replacement ticket from the server, a redirect. Bounded: at most
// 100 header lines and 64 KiB, names and character-set names cut at 255 characters; an
// answer past the bounds is refused with error 5.
//
//   Feldra::ZHttpResponseHead head;
//   head.Reset();
//   while (... a line arrives ...) if (head.AddLine(line, length) != ZHttpResponseHead::kMore) break;
//   bool usable = head.Finish(requestUrl);

#include <cstdint>

#include "online/feldra/core/containers/TOrderedMap.h"
#include "online/feldra/core/text/ZString.h"
#include "online/feldra/data/ZUrl.h"

namespace Feldra {

class ZHttpResponseHead {
 public:
  enum LineResult { kMore, kHeadDone, kRefused };
  /// Request error codes the head can give.
  static constexpr int32_t kErrorNoStatusLine = 2;
  static constexpr int32_t kErrorTooLarge = 5;
  static constexpr int32_t kErrorStatusAndClose = 9;
  static constexpr int32_t kErrorStatus = 10;

  static constexpr uint32_t kMaxHeaderLines = 100;
  static constexpr uint32_t kMaxHeadBytes = 64 * 1024;
  static constexpr uint32_t kMaxNameLength = 255;
  static constexpr uint32_t kMaxCharsetLength = 255;
  static constexpr int64_t kMaxBodyBytes = 16 * 1024 * 1024;

  /// Forgets the last answer; the connection is taken to keep alive until told otherwise.
  void Reset();
  /// Takes one received line, its CR LF included or not. kHeadDone after the empty line of
  /// a final (not 1xx) head; kRefused when the line is not a status line where one is due
  /// or the head passes its bounds (error 5).
  LineResult AddLine(const char* bytes, uint32_t length);
  /// After the head: applies the status class. True for 2xx and 304; a 301 or 302 whose
  /// location resolves against the request's URL to another URL sets the redirect; an
  /// error status sets error 10, or 9 when the connection closes.
  bool Finish(const ZUrl& requestUrl);

  int32_t GetStatus() const { return status_; }
  bool IsVersionAtLeast(int32_t major, int32_t minor) const;
  bool IsHeadRead() const { return headRead_; }
  int32_t GetError() const { return error_; }
  /// -1 when no length was given (or the body is chunked without one).
  int64_t GetContentLength() const { return contentLength_; }
  bool IsChunked() const { return chunked_; }
  bool IsText() const { return isText_; }
  bool KeepsAlive() const { return keepAlive_; }
  /// The character set named by the content type; empty when none.
  ZString GetCharset() const { return charset_.IsNull() ? ZString("") : charset_; }
  /// The value under the lower-cased name; the empty text when absent.
  ZString GetHeader(const char* name);
  /// From "bytes first-last/total" ("*" total: last + 1); false without the header.
  bool GetContentRange(int64_t* first, int64_t* total);
  /// The redirect target; empty unless a 301 or 302 named another URL.
  const ZUrl& GetRedirect() const { return redirect_; }
  bool HasRedirect() const { return hasRedirect_; }
  /// The server's replacement ticket ("FL-AuthResponse"); empty when none.
  ZString GetAuthResponse() { return GetHeader("fl-authresponse"); }

 private:
  bool ReadStatusLine(const char* line, uint32_t length);
  void ReadHeaderLine(const char* line, uint32_t length);
  void Interpret();
  void InterpretContentType(const ZString& value);
  void InterpretCacheControl(const ZString& value);
  LineResult Refuse();

  TOrderedMap<ZString, ZString> headers_;
  int32_t major_ = 0;
  int32_t minor_ = 0;
  int32_t status_ = 0;
  int32_t error_ = 0;
  int64_t contentLength_ = -1;
  bool chunked_ = false;
  bool isText_ = true;
  bool keepAlive_ = true;
  bool headRead_ = false;
  bool expectStatusLine_ = true;
  bool hasRedirect_ = false;
  uint32_t headerLines_ = 0;
  uint32_t headBytes_ = 0;
  ZString charset_;
  ZUrl redirect_;
};

}  // namespace Feldra
