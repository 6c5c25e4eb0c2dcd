#pragma once
// The unlockable bonus items as scripts see them: a cinematic, costume, movie or music value
// is its entry's index in its table of the unlockables data (-1: none), and the unlockables
// system value (which holds nothing) counts the tables and turns an index into a value.
// Without the data, or for an index outside its table, the numbers read 0 and the texts "".
//
//   zyn::InstallBuiltNatives("NtUnlockableMovie", UnlockableMovieNatives());
//
// Game thread only.

#include <span>

#include "engine/script/natives/BuiltNatives.h"

/// "unlockablecinematic" natives 0 to 4: never unlocked, its number, its three texts.
std::span<const zyn::BuiltNative> UnlockableCinematicNatives();
/// "unlockablecostume" natives 0 to 2: never unlocked, its number, a wear that does nothing.
std::span<const zyn::BuiltNative> UnlockableCostumeNatives();
/// "unlockablemovie" natives 0 to 6: never unlocked, its number, queueing its file or a named
/// movie, its three texts.
std::span<const zyn::BuiltNative> UnlockableMovieNatives();
/// "unlockablemusic" natives 0 to 2: never unlocked, its number, a sound value on its sound.
std::span<const zyn::BuiltNative> UnlockableMusicNatives();
/// "unlockablessystem" natives 0 to 13: the tables' counts, the index-to-value natives and
/// the reset of every in-memory player's unlock progress (their trait sets' counters, traits
/// and collectible flags).
std::span<const zyn::BuiltNative> UnlockablesSystemNatives();
