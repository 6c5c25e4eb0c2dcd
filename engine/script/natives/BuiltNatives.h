#pragma once
// The natives whose engine side is built, by type: registration binds these at their
// positions and the unimplemented thunks everywhere else.
//
//   for (const zyn::BuiltNative& native : zyn::BuiltNativesOf(row)) ...

#include <cstdint>
#include <span>

#include "engine/script/types/ScriptRecords.h"

namespace zyn {

struct NativeTypeRow;

struct BuiltNative {
  uint16_t position;
  NativeThunk thunk;
  LatentThunk latent = nullptr;  ///< set instead of `thunk` for a native that returns a wait
};

/// The built natives of a row (empty when none are).
std::span<const BuiltNative> BuiltNativesOf(const NativeTypeRow& row);
/// The thunk built for a position, or null.
NativeThunk FindBuiltNative(const NativeTypeRow& row, uint32_t position);
/// The latent thunk built for a position, or null.
LatentThunk FindBuiltLatentNative(const NativeTypeRow& row, uint32_t position);

/// Natives of the type table whose engine side is not built: no thunk of their own and none
/// shared through their type's group, so the unimplemented stand-in answers for them.
uint32_t CountUnbuiltNatives();

/// Natives built above the script layer (the game's own services), installed by the game
/// before the types are registered; they take the place of the class's list here. A
/// second installation for the class replaces the first; an empty list removes it.
void InstallBuiltNatives(const char* className, std::span<const BuiltNative> natives);

// Each type's own list.
std::span<const BuiltNative> AmmoTypeNatives();
std::span<const BuiltNative> AnyNatives();
std::span<const BuiltNative> ClockNatives();
std::span<const BuiltNative> ColorTimelineNatives();
std::span<const BuiltNative> CoreBaseNatives();
std::span<const BuiltNative> DamageModifierNatives();
std::span<const BuiltNative> DamagePrimNatives();
std::span<const BuiltNative> EnumTypeSampleNatives();
std::span<const BuiltNative> EventTypeNatives();
std::span<const BuiltNative> GameGlobalsBaseNatives();
std::span<const BuiltNative> GlobalsRefNatives();
std::span<const BuiltNative> LocalStringNatives();
std::span<const BuiltNative> MessageChannelNatives();
std::span<const BuiltNative> PositionNatives();
std::span<const BuiltNative> RotationNatives();
std::span<const BuiltNative> StickyBoolNatives();
std::span<const BuiltNative> StickyFloatNatives();
std::span<const BuiltNative> StickyIntNatives();
std::span<const BuiltNative> SymbolNatives();
std::span<const BuiltNative> UnlockableNatives();
std::span<const BuiltNative> VectorNatives();
std::span<const BuiltNative> VocalNatives();
std::span<const BuiltNative> WaypointNodeNatives();

}  // namespace zyn
