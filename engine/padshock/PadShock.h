#pragma once
// The pad-shock module: the banks in its two slots, the default bank, the player of pad 0
// and the vibration switch. Effects are played by name; the input module binds the pad to
// the player and updates it each frame, and acts on playing effects by their id.
//
//   zyn::PadShock::LoadBank("padshocklib.tfb", true);     // input start
//   uint32_t id = zyn::PadShock::Play(0, "explosion_big", nullptr);
//   zyn::PadShock::GetPlayer(0)->SetRunning(id);
//
// Banks stay loaded until ClearBanks (input start and shutdown). Main thread only.

#include <cstddef>
#include <cstdint>

#include "engine/padshock/PadShockBank.h"
#include "engine/padshock/PadShockPlayer.h"

namespace zyn::PadShock {

/// Bank slots in which FindEffect looks.
constexpr uint32_t kBankSlots = 2;

/// Reads the bank file `fileName` of the "padshock" folder (PadShockFileSource) and adds
/// it as AddBank does; null, with the reason logged, when it cannot be read or is broken.
PadShockBank* LoadBank(const char* fileName, bool makeDefault);
/// Makes a bank of the file's bytes and puts it in the first empty bank slot (with both
/// taken it is returned and kept, but FindEffect never looks in it); with `makeDefault` it
/// becomes the default bank. Null with `*error` set when the bytes are broken.
PadShockBank* AddBank(const uint8_t* bytes, size_t size, bool makeDefault, const char** error);
/// Frees every bank; every slot of the player goes idle and the default bank is null.
void ClearBanks();
/// The default bank, or null.
PadShockBank* GetDefaultBank();
/// The bank in slot i, or null.
PadShockBank* GetBankSlot(uint32_t i);

/// The effect named `name` (letters in any case) in `bank` when the bank sits in a bank
/// slot; null for a null or unregistered bank or an unknown name.
const PadShockEffect* FindEffect(const PadShockBank* bank, const char* name);
/// Plays the named effect of `bank` (null: the default bank) on the pad's player, paused;
/// its id, or 0 when the pad has no player, the effect is not found or no slot is free.
uint32_t Play(int pad, const char* name, const PadShockBank* bank);

/// The player of a pad: pad 0 has one; null for any other.
PadShockPlayer* GetPlayer(int pad);

void Enable();
void Disable();
bool IsEnabled();

/// Back to the program's start: no banks, the player initialised, ids from 1, vibration on.
void Reset();

}  // namespace zyn::PadShock
