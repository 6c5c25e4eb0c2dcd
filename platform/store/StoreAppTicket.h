#pragma once
// The store's encrypted application ticket, which proves to the online services who the
// signed-in user is. Any thread may ask; the answer arrives on the thread that runs the
// store's callbacks (StoreClient::RunCallbacks, the main thread). One call is pending at
// a time: a new one replaces it.
//
//   platform::StoreAppTicket::Request(&userId, sizeof(userId), &OnTicket, this);
//   ... RunCallbacks calls OnTicket(ioFailure, result, this) ...
//   platform::StoreAppTicket::Get(bytes, sizeof(bytes), &size);
//
// The local store's ticket is a fixed mark, then the request's data, then the user id.

#include <cstdint>

namespace platform {

class StoreAppTicket {
 public:
  /// Hears the answer; result kResultOk when a ticket can be fetched.
  using Listener = void (*)(bool ioFailure, int32_t result, void* user);
  static constexpr int32_t kResultOk = 1;
  static constexpr int32_t kResultFail = 2;
  /// The most data a request carries into its ticket.
  static constexpr uint32_t kMaxDataBytes = 256;

  /// Asks for a ticket over the data; the call's handle, 0 when the store is not running
  /// or the data is too long (the listener is then never called).
  static uint64_t Request(const void* data, uint32_t size, Listener listener, void* user);
  /// Copies the last ticket; false, copying nothing, when there is none or it does not fit.
  static bool Get(uint8_t* out, uint32_t capacity, uint32_t* size);
  /// Delivers a pending answer (StoreClient::RunCallbacks does), after releasing its lock.
  static void Deliver();
  /// Forgets the pending call and the ticket (StoreClient::Shutdown does).
  static void Reset();
  /// Tests: the next answer fails with this result, or by an I/O failure.
  static void FailNext(int32_t result, bool ioFailure);
};

}  // namespace platform
