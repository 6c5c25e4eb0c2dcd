#pragma once
// The global data banks: six objects the game finds by name in the object list, five of
// which it loads at game initialisation and keeps resident for good (the general bank, the
// sound, animation and UI information and the weather effects; "globalUI" is only looked up).
//
//   zyn::LoadGlobalBanks();                       // InitGame, once the object list is read
//   const zyn::ResidentData& sound = zyn::GetSoundInfoBank();
//   const uint8_t* bank = zyn::GetGeneralBank();  // GeneralBank.h: the general bank's record
//
// Main thread only.

#include <cstdint>

#include "engine/instance/objects/ObjectTable.h"

namespace zyn {

/// A resident object and its data record (null before loading or when missing).
struct ResidentData {
  ObjectRecord* object = nullptr;
  const void* data = nullptr;
  uint32_t size = 0;
};

/// Loads the banks, waits for them, keeps them and installs the general bank (with its
/// input data and render materials).
void LoadGlobalBanks();
/// The kept banks.
const ResidentData& GetGeneralBankData();
const ResidentData& GetSoundInfoBank();
const ResidentData& GetAnimInfoBank();
const ResidentData& GetUiInfoBank();
ObjectRecord* GetWeatherObject();
/// Forgets the kept banks (tests).
void ForgetGlobalBanks();

/// Pumps object loading until nothing is pending, then syncs the file system.
void WaitForObjectLoads();
/// The resident record and data record of an object id (empty when not constructed).
ResidentData GetResidentData(uint32_t objectId);

}  // namespace zyn
