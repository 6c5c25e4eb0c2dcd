/*
 * Stands in for a real fire state in tests. The state word and owner slot come from fields a test
 * can rewrite at any time, while configuring, resetting, stepping and obstacle changes are
 * appended to one list, so a test can compare the whole sequence of calls.
 */
#pragma once
// A fire state whose state word and owner slot the test sets, with a log of the calls.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/instance/damage/FlammableState.h"

namespace test {

class FakeFlammableState final : public zyn::FlammableState {
 public:
  explicit FakeFlammableState(uint32_t word = 0, uint32_t slot = 0) : stateWord(word), ownerSlot(slot) {}
  uint32_t StateWord() const override { return stateWord; }
  uint32_t OwnerSlot() const override { return ownerSlot; }
  void Configure(const void* data) override {
    configured = data;
    calls.push_back("configure");
  }
  // Only the change from absent to present is logged, so a repeated create adds no entry.
  void CreatePlannerObstacles() override {
    if (!obstacles) calls.push_back("create obstacles");
    obstacles = true;
  }
  void DestroyPlannerObstacles() override {
    if (obstacles) calls.push_back("destroy obstacles");
    obstacles = false;
  }
  void Reset() override { calls.push_back("reset"); }
  void Step(uint32_t /*frameFlags*/, uint8_t updateFlag) override {
    calls.push_back(updateFlag != 0 ? "step" : "step without update");
  }
  // Query 5 answers 1005, which no caller can confuse with a plain 0.
  uintptr_t Query(uint32_t queryId) override { return queryId + 1000; }
  void SetTimer(float seconds) override { timer = seconds; }
  void SetFireBlocked(bool blocked) override { fireBlocked = blocked; }
  bool FireBlocked() const override { return fireBlocked; }

  uint32_t stateWord;
  uint32_t ownerSlot;
  const void* configured = nullptr;
  bool obstacles = false;
  float timer = 0.0f;
  bool fireBlocked = false;
  std::vector<std::string> calls;
};

}  // namespace test
