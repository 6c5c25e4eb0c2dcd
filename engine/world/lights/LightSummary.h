#pragma once
// A one-line account of the world's lights for the benchmark log: registered lights, those
// with scene lights, dynamic lights and unit light blends.
//
//   zyn::LogLightSummary();

#include <string>

namespace zyn {

std::string LightSummaryText();
void LogLightSummary();

}  // namespace zyn
