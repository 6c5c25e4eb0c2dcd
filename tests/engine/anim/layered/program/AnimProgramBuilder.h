#pragma once
// Builds animation program bytecode for tests, and a set in game-heap memory that carries the
// programs beside the request rows of another set.
//
//   test::AnimBytecode code;
//   code.Entry(zyn::kAnimProgramStart);
//   code.PushFloat(2.0f).PushFloat(3.0f).Op(zyn::kOpAdd).Op(zyn::kOpReturn);

#include <bit>
#include <cstring>
#include <vector>

#include "engine/anim/layered/program/AnimProgramVM.h"
#include "engine/anim/layered/channels/AnimSetCheck.h"
#include "engine/core/memory/MemorySystem.h"

namespace test {

struct AnimBytecode {
  std::vector<uint32_t> words = {0, 0, 0};   // Start, Tick and Stop entry words

  uint32_t Here() const { return static_cast<uint32_t>(words.size()); }
  /// The entry point `which` starts at the next instruction.
  AnimBytecode& Entry(uint32_t which) {
    words[which] = Here();
    return *this;
  }
  AnimBytecode& Op(uint8_t opcode, int32_t operand = 0) {
    words.push_back((static_cast<uint32_t>(opcode) << 24) | (static_cast<uint32_t>(operand) & 0x00FFFFFF));
    return *this;
  }
  AnimBytecode& Word(uint32_t word) {
    words.push_back(word);
    return *this;
  }
  AnimBytecode& PushFloat(float value) { return Op(zyn::kOpPushWord).Word(std::bit_cast<uint32_t>(value)); }
  AnimBytecode& PushInt(int32_t value) { return Op(zyn::kOpPushWord).Word(static_cast<uint32_t>(value)); }
  AnimBytecode& Native(uint32_t table, uint32_t function) {
    return PushInt(static_cast<int32_t>(table)).PushInt(static_cast<int32_t>(function)).Op(zyn::kOpCallNative);
  }
  /// A jump (or conditional jump) to word index `target`.
  AnimBytecode& JumpTo(uint8_t opcode, uint32_t target) {
    return Op(opcode, static_cast<int32_t>(target) - static_cast<int32_t>(Here() + 1));
  }
  /// One program whose three entries just return.
  static AnimBytecode Empty() {
    AnimBytecode code;
    code.Entry(zyn::kAnimProgramStart).Entry(zyn::kAnimProgramTick).Entry(zyn::kAnimProgramStop).Op(zyn::kOpReturn);
    return code;
  }
};

/// A copy of `base` (its rows stay where they are) in game-heap memory with `programs` as its
/// program table: [set][entries][records][code ...].
class ProgramSet {
 public:
  ProgramSet(const zyn::AnimSetData& base, const std::vector<AnimBytecode>& programs) {
    size_t codeWords = 0;
    for (const AnimBytecode& p : programs) codeWords += p.words.size();
    const size_t n = programs.size();
    size_ = sizeof(zyn::AnimSetData) + n * (sizeof(zyn::AnimProgramEntry) + sizeof(zyn::AnimProgramRecord)) +
            codeWords * sizeof(uint32_t);
    memory_ = static_cast<uint8_t*>(zyn::GameHeap().Alloc(size_, zyn::kMemMisc));
    memset(memory_, 0, size_);
    auto* set = new (memory_) zyn::AnimSetData(base);
    auto* entries = reinterpret_cast<zyn::AnimProgramEntry*>(memory_ + sizeof(zyn::AnimSetData));
    auto* records = reinterpret_cast<zyn::AnimProgramRecord*>(entries + n);
    auto* code = reinterpret_cast<uint32_t*>(records + n);
    set->programCount = static_cast<uint32_t>(n);
    set->programs = reinterpret_cast<const uint8_t*>(entries);
    for (size_t i = 0; i < n; ++i) {
      memcpy(code, programs[i].words.data(), programs[i].words.size() * sizeof(uint32_t));
      records[i].code = code;
      records[i].codeWords = static_cast<uint32_t>(programs[i].words.size());
      entries[i].program = &records[i];
      code += programs[i].words.size();
    }
  }
  ~ProgramSet() { zyn::GameHeap().Free(memory_); }
  ProgramSet(const ProgramSet&) = delete;
  ProgramSet& operator=(const ProgramSet&) = delete;

  zyn::AnimSetData* Set() { return reinterpret_cast<zyn::AnimSetData*>(memory_); }
  const zyn::AnimProgramRecord* Program(uint32_t i) {
    return reinterpret_cast<const zyn::AnimProgramEntry*>(Set()->programs.Get())[i].program.Get();
  }
  /// Only the program part: the base's rows lie elsewhere.
  zyn::AnimDataExtent Extent() const {
    const auto begin = reinterpret_cast<uintptr_t>(memory_);
    return {begin, begin + size_};
  }

 private:
  uint8_t* memory_;
  size_t size_;
};

}  // namespace test
