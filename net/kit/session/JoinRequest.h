#pragma once
// A station's request to join the local session, as the game decides it: undecided until
// the game's hook accepts or refuses it; one left undecided after the hook is accepted.
//
//   void OnJoinRequest(Corvane::JoinRequest& request) {
//     if (full) request.Refuse(Corvane::Result(kSessionFull));
//   }

#include <cstdint>

#include "net/kit/errors/Result.h"

namespace Corvane {

class JoinRequest {
 public:
  enum State : uint32_t { kUndecided = 0, kAccepted = 2, kRefused = 3 };

  void Accept() { state_ = kAccepted; }
  /// Refused with the result the joining station is told.
  void Refuse(const Result& result) {
    state_ = kRefused;
    result_ = result;
  }
  /// After the game's hook: an undecided request is accepted.
  void AcceptIfUndecided() {
    if (state_ == kUndecided) Accept();
  }

  State GetState() const { return state_; }
  const Result& GetResult() const { return result_; }

 private:
  State state_ = kUndecided;
  Result result_;
};

}  // namespace Corvane
