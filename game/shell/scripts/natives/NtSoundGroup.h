#pragma once
// Script sound groups: a value is one word, the index of a mix-table entry. Scripts read the
// entry's live volume, pitch and level two and move them over time through the entry's
// fades. An index outside the table reads 0 and moves nothing.
//
//   zyn::InstallBuiltNatives("NtSoundGroup", zyn::SoundGroupNatives());

#include <span>

#include "engine/script/natives/BuiltNatives.h"

namespace zyn {

/// The natives of "NtSoundGroup", by position.
std::span<const BuiltNative> SoundGroupNatives();

}  // namespace zyn
