#pragma once
// A one-line account of the world's IMF geometry and streaming for the benchmark log: IMF
// drawables, tree links, streaming callbacks and the loaded units.
//
//   zyn::LogImfSummary();

#include <string>

namespace zyn {

std::string ImfSummaryText();
void LogImfSummary();

}  // namespace zyn
