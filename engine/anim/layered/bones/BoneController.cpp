/*
 * Keeps controllers as records in one static array and strings them into lists by record number,
 * with 0 as the end. A key is looked up in the layer's active list first and then in its idle one.
 * Moving between the lists is an unlink followed by a sorted insert, so a record stays at its
 * place in memory. A controller travels with the continuation records behind it as one run. The
 * matrix build relies on the order Insert keeps when it walks bones and controllers together.
 */
#include "engine/anim/layered/bones/BoneController.h"

#include <cmath>

#include "engine/anim/AnimationPools.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/bones/BoneControllerBlend.h"
#include "engine/core/log/Log.h"

namespace zyn {

namespace {

BoneController g_controllers[AnimationPools::kControllerRecords] = {};

// Activation drops the state of an earlier blend or release; the order byte and the kept axes
// survive.
constexpr uint16_t kClearedOnActivate = kControllerFinished | kControllerBlending | kControllerRelease;

// The link that points at (bone, kind) in the list starting at *head, or null.
uint16_t* FindLink(uint16_t* head, uint32_t bone, uint8_t kind) {
  // Stepping by the address of each link, not by record number, lets Unlink rewrite the head and a
  // record's next in the same way, with no previous record to track.
  for (uint16_t* link = head; *link != kNoController; link = &g_controllers[*link].next) {
    const BoneController& c = g_controllers[*link];
    if (c.bone == bone && c.kind == kind) return link;
  }
  return nullptr;
}

// The last record of a controller's run: itself and the kind-0 records right after it.
uint16_t RunEnd(uint16_t first) {
  uint16_t last = first;
  while (g_controllers[last].next != kNoController && g_controllers[g_controllers[last].next].kind == kControllerContinuation) {
    last = g_controllers[last].next;
  }
  return last;
}

// Unlinks the run at *link and returns its first record.
uint16_t Unlink(uint16_t* link) {
  const uint16_t first = *link;
  const uint16_t last = RunEnd(first);
  *link = g_controllers[last].next;
  // Ending the run here keeps FreeRun from going on into the records that followed it in the list.
  g_controllers[last].next = kNoController;
  return first;
}

// Links a run in before the first controller of a higher bone, or of the same bone and a
// higher kind.
void Insert(uint16_t* head, uint16_t first) {
  const BoneController& c = g_controllers[first];
  uint16_t* link = head;
  while (*link != kNoController) {
    const BoneController& at = g_controllers[*link];
    // Continuation records are stepped over so that a run is not split. An equal key goes after
    // those already there. With kinds 8 and 34 listed for bone 3, a new kind 14 stops at 34 and
    // lands between them.
    if (at.kind != kControllerContinuation && (at.bone > c.bone || (at.bone == c.bone && at.kind > c.kind))) break;
    link = &g_controllers[*link].next;
  }
  const uint16_t last = RunEnd(first);
  g_controllers[last].next = *link;
  *link = first;
}

void FreeRun(uint16_t first) {
  while (first != kNoController) {
    // Read before the record goes back to the pool, which owns it from then on.
    const uint16_t next = g_controllers[first].next;
    GetAnimationPools().GiveController(first);
    first = next;
  }
}

void FreeList(uint16_t* head) {
  FreeRun(*head);
  *head = kNoController;
}

}  // namespace

BoneController& BoneControllerRecord(uint16_t number) { return g_controllers[number]; }

bool AddBoneController(AnimLayer* layer, uint32_t bone, uint8_t kind) {
  if (bone >= layer->BoneCount() || kind == kControllerContinuation) {
    Log("BoneController: bone %u kind %u refused (%u bones)", bone, kind, layer->BoneCount());
    return false;
  }
  const uint16_t number = GetAnimationPools().TakeController();
  if (number == kNoController) {
    Log("BoneController: the pool is exhausted; bone %u kind %u not added", bone, kind);
    return false;
  }
  BoneController& c = g_controllers[number];
  // Clears what an earlier use of the record left, next included, so RunEnd in Insert sees a run
  // of one.
  c = BoneController{};
  c.kind = kind;
  c.bone = static_cast<uint8_t>(bone);
  c.control = kControllerDefaultOrder;
  c.fromRotation = c.toRotation = {0.0f, 0.0f, 0.0f, 1.0f};
  Insert(&layer->activeControllers, number);
  return true;
}

void RemoveBoneController(AnimLayer* layer, uint32_t bone, uint8_t kind) {
  uint16_t* link = FindLink(&layer->activeControllers, bone, kind);
  if (link == nullptr) link = FindLink(&layer->idleControllers, bone, kind);
  if (link == nullptr) return;
  FreeRun(Unlink(link));
}

void ClearBoneControllers(AnimLayer* layer) {
  FreeList(&layer->activeControllers);
  FreeList(&layer->idleControllers);
}

BoneController* FindBoneController(const AnimLayer* layer, uint32_t bone, uint8_t kind) {
  auto* self = const_cast<AnimLayer*>(layer);
  uint16_t* link = FindLink(&self->activeControllers, bone, kind);
  if (link == nullptr) link = FindLink(&self->idleControllers, bone, kind);
  return link != nullptr ? &g_controllers[*link] : nullptr;
}

bool BoneControllerExists(const AnimLayer* layer, uint32_t bone, uint8_t kind) {
  return FindBoneController(layer, bone, kind) != nullptr;
}

bool IsBoneControllerActive(const AnimLayer* layer, uint32_t bone, uint8_t kind) {
  uint16_t* link = FindLink(&const_cast<AnimLayer*>(layer)->activeControllers, bone, kind);
  return link != nullptr && (g_controllers[*link].control & kControllerRelease) == 0;
}

void ActivateBoneController(AnimLayer* layer, uint32_t bone, uint8_t kind) {
  uint16_t* link = FindLink(&layer->idleControllers, bone, kind);
  if (link == nullptr) return;
  const uint16_t number = Unlink(link);
  BoneController& c = g_controllers[number];
  c.elapsed = 0.0f;
  c.duration = 0.0f;
  c.control &= static_cast<uint16_t>(~kClearedOnActivate);
  SeedBoneController(*layer, &c);
  Insert(&layer->activeControllers, number);
}

bool EnableBoneController(AnimLayer* layer, uint32_t bone, uint8_t kind) {
  if (!BoneControllerExists(layer, bone, kind)) {
    // A new one waits in the idle list, so its activation seeds it from the current pose.
    if (!AddBoneController(layer, bone, kind)) return false;
    DeactivateBoneController(layer, bone, kind);
  }
  ActivateBoneController(layer, bone, kind);
  return true;
}

void DeactivateBoneController(AnimLayer* layer, uint32_t bone, uint8_t kind) {
  uint16_t* link = FindLink(&layer->activeControllers, bone, kind);
  if (link == nullptr) return;
  Insert(&layer->idleControllers, Unlink(link));
}

void SetBoneControllerOrder(AnimLayer* layer, uint32_t bone, uint8_t kind, uint8_t order) {
  BoneController* c = FindBoneController(layer, bone, kind);
  // Touches the low byte only. Kinds 8 and 76 turn by a quaternion made when the value is set, so
  // a new order shows there only with the next value.
  if (c != nullptr) c->control = static_cast<uint16_t>((c->control & 0xFF00) | order);
}

void SetBoneControllerValue(AnimLayer* layer, uint32_t bone, uint8_t kind, const Vector3& value) {
  BoneController* c = FindBoneController(layer, bone, kind);
  if (c == nullptr) return;
  c->value = value;
  // The mask picks kinds 8, 10, 14 and 76 (76 is 0x4C, and 0x4C & 0x38 is 8). Kind 10 is left out
  // because its toRotation holds a length in x.
  if ((kind & 0x38) == kControllerModelRotation && kind != kControllerAimRotation) {
    c->toRotation = ControllerEulerRotation(value, c->Order());
  }
  // A finished blend keeps its blending flag, so without this BoneControllerValueNow would go on
  // giving the blend's end and not the new value.
  c->control &= static_cast<uint16_t>(~(kControllerBlending | kControllerFinished));
}

void SetBoneControllerCallback(AnimLayer* layer, uint32_t bone, uint8_t kind, BoneControllerCallback function,
                               void* user) {
  BoneController* c = FindBoneController(layer, bone, kind);
  if (c == nullptr) return;
  c->callback = function;
  c->callbackUser = user;
}

void SetBoneControllerKeepAxes(AnimLayer* layer, uint32_t bone, uint8_t kind, uint16_t keep) {
  BoneController* c = FindBoneController(layer, bone, kind);
  if (c == nullptr) return;
  const uint16_t axes = kControllerKeepX | kControllerKeepY | kControllerKeepZ;
  // Bits of keep outside the three axis flags are dropped, so the order and blend flags cannot be
  // changed through it.
  c->control = static_cast<uint16_t>((c->control & ~axes) | (keep & axes));
}

}  // namespace zyn
