#pragma once
// The caller's side of a remote method call: the method, the places its return values go
// and the message that carries the call. Preparing the call starts it, registers it under
// a call id and opens its RMC_CALL.
//
//   Corvane::RMCContext call(Corvane::DOHandle(), true);      // synchronous, no station
//   call.AddFlags(Corvane::CallContext::kToMaster);
//   if (!call.PrepareCall(target, methodId)) return;          // 0xE000000E
//   call.GetMessage()->AppendValue<uint32_t>(argument);
//   uint32_t answer = 0;
//   call.AddReturnSlot(&answer);
//   if (call.Call()) ...                                      // answer holds the return value

#include <cstdint>

#include "net/objects/RMCReturn.h"
#include "net/objects/protocol/ActiveDOCallContext.h"

namespace Corvane {

class qBuffer;

class RMCContext : public ActiveDOCallContext {
 public:
  using ActiveDOCallContext::ActiveDOCallContext;
  /// Ends a call in progress while this class still reads its answers.
  ~RMCContext() override { EndInProgress(); }

  /// Starts the call on the object's method, registers it (its call id) and opens its
  /// message; false with 0xE000000E when it is in progress already or cannot be
  /// registered (the call then ends failed and nothing is sent).
  bool PrepareCall(DOHandle targetObject, uint16_t methodId);
  uint16_t GetMethodID() const { return returns_.GetMethodID(); }
  void AddReturnSlot(void* slot) { returns_.AddReturnSlot(slot); }
  void* GetReturnSlot(uint32_t index) { return returns_.GetReturnSlot(index); }
  ByteStream* GetResponseStream() const { return returns_.GetResponseStream(); }
  /// Appends a byte-queue argument; one too long for its 16-bit count fails the call at
  /// Send with ErrorInvalidParameters.
  void AppendArgument(const qBuffer& argument);
  using DOCallContext::ProcessResponse;

 protected:
  /// The outcome first; a success reads the return values through the target's class, a
  /// role refusal of a call that may retry goes again to the current master.
  void ProcessResponse(ByteStream& stream, State& state, Result& outcome) override;

 private:
  RMCReturn returns_;
};

}  // namespace Corvane
