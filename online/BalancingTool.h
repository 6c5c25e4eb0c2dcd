#pragma once
// The balancing tool, created by game initialisation. It keeps nothing yet: only the object
// exists.
//
//   zyn::BalancingTool::Create();

namespace zyn {

class BalancingTool {
 public:
  /// Creates the tool once.
  static void Create();
  /// The tool, or null before Create.
  static BalancingTool* Get();
};

}  // namespace zyn
