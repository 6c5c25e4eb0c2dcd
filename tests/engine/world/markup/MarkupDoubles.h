/*
 * Lets markup code run without a real world behind it. Tests set the public fields before a call
 * to choose the answers, and afterwards read the logs and sets that the calls have filled. The
 * instances, markups and model table are held as plain pointers, so they belong to the test and
 * must outlive their use here.
 */
#pragma once
// Doubles of the markup tests: a manager with simple type rules that logs what the base
// tells it, and markup services with owner frames, hidden owners, mirror and effect
// records, a scene offset, a model table and a player subject.

#include <set>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/world/markup/MarkupManager.h"
#include "engine/world/markup/MarkupServices.h"

namespace zyn {

// Type t has flag 1 << (t + 8); type 10 is the box type; CountSegments is points - 1.
class MarkupTestManager final : public MarkupManager {
 public:
  bool IsTypeGroupA(const Markup&) override { return false; }
  bool IsTypeGroupB(const Markup&) override { return false; }
  // Puts the segment's index in z, so a test can tell which segment was asked for: segment 3 gives
  // (0, 0, 3).
  void GetNormal(Vector3* out, const Markup&, int32_t segment) override { *out = {0.0f, 0.0f, float(segment), 0.0f}; }
  Markup* GetHeldMarkupOwner(Instance*) override { return nullptr; }
  // Five points make four segments. The data's points must be set, since the count is read through
  // them.
  int32_t CountSegments(MarkupData& data) override { return data.points.Get()->count - 1; }
  uint32_t TestBox(const MarkupBounds&, const IntroPlacement&, CollisionBoxHits*, bool, bool) override { return 0; }
  // Type 3 gives 1 << 11 = 0x800. Types other than the box type must stay below 24 to keep the
  // shift within 32 bits.
  uint32_t GetTypeFlags(uint32_t type) override { return type == kBoxType ? Markup::kBoxMarkup : 1u << (type + 8); }
  uint32_t GetTypeExtraFlags(uint32_t type) override { return type == kBoxType ? 0 : Markup::kHasSegments; }
  void OnMarkupAdded(Markup* markup) override { log.push_back({'+', markup}); }
  void OnMarkupRemoved(Markup* markup) override { log.push_back({'-', markup}); }
  void OnMarkupMoved(Markup* markup) override { log.push_back({'m', markup}); }
  MarkupGrowth GetVolumeGrowth(const Markup&) override { return growth; }
  // An inactive markup has no traversable segment. The default of -1 matches no index, so a test
  // blocks a single segment by setting its number.
  bool IsSegmentTraversable(const Markup& markup, int32_t segment) override {
    return markup.IsActive() && segment != untraversable;
  }
  int32_t untraversable = -1;

  struct Event {
    char what;
    Markup* markup;
  };
  // Events in call order: '+' for added, '-' for removed and 'm' for moved.
  std::vector<Event> log;
  MarkupGrowth growth = {0.0f, 0.0f, 0.0f};
};

// Owner frames by instance, mirror and effect records, a unit scene offset.
class FakeMarkupServices final : public MarkupServices {
 public:
  // Ignores the second argument, so an owner has one frame for all its parts. For an owner that
  // was never placed it returns false and leaves out untouched.
  bool OwnerFrame(Instance& owner, int16_t, Matrix& out) override { return Find(owner, now, out); }
  bool OwnerPreviousFrame(Instance& owner, int16_t, Matrix& out) override { return Find(owner, before, out); }
  bool OwnerHidesMarkups(Instance& owner, bool) override { return hidden.count(&owner) != 0; }
  bool OwnerBodyVelocity(Instance&, Vector3&) override { return false; }
  // The same segment for every owner: along z from 1 to 5.
  bool OwnerSegment(Instance&, Vector3& a, Vector3& b) override {
    a = {0, 0, 1, 0};
    b = {0, 0, 5, 0};
    return true;
  }
  bool ModelMarkups(Instance&, MarkupData*& table, uint32_t& count) override {
    // Both outputs are written even if there is no table and the answer is false.
    table = modelTable;
    count = modelCount;
    return modelTable != nullptr;
  }
  Vector3 UnitSceneOffset(StreamUnit&) override { return sceneOffset; }
  bool SubjectLedgeAngle(Instance& subject, int16_t& degrees) override {
    // Compared by address; for any other subject the degrees are left as they were.
    if (&subject != player) return false;
    degrees = ledgeAngle;
    return true;
  }
  float FrameTimeScale() override { return 1.0f; }
  // A set, so adding a markup twice counts once and dropping an absent one changes nothing.
  void AddMarkupEffect(Markup& markup) override { effects.insert(&markup); }
  void DropMarkupEffect(Markup& markup) override { effects.erase(&markup); }
  bool IsOfflineOrHost() override { return host; }
  bool MirrorSettled() override { return settled; }
  void MirrorUpdate(uint32_t index, const Markup&) override { updates.push_back(index); }
  void MirrorRemove(uint32_t index) override { removals.push_back(index); }
  bool PublishMirror() override { return true; }

  // Adds to both lists, so an owner has a current and a previous frame together. Find returns the
  // first match, so a later Place for the same owner does not replace the earlier frames.
  void Place(Instance& owner, const Matrix& current, const Matrix& previous) {
    now.push_back({&owner, current});
    before.push_back({&owner, previous});
  }

  struct Frame {
    Instance* owner;
    Matrix matrix;
  };
  std::vector<Frame> now, before;
  std::set<Instance*> hidden;
  std::set<Markup*> effects;
  // Applies to every unit alike.
  Vector3 sceneOffset = {};
  bool host = true, settled = true;
  std::vector<uint32_t> updates, removals;
  MarkupData* modelTable = nullptr;
  uint32_t modelCount = 0;
  Instance* player = nullptr;  // the subject with a player record
  int16_t ledgeAngle = 0;

 private:
  static bool Find(Instance& owner, const std::vector<Frame>& frames, Matrix& out) {
    for (const Frame& frame : frames) {
      if (frame.owner == &owner) {
        out = frame.matrix;
        return true;
      }
    }
    return false;
  }
};

}  // namespace zyn
