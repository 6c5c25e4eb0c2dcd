/*
 * Keeps a string-keyed map as one array of entries sorted in strcmp order, so lookups are binary
 * searches and positions walk the keys in order. Each entry owns two heap blocks, a key copy and a
 * value block; growing or shifting the array moves only the pointers, and a value's address stays
 * good until its entry is erased or cleared. InsertAt leaves the value block raw, so its callers
 * construct it straight away with the map's value type, which also decides how values are copied,
 * marked and destroyed.
 */
#include <cstring>

#include "engine/script/values/ScriptContainers.h"
#include "engine/script/values/ScriptInitialValue.h"
#include "engine/script/values/ScriptValue.h"

namespace zyn {

ScriptMapImpl* ScriptMapImpl::Create(const TypeDescriptor* valueType) {
  return new ScriptMapImpl(valueType != nullptr ? *valueType : kUntypedValue);
}

ScriptMapImpl* ScriptMapImpl::Copy(const ScriptMapImpl& source) {
  auto* copy = new ScriptMapImpl(source.valueType_);
  copy->CopyIn(source);
  return copy;
}

ScriptMapImpl::ScriptMapImpl(const TypeDescriptor& valueType) {
  SetType(valueType);
  SetTraceFlags(true, true);
}

ScriptMapImpl::~ScriptMapImpl() {
  Clear();  // already done by Finalize when the collector frees it
  delete[] entries_;
}

void ScriptMapImpl::SetType(const TypeDescriptor& valueType) {
  valueType_ = valueType;
  valueSize_ = zyn::ValueSize(valueType);
}

// Gives the first position whose key is not less than `key`, or count_ when all are less; a new
// key belongs at that same position. With keys a, c, e and a search for d, middle 1 (c) moves low
// to 2, middle 2 (e) moves high to 2, and the result is 2.
uint32_t ScriptMapImpl::LowerBound(const char* key) const {
  uint32_t low = 0;
  uint32_t high = count_;
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    if (strcmp(entries_[middle].key, key) < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

uint8_t* ScriptMapImpl::Find(const char* key) const {
  if (key == nullptr) return nullptr;
  const uint32_t position = LowerBound(key);
  return position < count_ && strcmp(entries_[position].key, key) == 0 ? entries_[position].value : nullptr;
}

uint8_t* ScriptMapImpl::InsertAt(uint32_t position, const char* key) {
  if (count_ == capacity_) {
    const uint32_t capacity = capacity_ == 0 ? 1 : capacity_ * 2;
    auto* entries = new Entry[capacity];
    if (count_ != 0) memcpy(entries, entries_, count_ * sizeof(Entry));
    delete[] entries_;
    entries_ = entries;
    capacity_ = capacity;
  }
  memmove(entries_ + position + 1, entries_ + position, (count_ - position) * sizeof(Entry));
  // The extra byte keeps the request above zero for a value type of size 0, such as kVoid.
  entries_[position] = Entry{CopyScriptString(key), static_cast<uint8_t*>(ScriptAlloc(valueSize_ + 1))};
  ++count_;
  return entries_[position].value;
}

uint8_t* ScriptMapImpl::FindOrAdd(const char* key) {
  if (key == nullptr) key = "";
  const uint32_t position = LowerBound(key);
  if (position < count_ && strcmp(entries_[position].key, key) == 0) return entries_[position].value;
  uint8_t* value = InsertAt(position, key);
  ConstructValue(valueType_, value);
  return value;
}

uint8_t* ScriptMapImpl::Insert(const char* key, uint32_t initialValue) {
  if (key == nullptr) key = "";
  const uint32_t position = LowerBound(key);
  // A key that is already there keeps its value, and the initial value is ignored.
  if (position < count_ && strcmp(entries_[position].key, key) == 0) return entries_[position].value;
  uint8_t* value = InsertAt(position, key);
  ConstructFromInitialValue(valueType_, value, initialValue);
  return value;
}

uint8_t* ScriptMapImpl::At(int32_t position) const {
  return position < 0 || static_cast<uint32_t>(position) >= count_ ? nullptr : entries_[position].value;
}

const char* ScriptMapImpl::KeyAt(int32_t position) const {
  return position < 0 || static_cast<uint32_t>(position) >= count_ ? nullptr : entries_[position].key;
}

void ScriptMapImpl::Erase(const char* key) {
  if (key == nullptr) return;
  const uint32_t position = LowerBound(key);
  if (position >= count_ || strcmp(entries_[position].key, key) != 0) return;
  Entry removed = entries_[position];
  --count_;
  memmove(entries_ + position, entries_ + position + 1, (count_ - position) * sizeof(Entry));
  DestroyValue(valueType_, removed.value);
  ScriptFree(removed.value);
  ScriptFree(removed.key);
}

void ScriptMapImpl::Clear() {
  for (uint32_t i = 0; i < count_; ++i) {
    DestroyValue(valueType_, entries_[i].value);
    ScriptFree(entries_[i].value);
    ScriptFree(entries_[i].key);
  }
  count_ = 0;
}

void ScriptMapImpl::CopyIn(const ScriptMapImpl& source) {
  for (uint32_t i = 0; i < source.count_; ++i) {
    uint8_t* value = InsertAt(count_, source.entries_[i].key);  // already in key order
    CopyConstructValue(valueType_, value, source.entries_[i].value);
  }
}

void ScriptMapImpl::Assign(const ScriptMapImpl& source) {
  if (&source == this) return;
  // A map still of kind kVoid takes over the source's type; a typed map ignores a source of
  // another type and keeps its contents. Clear must run before SetType, because the old values
  // have to be destroyed with the type they were built with.
  const bool untyped = valueType_.Kind() == ValueKind::kVoid;
  if (!untyped && !SameType(valueType_, source.valueType_)) return;
  Clear();
  if (untyped) SetType(source.valueType_);
  CopyIn(source);
}

void ScriptMapImpl::Mark() {
  if (!HoldsReferences(valueType_)) return;
  for (uint32_t i = 0; i < count_; ++i) MarkValue(valueType_, entries_[i].value);
}

}  // namespace zyn
