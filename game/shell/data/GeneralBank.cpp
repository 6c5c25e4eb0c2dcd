#include "game/shell/data/GeneralBank.h"

namespace zyn {
namespace {
GeneralBankInputData g_inputData;
const uint8_t* g_bank = nullptr;  // main thread only
uint32_t g_bankSize = 0;
const DebugFontRecord* g_debugFont = nullptr;
}  // namespace

void SetGeneralBank(const uint8_t* data, uint32_t size) {
  g_bank = data;
  g_bankSize = data != nullptr ? size : 0;
}

const uint8_t* GetGeneralBank() { return g_bank; }

uint32_t GetGeneralBankSize() { return g_bankSize; }

void SetGeneralBankDebugFont(const DebugFontRecord* font) { g_debugFont = font; }

const DebugFontRecord* GetGeneralBankDebugFont() { return g_debugFont; }

void SetGeneralBankInputData(const GeneralBankInputData& data) { g_inputData = data; }

const GeneralBankInputData& GetGeneralBankInputData() { return g_inputData; }

const InputActionMap* GetInputActionMap(uint32_t index) {
  if (index >= g_inputData.mapCount) return nullptr;
  return &g_inputData.maps[index];
}

}  // namespace zyn
