#pragma once
// The player's authentication, carried by every request in four headers: a ticket from
// the store through the game interface, asked for on the service thread while none is
// held (at most once per 4 seconds), replaced when the server sends a new one and
// forgotten when it rejects the held one. Every field is read and changed under the
// ticket's lock: the store's answer arrives on the game's thread while the service
// thread writes headers.
//
//   Feldra::ZAuthTicket* ticket = Feldra::ZAuthTicket::Get();
//   ticket->Refresh();                      // service thread, each tick
//   Feldra::ZTicketRecord fields = ticket->Read();

#include <cstdint>

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/ZCallback.h"
#include "online/feldra/core/ZCriticalSection.h"
#include "online/feldra/core/text/ZString.h"

namespace Feldra {

/// A ticket as the game interface hands it over, and as the headers read it.
struct ZTicketRecord {
  ZString userId;
  ZString ticketData;
  int32_t provider = 0;
  int32_t ticketSize = 0;
};

/// Hears the store's answer: the new state and the ticket.
using ZTicketCompletion = ZCallback<int32_t, const ZTicketRecord&>;

class ZAuthTicket : public ZObject {
 public:
  enum State : int32_t { kNone = 0, kRequested = 1, kHeld = 3 };
  /// The provider number of a ticket the server sent.
  static constexpr int32_t kServerProvider = 6;
  /// Seconds that must have passed since the last request before the next one.
  static constexpr int64_t kRetrySeconds = 4;

  /// The one ticket, made on first use and destroyed with the library's singletons; null
  /// when the memory cannot be had.
  static ZAuthTicket* Get();
  ~ZAuthTicket() override;

  /// When enabled, without a ticket and more than 4 whole seconds after the last request,
  /// asks the game interface for one.
  void Refresh();
  /// The store's answer: the state and the ticket's fields.
  void OnTicket(int32_t state, const ZTicketRecord& ticket);
  void SetEnabled(bool enabled);
  bool IsHeld();
  int32_t GetState();
  /// Forgets a held ticket: the fields go back to their reset values.
  void Invalidate();
  /// A ticket the server sent in its answer: provider 6, its text and length; the state stays.
  void AcceptServerTicket(const ZString& ticketData);
  /// A copy of the four fields as they are now.
  ZTicketRecord Read();

  int32_t GetProvider();
  int32_t GetTicketSize();
  ZString GetTicketData();
  ZString GetUserId();
  void SetProvider(int32_t provider);
  void SetTicketData(const ZString& ticketData);
  void SetTicketSize(int32_t ticketSize);

 private:
  template <typename T, typename... Args>
  friend T* New(Args&&... args);
  ZAuthTicket();
  void ResetFields();

  ZCriticalSection lock_;
  bool enabled_ = false;
  int32_t state_ = kNone;
  ZTicketRecord fields_;
  int64_t lastRequestTick_ = 0;  // the clock's start: the first refresh may ask at once
};

}  // namespace Feldra
