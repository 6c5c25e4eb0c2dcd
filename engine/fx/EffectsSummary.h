#pragma once
// The effects line of the benchmark's log: definitions built and live, wind sources and
// nodes with the wind clock, and the fade channels not at 0.
//
//   zyn::LogEffectsSummary();   // "[Effects] definitions live 0 of 0 built ..."

namespace zyn {

void LogEffectsSummary();

}  // namespace zyn
