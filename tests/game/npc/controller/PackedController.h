#pragma once
// An AI controller definition the packer writes from its readable lines ("ai-controller ..."
// and "goap-..."), with settings using the goals and actions the test names, placed 16-byte
// aligned with its pointer words fixed up as the loader leaves them.
//
//   const test::PackedController brain("goap-keys 1 int truth\ngoap-goal 1 1\n", {{0, true, 5}});
//   CreateAiControllerComponent(slot, id, &brain.Data());

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/npc/controller/AiControllerData.h"
#include "game/npc/goap/GoapSettings.h"
#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/objects/AiControllerWriter.h"

namespace test {

struct GoalUse {
  int32_t goal;
  bool enabled;
  int16_t priority;
};
struct ActionUse {
  int32_t action;
  bool enabled;
};

/// A controller definition the packer writes from its readable lines, with settings using
/// `goals` and `actions` of the domain its "goap-..." lines describe, placed with its pointer
/// words fixed up.
class PackedController {
 public:
  explicit PackedController(const std::string& lines, const std::vector<GoalUse>& goals = {},
                            const std::vector<ActionUse>& actions = {}) {
    packer::AiControllerSource source;
    std::istringstream text(lines);
    for (std::string line; std::getline(text, line);) {
      std::istringstream in(line);
      std::string keyword;
      in >> keyword;
      std::string problem;
      EXPECT_TRUE(packer::ReadAiControllerLine(keyword, in, &source, &problem)) << line << ": " << problem;
    }
    for (const GoalUse& use : goals)
      source.settings.goals.push_back({use.goal, static_cast<uint8_t>(use.enabled ? GoapGoalSettings::kEnabled : 0), use.priority});
    for (const ActionUse& use : actions) {
      packer::GoapActionEntrySource entry;
      entry.action = use.action;
      entry.flags = use.enabled ? GoapActionSettings::kEnabled : 0;
      source.settings.actions.push_back(entry);
    }
    Place(source);
  }
  explicit PackedController(const packer::AiControllerSource& source) { Place(source); }
  AiControllerData& Data() const { return *reinterpret_cast<AiControllerData*>(section_ + dataAt_); }
  const GoapSettings& Settings() const { return *Data().settings.Get(); }
  uint8_t* Section() const { return section_; }
  uint32_t Size() const { return size_; }

 private:
  void Place(const packer::AiControllerSource& source) {
    packer::ByteLayout layout;
    dataAt_ = packer::AppendAiControllerData(layout, source);
    size_ = static_cast<uint32_t>(layout.bytes.size());
    bytes_.reset(new uint8_t[size_ + 16]);
    section_ = bytes_.get() + (16 - reinterpret_cast<uintptr_t>(bytes_.get()) % 16) % 16;
    std::memcpy(section_, layout.bytes.data(), size_);
    layout.FixUpPointers(section_);
  }

  std::unique_ptr<uint8_t[]> bytes_;
  uint8_t* section_ = nullptr;
  uint32_t size_ = 0;
  uint32_t dataAt_ = 0;
};

}  // namespace test
