#pragma once
// What the answer to a remote method call is read into: the method it answers, the places
// its return values go, in order (a null place reads the value and drops it), and the
// response stream the target's class reads them from. The context of a call that expects
// an answer carries one; the class's RMC response reader fills it.
//
//   Corvane::RMCReturn returns(methodId);
//   returns.AddReturnSlot(&begin);
//   returns.AddReturnSlot(nullptr);                      // read, then dropped
//   ...                                                  // the answer arrives
//   returns.SetResponseStream(&stream);
//   if (!targetClass->ReadRMCReturn(returns)) ...        // a short or foreign answer

#include <cstdint>
#include <vector>

#include "net/kit/streams/ByteStream.h"

namespace Corvane {

class RMCReturn {
 public:
  explicit RMCReturn(uint16_t methodId = 0) : methodId_(methodId) {}
  virtual ~RMCReturn() = default;
  RMCReturn(const RMCReturn&) = delete;
  RMCReturn& operator=(const RMCReturn&) = delete;

  uint16_t GetMethodID() const { return methodId_; }
  void SetMethodID(uint16_t methodId) { methodId_ = methodId; }

  /// Appends the place of the next return value (null: read and dropped).
  void AddReturnSlot(void* slot) { slots_.push_back(slot); }
  void ClearReturnSlots() { slots_.clear(); }
  size_t GetReturnSlotCount() const { return slots_.size(); }
  /// True when the caller gave a place for that value (GetReturnSlot gives scratch otherwise).
  bool HasReturnSlot(uint32_t index) const { return index < slots_.size() && slots_[index] != nullptr; }
  /// The place of return value `index`; for a null or missing slot, a scratch block sized
  /// to the rest of the response, which replaces the previous one.
  void* GetReturnSlot(uint32_t index);

  /// The response being read (null until the answer arrives); not owned.
  void SetResponseStream(ByteStream* stream) { response_ = stream; }
  ByteStream* GetResponseStream() const { return response_; }

 private:
  uint16_t methodId_;
  std::vector<void*> slots_;
  std::vector<unsigned char> scratch_;
  ByteStream* response_ = nullptr;
};

}  // namespace Corvane
