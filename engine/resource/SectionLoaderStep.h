#pragma once
// The section loader's step with a time budget, as the in-game frame and the loading
// waits run it: the top file system is updated (section files are parsed, relocated and
// constructed from its update) while it has requests outstanding, until the budget is
// spent.
//
//   zyn::StepSectionLoader(4000);                       // once per in-game frame
//   while (!zyn::StepSectionLoader(25000)) DrawLoadingFrame();

#include <cstdint>

namespace zyn {

/// Updates the top file system while it is busy, at least once and until
/// `budgetMicroseconds` have passed; true when nothing is outstanding afterwards (also
/// without a file system).
bool StepSectionLoader(uint32_t budgetMicroseconds);

}  // namespace zyn
