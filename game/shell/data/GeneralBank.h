#pragma once
// The parts of the general data bank that input reads: the input action maps (indexed by
// number, map 0 the default) and the response curves (64 samples each). Game
// initialisation installs them once the bank is loaded; tests install fixtures.
//
//   zyn::InputActionMap maps[] = {{bytes, size}};
//   zyn::SetGeneralBankInputData({maps, 1, curves, curveCount});
//   const zyn::InputActionMap* map = zyn::GetInputActionMap(0);

#include <cstdint>

#include "game/shell/input/InputActionMap.h"

namespace zyn {

constexpr int kResponseCurveSamples = 64;

struct GeneralBankInputData {
  const InputActionMap* maps = nullptr;  ///< the bank's action maps
  uint32_t mapCount = 0;
  const uint8_t* curves = nullptr;       ///< curveCount x 64 samples
  uint32_t curveCount = 0;
};

/// Installs the bank's input data (the arrays stay owned by the caller).
void SetGeneralBankInputData(const GeneralBankInputData& data);
/// The installed input data (empty before any).
const GeneralBankInputData& GetGeneralBankInputData();
/// Action map `index`, or null when the bank has no such map.
const InputActionMap* GetInputActionMap(uint32_t index);

}  // namespace zyn
