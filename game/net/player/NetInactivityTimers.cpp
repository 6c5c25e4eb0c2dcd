/*
 * Runs two countdowns, one to a fixed spawn deadline and one on the player's input idle time. Each
 * Tick works out the time left and, once that is below the warning lead, sets a display deadline;
 * UpdateCountdown then turns it into a notification whose text changes once a second. The display
 * state is shared base code, while expiry, pausing and the kind of notification belong to each
 * countdown.
 */
#include "game/net/player/NetInactivityTimers.h"

#include <algorithm>
#include <string>

#include "engine/core/text/SafeFormat.h"
#include "engine/core/text/Utf8.h"

namespace zyn {
namespace {

constexpr const char* kSpawnMessageKey = "Warning_Spawn_Inactivity";
constexpr const char* kInputMessageKey = "Warning_inactivity";
constexpr uint32_t kCountdownMsPerSecond = 1000;

}  // namespace

// The lead is capped at the limit: a limit of 5000 with a lead of 10000 warns for at most 5000 ms.
NetInactivityTimer::NetInactivityTimer(uint32_t limit, uint32_t warningLead, const char* messageKey)
    : limit_(limit), warningLead_(std::min(warningLead, limit)), messageKey_(messageKey) {}

NetInactivityTimer::~NetInactivityTimer() = default;

void NetInactivityTimer::HideCountdown() {
  if (notificationId_ != -1) {
    GetInactivityServices().Remove(notificationId_);
    notificationId_ = -1;
  }
  lastShownSeconds_ = 0;
}

void NetInactivityTimer::ResetDisplay() {
  HideCountdown();
  displayDeadline_ = kUnset;
}

void NetInactivityTimer::SetDisplayFor(uint32_t now, uint32_t remaining) {
  // With a lead of 10000, 4000 ms left at time 56000 sets the deadline to 60000; exactly 10000
  // left shows nothing yet.
  displayDeadline_ = remaining < warningLead_ ? now + remaining : kUnset;
}

void NetInactivityTimer::UpdateCountdown() {
  if (displayDeadline_ == kUnset) return;
  InactivityServices& services = GetInactivityServices();
  const uint32_t now = services.Now();
  const uint32_t remaining = now < displayDeadline_ ? displayDeadline_ - now : 0;
  const uint32_t seconds = remaining / kCountdownMsPerSecond;
  // Whole seconds, truncated: 4999 ms left reads 4. Hiding resets the last value to 0, so a
  // countdown first seen with under 1000 ms left shows nothing.
  if (seconds == lastShownSeconds_) return;
  lastShownSeconds_ = seconds;
  // The localized text comes from the data: its one number is the seconds, whatever else it
  // asks for; a text past its room is cut at a character's boundary.
  std::string text = SafeFormat(services.Localize(messageKey_), {seconds});
  text.resize(Utf8CutLength(text.c_str(), static_cast<uint32_t>(text.size()), kTextBytes));
  if (notificationId_ == -1) {
    notificationId_ = ShowNotification(text.c_str());
  } else {
    services.ReplaceText(notificationId_, text.c_str());
  }
}

// The spawn countdown.

NetSpawnInactivity::NetSpawnInactivity(const InactivityLimits& limits)
    : NetInactivityTimer(limits.spawn, limits.warningLead, kSpawnMessageKey) {}

bool NetSpawnInactivity::IsExpired() const {
  return deadline_ != kUnset && GetInactivityServices().Now() >= deadline_;
}

uint32_t NetSpawnInactivity::GetRemaining() const {
  const uint32_t now = GetInactivityServices().Now();
  return deadline_ == kUnset || now >= deadline_ ? 0 : deadline_ - now;
}

void NetSpawnInactivity::Start() {
  Stop();
  // No limit, or one past the clock's range: it never runs out.
  const uint32_t now = GetInactivityServices().Now();
  // A sum that reached kUnset would read as no deadline, and a larger one would wrap to a time
  // already past.
  deadline_ = limit_ == kUnset || limit_ >= kUnset - now ? kUnset : now + limit_;
}

void NetSpawnInactivity::Tick() {
  const uint32_t now = GetInactivityServices().Now();
  // GetRemaining gives 0 without a deadline too, so that case is passed as kUnset or it would look
  // like a countdown at its end.
  SetDisplayFor(now, deadline_ == kUnset ? kUnset : GetRemaining());
}

void NetSpawnInactivity::Stop() {
  ResetDisplay();
  deadline_ = kUnset;
}

// Only the display is dropped: the deadline keeps running through a pause, and the next Tick
// brings the countdown back if it is due.
void NetSpawnInactivity::SetPaused(bool /*paused*/) { ResetDisplay(); }

int32_t NetSpawnInactivity::ShowNotification(const char* text) { return GetInactivityServices().ShowMessage(text); }

// The input countdown.

NetInputInactivity::NetInputInactivity(const InactivityLimits& limits)
    : NetInactivityTimer(limits.input, limits.warningLead, kInputMessageKey) {}

bool NetInputInactivity::ReadIdle(uint32_t* idle) const {
  return owner_ != nullptr && GetInactivityServices().ReadIdleTime(*owner_, idle);
}

bool NetInputInactivity::IsExpired() const { return limit_ != kUnset && idle_ >= limit_; }

uint32_t NetInputInactivity::GetRemaining() const { return idle_ < limit_ ? limit_ - idle_ : 0; }

void NetInputInactivity::Start() {
  // The idle time already built up becomes the base: with 3000 at the start, a later reading of
  // 8000 counts as 5000.
  ReadIdle(&base_);
  idle_ = 0;
}

void NetInputInactivity::Tick() {
  // A player who is not available keeps the count she had.
  uint32_t raw = 0;
  if (ReadIdle(&raw)) {
    if (base_ != 0 && raw < base_) {
      // Input since the base was taken: the count starts from it.
      base_ = 0;
      idle_ = raw;
    } else {
      idle_ = raw - base_;
    }
  }
  SetDisplayFor(GetInactivityServices().Now(), limit_ == kUnset ? kUnset : GetRemaining());
}

void NetInputInactivity::Stop() {
  ResetDisplay();
  base_ = 0;
  idle_ = 0;
}

void NetInputInactivity::SetPaused(bool paused) {
  ResetDisplay();
  if (paused) {
    base_ = idle_;  // the time counted so far is frozen
    return;
  }
  uint32_t now = 0;
  if (!ReadIdle(&now)) return;
  // Rebuilds the base so the count resumes where it froze: frozen at 5000, a reading of 12000
  // gives base 7000, and the next Tick again finds 5000. A reading below the frozen count means
  // input during the pause, so counting restarts from 0. This needs no Tick between pause and
  // resume, as base_ then holds a count, not a reading.
  base_ = now < base_ ? now : now - base_;
}

int32_t NetInputInactivity::ShowNotification(const char* text) {
  return GetInactivityServices().ShowNotification(text);
}

}  // namespace zyn
