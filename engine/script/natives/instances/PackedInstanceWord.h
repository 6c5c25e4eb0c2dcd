#pragma once
// An engine instance in one 32-bit word of a script value: the slot index in the low 12
// bits and the low 20 bits of the unique id above it. It resolves only while that slot holds
// an instance whose id matches (0 names none).
//
//   const uint32_t word = zyn::PackInstanceWord(instance);
//   zyn::Instance* again = zyn::ResolveInstanceWord(word);   // null once it is gone

#include <cstdint>

namespace zyn {

class Instance;

uint32_t PackInstanceWord(const Instance* instance);
Instance* ResolveInstanceWord(uint32_t word);

}  // namespace zyn
