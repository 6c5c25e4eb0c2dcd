#pragma once
// The leaderboards manager and the balancing tool, created by game initialisation. The
// online services client is not built yet: the least objects only exist.
//
//   zyn::Leaderboards::LeaderboardsManager::Create();   zyn::BalancingTool::Create();

namespace zyn {

namespace Leaderboards {

class LeaderboardsManager {
 public:
  /// Creates the manager once.
  static void Create();
  /// The manager, or null before Create.
  static LeaderboardsManager* Get();
};

}  // namespace Leaderboards

class BalancingTool {
 public:
  /// Creates the tool once.
  static void Create();
  /// The tool, or null before Create.
  static BalancingTool* Get();
};

}  // namespace zyn
