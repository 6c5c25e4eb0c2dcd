#pragma once
// The native script types the game's scripts are compiled against: every value type and
// object base with its package, type name, stored size, alignment, attach flag and the
// positions of its native methods. Registration walks this table in order.
//
//   for (const zyn::NativeTypeRow& row : zyn::NativeTypeRows()) ...
//   uint16_t positions[zyn::kMaxNativesPerType];
//   uint32_t count = zyn::NativePositions(row, positions);

#include <cstdint>
#include <span>

namespace zyn {

inline constexpr const char* kCoreScriptPackage = "code/game/script/core/core";
inline constexpr const char* kGameScriptPackage = "code/game/script/game/game";
inline constexpr const char* kUIScriptPackage = "code/game/script/ui/ui";

inline constexpr uint32_t kNativeTypeCount = 165;
/// Native methods over all types together.
inline constexpr uint32_t kNativeMethodCount = 1875;
inline constexpr uint32_t kMaxNativesPerType = 256;

/// How a type's natives are bound when none of its own are built.
enum class NativeGroup : uint8_t {
  kOwn,              // the type's own natives
  kFirstWordEquals,  // one native at 0: does the value's first word equal the argument's
  kPairEquals,       // one equality native at 0, shared by two types
  kSlotPair,         // two natives shared by the inventory and menu slots
  kSensorPair,       // six natives shared by the two sensor types
};

struct NativeTypeRow {
  const char* className;
  const char* packagePath;
  const char* typeName;  // the class name without its prefix, lower case
  bool valueType;
  bool attach;
  uint32_t size;       // stored bytes of a value; 0 for object bases
  uint32_t alignment;  // kept as given: one of them is not a power of two
  uint32_t answeredSize;  // what the descriptor's GetValueSize answers
  uint16_t nativeCount;
  const char* positions;  // "a-b,c,...": the native positions; empty: 0 to nativeCount-1
  NativeGroup group;
};

/// The rows: the core package, then the game package, then the ui package, each ascending
/// by type name.
std::span<const NativeTypeRow> NativeTypeRows();
/// Writes the row's native positions, ascending, and answers their count.
uint32_t NativePositions(const NativeTypeRow& row, uint16_t (&positions)[kMaxNativesPerType]);

}  // namespace zyn
