#pragma once
// The parts of the general data bank that input reads: the input action maps (indexed by
// number, map 0 the default) and the response curves (64 samples each). Game
// initialisation installs them once the bank is loaded; tests install fixtures. Readers of
// fixed offsets in the bank's data check them against its size.
//
//   zyn::InputActionMap maps[] = {{bytes, size}};
//   zyn::SetGeneralBankInputData({maps, 1, curves, curveCount});
//   const zyn::InputActionMap* map = zyn::GetInputActionMap(0);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "game/shell/input/InputActionMap.h"

namespace zyn {

struct DebugFontRecord;
class Material;

constexpr int kResponseCurveSamples = 64;

/// Byte offsets of the general bank's data record: the markup attach offsets lie from 36 to
/// 192, then the words below (pointers are relocated 32-bit words).
enum : uint32_t {
  kGeneralBankMaterials = 192,     // two Ptr32<Material> the render effects draw with
  kGeneralBankSubRecord = 200,     // Ptr32 to the sub-record the game keeps
  kGeneralBankActionMapCount = 204,
  kGeneralBankActionMaps = 208,    // Ptr32<GeneralBankActionMap>[count]
  kGeneralBankCurveCount = 212,
  kGeneralBankCurves = 216,        // Ptr32 to count x 64 samples
  kGeneralBankMinimumSize = 220,
  // The script words follow in banks that carry them.
  kGeneralBankGlobalsSection = 220,   // script section id of the game-globals class (0: none)
  kGeneralBankScriptPackage = 224,    // symbol ids: the game's script package,
  kGeneralBankInstanceType = 228,     //   its instance class
  kGeneralBankGameBaseType = 232,     //   and its game-base class
  kGeneralBankDefaultScriptSection = 236,  // script section of instances that name none (0: none)
  kGeneralBankDefaultInstanceType = 240,   // symbol id: the default instance class, in the package
  kGeneralBankScriptWordsEnd = 244,
  // The design-data id of the battle conductor's settings follows in banks that carry it.
  kGeneralBankConductorSettings = 244,
  kGeneralBankConductorWordsEnd = 248,
  // The render record's word follows in banks that carry one.
  kGeneralBankRenderRecord = 248,      // Ptr32 to the render record (GeneralBankRenderRecord.h)
  kGeneralBankRenderWordsEnd = 252,
};
inline constexpr uint32_t kGeneralBankMaterialCount = 2;
/// The kept sub-record's layout belongs to its readers; it must hold at least one word.
inline constexpr uint32_t kGeneralBankSubRecordMinimumSize = 4;

/// An action map of the general bank: its stored bytes.
struct GeneralBankActionMap {
  Ptr32<const uint8_t> bytes;
  uint32_t size;
};
static_assert(sizeof(GeneralBankActionMap) == 8);

struct GeneralBankInputData {
  const InputActionMap* maps = nullptr;  ///< the bank's action maps
  uint32_t mapCount = 0;
  const uint8_t* curves = nullptr;       ///< curveCount x 64 samples
  uint32_t curveCount = 0;
};

/// Keeps the general bank's resident data (`size` bytes; null before loading), and hands the
/// renderer its render record when the bank carries one that lies inside it (none otherwise).
void SetGeneralBank(const uint8_t* data, uint32_t size);
/// The general bank's data, or null before loading.
const uint8_t* GetGeneralBank();
/// The byte size of the general bank's data (0 before loading).
uint32_t GetGeneralBankSize();
/// Makes the bank's action maps and curves the input data; null when the bank holds them in
/// its record, else what is wrong (nothing is installed then).
const char* InstallGeneralBankInputData();
/// The bank's render material `index` (0 or 1), null when absent or when the word names no
/// material the material section holds.
Material* GetGeneralBankMaterial(uint32_t index);
/// The bank's kept sub-record, null when absent or not inside the bank's data.
const void* GetGeneralBankSubRecord();

/// The design-data id of the battle conductor's settings (0: none, or a bank too short).
uint32_t GetGeneralBankConductorSettingsId();
/// The script words of the bank (0 when it is too short to hold them).
uint32_t GetGeneralBankGlobalsSection();
/// A script word by its offset (220 to 240).
uint32_t GetGeneralBankScriptWord(uint32_t offset);
/// A script word that holds a symbol id.
inline uint16_t GetGeneralBankScriptSymbol(uint32_t offset) {
  return static_cast<uint16_t>(GetGeneralBankScriptWord(offset));
}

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
