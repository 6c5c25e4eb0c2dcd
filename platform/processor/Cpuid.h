#pragma once
// The processor's identification instruction (CPUID) on x86-64.

#include <cstdint>

namespace platform {

/// The four registers one CPUID leaf returns.
struct CpuidRegisters {
  uint32_t eax = 0;
  uint32_t ebx = 0;
  uint32_t ecx = 0;
  uint32_t edx = 0;
};

/// Reads a CPUID leaf and sub-leaf; false (registers zero) where there is no CPUID.
bool ReadCpuid(uint32_t leaf, uint32_t subLeaf, CpuidRegisters& out);

}  // namespace platform
