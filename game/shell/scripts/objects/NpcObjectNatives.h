#pragma once
// An NPC's own script object ("npcbase"): it posts the NPC's control event, optionally handing
// the NPC a control word first. Objects whose instance is not an NPC do nothing.
//
//   zyn::InstallBuiltNatives("NsNpcBase", NpcObjectNatives());
//
// Game thread only.

#include <span>

#include "engine/script/natives/BuiltNatives.h"

/// Natives 0 and 1.
std::span<const zyn::BuiltNative> NpcObjectNatives();
