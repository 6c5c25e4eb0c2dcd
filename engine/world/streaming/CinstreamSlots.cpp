/*
 * Runs a fixed table of slots, each owning one stream from opening to deletion. CreateCinstream
 * fills the first free slot and hands out its id, PlayCinstream starts the stream and makes it the
 * current one, and UpdateCinstreams does the deferred sound registration and frees streams that
 * have finished or lost their unit. Callers hold ids rather than slots, so the id of a closed
 * stream simply finds nothing.
 */
#include "engine/world/streaming/CinstreamSlots.h"

#include <array>

#include "engine/core/FatalError.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/frame/WorldFrameSteps.h"

namespace zyn {
namespace {

constexpr uint32_t kCinstreamIdMask = 0xFFFF;

class LeastCinstreamServices final : public CinstreamServices {
 public:
  Cinstream* Open(const char*) override { return nullptr; }
  uintptr_t CurrentListener() override { return 0; }
  bool IsLoading() override { return false; }
  void WaitForStreamWhileLoading() override {}
};

struct CinstreamSlot {
  Cinstream* stream = nullptr;  // null: free
  uint32_t id = 0;
  int32_t unitId = 0;  // 0: none
  // Listener captured at creation for UpdateCinstreams to register; 0 once that is done or when
  // there is nothing to register.
  uintptr_t pendingListener = 0;
};

struct Cinstreams {
  std::array<CinstreamSlot, kCinstreamSlots> slots{};
  uint32_t currentId = 0;
  uint32_t nextId = kFirstCinstreamId;
};

Cinstreams& CinstreamState() {
  static Cinstreams state;
  return state;
}

CinstreamSlot* FindSlot(uint32_t id) {
  for (CinstreamSlot& slot : CinstreamState().slots)
    if (slot.stream != nullptr && slot.id == id) return &slot;
  return nullptr;
}

void FreeSlot(CinstreamSlot& slot) {
  // Compared before the slot is emptied, since that resets its id.
  if (CinstreamState().currentId == slot.id) CinstreamState().currentId = 0;
  delete slot.stream;
  slot = CinstreamSlot{};
}

}  // namespace

ServiceSlot<CinstreamServices>& CinstreamServicesSlot() {
  static LeastCinstreamServices least;
  static ServiceSlot<CinstreamServices> slot(least);
  return slot;
}

uint32_t CreateCinstream(const char* name, int32_t unitId) {
  Cinstreams& state = CinstreamState();
  CinstreamSlot* slot = nullptr;
  for (CinstreamSlot& candidate : state.slots) {
    if (candidate.stream != nullptr) continue;
    slot = &candidate;
    break;
  }
  // A full table ends the call before Open, so no stream is made without a slot to own it.
  if (slot == nullptr) return 0;
  CinstreamServices& services = CinstreamServicesSlot().Get();
  Cinstream* stream = services.Open(name);
  if (stream == nullptr) FatalError("Unable to create cinstream: %s", name);
  *slot = CinstreamSlot{};
  slot->stream = stream;
  slot->unitId = unitId;
  slot->id = state.nextId;
  slot->pendingListener = stream->HasPositionalSounds() ? services.CurrentListener() : 0;
  // Starting odd and stepping by 2 keeps ids odd through the wrap (65535 + 2 = 65537, masked to
  // 1), so 0 is not handed out and can mean no stream.
  state.nextId = (state.nextId + kCinstreamIdStep) & kCinstreamIdMask;
  return slot->id;
}

Cinstream* FindCinstream(uint32_t id) {
  CinstreamSlot* slot = FindSlot(id);
  return slot != nullptr ? slot->stream : nullptr;
}

void PlayCinstream(uint32_t id) {
  CinstreamSlot* slot = FindSlot(id);
  if (slot == nullptr) return;
  CinstreamState().currentId = id;
  slot->stream->Start();
  CinstreamServices& services = CinstreamServicesSlot().Get();
  if (services.IsLoading()) services.WaitForStreamWhileLoading();
}

void CloseCinstream(uint32_t id) {
  if (CinstreamSlot* slot = FindSlot(id)) FreeSlot(*slot);
}

bool IsCurrentCinstreamReady() {
  // With no current stream the id is 0, which matches no slot, so the answer is false.
  const Cinstream* stream = FindCinstream(CinstreamState().currentId);
  return stream != nullptr && stream->IsReady();
}

void UpdateCinstreams() {
  ++GetWorldFrameSteps().cinstreams;
  for (CinstreamSlot& slot : CinstreamState().slots) {
    if (slot.stream == nullptr) continue;
    if (slot.pendingListener != 0) {
      slot.stream->RegisterSounds(slot.pendingListener);
      slot.pendingListener = 0;
    }
    if (slot.stream->IsFinished() || (slot.unitId != 0 && FindStreamUnit(slot.unitId) == nullptr)) FreeSlot(slot);
  }
}

uint32_t CurrentCinstreamId() { return CinstreamState().currentId; }

void ResetCinstreams() {
  for (CinstreamSlot& slot : CinstreamState().slots)
    if (slot.stream != nullptr) FreeSlot(slot);
  // The slots hold raw pointers, so the streams are deleted above first; this assignment alone
  // would drop them undeleted. It also puts nextId back to 9043.
  CinstreamState() = Cinstreams{};
}

}  // namespace zyn
