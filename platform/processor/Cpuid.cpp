/*
 * Runs CPUID through the compiler's macro on x86; on other processors it reports false and leaves
 * the registers zeroed.
 */
#include "platform/processor/Cpuid.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace platform {

bool ReadCpuid(uint32_t leaf, uint32_t subLeaf, CpuidRegisters& out) {
  out = CpuidRegisters{};
#if defined(__x86_64__) || defined(__i386__)
  __cpuid_count(leaf, subLeaf, out.eax, out.ebx, out.ecx, out.edx);
  return true;
#else
  (void)leaf;
  (void)subLeaf;
  return false;
#endif
}

}  // namespace platform
