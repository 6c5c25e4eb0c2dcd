#pragma once
// A player targeting for the attach set-up tests: it logs the drops, acquisitions (with their
// offsets) and refreshes, and its attach search fills the player's candidate record from a
// scripted record. Installed for the holder's lifetime.
//
//   test_handlers::RecordingTargeting targeting;
//   targeting.found.markup = &ledge;          // what TryAttachOfKind puts in her candidate
//   ... targeting.log == std::vector<std::string>{"drop", "acquire"}

#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "tests/game/player/QuietPlayerServices.h"

namespace test_handlers {

class RecordingTargeting final : public test::QuietJumpSearch {
 public:
  RecordingTargeting() : use_(zyn::PlayerJumpSearchSlot(), *this) {}

  void RefreshTarget(zyn::Instance&) override { log.push_back("refresh"); }
  void DropTarget(zyn::Instance&) override { log.push_back("drop"); }
  void AcquireTarget(zyn::Instance&, const zyn::Vector3& offset) override {
    log.push_back("acquire");
    offsets.push_back(offset);
  }
  bool TryAttachOfKind(zyn::Instance& player, int32_t kind) override {
    kinds.push_back(kind);
    // The search sees the record it fills: the player's cleared candidate.
    zyn::Player* p = zyn::Player::Of(&player);
    seenKind = p->candidateTarget.targetKind;
    p->candidateTarget = found;
    return found.markup != nullptr;
  }

  std::vector<std::string> log;
  std::vector<zyn::Vector3> offsets;
  std::vector<int32_t> kinds;
  int32_t seenKind = -1;
  zyn::TraversalTargetRecord found;

 private:
  zyn::ScopedService<zyn::PlayerJumpSearch> use_;
};

}  // namespace test_handlers
