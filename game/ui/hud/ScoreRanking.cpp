/*
 * Ranks score entries and puts them in display order, comparing scores or, when both entries have
 * a goal, progress. Ranking writes into the entries without moving them, while ordering moves them
 * and leaves their ranks alone.
 */
#include "game/ui/hud/ScoreRanking.h"

#include <algorithm>

namespace zyn {
namespace {

bool WithoutGoals(const ScoreEntry& a, const ScoreEntry& b) { return a.goal <= 0 || b.goal <= 0; }

bool Ties(const ScoreEntry& a, const ScoreEntry& b) {
  return WithoutGoals(a, b) ? a.score == b.score : a.progress == b.progress;
}

}  // namespace

bool RanksBefore(const ScoreEntry& a, const ScoreEntry& b) {
  return WithoutGoals(a, b) ? a.score > b.score : a.progress > b.progress;
}

void RankScoreEntries(std::vector<ScoreEntry>& entries) {
  // Sorting pointers keeps the caller's order; entries must not grow while they are held.
  std::vector<ScoreEntry*> order;
  order.reserve(entries.size());
  for (ScoreEntry& entry : entries) order.push_back(&entry);
  std::stable_sort(order.begin(), order.end(), [](const ScoreEntry* a, const ScoreEntry* b) { return RanksBefore(*a, *b); });
  // Scores 30, 20, 20, 10 without goals get ranks 1, 2, 2, 4: a tie copies the rank before it and
  // the next place is not closed up.
  for (size_t i = 0; i < order.size(); ++i)
    order[i]->rank = i > 0 && Ties(*order[i - 1], *order[i]) ? order[i - 1]->rank : static_cast<uint32_t>(i + 1);
}

void OrderShownScoreEntries(std::vector<ScoreEntry>& entries, bool keepLocal, uint32_t shownRows) {
  std::stable_sort(entries.begin(), entries.end(), [keepLocal](const ScoreEntry& a, const ScoreEntry& b) {
    if (!keepLocal && a.local != b.local) return a.local;
    return RanksBefore(a, b);
  });
  if (!keepLocal || shownRows == 0) return;
  const auto local = std::find_if(entries.begin(), entries.end(), [](const ScoreEntry& e) { return e.local; });
  const auto lastShown = entries.begin() + (shownRows - 1);
  // With three shown rows and the local entry L last in A B C D L, the rotation gives A B L C D,
  // so the others keep their relative order.
  if (local != entries.end() && local - entries.begin() >= static_cast<std::ptrdiff_t>(shownRows))
    std::rotate(lastShown, local, local + 1);
}

}  // namespace zyn
