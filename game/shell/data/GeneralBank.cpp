/*
 * Keeps a pointer to the general bank's data and reads words at fixed offsets in it, testing the
 * bank's size before each kind of read. SetGeneralBank comes before InstallGeneralBankInputData,
 * which reads the kept bank, checks its action maps and curves and publishes them for
 * GetInputActionMap. The bank's memory stays the caller's and must outlive its use here.
 */
#include "game/shell/data/GeneralBank.h"

#include <cstring>
#include <vector>

#include "engine/render/resources/GeneralBankRenderRecord.h"
#include "engine/render/resources/RenderSections.h"

namespace zyn {
namespace {
GeneralBankInputData g_inputData;
const uint8_t* g_bank = nullptr;  // main thread only
uint32_t g_bankSize = 0;
const DebugFontRecord* g_debugFont = nullptr;
std::vector<InputActionMap> g_bankMaps;

// Makes no check of its own, so callers test the bank and its size first; memcpy lets the offset
// be unaligned.
uint32_t WordAt(uint32_t offset) {
  uint32_t word;
  memcpy(&word, g_bank + offset, sizeof word);
  return word;
}

// [at, at + bytes) inside the bank's record.
bool InBank(uintptr_t at, uint64_t bytes) {
  const uintptr_t begin = reinterpret_cast<uintptr_t>(g_bank);
  // The length is compared with the space left after `at`, so a huge length cannot wrap a sum:
  // with 10 bytes left, a request for 16 fails.
  return at >= begin && at <= begin + g_bankSize && bytes <= begin + g_bankSize - at;
}

bool HasWords() { return g_bank != nullptr && g_bankSize >= kGeneralBankMinimumSize; }

// The render record the bank's word names, when the whole record lies inside the bank.
const uint8_t* RenderRecordOfBank() {
  if (g_bank == nullptr || g_bankSize < kGeneralBankRenderWordsEnd) return nullptr;
  const uint32_t word = WordAt(kGeneralBankRenderRecord);
  return word != 0 && InBank(word, kGeneralBankRenderRecordSize) ? Ptr32<const uint8_t>::FromWord(word) : nullptr;
}
}  // namespace

void SetGeneralBank(const uint8_t* data, uint32_t size) {
  g_bank = data;
  g_bankSize = data != nullptr ? size : 0;
  // Passed on even when null, so a new bank without a render record replaces the old bank's.
  SetGeneralBankRenderRecord(RenderRecordOfBank());
}

const uint8_t* GetGeneralBank() { return g_bank; }

uint32_t GetGeneralBankSize() { return g_bankSize; }

void SetGeneralBankDebugFont(const DebugFontRecord* font) { g_debugFont = font; }

const DebugFontRecord* GetGeneralBankDebugFont() { return g_debugFont; }

void SetGeneralBankInputData(const GeneralBankInputData& data) { g_inputData = data; }

const char* InstallGeneralBankInputData() {
  if (!HasWords()) return "the general bank is missing or too short";
  const uint32_t mapCount = WordAt(kGeneralBankActionMapCount);
  const uintptr_t maps = WordAt(kGeneralBankActionMaps);
  const uint32_t curveCount = WordAt(kGeneralBankCurveCount);
  const uintptr_t curves = WordAt(kGeneralBankCurves);
  // The product is taken in 64 bits: 536870912 maps of 8 bytes would wrap to 0 in 32 bits and pass
  // the range check.
  if (mapCount != 0 && !InBank(maps, uint64_t{mapCount} * sizeof(GeneralBankActionMap)))
    return "the action map table lies outside the general bank";
  if (curveCount != 0 && !InBank(curves, uint64_t{curveCount} * kResponseCurveSamples))
    return "the response curves lie outside the general bank";
  // Built aside, so a bad map returns with the earlier input data still in place.
  std::vector<InputActionMap> installed(mapCount);
  for (uint32_t i = 0; i < mapCount; ++i) {
    GeneralBankActionMap entry;
    memcpy(&entry, reinterpret_cast<const void*>(maps + i * sizeof entry), sizeof entry);
    if (!InBank(entry.bytes.Word(), entry.size)) return "an action map lies outside the general bank";
    installed[i] = {entry.bytes, entry.size};
    if (const char* problem = ValidateInputActionMap(installed[i])) return problem;
  }
  // The old array is freed here, so g_inputData must be pointed at the new one at once, and map
  // pointers handed out earlier end with it.
  g_bankMaps = std::move(installed);
  SetGeneralBankInputData({g_bankMaps.data(), mapCount, reinterpret_cast<const uint8_t*>(curves), curveCount});
  return nullptr;
}

Material* GetGeneralBankMaterial(uint32_t index) {
  if (!HasWords() || index >= kGeneralBankMaterialCount) return nullptr;
  // The word is data: it names a material only when the material section holds that one.
  Material* material = Ptr32<Material>::FromWord(WordAt(kGeneralBankMaterials + 4 * index));
  return IsLiveMaterial(material) ? material : nullptr;
}

// Only the first word is checked to lie inside the bank; a reader of more must check the rest.
const void* GetGeneralBankSubRecord() {
  if (!HasWords()) return nullptr;
  const uint32_t word = WordAt(kGeneralBankSubRecord);
  return word != 0 && InBank(word, kGeneralBankSubRecordMinimumSize) ? Ptr32<const void>::FromWord(word) : nullptr;
}

uint32_t GetGeneralBankScriptWord(uint32_t offset) {
  // A bank of 220 bytes passes HasWords but ends before these words, hence the separate size test.
  if (g_bank == nullptr || g_bankSize < kGeneralBankScriptWordsEnd || offset < kGeneralBankGlobalsSection ||
      offset + 4 > kGeneralBankScriptWordsEnd)
    return 0;
  return WordAt(offset);
}

uint32_t GetGeneralBankConductorSettingsId() {
  return g_bank != nullptr && g_bankSize >= kGeneralBankConductorWordsEnd ? WordAt(kGeneralBankConductorSettings) : 0;
}

uint32_t GetGeneralBankGlobalsSection() { return GetGeneralBankScriptWord(kGeneralBankGlobalsSection); }

const GeneralBankInputData& GetGeneralBankInputData() { return g_inputData; }

const InputActionMap* GetInputActionMap(uint32_t index) {
  if (index >= g_inputData.mapCount) return nullptr;
  return &g_inputData.maps[index];
}

}  // namespace zyn
