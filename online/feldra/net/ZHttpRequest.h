#pragma once
// One HTTP/1.1 exchange with the services: method, URL, headers and body going out, the
// answer's head and body coming back, a stage value and an error. The request writes its
// head in the library's fixed form and paces its body; the transport moves the bytes and
// the request manager moves the stages and calls the four stage callbacks.
//
//   Feldra::ZHttpRequest request(Feldra::ZUrl("https://host/data"), owner, true, 30);
//   request.SetMethod("POST");
//   request.SetContentLength(3);
//   request.WriteBody("abc", 3);
//   Feldra::ZString head = request.SendHead(false);   // the transport sends it

#include <atomic>
#include <cstdint>

#include "online/feldra/core/ZCriticalSection.h"
#include "online/feldra/core/ZMemoryBufferChain.h"
#include "online/feldra/core/text/ZString.h"
#include "online/feldra/data/ZUrl.h"
#include "online/feldra/net/ZHttpRequestErrors.h"
#include "online/feldra/net/ZHttpRequestHead.h"
#include "online/feldra/net/ZHttpResponseHead.h"
#include "online/feldra/net/ZHttpStreamReader.h"
#include "online/feldra/net/ZHttpStreamWriter.h"

namespace Feldra {

class ZHttpConnection;
class ZHttpRequest;

/// The stage callbacks; each answers true to go on, and a missing one counts as true.
struct ZRequestCallbacks {
  template <typename Function>
  struct Pair {
    void* userData = nullptr;
    Function function = nullptr;
  };
  Pair<bool (*)(void*, ZHttpRequest*)> connected;
  Pair<bool (*)(void*, ZHttpRequest*, IInputStream*)> headReceived;
  Pair<bool (*)(void*, ZHttpRequest*, int64_t)> readyForBody;
  Pair<bool (*)(void*, ZHttpRequest*, int32_t)> completed;
  bool workerCallbacks = false;  // run them on the service thread
};

class ZHttpRequest : public ZObject {
 public:
  /// Stage values; one at a time, tested with masks.
  enum Status : int32_t {
    kQueued = 1,
    kConnected = 2,
    kSendingBody = 8,
    kAwaitingResponse = 32,
    kHandedToService = 128,
    kEnded = 256,
    kAborted = 512,
    kCompleted = 1024,
    kFinished = 2048,
  };
  static constexpr uint32_t kSendPieceBytes = 32768;

  /// Registers `owner` with the object lock registry for the request's life.
  ZHttpRequest(const ZUrl& url, const void* owner, bool keepAliveOnRelease, int32_t timeoutSeconds);
  ~ZHttpRequest() override;
  ZHttpRequest(const ZHttpRequest&) = delete;
  ZHttpRequest& operator=(const ZHttpRequest&) = delete;

  /// Empties the request's description: method, accept, content type, length, chunking, headers.
  void Reset();
  /// Readies a send (again, after a redirect): the body from its start, the answer
  /// forgotten, the headers rebuilt. Returns the head the transport writes first.
  ZString SendHead(bool absoluteTarget);

  /// Adds body bytes; false (error 4) when they pass the body's length or it has ended.
  bool WriteBody(const void* bytes, uint32_t n);
  /// Copies the stream into the body in pieces of at most 32 KiB; false sets error 4.
  bool SendBodyFrom(IInputStream& stream);
  /// Ends a chunked body; false sets error 4.
  bool FinishChunked();
  /// The transport asks for up to `room` body bytes at `now` (ms); 0 while paced or empty.
  uint32_t TakeBody(int64_t now, void* destination, uint32_t room);
  int64_t BodyRemaining() const { return writer_.Remaining(); }
  bool BodyEnded() const { return writer_.Ended(); }
  bool BodyDrained() const { return writer_.Drained(); }
  int64_t NextBodySendTime() const { return writer_.NextSendTime(); }

