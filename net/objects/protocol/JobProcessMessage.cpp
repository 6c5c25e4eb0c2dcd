#include "net/objects/protocol/JobProcessMessage.h"

#include <utility>

#include "net/kit/memory/BlockRecycler.h"
#include "net/kit/statistics/KitGauges.h"
#include "net/objects/protocol/ObjDupProtocol.h"

namespace Corvane {

namespace {

BlockRecycler& JobRecycler() {
  static auto* recycler = new BlockRecycler(sizeof(JobProcessMessage));  // kept to the process's end
  return *recycler;
}

}  // namespace

void* JobProcessMessage::operator new(size_t bytes) noexcept { return JobRecycler().Take(bytes); }

void JobProcessMessage::operator delete(void* block) noexcept { JobRecycler().Give(block); }

JobProcessMessage::JobProcessMessage(ObjDupProtocol& protocol, ReceivedMessagePtr message)
    : Job(u"JobProcessMessage"), protocol_(protocol), message_(std::move(message)) {
  GetObjDupMessagesInProgress().Add(1);
}

JobProcessMessage::~JobProcessMessage() { GetObjDupMessagesInProgress().Subtract(1); }

void JobProcessMessage::Execute() {
  if (message_ != nullptr && !protocol_.ProcessMessage(message_)) message_.reset();
}

}  // namespace Corvane
