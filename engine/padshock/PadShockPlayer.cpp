/*
 * Plays effects in a fixed set of slots and mixes them with timed direct rows into one value per
 * motor. Play claims a slot and returns an id; SetRunning starts it, and later calls reach it
 * through FindSlot, so an id no active slot holds is ignored. Update advances the slots, sums
 * effects and rows, clamps the sums and sends them. Slots hold raw bank and effect pointers, so
 * they must be stopped before the bank goes.
 */
#include "engine/padshock/PadShockPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zyn {
namespace {

constexpr uint32_t kFirstPadShockId = 1;
constexpr uint32_t kPadShockIdStep = 2;  // keeps every id odd, so 0 never names an effect

// Shared by all players, so ids do not depend on which player hands them out and one switch
// silences every player.
struct PadShockGlobals {
  uint32_t nextId = kFirstPadShockId;
  bool enabled = true;
};

PadShockGlobals& Globals() {
  static PadShockGlobals globals;
  return globals;
}

// The player's numbering of a device motor kind (the channel kind the motor suits best).
int32_t StoredKindOf(int deviceKind) {
  // The two numberings are crossed: an on/off motor is 1 but a step channel 2, a variable motor is
  // 2 but a linear channel 1. Passing the device's number through unchanged would swap the kinds.
  if (deviceKind == kPadMotorOnOff) return kPadShockStep;
  if (deviceKind == kPadMotorVariable) return kPadShockLinear;
  return 0;
}

}  // namespace

uint32_t NextPadShockId() {
  const uint32_t id = Globals().nextId;
  Globals().nextId += kPadShockIdStep;  // wraps from the top to 1: still odd
  return id;
}
// Ids handed out before this call can come up again, so callers must drop the ones they hold.
void ResetPadShockIds() { Globals().nextId = kFirstPadShockId; }
bool IsPadShockEnabled() { return Globals().enabled; }
void SetPadShockEnabled(bool on) { Globals().enabled = on; }

void PadShockPlayer::Init() {
  for (PadShockSlot& slot : slots_) {
    slot.Reset();
    slot.priority = kPadShockInitPriority;
  }
  device_ = nullptr;
  storedKinds_[0] = storedKinds_[1] = 0;
  ClearDirectRows();
}

uint32_t PadShockPlayer::Play(const PadShockBank* bank, const PadShockEffect* effect) {
  PadShockSlot* chosen = nullptr;
  for (PadShockSlot& slot : slots_) {
    if (!slot.active) {
      chosen = &slot;
      break;
    }
  }
  // With every slot busy, the one of lowest priority is taken over, the earliest on a tie. Slots
  // at kPadShockTopPriority or above are never taken, so Play fails with 0 when all of them are
  // that high.
  if (chosen == nullptr) {
    for (PadShockSlot& slot : slots_) {
      if (slot.priority < kPadShockTopPriority && (chosen == nullptr || slot.priority < chosen->priority))
        chosen = &slot;
    }
  }
  if (chosen == nullptr) return 0;
  chosen->Reset();  // stops whatever the slot held
  chosen->effect = effect;
  chosen->bank = bank;
  chosen->active = 1;
  chosen->priority = kPadShockPlayPriority;
  chosen->id = NextPadShockId();
  return chosen->id;
}

void PadShockPlayer::StopAll(bool release) {
  for (PadShockSlot& slot : slots_) {
    if (!slot.active) continue;
    if (!release) {
      slot.Reset();
    } else if (slot.effect->IsLooping()) {
      slot.release = 1;
    }
  }
}

void PadShockPlayer::PauseAll() {
  for (PadShockSlot& slot : slots_) {
    if (slot.active && slot.running) slot.running = 0;
  }
}

void PadShockPlayer::ResumeAll() {
  for (PadShockSlot& slot : slots_) {
    // A slot that was played but never started looks the same as a paused one, so it is started
    // here too.
    if (slot.active && !slot.running) slot.running = 1;
  }
}

void PadShockPlayer::BindDevice(PadShockMotors* motors) {
  device_ = motors;
  // The pointer is used at once and kept for later updates, so it must not be null and must stay
  // valid while bound. Both kinds are asked for whatever the motor count, so the device must also
  // answer for a motor it lacks.
  for (uint32_t m = 0; m < kPadShockMaxMotors; ++m) storedKinds_[m] = StoredKindOf(motors->GetMotorKind(int(m)));
}

PadShockSlot* PadShockPlayer::FindSlot(uint32_t id) {
  if (id == 0) return nullptr;
  for (PadShockSlot& slot : slots_) {
    if (slot.active && slot.id == id) return &slot;
  }
  return nullptr;
}

void PadShockPlayer::SetRunning(uint32_t id) {
  if (PadShockSlot* slot = FindSlot(id)) slot->running = 1;
}

void PadShockPlayer::Stop(uint32_t id, bool release) {
  PadShockSlot* slot = FindSlot(id);
  if (slot == nullptr) return;
  if (!release) {
    slot->Reset();
  } else if (slot->effect->IsLooping()) {
    slot->release = 1;
  }
}

void PadShockPlayer::SetRate(uint32_t id, float rate) {
  // Zero, negative, NaN and infinite rates all become 1, whereas SetGain keeps the old gain when
  // given a value that is not finite.
  if (PadShockSlot* slot = FindSlot(id)) slot->rate = rate > 0.0f && std::isfinite(rate) ? rate : 1.0f;
}

