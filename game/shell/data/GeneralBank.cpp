#include "game/shell/data/GeneralBank.h"

namespace zyn {
namespace {
GeneralBankInputData g_inputData;
}

void SetGeneralBankInputData(const GeneralBankInputData& data) { g_inputData = data; }

const GeneralBankInputData& GetGeneralBankInputData() { return g_inputData; }

const InputActionMap* GetInputActionMap(uint32_t index) {
  if (index >= g_inputData.mapCount) return nullptr;
  return &g_inputData.maps[index];
}

}  // namespace zyn
