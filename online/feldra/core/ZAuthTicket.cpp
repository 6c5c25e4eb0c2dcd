#include "online/feldra/core/ZAuthTicket.h"

#include <mutex>

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/Runtime.h"
#include "online/feldra/core/SingletonRegistry.h"
#include "online/feldra/core/ZGameInterface.h"
#include "online/feldra/core/ZStopwatch.h"

namespace Feldra {
namespace {

constexpr char kResetText[] = "0";

std::mutex ticketLock;
ZAuthTicket* theTicket = nullptr;

}  // namespace

ZAuthTicket* ZAuthTicket::Get() {
  std::lock_guard<std::mutex> guard(ticketLock);
  if (!theTicket) {
    theTicket = New<ZAuthTicket>();
    RegisterSingleton(theTicket);
  }
  return theTicket;
}

ZAuthTicket::ZAuthTicket() { ResetFields(); }

ZAuthTicket::~ZAuthTicket() {
  std::lock_guard<std::mutex> guard(ticketLock);
  if (theTicket == this) theTicket = nullptr;
}

void ZAuthTicket::ResetFields() {
  fields_.userId = ZString(kResetText);
  fields_.ticketData = ZString(kResetText);
  fields_.provider = 0;
  fields_.ticketSize = 0;
}

void ZAuthTicket::Refresh() {
  ZLockGuard guard(lock_);
  if (!enabled_ || state_ != kNone) return;
  if (ZStopwatch::FromTicks(ZStopwatch::Now() - lastRequestTick_, ZStopwatch::kSeconds) <= kRetrySeconds) return;
  lastRequestTick_ = ZStopwatch::Now();
  ZGameInterface* game = GetGameInterface();
  if (!game) return;
  // The interface sets the state: requested when it asked the store, none when it could not.
  game->RequestAppTicket(&state_, ZTicketCompletion::Of<&ZAuthTicket::OnTicket>(this));
}

void ZAuthTicket::OnTicket(int32_t state, const ZTicketRecord& ticket) {
  ZLockGuard guard(lock_);
  state_ = state;
  fields_ = ticket;
}

void ZAuthTicket::SetEnabled(bool enabled) {
  ZLockGuard guard(lock_);
  enabled_ = enabled;
}

bool ZAuthTicket::IsHeld() { return GetState() == kHeld; }

int32_t ZAuthTicket::GetState() {
  ZLockGuard guard(lock_);
  return state_;
}

void ZAuthTicket::Invalidate() {
  ZLockGuard guard(lock_);
  if (state_ != kHeld) return;
  state_ = kNone;
  ResetFields();
}

void ZAuthTicket::AcceptServerTicket(const ZString& ticketData) {
  ZLockGuard guard(lock_);
  fields_.provider = kServerProvider;
  fields_.ticketData = ticketData;
  fields_.ticketSize = ticketData.Length();
}

ZTicketRecord ZAuthTicket::Read() {
  ZLockGuard guard(lock_);
  return fields_;
}

int32_t ZAuthTicket::GetProvider() { return Read().provider; }
int32_t ZAuthTicket::GetTicketSize() { return Read().ticketSize; }
ZString ZAuthTicket::GetTicketData() { return Read().ticketData; }
ZString ZAuthTicket::GetUserId() { return Read().userId; }

void ZAuthTicket::SetProvider(int32_t provider) {
  ZLockGuard guard(lock_);
  fields_.provider = provider;
}

void ZAuthTicket::SetTicketData(const ZString& ticketData) {
  ZLockGuard guard(lock_);
  fields_.ticketData = ticketData;
}

void ZAuthTicket::SetTicketSize(int32_t ticketSize) {
  ZLockGuard guard(lock_);
  fields_.ticketSize = ticketSize;
}

}  // namespace Feldra
