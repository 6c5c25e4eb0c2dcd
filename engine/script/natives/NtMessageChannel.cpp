/*
 * Implements script values that belong to a named message channel and send and receive on it. Join
 * gives a value a separately allocated link, which the channel knows as its member; an incoming
 * message goes from the link to the value's owner as a core event. The link is separate so that it
 * can outlive its value during a delivery. Send counts its nesting depth, and while that is above
 * zero, Join and Leave only queue their channel changes, which the outermost Send carries out at
 * its end.
 */
#include "engine/script/natives/NtMessageChannel.h"

#include <cstring>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/script/gc/IncrementalCollector.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/events/CoreEvents.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/events/ScriptPrintLines.h"
#include "engine/world/MessageChannel.h"

namespace zyn {

namespace {

// The words of a value.
constexpr uint32_t kNameWord = 0;
// Four words, 16 bytes: an owned name string, the mode, the link pointer and the pinned collector
// slot of the owner, 0 for none.
constexpr uint32_t kModeWord = 4;
constexpr uint32_t kLinkWord = 8;
constexpr uint32_t kOwnerWord = 12;
constexpr int32_t kUnsetMode = -1;
// The initial record: mode, then the name text.
constexpr uint32_t kInitialName = 4;

class ChannelLink;

// Leaves and joins asked for while a message is delivered wait until it is done: the
// channel's member list is being walked.
struct PendingChange {
  ChannelLink* link;
  bool join;
  const char* name;  // join: the value's name at the time
};

// A count and not a flag, because a message handler may send again.
uint32_t& PostDepth() {
  static uint32_t depth = 0;
  return depth;
}

std::vector<PendingChange>& Pending() {
  static std::vector<PendingChange> pending;
  return pending;
}

class ChannelLink final : public IMessageChannelReferrer {
 public:
  explicit ChannelLink(uint8_t* value) : value_(value) {}
  static void* operator new(size_t size) { return ScriptAlloc(size); }
  static void operator delete(void* block) { ScriptFree(block); }

  void Receive(uint32_t message, void* data) override {
    if (value_ == nullptr) return;  // destroyed during this delivery
    const uint32_t owner = LoadWord(value_ + kOwnerWord);
    // The slot is resolved at each delivery; an empty slot or an object of another kind drops the
    // message.
    auto* object = dynamic_cast<ScriptObject*>(owner != 0 ? RealGarbageCollector().SlotObject(owner) : nullptr);
    if (object == nullptr) return;
    const uint32_t arguments[3] = {Ptr32<uint8_t>(value_).Word(), message,
                                   static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data))};
    RaiseCoreEvent(object, CoreEvent::kMessage, 3, arguments);
  }
  // Reads the value's current mode at each call, so the link keeps no copy that could go stale.
  MessageChannelMode GetMode() const override {
    // A mode outside the four neither sends nor receives.
    return value_ != nullptr ? static_cast<MessageChannelMode>(LoadWord(value_ + kModeWord))
                             : static_cast<MessageChannelMode>(kUnsetMode);
  }

  void Forget() { value_ = nullptr; }
  uint8_t* Value() const { return value_; }
  MessageChannel* channel = nullptr;

 private:
  uint8_t* value_;
};

ChannelLink* LinkOf(const uint8_t* value) {
  return value != nullptr ? Ptr32<ChannelLink>::FromWord(LoadWord(value + kLinkWord)).Get() : nullptr;
}

const char* NameOf(const uint8_t* value) { return Ptr32<const char>::FromWord(LoadWord(value + kNameWord)).Get(); }

void Join(uint8_t* value) {
  const char* name = NameOf(value);
  if (name == nullptr) return;
  auto* link = new ChannelLink(value);
  // Stored even when the join must wait, so a Leave in the same delivery can find the link. Until
  // the join runs, the link's channel is null and Send does nothing.
  StoreWord(value + kLinkWord, Ptr32<ChannelLink>(link).Word());
  if (PostDepth() != 0) {
    Pending().push_back({link, true, name});
    return;
  }
  link->channel = JoinMessageChannel(name, link);
}

void Leave(uint8_t* value) {
  ChannelLink* link = LinkOf(value);
  if (link == nullptr) return;
  StoreWord(value + kLinkWord, 0);
  // Cuts the link from the value at once: the channel may still reach the link in this delivery,
  // but Receive then returns early and the value's memory can go.
  link->Forget();
  if (PostDepth() != 0) {
    Pending().push_back({link, false, nullptr});
    return;
  }
  LeaveMessageChannel(link->channel, link);
  delete link;
}

