#include "platform/store/StoreLeaderboards.h"

namespace platform {
namespace {

// Main thread only: put in force by the store client's start-up and by tests.
StoreLeaderboards* g_boards = nullptr;

}  // namespace

StoreLeaderboards* GetStoreLeaderboards() { return g_boards; }

StoreLeaderboards* SetStoreLeaderboards(StoreLeaderboards* boards) {
  StoreLeaderboards* previous = g_boards;
  g_boards = boards;
  return previous;
}

}  // namespace platform