  /// Stops the request with error 11: the transfer is closed and the unread answer
  /// dropped in the request manager's next pass, which then ends it. False once finished.
  bool Abort();
  /// As Abort, and the request goes straight to its completion (status 512).
  void AbortAndFail();
  /// An abort waits for the request manager's pass to close the transfer.
  bool IsCloseWanted() const { return closeWanted_.load(std::memory_order_acquire); }
  /// No more of the answer will come: no transfer, it ended or is being closed, or the
  /// head is read and the body has reached its end.
  bool IsResponseComplete() const;
  /// The transfer the request manager made for the request (null: none yet).
  void AttachConnection(const ZHttpConnection* connection) { connection_ = connection; }

  void SetStatus(int32_t status);
  int32_t GetStatus();
  bool HasStatus(int32_t mask);
  bool IsIdle();
  bool IsActive();

  /// Stores the error and makes its result the thread's last library error.
  void SetError(int32_t code);
  /// The request's own error, else the answer's, else the transport's.
  int32_t GetError() const;
  void SetTransportError(int32_t code) { transportError_ = code; }

  void SetCallbacks(const ZRequestCallbacks& callbacks) { callbacks_ = callbacks; }
  const ZRequestCallbacks& GetCallbacks() const { return callbacks_; }
  bool GetWorkerCallbacks() const { return callbacks_.workerCallbacks; }

  ZHeaderMap& GetUserHeaders() { return userHeaders_; }
  const ZHeaderMap& GetHeaders() const { return headers_; }
  ZMemoryBufferChain& GetBody() { return body_; }
  ZHttpResponseHead& GetResponse() { return response_; }
  ZHttpStreamReader& GetResponseBody() { return responseBody_; }
  const ZUrl& GetUrl() const { return url_; }
  const void* GetOwner() const { return owner_; }
  void* GetContext() const { return context_; }
  int32_t GetTimeout() const { return timeoutSeconds_; }
  uint32_t GetContentLength() const { return contentLength_; }
  bool GetTrackUsage() const { return trackUsage_; }
  bool KeepsAliveOnRelease() const { return keepAliveOnRelease_; }
  const ZString& GetMethod() const { return method_; }
  const ZString& GetContentType() const { return contentType_; }
  bool IsChunked() const { return chunked_; }

  void SetUrl(const ZUrl& url) { url_ = url; }
  void SetMethod(const ZString& method) { method_ = method; }
  void SetAccept(const ZString& accept) { accept_ = accept; }
  void SetContentType(const ZString& contentType) { contentType_ = contentType; }
  void SetContentLength(uint32_t length) { contentLength_ = length; }
  void SetChunked(bool chunked) { chunked_ = chunked; }
  void SetSendRate(uint32_t bytesPerSecond) { sendRate_ = bytesPerSecond; }
  void SetTrackUsage(bool track) { trackUsage_ = track; }
  void SetContext(void* context) { context_ = context; }
  void SetKeepAlive(bool keepAlive) { keepAlive_ = keepAlive; }

 private:
  ZRequestCallbacks callbacks_;
  ZUrl url_;
  const void* owner_;
  int32_t timeoutSeconds_;
  ZCriticalSection lock_;
  void* context_ = nullptr;
  int32_t status_ = 0;
  bool chunked_ = false;
  bool trackUsage_ = true;
  bool keepAliveOnRelease_;
  bool keepAlive_ = true;
  bool writerSet_ = false;  // the body is being sent: the writer counts what is added
  uint32_t contentLength_ = 0;
  uint32_t sendRate_ = 0;
  ZMemoryBufferChain body_{false};
  ZString method_;
  ZString accept_;
  ZString contentType_;
  ZHeaderMap headers_;
  ZHeaderMap userHeaders_;
  std::atomic<int32_t> error_{0};  // an abort sets it from the game's thread while the pass reads it
  int32_t transportError_ = 0;
  std::atomic<bool> closeWanted_{false};
  const ZHttpConnection* connection_ = nullptr;
  ZHttpResponseHead response_;
  ZHttpStreamReader responseBody_;
  ZHttpStreamWriter writer_;
};

/// The game's identity and the ticket as the next request sends them.
ZRequestIdentity CurrentRequestIdentity();

}  // namespace Feldra
