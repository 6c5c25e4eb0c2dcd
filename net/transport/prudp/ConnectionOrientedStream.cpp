/*
 * Enters a stream in its transport's slot table and takes it out again, both under the main lock;
 * registered_ refuses a second registration and makes a repeated removal do nothing.
 */
#include "net/transport/prudp/ConnectionOrientedStream.h"

#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/transport/udp/RootTransport.h"

namespace Corvane {

Result ConnectionOrientedStream::Register(uint8_t streamId, uint8_t& idOut) {
  MainLockHold hold;
  if (transport_ == nullptr || registered_) return Result(kRegisterFailed);
  uint8_t id = 0;
  // Members change only after the table accepts, so a refusal leaves the stream as it was.
  if (!transport_->GetStreamSlotTable().RegisterStream(this, streamId, id)) return Result(kRegisterFailed);
  streamId_ = id;
  registered_ = true;
  idOut = id;
  return Result(kOutcomeSuccess);
}

void ConnectionOrientedStream::Unregister() {
  MainLockHold hold;
  if (!registered_) return;
  transport_->GetStreamSlotTable().UnregisterStream(GetType(), streamId_);
  streamId_ = 0;
  registered_ = false;
}

Result ConnectionOrientedStream::SetEventHandler(TransportEventHandler* handler) {
  if (handler_ != nullptr) return Result(kHandlerAlreadySet);
  handler_ = handler;
  return Result(kOutcomeSuccess);
}

}  // namespace Corvane
