#pragma once
// A subtitle line in Arabic put into display order: its leading text before the first Arabic
// character stays in front (a leading "[...]" markup block first), the rest is reversed with
// each letter in its contextual presentation form, and angle brackets swap.
//
//   std::string shown = zyn::ReorderArabicLine(line);

#include <string>

namespace zyn {

/// The line in display order. Bytes that do not decode become U+FFFD; the walk always advances.
std::string ReorderArabicLine(const std::string& line);

}  // namespace zyn