void PadShockPlayer::SetGain(uint32_t id, float gain) {
  PadShockSlot* slot = FindSlot(id);
  if (slot != nullptr && std::isfinite(gain)) slot->gain = gain;
}

bool PadShockPlayer::IsLooping(uint32_t id) {
  const PadShockSlot* slot = FindSlot(id);
  return slot != nullptr && slot->effect->IsLooping();
}

void PadShockPlayer::SetDirectRow(float timer0, float timer1, float value0, float value1, const void* owner) {
  PadShockDirectRow* chosen = nullptr;
  for (PadShockDirectRow& row : rows_) {
    // An owner that calls again overwrites its own row instead of stacking a second one; a null
    // owner never matches and always takes another row.
    if (owner != nullptr && row.owner == owner) {
      chosen = &row;
      break;
    }
  }
  for (uint32_t i = 0; chosen == nullptr && i < kPadShockDirectRows; ++i) {
    // The exact comparison with 0 works because MixDirectRows sets an expired timer to exactly 0
    // and ClearDirectRows zeroes them all.
    if (rows_[i].timer[0] == 0.0f && rows_[i].timer[1] == 0.0f) chosen = &rows_[i];
  }
  if (chosen == nullptr) {
    // With no free row, the one that would end soonest is replaced, judged by its longer timer:
    // between {0.5, 0.2} and {0.1, 0.4} the second goes, since 0.4 is less than 0.5.
    chosen = &rows_[0];
    for (PadShockDirectRow& row : rows_) {
      if (std::max(row.timer[0], row.timer[1]) < std::max(chosen->timer[0], chosen->timer[1])) chosen = &row;
    }
  }
  *chosen = {{timer0, timer1}, {value0, value1}, owner};
}

void PadShockPlayer::ClearDirectRows() { std::memset(rows_, 0, sizeof(rows_)); }

void PadShockPlayer::MixEffects(float* outputs, const int32_t* motorKinds, uint32_t motors) {
  for (PadShockSlot& slot : slots_) {
    if (!slot.active || !slot.running) continue;
    int32_t channelKinds[kPadShockMaxChannels];
    const uint32_t channels = slot.effect->channelCount;
    // The array cannot overrun, because CheckEffect rejects a bank whose effect has more than
    // kPadShockMaxChannels channels.
    for (uint32_t c = 0; c < channels; ++c) channelKinds[c] = slot.bank->GetChannel(*slot.effect, c).kind;
    PadShockMotorMap map;
    map.Assign(channelKinds, channels, motorKinds, motors);
    // A channel that runs past its last point idles the slot: later channels then give 0.
    for (uint32_t m = 0; m < map.motorCount; ++m) {
      if (map.channelOfMotor[m] >= 0) outputs[m] += slot.Sample(uint32_t(map.channelOfMotor[m]));
    }
  }
}

void PadShockPlayer::MixDirectRows(float* outputs, const int32_t* motorKinds, uint32_t motors, float dt) {
  PadShockMotorMap map;
  // The kinds stored by BindDevice act as channel kinds here, which steers each row value to its
  // own motor. A device with {on/off, variable} stored {step, linear}, so value 0 goes to motor 0
  // and value 1 to motor 1. A motor of stored kind 0 gets no value, though its timers still run.
  map.Assign(storedKinds_, kPadShockMaxMotors, motorKinds, motors);
  for (PadShockDirectRow& row : rows_) {
    for (uint32_t k = 0; k < 2; ++k) {
      if (!(row.timer[k] > 0.0f)) continue;
      // The value is added before the timer drops, so a row of 0.01 seconds still acts for one
      // whole frame of 0.033.
      if (map.motorOfChannel[k] >= 0) outputs[map.motorOfChannel[k]] += row.value[k];
      row.timer[k] -= dt;
      if (row.timer[k] <= 0.0f) {
        row.timer[k] = 0.0f;
        row.value[k] = 0.0f;
      }
    }
  }
}

void PadShockPlayer::Update(float dt) {
  // Slots advance even without a device, so effects keep their timing while none is bound; direct
  // rows do not, as their timers count down only in MixDirectRows.
  for (PadShockSlot& slot : slots_) slot.Advance(dt);
  if (device_ == nullptr) return;
  const int count = device_->GetMotorCount();
  const uint32_t motors = count <= 0 ? 0 : std::min(uint32_t(count), kPadShockMaxMotors);
  int32_t motorKinds[kPadShockMaxMotors] = {0, 0};
  for (uint32_t m = 0; m < motors; ++m) motorKinds[m] = device_->GetMotorKind(int(m));
  float outputs[kPadShockMaxMotors] = {0.0f, 0.0f};
  MixEffects(outputs, motorKinds, motors);
  MixDirectRows(outputs, motorKinds, motors, dt);
  // The switch is applied after mixing, so row timers run on while vibration is off, and zeros are
  // sent so that the motors do not keep their last values. When on, effects giving 0.7 and 0.6 sum
  // to 1.3 and are sent as 1.
  const bool enabled = IsPadShockEnabled();
  for (uint32_t m = 0; m < motors; ++m) {
    // fmax/fmin also turn a NaN into 0.
    device_->SetMotorValue(int(m), enabled ? std::fmin(std::fmax(outputs[m], 0.0f), 1.0f) : 0.0f);
  }
  device_->SendMotorValues();
}

}  // namespace zyn
