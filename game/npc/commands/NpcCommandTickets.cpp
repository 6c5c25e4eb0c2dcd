// The command interface of scripts and level logic: a command starts on the ticket of its
// kind, and the caller keeps a copy of that ticket to read how the command went.
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/commands/StatusTicket.h"

namespace {

constexpr const char* kInProgressText = "In progress";
constexpr const char* kFailedText = "Failed";

void StartTicket(NpcRequestSlot& ticket, int32_t kind) {
  ticket.ticketNumber = NextNpcTicketNumber();
  ticket.link = &ticket;
  ticket.phase = kind;
  ticket.requestId = 0;
  ticket.startTime = static_cast<float>(NpcNow());
  ticket.data = {};
}

}  // namespace

uint32_t NextNpcTicketNumber() {
  static uint32_t counter = 0;  // main thread only
  return ++counter;
}

StatusTicket NpcComponent::StartRequest(int32_t kind, const NpcCommandData& command, std::span<const uint8_t> data) {
  const NpcRequestSlot record = IssueCommand(kind, command);
  if (instance == nullptr) return StatusTicket::Fresh();
  return StatusTicket::Of(*instance, kind, record, data);
}

NpcRequestSlot NpcComponent::IssueCommand(int32_t kind, const NpcCommandData& data) {
  const bool known = kind >= kMoveCommand && kind <= static_cast<int32_t>(kCommandTickets);
  if (!known || !AcceptsCommands()) {
    // A refused command starts nothing; its fresh ticket reads failed and links nowhere.
    NpcRequestSlot failed;
    failed.ticketNumber = NextNpcTicketNumber();
    failed.phase = kind;
    failed.status = NpcRequestSlot::kFailed;
    failed.statusText = kFailedText;
    return failed;
  }
  NpcRequestSlot& ticket = commandTickets[kind - 1];
  StartTicket(ticket, kind);
  ticket.Report(NpcRequestSlot::kRunning, kInProgressText);
  bool started = true;
  switch (kind) {
    case kMoveCommand:
      ticket.data = data;
      commands.followsPath = false;
      Goto(data.point, (data.flags & NpcCommandData::kMoveFirstFlag) != 0,
           (data.flags & NpcCommandData::kMoveSecondFlag) != 0, data.first, data.second, nullptr);
      break;
    case kFollowCommand:
      started = data.value == kFollowMode && zyn::GetInstance(data.instance) != nullptr;
      if (started) {
        followHandle = data.instance;
        ticket.data = data;
      }
      break;
    case kTurnCommand:
      if (!IsTurning()) TurnTo(data.point, 0.0f, 0.0f, 0.0f, 0.0f);
      ticket.data.point = data.point;
      break;
    default:  // kRequestIdCommand
      orderState = 0;
      started = RequestTransition(data.value);
      if (started) {
        ticket.requestId = data.value;
        ticket.data.value = data.value;
      }
      break;
  }
  if (!started) ticket.Report(NpcRequestSlot::kFailed, kFailedText);
  return ticket;
}
