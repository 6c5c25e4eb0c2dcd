/*
 * Builds a fresh NpcSightQuery on the stack for each question and returns only its verdict.
 */
#include "game/npc/senses/NpcSightQueries.h"

#include "game/npc/senses/NpcSightQuery.h"

namespace zyn {

namespace {

class SensesSightQueries final : public NpcSightQueries {
 public:
  bool IsLineClear(const Instance& from, const Instance& to) override {
    NpcSightQuery query;
    query.Init(const_cast<Instance*>(&from), const_cast<Instance*>(&to));
    // Set after Init, which clears the option bits; without jitter the aimed point has no random
    // part.
    query.flags |= NpcSightQuery::kNoJitter;
    return query.Test(nullptr);
  }
};

}  // namespace

ServiceSlot<NpcSightQueries>& NpcSightQueriesSlot() {
  static SensesSightQueries senses;
  static ServiceSlot<NpcSightQueries> slot(senses, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
