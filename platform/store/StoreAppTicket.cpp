/*
 * Builds a ticket when it is requested but holds it back until the next delivery, as a remote
 * answer would be. Request fills the pending ticket, Deliver turns it into the current one and
 * calls the listener, and Get copies the current one out. All of them share one state under one
 * lock, so requests may come from threads other than the delivering one.
 */
#include "platform/store/StoreAppTicket.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/store/StoreClient.h"

namespace platform {
namespace {

constexpr char kTicketMark[] = "VALLORN-APP-TICKET";

struct TicketState {
  std::mutex lock;
  // Starts at 1 because Request returns 0 for a refused call.
  uint64_t nextHandle = 1;
  bool pending = false;
  StoreAppTicket::Listener listener = nullptr;
  void* user = nullptr;
  std::vector<uint8_t> pendingTicket;
  std::vector<uint8_t> ticket;
  int32_t failResult = StoreAppTicket::kResultOk;
  bool failIo = false;
};

TicketState& Tickets() {
  static TicketState state;
  return state;
}

}  // namespace

uint64_t StoreAppTicket::Request(const void* data, uint32_t size, Listener listener, void* user) {
  if (!StoreClient::IsRunning() || size > kMaxDataBytes || (size && !data)) return 0;
  const uint64_t userId = StoreClient::GetUserId();
  TicketState& state = Tickets();
  std::lock_guard<std::mutex> guard(state.lock);
  state.pending = true;
  state.listener = listener;
  state.user = user;
  const auto* bytes = static_cast<const uint8_t*>(data);
  // The -1 leaves out the terminating zero: 18 bytes of mark, so 8 bytes of data and the 8-byte id
  // make a ticket of 34.
  state.pendingTicket.assign(kTicketMark, kTicketMark + sizeof(kTicketMark) - 1);
  if (size) state.pendingTicket.insert(state.pendingTicket.end(), bytes, bytes + size);
  const auto* idBytes = reinterpret_cast<const uint8_t*>(&userId);
  state.pendingTicket.insert(state.pendingTicket.end(), idBytes, idBytes + sizeof(userId));
  return state.nextHandle++;
}

bool StoreAppTicket::Get(uint8_t* out, uint32_t capacity, uint32_t* size) {
  TicketState& state = Tickets();
  std::lock_guard<std::mutex> guard(state.lock);
  if (size) *size = 0;
  if (state.ticket.empty() || state.ticket.size() > capacity || !out) return false;
  std::memcpy(out, state.ticket.data(), state.ticket.size());
  if (size) *size = static_cast<uint32_t>(state.ticket.size());
  return true;
}

void StoreAppTicket::Deliver() {
  Listener listener = nullptr;
  void* user = nullptr;
  int32_t result = kResultOk;
  bool ioFailure = false;
  {
    TicketState& state = Tickets();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.pending) return;
    state.pending = false;
    listener = state.listener;
    user = state.user;
    result = state.failResult;
    ioFailure = state.failIo;
    // A failure set by FailNext is used up by one answer.
    state.failResult = kResultOk;
    state.failIo = false;
    // On failure the swap is skipped, so Get still answers with the earlier ticket. On success the
    // old ticket lands in pendingTicket and is cleared below.
    if (result == kResultOk && !ioFailure) state.ticket.swap(state.pendingTicket);
    state.pendingTicket.clear();
  }
  // Outside the lock: the listener may ask for the ticket or a new one.
  if (listener) listener(ioFailure, result, user);
}

void StoreAppTicket::Reset() {
  TicketState& state = Tickets();
  std::lock_guard<std::mutex> guard(state.lock);
  state.pending = false;
  state.listener = nullptr;
  state.ticket.clear();
  state.pendingTicket.clear();
  state.failResult = kResultOk;
  state.failIo = false;
}

void StoreAppTicket::FailNext(int32_t result, bool ioFailure) {
  TicketState& state = Tickets();
  std::lock_guard<std::mutex> guard(state.lock);
  state.failResult = result;
  state.failIo = ioFailure;
}

}  // namespace platform
