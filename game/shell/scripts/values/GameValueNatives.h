#pragma once
// Small values of the game's own tables: a game value (one of the global tunable floats, by
// its 16-bit id), an inventory or menu slot number, and the registration of script objects
// with the co-lighting renderer ("gamerender"; the value itself is not used).
//
//   zyn::InstallBuiltNatives("NtGameValue", GameValueNatives());
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"

/// The most decimals native 2 writes; more read as this many.
inline constexpr int32_t kMostGameValueDecimals = 64;

/// "gamevalue" natives 0 to 3: equality, the value, the value as text, a write with
/// notification.
std::span<const zyn::BuiltNative> GameValueNatives();
/// "invslot" and "menuslot" natives 0 and 1: equality and the slot number.
std::span<const zyn::BuiltNative> SlotNatives();
/// "gamerender" natives 0 to 2: the presence test, adding to and removing from the list.
std::span<const zyn::BuiltNative> GameRenderNatives();
