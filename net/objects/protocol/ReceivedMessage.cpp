#include "net/objects/protocol/ReceivedMessage.h"

#include "net/kit/memory/BlockRecycler.h"
#include "net/objects/DOCore.h"
#include "net/transport/prudp/EndPoint.h"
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

void ReceivedMessage::FollowEndPoint() {
  // A message through an end point that named no station when it arrived was taken as the
  // local station's (or nobody's, before the welcome): it comes from the one named now.
  if (endPoint_ == nullptr || endPoint_->GetConnectionID() == 0) return;
  const DOHandle local = DOCore::GetLocalStation();
  const DOHandle named(endPoint_->GetConnectionID());
  if ((!source_.IsEmpty() && source_ != local) || named == source_ || named == local) return;
  source_ = named;
  station_ = named;
}

PRUDPEndPoint* ReceivedMessage::GetPRUDPEndPoint() const {
  // Every end point of the object-duplication stream is a PRUDP one; a stream-less end
  // point (a test's) is not held.
  auto* prudp = dynamic_cast<PRUDPEndPoint*>(endPoint_);
  return prudp != nullptr && prudp->GetStream() != nullptr ? prudp : nullptr;
}

}  // namespace Corvane
