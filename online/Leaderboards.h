#pragma once
// The leaderboards manager, created by game initialisation. The online services client is
// not built yet: the least object only exists.
//
//   zyn::Leaderboards::LeaderboardsManager::Create();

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

}  // namespace zyn
