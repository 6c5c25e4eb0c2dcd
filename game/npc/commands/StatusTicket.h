#pragma once
// The ticket a script keeps of a request it gave an NPC's AI: a plain 56-byte value that reads
// the live status of the NPC's request record while it still carries that request. It names the
// record by the NPC's instance slot and the request's own ticket number, never by address, so a
// ticket outliving its NPC or its request reads as detached rather than reading freed memory.
//
//   StatusTicket ticket = StatusTicket::Fresh();        // status 5 "Invalid", detached
//   ticket = npc.StartRequest(kind, command, data);     // follows the NPC's request record
//   if (ticket.GetStatus() == NpcRequestSlot::kCompleted) ...
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/core/Ptr32.h"

struct NpcRequestSlot;
namespace zyn {
class Instance;
}

struct StatusTicket {
  /// What GetStatus answers for a ticket that follows no request.
  static constexpr int32_t kDetached = 4;
  static constexpr uint32_t kDataBytes = 32;

  uint32_t id = 0;
  uint32_t link = 0;  ///< 1 + the slot index of the NPC whose request record it follows; 0 detached
  int32_t status = 0;
  zyn::Ptr32<const char> text = nullptr;  ///< constant text
  int32_t kind = 0;             ///< the request kind, the NPC's command kind
  uint8_t data[kDataBytes] = {};
  float startTime = 0.0f;  ///< game milliseconds when the request started

  /// A ticket with a new id, status 5 and the text "Invalid", following nothing.
  static StatusTicket Fresh();
  /// A ticket of the NPC's request record of `kind` as it stands (its number, status, text and
  /// start time) with a copy of at most 32 bytes of the request's data; it follows the record
  /// while the record is linked, else it stays detached.
  static StatusTicket Of(const zyn::Instance& npc, int32_t kind, const NpcRequestSlot& record,
                         std::span<const uint8_t> data);

  /// The status of the followed record; kDetached when it follows none.
  int32_t GetStatus() const;
  /// The followed record's status text, else the ticket's own ("" for none).
  const char* StatusText() const;
  /// When the followed record still carries the request: its status becomes 5, the ticket's
  /// text "Invalid" and the ticket follows nothing. Whether it followed one.
  bool Reset();

 private:
  /// The NPC's request record this ticket follows, while it still carries this request.
  NpcRequestSlot* Linked() const;
};
static_assert(sizeof(StatusTicket) == 56, "the script's request handle value is 56 bytes");

/// The number of the next request ticket: every ticket made, by scripts or by the NPCs, has its
/// own.
uint32_t NextNpcTicketNumber();
