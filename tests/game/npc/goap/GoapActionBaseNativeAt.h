#pragma once
// The "goapactionbase" native at a position, for calling it directly.

#include <gtest/gtest.h>

#include "game/npc/goap/NsGoapActionBase.h"

inline zyn::NativeThunk GoapActionBaseNativeAt(uint16_t position) {
  for (const zyn::BuiltNative& native : GoapActionBaseNatives())
    if (native.position == position) return native.thunk;
  ADD_FAILURE() << "no native at " << position;
  return nullptr;
}
