#pragma once
// A recording world for the world handle values: cells of one unit, one markup, object
// requests and fades are kept for the test to read.
//
//   zyn::test::FakeHandles world;
//   zyn::ScopedService<zyn::ScriptWorldHandles> use(zyn::ScriptWorldHandlesSlot(), world);

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/world/WorldHandleServices.h"

namespace zyn::test {

// Unit 3 holds two cells (scene ids 70 and 71) once `unitLoaded` is set; markup 9 exists
// globally and under intro 40 (`found`, or a stand-in word).
class FakeHandles final : public ScriptWorldHandles {
 public:
  FakeHandles() {
    cells = static_cast<uint8_t*>(ScriptAlloc(2 * 160));
    memset(cells, 0, 2 * 160);
    const uint16_t ids[2] = {70, 71};
    memcpy(cells, &ids[0], 2);
    memcpy(cells + 160, &ids[1], 2);
  }
  ~FakeHandles() override { ScriptFree(cells); }
  const uint8_t* UnitCell(int32_t unit, uint32_t index) override {
    return unitLoaded && unit == 3 && index < 2 ? cells + 160 * index : nullptr;
  }
  const uint8_t* UnitPortal(int32_t, uint32_t) override { return nullptr; }
  void SetSceneCellEnabled(uint16_t id, bool on) override { enabledCells.push_back({id, on}); }
  bool IsSceneCellEnabled(uint16_t id) override { return id == 71; }
  void SetPortalOpen(const uint8_t*, bool) override {}
  bool IsPortalOpen(const uint8_t*) override { return false; }
  void* FindMarkup(uint32_t id, uint32_t owner) override {
    lookups.push_back({id, owner});
    return id == 9 ? (found != nullptr ? found : &markup) : nullptr;
  }
  void SetMarkupEnabled(void*, bool on) override { markupEnabled = on; }
  bool IsMarkupActive(void*) override { return markupEnabled; }
  Instance* MarkupInstance(void*) override { return markupInstance; }
  bool MayChangeMarkups() override { return true; }
  void LoadObject(uint32_t id) override { loads.push_back(id); }
  void SyncFiles() override {}
  void ReleaseObject(uint32_t id) override { releases.push_back(id); }
  int32_t ObjectResidentState(uint32_t) override { return -1; }
  const char* ObjectName(uint32_t) override { return nullptr; }
  ScriptObject* BirthObjectAttached(uint32_t, ScriptObject*) override { return nullptr; }
  ScriptObject* BirthObjectInUnit(uint32_t, ScriptObject*) override { return nullptr; }
  const uint8_t* UnitPlannerVolume(int32_t, uint32_t) override { return nullptr; }
  const uint8_t* UnitJumpHelper(int32_t, uint32_t) override { return nullptr; }
  void SetJumpHelperLinks(const uint8_t*, bool) override {}
  void ApplyReverb(const uint8_t*) override {}
  void SetFadeChannelTarget(int32_t channel, float percent, int32_t frames) override {
    fades.push_back({channel, percent, frames});
  }

  struct Fade {
    int32_t channel;
    float percent;
    int32_t frames;
  };
  uint8_t* cells;
  bool unitLoaded = false;
  int markup = 0;
  void* found = nullptr;  ///< what markup 9 resolves to, when set (else `markup`)
  bool markupEnabled = false;
  Instance* markupInstance = nullptr;
  std::vector<std::pair<uint16_t, bool>> enabledCells;
  std::vector<std::pair<uint32_t, uint32_t>> lookups;
  std::vector<uint32_t> loads, releases;
  std::vector<Fade> fades;
};

}  // namespace zyn::test
