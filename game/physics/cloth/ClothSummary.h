#pragma once
// The main job's cloth line: how many cloth components there are and what the schedule made of
// them (entry-frames near, between and far, and simulated).
//
//   zyn::LogClothSummary();   // "Cloth: 2 component(s), 300 frame(s), 1 view(s) ..."

#include <string>

namespace zyn {

std::string ClothSummaryText();
void LogClothSummary();

}  // namespace zyn
