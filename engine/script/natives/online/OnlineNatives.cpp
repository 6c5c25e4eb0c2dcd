/*
 * Answers the script calls on online objects, friend values and message values by passing them to
 * the current online layer, testing first that it exists and falling back to a fixed answer when
 * it does not. A friend value is one word holding a counted record, and the friend type's
 * construct, assign and destroy keep that count in balance. A message value is one word naming a
 * request, whose state is looked up in the service when asked for, so the value owns nothing. The
 * layer comes from a slot that starts with one that does nothing.
 */
#include "engine/script/natives/online/OnlineNatives.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/execution/ScriptWordChecks.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptContainers.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/online/OnlineLayer.h"
#include "engine/script/natives/online/OnlineObjects.h"

namespace zyn {

namespace {

constexpr uint32_t kProfileIdBufferSize = 24;

// The slot's initial layer: callers get a layer to call from the start, and with Exists() false
// the natives here give their own fallback answers instead of using its other methods.
class AbsentOnlineLayer final : public ScriptOnlineLayer {
 public:
  bool Exists() override { return false; }
  bool IsSignedIn() override { return false; }
  void RaisePendingRequestFlag() override {}
  bool SendMetricsSelfTest() override { return false; }
  bool StartMessageRefresh() override { return false; }
  void EndMessageRefresh() override {}
  void MessageServiceThirdOperation() override {}
  RCObjectRef<OnlineFriendRecord> FindOnlineFriend(const char*) override { return {}; }
  bool ListOnlineFriends(uint32_t, uint32_t, const char*, OnlineFriendList*) override { return false; }
  void SendMessage(const char*, const char*, ScriptObject* const*, uint32_t, uint32_t*) override {}
  bool FindRequest(uint32_t, OnlineRequestState*) override { return false; }
  void CloseRequest(uint32_t) override {}
  void SetNotifications(bool) override {}
  const char* ProfileName() override { return nullptr; }
  const char* ProfileIdText() override { return nullptr; }
};

ScriptOnlineLayer& OnlineLayer() { return GetScriptOnlineLayer(); }
bool OnlinePresent() { return OnlineLayer().Exists(); }

void StoreObjectResult(void* result, ScriptObject* object) {
  if (result != nullptr) StoreWord(static_cast<uint8_t*>(result), Ptr32<ScriptObject>(object).Word());
}

void SignedIn(void*, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, OnlinePresent() && OnlineLayer().IsSignedIn()); }
void PendingRequest(void*, uint32_t, const uint32_t*, void* result) {
  if (OnlinePresent()) OnlineLayer().RaisePendingRequestFlag();
  StoreBoolResult(result, false);
}
void MetricsTest(void*, uint32_t, const uint32_t*, void* result) {
  StoreBoolResult(result, OnlinePresent() && OnlineLayer().SendMetricsSelfTest());
}
void StartRefresh(void*, uint32_t, const uint32_t*, void* result) {
  StoreBoolResult(result, OnlinePresent() && OnlineLayer().StartMessageRefresh());
}
void EndRefresh(void*, uint32_t, const uint32_t*, void*) {
  if (OnlinePresent()) OnlineLayer().EndMessageRefresh();
}
void ThirdOperation(void*, uint32_t, const uint32_t*, void*) {
  if (OnlinePresent()) OnlineLayer().MessageServiceThirdOperation();
}
void FindObject(void*, uint32_t n, const uint32_t* a, void* result) {
  RCObjectRef<OnlineFriendRecord> found;
  if (OnlinePresent()) found = OnlineLayer().FindOnlineFriend(TextArgument(n, a, 0));
  StoreObjectResult(result, found ? NewOnlineFriendObject(found.Get()) : nullptr);
}
void NoObject(void*, uint32_t, const uint32_t*, void* result) { StoreObjectResult(result, nullptr); }
// Online objects go only into an array whose elements may hold them.
bool TakesOnlineObjects(const ScriptDynArrayImpl& array) {
  const TypeDescriptor& element = array.ElementType();
  if (element.Kind() != ValueKind::kObjectReference) return false;
  const ScriptType* wanted = element.ReferencedType();
  const ScriptType* online = OnlineBaseScriptType();
  // The array must accept the online base class itself: an element type that is this class or one
  // of its ancestors passes, a class derived from it does not, and no stated class takes anything.
  return online != nullptr && (wanted == nullptr || online->IsA(wanted->PackageSymbol(), wanted->NameSymbol()));
}

// The friends of the user's online list from the first index, each as a new online object.
void ListQuery(void*, uint32_t n, const uint32_t* a, void* result) {
  ScriptDynArrayImpl* array = ObjectOf<ScriptDynArrayImpl>(WordArgument(n, a, 3));
  const int32_t first = IntArgument(n, a, 0);
  const int32_t count = IntArgument(n, a, 1);
  int32_t appended = 0;
  OnlineFriendList friends;
  // The signs are checked before the casts, since -1 would become 4294967295, and the layer is
  // asked only once the array is known to accept the objects.
  if (OnlinePresent() && array != nullptr && first >= 0 && count > 0 && TakesOnlineObjects(*array) &&
      OnlineLayer().ListOnlineFriends(static_cast<uint32_t>(first), static_cast<uint32_t>(count), TextArgument(n, a, 2),
                                      &friends)) {
    for (const RCObjectRef<OnlineFriendRecord>& record : friends) {
      NsOLBase* object = NewOnlineFriendObject(record.Get());
      // Stops at the first object that cannot be made; those already appended stay and are
      // counted.
      if (object == nullptr) break;
      const uint32_t word = Ptr32<ScriptObject>(object).Word();
      array->PushBack(reinterpret_cast<const uint8_t*>(&word));
      ++appended;
    }
  }
  StoreIntResult(result, appended);
}

// The request word the send writes lives in the object; the message value gets a copy.
void SendMessage(void* self, uint32_t n, const uint32_t* a, void*) {
  auto* object = static_cast<ScriptObject*>(self);
  auto* online = dynamic_cast<NsOLBase*>(object);
  uint8_t* message = const_cast<uint8_t*>(ScriptAddress(WordArgument(n, a, 3)));
  uint32_t request = 0;
  if (OnlinePresent() && online != nullptr) {
    OnlineLayer().SendMessage(TextArgument(n, a, 0), TextArgument(n, a, 1), nullptr, 0, &online->currentRequest);
    request = online->currentRequest;
  }
  // The message gets 0 when there is no layer or self is not an online object, so in those cases
  // it does not keep an older request's word.
  if (message != nullptr) StoreWord(message, request);
}

// The switch position is a template argument because the native signature has no room for it; the
// answer tells whether a layer exists, not whether the switch changed.
template <bool on>
void Notifications(void*, uint32_t, const uint32_t*, void* result) {
  if (OnlinePresent()) OnlineLayer().SetNotifications(on);
  StoreBoolResult(result, OnlinePresent());
}

constexpr BuiltNative kOnlineNatives[] = {
    {0, &SignedIn},      {1, &PendingRequest}, {2, &MetricsTest}, {3, &StartRefresh},
    {4, &EndRefresh},    {5, &ThirdOperation}, {6, &FindObject},  {7, &NoObject},
    {8, &ListQuery},     {9, &SendMessage},    {10, &Notifications<true>}, {11, &Notifications<false>},
};

// Lends the record without adding a reference, so the pointer is good only while the value keeps
// its word.
OnlineFriendRecord* FriendOf(const void* value) {
  return value != nullptr ? Ptr32<OnlineFriendRecord>::FromWord(LoadWord(static_cast<const uint8_t*>(value))).Get()
                          : nullptr;
}

void SameFriend(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  // Returns with the result unwritten, unlike a comparison that comes out false.
  if (other == nullptr) return;
  const OnlineFriendRecord* mine = FriendOf(self);
  const OnlineFriendRecord* theirs = FriendOf(other);
  // When a record is missing, the pointers decide: two empty values are the same friend, an empty
  // and a filled one are not.
  StoreBoolResult(result, mine != nullptr && theirs != nullptr ? mine->SameId(*theirs) : mine == theirs);
}

// A value with no record stands for the local player, so it answers with the profile's name, with
// empty text if the layer has no name, or with Me when no layer exists.
void FriendName(void* self, uint32_t, const uint32_t*, void* result) {
  if (const OnlineFriendRecord* record = FriendOf(self)) {
    StoreTextResult(result, record->Name());
    return;
  }
  const char* profile = OnlinePresent() ? OnlineLayer().ProfileName() : nullptr;
  StoreTextResult(result, !OnlinePresent() ? "Me" : (profile != nullptr ? profile : ""));
}

void FriendId(void* self, uint32_t, const uint32_t*, void* result) {
  if (const OnlineFriendRecord* record = FriendOf(self)) {
    StoreTextResult(result, record->IdText());
    return;
  }
  if (!OnlinePresent()) {
    StoreTextResult(result, "0");
    return;
  }
  char text[kProfileIdBufferSize] = {};
  const char* id = OnlineLayer().ProfileIdText();
  // An id of 23 characters fits with its terminator; a longer one answers as empty text rather
  // than being cut short.
  if (id != nullptr && strlen(id) < sizeof text) snprintf(text, sizeof text, "%s", id);
  StoreTextResult(result, text);
}

// A message value is the request word its send wrote.
uint32_t RequestOf(const void* value) { return LoadWord(static_cast<const uint8_t*>(value)); }

// The request while the service lists it and has finished with it; false otherwise.
bool FinishedRequest(uint32_t request, OnlineRequestState* state) {
  return OnlinePresent() && OnlineLayer().FindRequest(request, state) &&
         state->status != OnlineRequestState::kOnlineRequestPending;
}

void SameRequest(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (self != nullptr && other != nullptr) StoreBoolResult(result, RequestOf(self) == RequestOf(other));
}

void RequestWord(void* self, uint32_t, const uint32_t*, void* result) {
  if (self != nullptr) StoreIntResult(result, static_cast<int32_t>(RequestOf(self)));
}

// An unknown request answers as without a layer: nothing is known of it yet.
void RequestStatus(void* self, uint32_t, const uint32_t*, void* result) {
  // Pending is stored explicitly below, so the answer is -6 whatever a failed lookup left in
  // state.
  OnlineRequestState state;
  if (self == nullptr || !OnlinePresent() || !OnlineLayer().FindRequest(RequestOf(self), &state))
    state.status = OnlineRequestState::kOnlineRequestPending;
  StoreIntResult(result, state.status);
}

void RequestAnswered(void* self, uint32_t, const uint32_t*, void* result) {
  OnlineRequestState state;
  // A finished request can still hold -1, the mark for no answer, so both conditions are needed.
  StoreBoolResult(result, self != nullptr && FinishedRequest(RequestOf(self), &state) && state.result != -1);
}

void RequestResult(void* self, uint32_t, const uint32_t*, void* result) {
  OnlineRequestState state;
  // -1 stands for both a request still pending and one that finished without an answer;
  // RequestAnswered draws no distinction either, RequestStatus does.
  StoreIntResult(result, self != nullptr && FinishedRequest(RequestOf(self), &state) ? state.result : -1);
}

void CloseRequest(void* self, uint32_t, const uint32_t*, void*) {
  if (self == nullptr || !OnlinePresent()) return;
  OnlineRequestState state;
  // A pending request is left with the service, but the value forgets it below all the same.
  // Without a layer the early return keeps the word.
  if (FinishedRequest(RequestOf(self), &state)) OnlineLayer().CloseRequest(RequestOf(self));
  StoreWord(static_cast<uint8_t*>(self), 0);
}

constexpr BuiltNative kMessageNatives[] = {{0, &SameRequest},     {1, &RequestWord},   {2, &RequestStatus},
                                           {3, &RequestAnswered}, {4, &RequestResult}, {5, &CloseRequest}};

constexpr BuiltNative kFriendNatives[] = {{0, &SameFriend}, {1, &FriendName}, {2, &FriendId}};

}  // namespace

