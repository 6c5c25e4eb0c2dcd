#pragma once
// One request's transfer: a libcurl easy handle that sends the request's own head and
// paced body and hands the answer's head lines and decoded body to the request. The
// head is exactly the request's: libcurl adds none of its own headers and follows no
// redirect. TLS is 1.2 or newer with the peer and its host name verified against the
// system's roots and those the program added. While the loopback guard holds, no socket
// opens to an address outside 127.0.0.0/8.
//
//   Feldra::ZHttpConnection connection(&request);
//   manager.Open(connection);        // the manager's pass moves it
//   if (connection.IsDone()) request.GetError();

#include <cstdint>

#include "online/feldra/net/ZHttpRequest.h"

namespace Feldra {

class ZHttpConnectionManager;

class ZHttpConnection {
 public:
  explicit ZHttpConnection(ZHttpRequest* request) : request_(request) {}
  ~ZHttpConnection();
  ZHttpConnection(const ZHttpConnection&) = delete;
  ZHttpConnection& operator=(const ZHttpConnection&) = delete;

  ZHttpRequest* GetRequest() const { return request_; }
  /// The transfer has reached the host (its head is about to go).
  bool IsConnected() const { return connected_; }
  bool IsHeadRead() const { return headRead_; }
  /// The transfer has ended, with or without an error (the request's GetError says which).
  bool IsDone() const { return done_; }
  /// Received and sent byte counts of the transfer so far.
  int64_t BytesReceived() const;
  int64_t BytesSent() const;

 private:
  friend class ZHttpConnectionManager;
  static int OnPreRequest(void* self, char*, char*, int, int);
  static size_t OnHeaderLine(char* bytes, size_t size, size_t count, void* self);
  static size_t OnBody(char* bytes, size_t size, size_t count, void* self);
  static size_t OnSendBody(char* bytes, size_t size, size_t count, void* self);
  /// Builds the easy handle for the request's next send; false when it cannot be had.
  bool Prepare(const ZHttpConnectionManager& manager);
  /// libcurl reported the transfer's end.
  void Finish(int32_t curlCode);
  /// Resumes a body send paused for want of bytes or for its pace.
  bool ShouldResume(int64_t now) const;
  void Release();

  ZHttpRequest* request_;
  void* easy_ = nullptr;
  void* headerList_ = nullptr;
  void* resolveList_ = nullptr;
  bool connected_ = false;
  bool headRead_ = false;
  bool sendPaused_ = false;
  bool done_ = false;
  bool inMulti_ = false;
};

}  // namespace Feldra
