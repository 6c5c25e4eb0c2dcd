/*
 * Runs protocol messages as scheduler jobs. The base class keeps the end point referenced in its
 * stream, the message job also holds the operation and the buffer, and Execute passes them to the
 * broker, then delays itself again or finishes.
 */
#include "net/transport/protocol/JobProcessProtocolMessage.h"

#include "net/kit/statistics/KitGauges.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/time/KitClock.h"
#include "net/transport/protocol/ProtocolMethodOperation.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/prudp/PRUDPStream.h"

namespace Corvane {

JobProcessProtocolEvent::JobProcessProtocolEvent(ProtocolMessageProcessor& broker, PRUDPEndPoint& endPoint,
                                                 const char16_t* name)
    : Job(name), broker_(broker), endPoint_(endPoint), created_(GetKitTimeNow()), name_(name) {
  endPoint_.GetStream()->AddRefEndPoint(&endPoint_);
}

JobProcessProtocolEvent::~JobProcessProtocolEvent() { endPoint_.GetStream()->ReleaseEndPoint(&endPoint_); }

JobProcessProtocolMessage::JobProcessProtocolMessage(ProtocolMessageProcessor& broker, PRUDPEndPoint& endPoint,
                                                     ProtocolMethodOperation* operation, Buffer* message)
    : JobProcessProtocolEvent(broker, endPoint, u"ProcessProtocoMessage"), operation_(operation), message_(message) {
  operation_->AddRef();
  message_->AddRef();
  GetProtocolMessagesInProgress().Add(1);
}

JobProcessProtocolMessage::~JobProcessProtocolMessage() {
  // This body runs before the base destructor, so the message and the operation are let go while
  // the end point is still referenced.
  GetProtocolMessagesInProgress().Subtract(1);
  message_->Release();
  operation_->Release();
}

void JobProcessProtocolMessage::Execute() {
  broker_.ProcessMessage(*message_, GetEndPoint(), *operation_);
  // RequestRerun(100) during ProcessMessage makes this same job wait 100 ms and process the same
  // message again; a delay of 0 counts as a request too.
  if (operation_->WantsRerun()) {
    Delay(operation_->GetRerunDelay());
    return;
  }
  Finish();
}

}  // namespace Corvane
