/*
 * Drives the one program a layer can hold, through its start, tick and stop. The id decides the
 * route: native ids call an object in a global slot table, others run bytecode from the layer's
 * set on the layer's own interpreter. The layer carries all state between calls, with an id of -1
 * meaning no program. Stopping also stops the sequence queue, and ticking always ends by ticking
 * that queue.
 */
#include "engine/anim/layered/program/AnimLayerProgram.h"

#include <memory>

#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/program/AnimProgramVM.h"
#include "engine/anim/layered/AnimRequestPlay.h"
#include "engine/anim/layered/AnimSequenceQueue.h"
#include "engine/core/log/Log.h"

namespace zyn {

namespace {

// The low half of an id is its index on either route: id 3 is row 3 of the set, id 0x10003 is
// native slot 3.
constexpr uint32_t kProgramIndexMask = 0xFFFF;

// Shared by all layers and not owned. With 0x10000 slots, any 16-bit index fits, so RunNative
// needs no range check.
AnimNativeProgram* g_nativePrograms[kAnimNativeProgramSlots] = {};

bool IsNativeId(uint32_t id) { return id >= kAnimNativeProgramFirst && id < kAnimNativeProgramEnd; }

// The bytecode record of the layer's program index, or null (logged) when the set has no such row.
const AnimProgramRecord* ProgramRecord(AnimLayer& layer) {
  const AnimSetData* set = LayerSet(layer);
  const uint32_t index = static_cast<uint32_t>(layer.programIndex);
  if (set == nullptr || index >= set->programCount) {
    Log("AnimProgram: program %d is not in the set (%u programs)", layer.programId,
        set != nullptr ? set->programCount : 0);
    return nullptr;
  }
  const auto* entries = reinterpret_cast<const AnimProgramEntry*>(set->programs.Get());
  return entries[index].program.Get();
}

void Forget(AnimLayer& layer) {
  layer.programIndex = -1;
  layer.programId = -1;
  layer.programNative = false;
  layer.programRunning = false;
}

// Runs an entry of a bytecode program; false when there is none or the run broke a rule (logged).
bool RunEntry(AnimLayer& layer, uint32_t entry) {
  const AnimProgramRecord* record = ProgramRecord(layer);
  if (record == nullptr) return false;
  // The interpreter is created at the first bytecode run and outlives Forget, so later programs on
  // this layer reuse it.
  if (!layer.programVM) layer.programVM = std::make_unique<AnimProgramVM>(&layer);
  if (layer.programVM->Call(record, entry)) return true;
  Log("AnimProgram: program %d stopped: %s", layer.programId, AnimProgramBreachName(layer.programVM->Breach()));
  return false;
}

void RunNative(AnimLayer& layer, uint32_t entry) {
  AnimNativeProgram* program = g_nativePrograms[static_cast<uint32_t>(layer.programIndex)];
  // An empty slot is not an error: the program stays selected and its entries do nothing.
  if (program == nullptr) return;
  if (entry == kAnimProgramStart) program->Start(layer);
  if (entry == kAnimProgramTick) program->Tick(layer);
  if (entry == kAnimProgramStop) program->Stop(layer);
}

}  // namespace

void SetAnimNativeProgram(uint32_t slot, AnimNativeProgram* program) {
  if (slot < kAnimNativeProgramSlots) g_nativePrograms[slot] = program;
}

uint32_t StartProgram(AnimLayer& layer, uint32_t id, uint8_t argument, const AnimSetData* set) {
  // The old program must stop first, because its Stop entry is found through the set and index
  // replaced below.
  StopProgram(layer);
  layer.set = set;
  layer.programArgument = argument;
  layer.programId = static_cast<int32_t>(id);
  layer.programNative = IsNativeId(id);
  layer.programIndex = static_cast<int32_t>(id & kProgramIndexMask);
  layer.programRunning = true;
  layer.startedByProgram = false;
  if (layer.programNative) {
    RunNative(layer, kAnimProgramStart);
  } else if (!RunEntry(layer, kAnimProgramStart)) {
    StopProgram(layer);
  }
  // A serial is returned even when Start failed and the program is already gone, so it does not
  // prove that one is running.
  return layer.NextSerial();
}

void StopProgram(AnimLayer& layer) {
  if (layer.programId >= 0) {
    if (layer.programNative) {
      RunNative(layer, kAnimProgramStop);
    } else if (layer.programRunning) {
      layer.programRunning = false;   // a Stop that breaks the rules does not stop again
      RunEntry(layer, kAnimProgramStop);
    }
  }
  // Forgetting comes after the Stop entry, which still needs the id and index. The queue is
  // stopped last, even when no program was held.
  Forget(layer);
  StopQueue(layer);
}

void TickProgram(AnimLayer& layer) {
  if (layer.programId >= 0) {
    if (layer.programNative) {
      RunNative(layer, kAnimProgramTick);
    } else if (!RunEntry(layer, kAnimProgramTick)) {
      StopProgram(layer);
    }
  }
  // The queue ticks after the program, so it sees what this tick queued.
  TickQueue(layer);
}

}  // namespace zyn
