/*
 * Owns the operation slots and drives pending ones to completion. A wait copies the pending slots
 * under the lock, releases it while blocking so that other threads can allocate, free or start
 * operations, then takes it again and performs those whose sockets became ready. Since a slot may
 * vanish during the unlocked stretch, each is checked against its position before use. Wake cuts a
 * platform wait short by sending a byte to a loopback socket that the wait also watches.
 */
#include "net/transport/sockets/SocketSet.h"

namespace Corvane {

namespace {
// The wake-up socket listens on the loopback; it only ever hears itself.
constexpr uint32_t kWakerAddress = 0x7F000001;
constexpr uint32_t kWakeUpDrainBytes = 16;
}  // namespace

SocketSet::SocketSet() = default;

SocketSet::~SocketSet() {
  for (SocketOperation*& slot : slots_) {
    delete slot;
    slot = nullptr;
  }
}

SocketOperation* SocketSet::AllocateSlot() {
  ScopedCS hold(lock_);
  for (uint32_t i = 0; i < kSlotCount; ++i) {
    if (slots_[i] != nullptr) continue;
    slots_[i] = new SocketOperation;
    // The position lets FreeSlot and the waits find the slot's place without searching.
    slots_[i]->position = i;
    return slots_[i];
  }
  return nullptr;
}

void SocketSet::FreeSlot(SocketOperation* slot) {
  if (slot == nullptr) return;
  ScopedCS hold(lock_);
  // The place is emptied before the delete, under the same lock, so a wait that resumes finds null
  // there instead of a dangling pointer.
  if (slot->position < kSlotCount && slots_[slot->position] == slot) slots_[slot->position] = nullptr;
  delete slot;
}

uint32_t SocketSet::GetAllocatedCount() const {
  ScopedCS hold(lock_);
  uint32_t count = 0;
  for (const SocketOperation* slot : slots_) count += slot != nullptr ? 1 : 0;
  return count;
}

bool SocketSet::AnyComplete() const {
  ScopedCS hold(lock_);
  for (const SocketOperation* slot : slots_) {
    if (slot != nullptr && slot->state == SocketOperation::kComplete) return true;
  }
  return false;
}

bool SocketSet::IsStillPending(const SocketOperation* slot, uint32_t position) const {
  // The slot may have been freed (its socket closed) by another thread while the wait ran
  // without the lock: only a slot still in its place is touched.
  return slots_[position] == slot && slot->state == SocketOperation::kPending;
}

bool SocketSet::Wait(uint32_t timeoutMs) {
  // A slot may have completed at once when its operation was started; blocking now would delay its
  // handling by up to the whole time-out.
  if (AnyComplete()) return true;
  SocketDriver* driver = GetSocketDriver();
  return driver != nullptr ? WaitOnDriver(*driver, timeoutMs) : WaitOnPlatform(timeoutMs);
}

void SocketSet::Wake() {
  ScopedCS hold(lock_);
  if (!waker_.IsOpen()) {
    // Port 0 lets the system pick one, and Bind writes it back into wakerAddress_, which is where
    // the byte below is sent.
    wakerAddress_ = {kWakerAddress, 0};
    if (!waker_.Open() || !waker_.Bind(wakerAddress_)) {
      // Closing after a failure keeps IsOpen false, so the next Wake tries the set-up again.
      waker_.Close();
      return;
    }
  }
  const uint8_t signal = 1;
  uint32_t sent = 0;
  int error = 0;
  waker_.SendTo(&signal, 1, wakerAddress_, sent, error);
}

void SocketSet::DrainWakeUps() {
  uint8_t signal[kWakeUpDrainBytes];
  platform::UdpEndpoint from;
  uint32_t received = 0;
  int error = 0;
  // Reads until nothing is left, since several wakes may have queued up and a leftover byte would
  // end the next wait at once.
  while (waker_.ReceiveFrom(signal, sizeof(signal), from, received, error) == platform::UdpIo::kDone) {
  }
}

bool SocketSet::WaitOnPlatform(uint32_t timeoutMs) {
  // One more entry for the wake-up socket.
  platform::UdpWaitEntry entries[kSlotCount + 1];
  SocketOperation* pending[kSlotCount];
  // Positions are copied because the slot itself may be deleted by the time the wait returns, and
  // reading its position then would touch freed memory.
  uint32_t positions[kSlotCount];
  uint32_t count = 0;
  bool watchWaker = false;
  {
    ScopedCS hold(lock_);
    for (SocketOperation* slot : slots_) {
      if (slot == nullptr || slot->state != SocketOperation::kPending || slot->socket == nullptr) continue;
      entries[count].socket = &slot->socket->GetPlatformSocket();
      entries[count].wantsRead = slot->kind == SocketOperation::kReceive;
      entries[count].wantsWrite = slot->kind == SocketOperation::kSend;
      positions[count] = slot->position;
      pending[count++] = slot;
    }
    // The wake-up entry sits just after the pending ones, at index count, and isn't counted, so
    // the loop over the slots never reaches it.
    if (count != 0 && waker_.IsOpen()) {
      entries[count].socket = &waker_;
      entries[count].wantsRead = true;
      watchWaker = true;
    }
  }
  // With nothing pending this returns false immediately, without sleeping for the time-out.
  if (count == 0 || !platform::WaitForSockets(entries, count + (watchWaker ? 1 : 0), static_cast<int>(timeoutMs))) {
    return false;
  }
  ScopedCS hold(lock_);
  bool completed = false;
  if (watchWaker && entries[count].readable) {
    DrainWakeUps();
    // The slot that prompted the wake may not be among those copied above, so all of them are
    // looked at.
    completed = AnyComplete();
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (!entries[i].readable && !entries[i].writable) continue;
    if (!IsStillPending(pending[i], positions[i])) continue;
    pending[i]->socket->Perform(*pending[i]);
    // Being ready doesn't guarantee completion: the operation may block again, in which case the
    // slot stays pending for a later wait.
    completed = completed || pending[i]->state == SocketOperation::kComplete;
  }
  return completed;
}

bool SocketSet::WaitOnDriver(SocketDriver& driver, uint32_t timeoutMs) {
  SocketDriver::SelectEntry entries[kSlotCount];
  SocketOperation* pending[kSlotCount];
  uint32_t positions[kSlotCount];
  uint32_t count = 0;
  {
    ScopedCS hold(lock_);
    for (SocketOperation* slot : slots_) {
      // Sockets made before the driver was installed have no driver socket and are passed over
      // here.
      if (slot == nullptr || slot->state != SocketOperation::kPending || slot->socket == nullptr ||
          slot->socket->GetDriverSocket() == nullptr) {
        continue;
      }
      entries[count].socket = slot->socket->GetDriverSocket();
      entries[count].wantsWrite = slot->kind == SocketOperation::kSend;
      positions[count] = slot->position;
      pending[count++] = slot;
    }
  }
  if (!driver.Select(entries, count, timeoutMs)) return false;
  ScopedCS hold(lock_);
  bool completed = false;
  for (uint32_t i = 0; i < count; ++i) {
    // Select ran without the lock, so the slot may be freed or completed by now; this check must
    // come before the slot is dereferenced.
    if (!IsStillPending(pending[i], positions[i])) continue;
    SocketOperation& slot = *pending[i];
    if (slot.kind == SocketOperation::kSend && entries[i].writable) {
      slot.socket->Perform(slot);
    } else if (slot.kind == SocketOperation::kReceive && entries[i].readable) {
      slot.socket->Perform(slot);
    } else if (entries[i].writable) {
      // Only a receive whose socket is writable but not readable gets here; it completes without
      // an error and without a read being tried.
      slot.state = SocketOperation::kComplete;
      slot.error = 0;
    }
    completed = completed || slot.state == SocketOperation::kComplete;
  }
  return completed;
}

}  // namespace Corvane
