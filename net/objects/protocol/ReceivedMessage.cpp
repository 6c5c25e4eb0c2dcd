#include "net/objects/protocol/ReceivedMessage.h"

#include "net/kit/memory/BlockRecycler.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/prudp/PRUDPStream.h"

namespace Corvane {

namespace {

BlockRecycler& MessageRecycler() {
  static auto* recycler = new BlockRecycler(sizeof(ReceivedMessage));  // kept to the process's end
  return *recycler;
}

}  // namespace

void* ReceivedMessage::operator new(size_t bytes) noexcept { return MessageRecycler().Take(bytes); }

void ReceivedMessage::operator delete(void* block) noexcept { MessageRecycler().Give(block); }

ReceivedMessage::ReceivedMessage(Buffer* buffer, DOHandle source, EndPoint* endPoint, Time received)
    : stream_(buffer), source_(source), station_(source), endPoint_(endPoint), received_(received) {
  if (PRUDPEndPoint* held = GetPRUDPEndPoint()) held->GetStream()->AddRefEndPoint(held);
}

ReceivedMessage::~ReceivedMessage() {
  if (PRUDPEndPoint* held = GetPRUDPEndPoint()) held->GetStream()->ReleaseEndPoint(held);
}

PRUDPEndPoint* ReceivedMessage::GetPRUDPEndPoint() const {
  // Every end point of the object-duplication stream is a PRUDP one; a stream-less end
  // point (a test's) is not held.
  auto* prudp = dynamic_cast<PRUDPEndPoint*>(endPoint_);
  return prudp != nullptr && prudp->GetStream() != nullptr ? prudp : nullptr;
}

}  // namespace Corvane
