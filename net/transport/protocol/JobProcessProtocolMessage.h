#pragma once
// The jobs in which protocol messages are processed outside the transport's receive path:
// the broker wraps each message that arrives on an end point in one, and the kit's
// scheduler runs it later.
//
//   scheduler->Queue(new Corvane::JobProcessProtocolMessage(broker, endPoint, operation, message));
//
// A job holds its end point (through the end point's stream) for as long as it exists.

#include "net/kit/jobs/Job.h"
#include "net/kit/time/Time.h"

namespace Corvane {

class Buffer;
class PRUDPEndPoint;
class ProtocolMessageProcessor;
class ProtocolMethodOperation;

class JobProcessProtocolEvent : public Job {
 public:
  /// References the end point in its stream.
  JobProcessProtocolEvent(ProtocolMessageProcessor& broker, PRUDPEndPoint& endPoint, const char16_t* name);
  /// Releases the end point in its stream.
  ~JobProcessProtocolEvent() override;

  PRUDPEndPoint& GetEndPoint() const { return endPoint_; }
  Time GetCreationTime() const { return created_; }
  const char16_t* GetName() const override { return name_; }

 protected:
  ProtocolMessageProcessor& broker_;

 private:
  PRUDPEndPoint& endPoint_;
  Time created_;
  const char16_t* name_;
};

class JobProcessProtocolMessage : public JobProcessProtocolEvent {
 public:
  /// Shares the operation and the message; counts in "Nb of Protocol Msg in progress".
  JobProcessProtocolMessage(ProtocolMessageProcessor& broker, PRUDPEndPoint& endPoint,
                            ProtocolMethodOperation* operation, Buffer* message);
  ~JobProcessProtocolMessage() override;

  /// The broker processes the message; an operation that asks to run again is rescheduled
  /// after its delay, otherwise the job ends.
  void Execute() override;

 private:
  ProtocolMethodOperation* operation_;
  Buffer* message_;
};

}  // namespace Corvane
