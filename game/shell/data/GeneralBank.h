#pragma once
// The parts of the general data bank that input reads: the input action maps (indexed by
// number, map 0 the default) and the response curves (64 samples each). Game
// initialisation installs them once the bank is loaded; tests install fixtures. Readers of
// fixed offsets in the bank's data check them against its size.
//
//   zyn::InputActionMap maps[] = {{bytes, size}};
//   zyn::SetGeneralBankInputData({maps, 1, curves, curveCount});
//   const zyn::InputActionMap* map = zyn::GetInputActionMap(0);

#include <cstdint>

#include "game/shell/input/InputActionMap.h"

namespace zyn {

struct DebugFontRecord;

constexpr int kResponseCurveSamples = 64;

struct GeneralBankInputData {
  const InputActionMap* maps = nullptr;  ///< the bank's action maps
  uint32_t mapCount = 0;
  const uint8_t* curves = nullptr;       ///< curveCount x 64 samples
  uint32_t curveCount = 0;
};

/// Keeps the general bank's resident data (`size` bytes; null before loading).
void SetGeneralBank(const uint8_t* data, uint32_t size);
/// The general bank's data, or null before loading.
const uint8_t* GetGeneralBank();
/// The byte size of the general bank's data (0 before loading).
uint32_t GetGeneralBankSize();

/// Keeps the debug font record the bank names (null: none).
void SetGeneralBankDebugFont(const DebugFontRecord* font);
/// The debug font record the bank names, or null.
const DebugFontRecord* GetGeneralBankDebugFont();

/// Installs the bank's input data (the arrays stay owned by the caller).
void SetGeneralBankInputData(const GeneralBankInputData& data);
/// The installed input data (empty before any).
const GeneralBankInputData& GetGeneralBankInputData();
/// Action map `index`, or null when the bank has no such map.
const InputActionMap* GetInputActionMap(uint32_t index);

}  // namespace zyn
