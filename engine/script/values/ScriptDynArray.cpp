/*
 * Keeps a script array's elements in one block, either the object's own inline bytes or game-heap
 * memory. Slots below the count hold constructed values and those from the count to the capacity
 * hold none; the methods pair construction and destruction with changes of the count to keep this
 * so. Growth goes through Reserve, which may move the elements, so an address from At may be stale
 * after a call that grows the array.
 */
#include <cstring>
#include <vector>

#include "engine/core/refcount/RCObject.h"
#include "engine/script/values/ScriptContainers.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/types/ValueKindSets.h"

namespace zyn {
namespace {

// Capacities double while small, then grow by a fixed step.
constexpr uint32_t kDoublingLimit = 128;
constexpr uint32_t kLinearGrowth = 128;

// Runs `use` with the value, or, when the value is one of the array's own elements and the
// storage is about to move, with a copy of it.
template <class Use>
void WithStableValue(const TypeDescriptor& type, uint32_t size, const uint8_t* value, bool moves, Use use) {
  if (!moves) {
    use(value);
    return;
  }
  // The copy is a full value of its own, so it outlives the old storage and must be destroyed
  // after use.
  std::vector<uint8_t> copy(size + 1);
  CopyConstructValue(type, copy.data(), value);
  use(copy.data());
  DestroyValue(type, copy.data());
}

}  // namespace

ScriptDynArrayImpl* ScriptDynArrayImpl::Create(const TypeDescriptor* elementType) {
  return new ScriptDynArrayImpl(elementType != nullptr ? *elementType : kUntypedValue);
}

ScriptDynArrayImpl* ScriptDynArrayImpl::Copy(const ScriptDynArrayImpl& source) {
  auto* copy = new ScriptDynArrayImpl(source.elementType_);
  copy->CopyIn(source);
  return copy;
}

ScriptDynArrayImpl::ScriptDynArrayImpl(const TypeDescriptor& elementType) : GCObject(true, true) {
  SetType(elementType);
}

ScriptDynArrayImpl::~ScriptDynArrayImpl() {
  Clear();  // already done by Finalize when the collector frees it
  SetOwner(nullptr);
}

void ScriptDynArrayImpl::SetType(const TypeDescriptor& elementType) {
  elementType_ = elementType;
  elementSize_ = zyn::ValueSize(elementType);
}

void ScriptDynArrayImpl::SetOwner(RCObject* owner) {
  // Counting the new owner before releasing the old one keeps an owner that is set again from
  // being destroyed in between.
  if (owner != nullptr) owner->AddRef();
  if (owner_ != nullptr) owner_->Release();
  owner_ = owner;
}

uint32_t ScriptDynArrayImpl::GrownCapacity() const {
  // Successive growth gives 1, 2, 4 and so on to 128, then 256, 384, 512.
  if (capacity_ == 0) return 1;
  return capacity_ <= kDoublingLimit ? capacity_ * 2 : capacity_ + kLinearGrowth;
}

uint8_t* ScriptDynArrayImpl::NewStorage(uint32_t n) {
  const size_t bytes = static_cast<size_t>(n) * elementSize_ + 1;
  // Four-byte elements fit inline up to three (3 * 4 + 1 = 13 bytes); four need 17 and go to the
  // heap. When the inline room is the current storage it can't be handed out, as the caller still
  // reads the old elements from it.
  if (bytes <= kInlineBytes && storage_ != inline_) return inline_;
  return static_cast<uint8_t*>(ScriptAlloc(bytes));
}

void ScriptDynArrayImpl::FreeStorage() {
  if (storage_ != inline_) ScriptFree(storage_);
  storage_ = nullptr;
}

void ScriptDynArrayImpl::Reserve(uint32_t n) {
  if (n < capacity_) return;
  if (storage_ == inline_ && static_cast<size_t>(n) * elementSize_ + 1 <= kInlineBytes) {
    capacity_ = n;  // the elements already have room where they are
    return;
  }
  // The old block must stay until each element was copied out of it and destroyed.
  uint8_t* storage = NewStorage(n);
  for (uint32_t i = 0; i < count_; ++i) {
    CopyConstructValue(elementType_, storage + i * elementSize_, At(i));
    DestroyValue(elementType_, At(i));
  }
  FreeStorage();
  storage_ = storage;
  capacity_ = n;
}

void ScriptDynArrayImpl::Resize(uint32_t n) {
  if (n <= count_) {
    for (uint32_t i = n; i < count_; ++i) DestroyValue(elementType_, At(i));
    // Shrinking keeps the capacity, so growing again up to it moves nothing.
    count_ = n;
    return;
  }
  if (n > capacity_) {
    // At capacity 4, a resize to 6 reserves 8, while one to 20 reserves exactly 20.
    const uint32_t grown = GrownCapacity();
    Reserve(grown > n ? grown : n);
  }
  for (uint32_t i = count_; i < n; ++i) ConstructValue(elementType_, At(i));
  count_ = n;
}

bool ScriptDynArrayImpl::InStorage(const uint8_t* value) const {
  return storage_ != nullptr && value >= storage_ && value < storage_ + static_cast<size_t>(capacity_) * elementSize_;
}

void ScriptDynArrayImpl::PushBack(const uint8_t* value) {
  if (HasKind(kPlainByteKinds, elementType_)) {  // a byte or a word, taken before the storage may move
    const bool byte = elementSize_ == 1;
    // Reading the bits first lets the value be one of the array's own elements without a temporary
    // copy.
    const uint32_t bits = byte ? *value : LoadWord(value);
    if (count_ == capacity_) Reserve(GrownCapacity());
    if (byte) *At(count_) = static_cast<uint8_t>(bits);
    else StoreWord(At(count_), bits);
    ++count_;
    return;
  }
  const bool grows = count_ == capacity_;
  WithStableValue(elementType_, elementSize_, value, grows && InStorage(value), [&](const uint8_t* stable) {
    if (grows) Reserve(GrownCapacity());
    CopyConstructValue(elementType_, At(count_), stable);
    ++count_;
  });
}

void ScriptDynArrayImpl::SetAt(uint32_t index, const uint8_t* value) {
  // Resize moves the storage only for an index at or past the capacity; below it, a value inside
  // the array stays where it is.
  const bool grows = index >= capacity_;
  WithStableValue(elementType_, elementSize_, value, grows && InStorage(value), [&](const uint8_t* stable) {
    if (index >= count_) Resize(index + 1);
    AssignValue(elementType_, At(index), stable);
  });
}

void ScriptDynArrayImpl::RemoveAt(int32_t index) {
  if (index < 0 || static_cast<uint32_t>(index) >= count_) return;
  // Removing index 0 of {a, b, c} assigns b and c one slot down, then destroys the leftover last
  // slot, now just past the count.
  --count_;
  for (uint32_t i = static_cast<uint32_t>(index); i < count_; ++i) AssignValue(elementType_, At(i), At(i + 1));
  DestroyValue(elementType_, At(count_));
}

void ScriptDynArrayImpl::Pop() {
  if (count_ == 0) return;
  --count_;
  DestroyValue(elementType_, At(count_));
}

void ScriptDynArrayImpl::Clear() {
  for (uint32_t i = 0; i < count_; ++i) DestroyValue(elementType_, At(i));
  FreeStorage();
  count_ = capacity_ = 0;
}

void ScriptDynArrayImpl::CopyIn(const ScriptDynArrayImpl& source) {
  // The array must be empty here, since its storage pointer is overwritten without being freed.
  if (source.count_ == 0) return;
  storage_ = NewStorage(source.count_);
  capacity_ = source.count_;
  for (uint32_t i = 0; i < source.count_; ++i) CopyConstructValue(elementType_, At(i), source.At(i));
  count_ = source.count_;
}

void ScriptDynArrayImpl::Assign(const ScriptDynArrayImpl& source) {
  if (&source == this) return;
  const bool untyped = elementType_.Kind() == ValueKind::kVoid;
  if (!untyped && !SameType(elementType_, source.elementType_)) return;
  // Must come before SetType: the old elements are destroyed by the old type and found by its
  // size.
  Clear();
  if (untyped) SetType(source.elementType_);
  CopyIn(source);
}

void ScriptDynArrayImpl::Mark() {
  if (!HoldsReferences(elementType_)) return;
  for (uint32_t i = 0; i < count_; ++i) MarkValue(elementType_, At(i));
}

}  // namespace zyn
