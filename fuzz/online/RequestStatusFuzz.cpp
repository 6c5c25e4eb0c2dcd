// Reads arbitrary bytes as a finished request: the first byte its request error, the second
// whether a ticket is held, the rest the answer's head, one line per LF; then fills the
// completion status. No crash, no read outside the input; the status holds to its rules
// (a completion state 0 to 5, the HTTP status the head's or -1, a server error below 4 and
// only on a 403, and a held ticket forgotten exactly on server error 2).
//
//   cmake --build build/fuzz --target fuzz_request_status
//   build/fuzz/fuzz/fuzz_request_status -max_total_time=120 -detect_leaks=0 /tmp/corpus-request-status

#include <cstdint>
#include <cstdlib>

#include "fuzz/online/MallocAllocator.h"
#include "online/feldra/core/ZAuthTicket.h"
#include "online/feldra/net/ZHttpRequest.h"
#include "online/feldra/net/ZRequestStatus.h"

namespace {

constexpr size_t kSetupBytes = 2;
constexpr int32_t kForbidden = 403;
constexpr int32_t kTicketRefused = 2;
constexpr int32_t kServerErrorLimit = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  feldra_fuzz::InstallMallocAllocator();
  if (size < kSetupBytes || size > 2 * Feldra::ZHttpResponseHead::kMaxHeadBytes) return 0;
  static int owner = 0;
  static const Feldra::ZUrl requestUrl("https://kolv.services.test/kolv/Profiles");
  Feldra::ZAuthTicket* ticket = Feldra::ZAuthTicket::Get();
  if (ticket == nullptr) std::abort();
  const bool held = (data[1] & 1) != 0;
  if (held) {
    ticket->OnTicket(Feldra::ZAuthTicket::kHeld, {"76561", "QUJD", 1, 3});
  } else {
    ticket->Invalidate();
  }
  Feldra::ZHttpRequest request(requestUrl, &owner, true, 30);
  request.SendHead(false);
  const auto* text = reinterpret_cast<const char*>(data);
  bool headDone = false;
  for (size_t start = kSetupBytes; start < size;) {
    size_t end = start;
    while (end < size && text[end] != '\n') ++end;
    if (end < size) ++end;
    const auto added = request.GetResponse().AddLine(text + start, static_cast<uint32_t>(end - start));
    if (added != Feldra::ZHttpResponseHead::kMore) {
      headDone = added == Feldra::ZHttpResponseHead::kHeadDone;
      break;
    }
    start = end;
  }
  if (headDone) request.GetResponse().Finish(requestUrl);
  const int32_t requestError = data[0];
  Feldra::ZRequestStatus status;
  Feldra::FillStatus(&status, request, requestError);
  if (status.state < Feldra::ZRequestStatus::kPending || status.state > Feldra::ZRequestStatus::kCancelled) std::abort();
  if (status.result != requestError) std::abort();
  if (status.serverError >= kServerErrorLimit) std::abort();
  if (status.serverError != 0 && status.httpStatus != kForbidden) std::abort();
  if (status.httpStatus < -1) std::abort();
  if (held && ticket->IsHeld() == (status.serverError == kTicketRefused)) std::abort();
  if (!status.url.Equals(requestUrl)) std::abort();
  return 0;
}
