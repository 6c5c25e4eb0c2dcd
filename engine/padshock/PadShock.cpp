/*
 * Keeps one process-wide bank registry and the player of pad 0 in function-local statics, and
 * turns a play by name into a bank lookup, a player slot and an id. A load runs from the installed
 * file source into AddBank, which owns the bank from then on. Play resolves the bank, searches it
 * through FindEffect and hands the player raw bank and effect pointers, so the player must let go
 * of them before any bank is freed.
 */
#include "engine/padshock/PadShock.h"

#include <memory>
#include <vector>

#include "engine/core/log/Log.h"
#include "engine/padshock/PadShockFileSource.h"

namespace zyn::PadShock {
namespace {

struct Banks {
  PadShockBank* slots[kBankSlots] = {nullptr, nullptr};
  PadShockBank* defaultBank = nullptr;
  std::vector<std::unique_ptr<PadShockBank>> owned;  // every bank made, registered or not
};

Banks& TheBanks() {
  static Banks banks;
  return banks;
}

PadShockPlayer& PadZeroPlayer() {
  static PadShockPlayer player;
  return player;
}

}  // namespace

PadShockBank* AddBank(const uint8_t* bytes, size_t size, bool makeDefault, const char** error) {
  PadShockBank* bank = PadShockBank::Create(bytes, size, error);
  if (bank == nullptr) return nullptr;
  Banks& banks = TheBanks();
  banks.owned.emplace_back(bank);
  for (PadShockBank*& slot : banks.slots) {
    if (slot == nullptr) {
      slot = bank;
      break;
    }
  }
  // A bank that found both slots taken can still become the default, but Play then returns 0 for
  // it, because FindEffect accepts only a bank that sits in a slot.
  if (makeDefault) banks.defaultBank = bank;
  return bank;
}

PadShockBank* LoadBank(const char* fileName, bool makeDefault) {
  uint8_t* bytes = nullptr;
  size_t size = 0;
  if (!PadShockFileSourceSlot().Get().ReadBank(fileName, &bytes, &size)) {
    Log("Pad-shock bank %s could not be read", fileName);
    return nullptr;
  }
  const char* error = nullptr;
  PadShockBank* bank = AddBank(bytes, size, makeDefault, &error);
  // PadShockBank::Create works on its own copy, so the buffer is freed here whether the bank was
  // accepted or rejected.
  delete[] bytes;
  if (bank == nullptr) {
    Log("Pad-shock bank %s rejected: %s", fileName, error);
  } else {
    Log("Pad-shock bank %s loaded: %u effects", fileName, bank->GetEffectCount());
  }
  return bank;
}

void ClearBanks() {
  PadShockPlayer& player = PadZeroPlayer();
  player.StopAll(false);  // no slot may keep an effect of a freed bank
  Banks& banks = TheBanks();
  banks.slots[0] = banks.slots[1] = nullptr;
  banks.defaultBank = nullptr;
  banks.owned.clear();
}

PadShockBank* GetDefaultBank() { return TheBanks().defaultBank; }
PadShockBank* GetBankSlot(uint32_t i) { return i < kBankSlots ? TheBanks().slots[i] : nullptr; }

const PadShockEffect* FindEffect(const PadShockBank* bank, const char* name) {
  if (bank == nullptr) return nullptr;
  // The pointer is compared with the slots before it is followed, so a bank that is not registered
  // is never dereferenced.
  for (const PadShockBank* slot : TheBanks().slots) {
    if (slot == bank) return bank->Find(name);
  }
  return nullptr;
}

uint32_t Play(int pad, const char* name, const PadShockBank* bank) {
  PadShockPlayer* player = GetPlayer(pad);
  if (player == nullptr) return 0;
  if (bank == nullptr) bank = GetDefaultBank();
  const PadShockEffect* effect = FindEffect(bank, name);
  if (effect == nullptr) return 0;
  return player->Play(bank, effect);
}

PadShockPlayer* GetPlayer(int pad) { return pad == 0 ? &PadZeroPlayer() : nullptr; }

void Enable() { SetPadShockEnabled(true); }
void Disable() { SetPadShockEnabled(false); }
bool IsEnabled() { return IsPadShockEnabled(); }

void Reset() {
  ClearBanks();
  // Init also drops the bound device, so BindDevice must run again before Update can reach the
  // motors.
  PadZeroPlayer().Init();
  ResetPadShockIds();
  Enable();
}

}  // namespace zyn::PadShock
