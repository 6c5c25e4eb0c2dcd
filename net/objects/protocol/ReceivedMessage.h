#pragma once
// One received object-duplication message on its way to being processed: the message
// (read from its type byte), when it arrived, the station it came from (the local one when
// none) with a reference to that station's object, and the end point it came through,
// held in its stream while the message lives.

#include <cstddef>
#include <memory>

#include "net/kit/objects/DOHandle.h"
#include "net/kit/streams/ByteStream.h"
#include "net/kit/time/Time.h"
#include "net/objects/RefTemplate.h"

namespace Corvane {

class EndPoint;
class PRUDPEndPoint;

class ReceivedMessage {
 public:
  /// Shares the buffer; holds the end point (may be null) in its stream.
  ReceivedMessage(Buffer* buffer, DOHandle source, EndPoint* endPoint, Time received);
  ~ReceivedMessage();
  ReceivedMessage(const ReceivedMessage&) = delete;
  ReceivedMessage& operator=(const ReceivedMessage&) = delete;
  /// One is made per received message: their memory is recycled.
  static void* operator new(size_t bytes) noexcept;
  static void operator delete(void* block) noexcept;

  ByteStream& GetStream() { return stream_; }
  DOHandle GetSource() const { return source_; }
  EndPoint* GetEndPoint() const { return endPoint_; }
  /// The end point as the PRUDP end point it is, or null.
  PRUDPEndPoint* GetPRUDPEndPoint() const;
  Time GetReceived() const { return received_; }
  /// A message that came from no station takes the one its end point names now (a joiner
  /// learns the host's handle from the welcome that came in the same bundle).
  void FollowEndPoint();

 private:
  ByteStream stream_;
  DOHandle source_;
  RefTemplate<> station_;
  EndPoint* endPoint_;
  Time received_;
};

using ReceivedMessagePtr = std::unique_ptr<ReceivedMessage>;

}  // namespace Corvane
