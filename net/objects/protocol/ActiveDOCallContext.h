#pragma once
// A duplicated-object call that sends a message of its own to the targets its flags name:
// the station given, the target's master, the local station, every station, or the
// target's duplicas.
//
//   call.AddFlags(Corvane::CallContext::kOneWay | Corvane::CallContext::kToMaster);
//   call.PrepareCall(target, methodId);          // opens the message (RMCContext)
//   call.GetMessage()->AppendValue<uint32_t>(argument);
//   if (!call.Call()) ...                         // the outcome says why
//
// The message is deleted once sent, unless the call may be sent again to a new master.

#include <cstdint>
#include <memory>

#include "net/kit/streams/ByteStream.h"
#include "net/objects/calls/DOCallContext.h"

namespace Corvane {

class ActiveDOCallContext : public DOCallContext {
 public:
  using DOCallContext::DOCallContext;
  /// Ends a call in progress, waits (up to 10 s) while someone else still holds it, then
  /// drops its message.
  ~ActiveDOCallContext() override;

  /// Send, then for a synchronous call that expects an answer, the wait for it: true
  /// exactly when the call then succeeded.
  bool Call();
  /// Sends the message to the targets. A call whose arguments failed to marshal, or that
  /// has no message, fails (ErrorInvalidParameters, or 0xE000000E) and sends nothing. A
  /// one-way call succeeds once sent.
  bool Send();
  /// The open message, for the arguments (null when none is open).
  ByteStream* GetMessage() const { return message_.get(); }
  /// An argument could not be written: the call fails at Send with ErrorInvalidParameters.
  void MarkArgumentsInvalid();

 protected:
  /// The result code of sending the message to the targets of the flags.
  virtual uint32_t SendToTargets(ByteStream& message);
  /// Through the station's send path; false when no such station is in the store or it
  /// refuses the message.
  static bool SendToStation(ByteStream& message, DOHandle station, uint32_t options);
  void SetMessage(std::unique_ptr<ByteStream> message) { message_ = std::move(message); }
  void DropMessage() { message_.reset(); }

 private:
  /// How many targets the flags name: 0, 1, or kSeveralTargets.
  uint32_t CountTargets() const;
  uint32_t SendOptions() const;

  std::unique_ptr<ByteStream> message_;
};

}  // namespace Corvane
