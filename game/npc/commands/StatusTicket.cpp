/*
 * Builds request tickets as plain values and finds the live request record again on each read.
 * GetStatus, StatusText and Reset all go through Linked, which starts from the slot index and
 * ticket number that Of stored, so the ticket holds no pointer to the record. When the lookup
 * fails, GetStatus answers kDetached and StatusText falls back to the ticket's own text.
 */
#include "game/npc/commands/StatusTicket.h"

#include <algorithm>
#include <cstring>

#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"

namespace {

constexpr const char* kInvalidText = "Invalid";

}  // namespace

StatusTicket StatusTicket::Fresh() {
  StatusTicket ticket;
  ticket.id = NextNpcTicketNumber();
  ticket.status = NpcRequestSlot::kInvalid;
  ticket.text = zyn::Ptr32<const char>(kInvalidText);
  return ticket;
}

StatusTicket StatusTicket::Of(const zyn::Instance& npc, int32_t kind, const NpcRequestSlot& record,
                              std::span<const uint8_t> data) {
  StatusTicket ticket;
  ticket.id = record.ticketNumber;
  // Adding one keeps 0 free to mean detached: an NPC in slot 0 gives link 1.
  ticket.link = record.link != nullptr ? npc.handle.slotIndex + 1 : 0;
  ticket.status = record.status;
  ticket.text = zyn::Ptr32<const char>(record.statusText);
  ticket.kind = kind;
  // 40 bytes given are cut to 32; 8 given leave the other 24 at the initializer's zeros.
  std::memcpy(ticket.data, data.data(), std::min<size_t>(data.size(), kDataBytes));
  ticket.startTime = record.startTime;
  return ticket;
}

NpcRequestSlot* StatusTicket::Linked() const {
  // The bound on kind also guards the index kind - 1 into commandTickets below.
  if (link == 0 || kind < NpcComponent::kMoveCommand || kind > static_cast<int32_t>(NpcComponent::kCommandTickets))
    return nullptr;
  // The NPCs are few: their list is walked rather than trusting a slot that may have been
  // freed or taken by another instance since.
  NpcComponentStore& array = NpcComponentArray();
  for (uint16_t slot = array.FirstUsedSlot(); slot != zyn::kNoLink; slot = array.NextUsedSlot(slot)) {
    NpcComponent* npc = array.Find(slot, array.OwnerOf(slot));
    if (npc == nullptr || npc->instance == nullptr || npc->instance->handle.slotIndex + 1 != link) continue;
    // The record carries this request only while it holds its number and still links onward.
    NpcRequestSlot& record = npc->commandTickets[kind - 1];
    // A record taken over by a newer request carries another number, so the old ticket gets null
    // here.
    return record.ticketNumber == id && record.link != nullptr ? &record : nullptr;
  }
  return nullptr;
}

int32_t StatusTicket::GetStatus() const {
  const NpcRequestSlot* record = Linked();
  // The live status is the one behind the record's link; the ticket's own status field keeps its
  // value from creation.
  return record != nullptr ? record->link->status : kDetached;
}

const char* StatusTicket::StatusText() const {
  const NpcRequestSlot* record = Linked();
  const char* shown = record != nullptr ? record->link->statusText : text.Get();
  return shown != nullptr ? shown : "";
}

bool StatusTicket::Reset() {
  NpcRequestSlot* record = Linked();
  if (record == nullptr) return false;
  record->Report(NpcRequestSlot::kInvalid, kInvalidText);
  text = zyn::Ptr32<const char>(kInvalidText);
  link = 0;
  return true;
}