void RunPendingChanges() {
  // Moved out first, so the loop does not walk a list that can grow. Order matters: a link that
  // was joined and left in one delivery has its join entry skipped, as its value is null, and is
  // deleted by the later leave entry.
  std::vector<PendingChange> changes = std::move(Pending());
  Pending().clear();
  for (const PendingChange& change : changes) {
    if (!change.join) {
      LeaveMessageChannel(change.link->channel, change.link);
      delete change.link;
    } else if (change.link->Value() != nullptr) {
      change.link->channel = JoinMessageChannel(NameOf(change.link->Value()), change.link);
    }
    // A join whose value went before it ran is freed by that value's leave.
  }
}

void SetOwnerHandle(uint8_t* value, uint32_t index) {
  IncrementalCollector& collector = RealGarbageCollector();
  const uint32_t previous = LoadWord(value + kOwnerWord);
  if (previous != 0) collector.Unpin(previous);
  StoreWord(value + kOwnerWord, index);
  if (index != 0) collector.Pin(index);
}

// Overwrites without freeing or unpinning, so it suits raw memory in Construct, or Destroy once
// the resources are given back.
void ClearValue(uint8_t* value) {
  StoreWord(value + kNameWord, 0);
  StoreWord(value + kModeWord, static_cast<uint32_t>(kUnsetMode));
  StoreWord(value + kLinkWord, 0);
  StoreWord(value + kOwnerWord, 0);
}

void SetName(uint8_t* value, const char* name) {
  // The old string is freed before the new one is copied, so the name passed in must not be this
  // value's own.
  ScriptFree(Ptr32<char>::FromWord(LoadWord(value + kNameWord)).Get());
  StoreWord(value + kNameWord, Ptr32<char>(name != nullptr ? CopyScriptString(name) : nullptr).Word());
}

void LogName(void* self, uint32_t n, const uint32_t* a, void*) {
  AppendLogLine(NameOf(static_cast<uint8_t*>(self)), BoolArgument(n, a, 0));
}

void ScreenName(void* self, uint32_t n, const uint32_t* a, void*) {
  AppendScreenLine(NameOf(static_cast<uint8_t*>(self)), FloatArgument(n, a, 0), BoolArgument(n, a, 1));
}

void Send(void* self, uint32_t n, const uint32_t* a, void*) {
  ChannelLink* link = LinkOf(static_cast<uint8_t*>(self));
  if (link == nullptr || link->channel == nullptr) return;
  ++PostDepth();
  SendOnMessageChannel(link->channel, WordArgument(n, a, 0),
                       reinterpret_cast<void*>(static_cast<uintptr_t>(WordArgument(n, a, 1))), link);
  // A send from within a handler takes the depth from 1 to 2 and back to 1, and runs nothing; the
  // outer one reaches 0 and applies the queue. The queue may delete this link, so it is not used
  // afterwards.
  if (--PostDepth() == 0) RunPendingChanges();
}

void SameChannel(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  // Two values without a channel compare equal, since both answer null.
  if (other != nullptr) StoreBoolResult(result, ChannelOfValue(static_cast<uint8_t*>(self)) == ChannelOfValue(other));
}

constexpr BuiltNative kMessageChannelNatives[] = {
    {0, &LogName}, {1, &ScreenName}, {2, &Send}, {3, &SameChannel},
};

}  // namespace

MessageChannel* ChannelOfValue(const uint8_t* value) {
  const ChannelLink* link = LinkOf(value);
  return link != nullptr ? link->channel : nullptr;
}

int32_t ChannelModeOfValue(const uint8_t* value) { return static_cast<int32_t>(LoadWord(value + kModeWord)); }

void MessageChannelNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  ClearValue(value);
  if (initialValue == nullptr) return;
  const auto* initial = static_cast<const uint8_t*>(initialValue);
  // The mode is in place before Join, as the channel can ask the link for it from then on.
  StoreWord(value + kModeWord, LoadWord(initial));
  SetName(value, reinterpret_cast<const char*>(initial + kInitialName));
  Join(value);
}

void MessageChannelNativeType::Destroy(uint8_t* value) {
  if (value == nullptr) return;
  // Leaving comes first, while the link word is still there to be found; ClearValue would lose it.
  Leave(value);
  SetOwnerHandle(value, 0);
  SetName(value, nullptr);
  ClearValue(value);
}

void MessageChannelNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  // Self-assignment must stop here: SetName would free the name and then copy from it.
  if (destination == nullptr || source == nullptr || destination == source) return;
  Leave(destination);
  SetName(destination, NameOf(source));
  StoreWord(destination + kModeWord, LoadWord(source + kModeWord));
  // The destination gets its own name copy and its own link, and keeps its owner, which is not
  // copied from the source.
  Join(destination);
}

void MessageChannelNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord*) {
  // Replaces the pin on any earlier owner; a null owner leaves the value joined, but its messages
  // reach no object.
  if (value != nullptr) SetOwnerHandle(value, owner != nullptr ? owner->TableIndex() : 0);
}

std::span<const BuiltNative> MessageChannelNatives() { return kMessageChannelNatives; }

}  // namespace zyn
