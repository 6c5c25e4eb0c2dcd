#include "online/feldra/service/ActiveUser.h"

#include <atomic>

#include "online/feldra/core/ZAuthTicket.h"

namespace Feldra {
namespace {

std::atomic<int32_t> activeUser{kNoActiveUser};

}  // namespace

bool SetActiveUser(int32_t slot) {
  ZAuthTicket* ticket = ZAuthTicket::Get();
  if (ticket && ticket->IsHeld()) ticket->Invalidate();
  activeUser.store(slot);
  return true;
}

int32_t GetActiveUser() { return activeUser.load(); }

}  // namespace Feldra