ServiceSlot<ScriptOnlineLayer>& ScriptOnlineLayerSlot() {
  // Built before the slot that takes it, and so destroyed after it.
  static AbsentOnlineLayer absent;
  static ServiceSlot<ScriptOnlineLayer> slot(absent);
  return slot;
}

ScriptOnlineLayer& GetScriptOnlineLayer() { return ScriptOnlineLayerSlot().Get(); }

void FriendNativeType::Construct(uint8_t* value, const void*) {
  if (value != nullptr) StoreWord(value, 0);
}

// Gives back the value's one reference; the zeroed word keeps a second Destroy from releasing it
// again.
void FriendNativeType::Destroy(uint8_t* value) {
  if (OnlineFriendRecord* record = FriendOf(value)) record->Release();
  if (value != nullptr) StoreWord(value, 0);
}

void FriendNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination == nullptr || source == nullptr || destination == source) return;
  OnlineFriendRecord* incoming = FriendOf(source);
  // Adding before releasing keeps a shared record alive throughout: when both values name one
  // record with a count of 2, it goes to 3 and back to 2.
  if (incoming != nullptr) incoming->AddRef();
  if (OnlineFriendRecord* old = FriendOf(destination)) old->Release();
  StoreWord(destination, Ptr32<OnlineFriendRecord>(incoming).Word());
}

std::span<const BuiltNative> OnlineBaseNatives() { return kOnlineNatives; }
std::span<const BuiltNative> OnlineFriendNatives() { return kFriendNatives; }
std::span<const BuiltNative> OnlineMessageNatives() { return kMessageNatives; }

}  // namespace zyn
