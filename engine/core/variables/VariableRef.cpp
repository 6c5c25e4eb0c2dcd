/*
 * Resolves a scope, a symbol and an owner to a slot in a variable table. The constructors just fix
 * those parts; each read or write then looks the table up again through Table, so a reference
 * keeps no pointer into one. Getters go through ReadSlot, which does not create an owner's table,
 * while setters and binders go through Store, which asks for it to be created. Scopes without a
 * table read as defaults and drop writes.
 */
#include "engine/core/variables/VariableRef.h"

#include <strings.h>

#include <cstring>
#include <utility>

#include "engine/core/variables/VariableTable.h"

namespace zyn {
namespace {

// A scope prefix; named tells whether the text after it becomes the symbol.
struct Prefix {
  const char* text;
  int32_t scope;
  bool named;
};
constexpr Prefix kPrefixes[] = {
    {"global.", VariableRef::kGlobal, true},
    {"intro.", VariableRef::kIntro, false},
    {"instance.", VariableRef::kInstance, false},
    {"option.", VariableRef::kOption, true},
};

}  // namespace

// "Global.health" matches the 7 characters of "global." in any case and interns "health". Null
// text or an unknown prefix leaves kNoScope, so later reads give defaults and writes do nothing.
VariableRef::VariableRef(const char* text) {
  if (text == nullptr) return;
  for (const Prefix& prefix : kPrefixes) {
    const size_t length = strlen(prefix.text);
    if (strncasecmp(text, prefix.text, length) != 0) continue;
    scope_ = prefix.scope;
    if (prefix.named) Symbol::FromName(name_, text + length, true);
    return;
  }
}

VariableRef::VariableRef(int32_t scope, const Symbol& name, uint32_t ownerSlot, uint32_t ownerId)
    : scope_(scope), name_(name), owner_{ownerSlot, ownerId} {}

VariableRef::VariableRef(InstanceHandle owner, const char* name)
    : scope_(kInstance), owner_{owner.slotIndex, owner.uniqueId} {
  if (name != nullptr) Symbol::FromName(name_, name, true);
}

VariableRef::VariableRef(InstanceHandle owner, const Symbol& name)
    : scope_(kInstance), name_(name), owner_{owner.slotIndex, owner.uniqueId} {}

VariableRef::VariableRef(const Instance& instance, const Symbol& name) : scope_(kInstance), name_(name) {
  GetVariableOwners().OwnerWordsOf(instance, owner_);
}

VariableRef VariableRef::MakeInstanceVariable(const Instance& instance, const char* name) {
  uint32_t words[2] = {0, 0};
  GetVariableOwners().OwnerWordsOf(instance, words);
  return VariableRef(InstanceHandle{words[0], words[1]}, name);
}

// Taking other by value makes self-assignment harmless. A scope other than instance leaves the old
// owner words in place, and intro scope leaves the old name.
VariableRef& VariableRef::operator=(VariableRef other) {
  scope_ = other.scope_;
  if (scope_ == kInstance) {
    owner_[0] = other.owner_[0];
    owner_[1] = other.owner_[1];
  }
  if (scope_ != kIntro) name_ = other.name_;
  return *this;  // other, and with it its symbol reference, goes here
}

// The create flag matters for instance scope alone.
VariableTable* VariableRef::Table(bool create) const {
  if (scope_ == kGlobal) return GetGlobalVariableTable();
  if (scope_ == kInstance) return GetVariableOwners().FindTable(owner_, create);
  return nullptr;
}

// Though const, a read can grow the table through FindOrAdd. The id test comes first so that a
// reference without a name adds no entry.
const VariableSlot* VariableRef::ReadSlot() const {
  VariableTable* table = Table(false);
  if (table == nullptr || name_.Id() == 0) return nullptr;
  return &table->FindOrAdd(name_);
}

bool VariableRef::GetBool() const {
  const VariableSlot* slot = ReadSlot();
  return slot != nullptr && slot->GetBool();
}

int32_t VariableRef::GetInt() const {
  const VariableSlot* slot = ReadSlot();
  return slot != nullptr ? slot->GetInt() : 0;
}

float VariableRef::GetFloat() const {
  const VariableSlot* slot = ReadSlot();
  return slot != nullptr ? slot->GetFloat() : 0.0f;
}

Vector4 VariableRef::GetVector() const {
  const VariableSlot* slot = ReadSlot();
  return slot != nullptr ? slot->GetVector() : Vector4{0.0f, 0.0f, 0.0f, 0.0f};
}

Vector4 VariableRef::GetQuaternion() const {
  const VariableSlot* slot = ReadSlot();
  // The identity rotation stands in when there is no table or no name.
  return slot != nullptr ? slot->GetVector4() : Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}

// Replaces the whole slot, type included: SetInt on a name bound to a getter ends the binding.
void VariableRef::Store(const VariableSlot& value) const {
  VariableTable* table = Table(true);
  if (table != nullptr && name_.Id() != 0) table->FindOrAdd(name_) = value;
}

void VariableRef::SetBool(uint8_t value) const { Store(VariableSlot::Bool(value)); }
void VariableRef::SetInt(int32_t value) const { Store(VariableSlot::Int(value)); }
void VariableRef::SetFloat(float value) const { Store(VariableSlot::Float(value)); }
void VariableRef::SetVector(float x, float y, float z) const { Store(VariableSlot::Vector(x, y, z)); }
void VariableRef::SetQuaternion(float x, float y, float z, float w) const {
  Store(VariableSlot::Quaternion(x, y, z, w));
}
// The slot keeps the raw data pointer, so data must stay valid until the name is overwritten or
// removed.
void VariableRef::BindVectorGetter(VariableSlot::VectorGetter getter, void* data) const {
  Store(VariableSlot::VectorGetterSlot(data, getter));
}
void VariableRef::BindIntGetter(VariableSlot::IntGetter getter, void* data) const {
  Store(VariableSlot::IntGetterSlot(data, getter));
}
void VariableRef::BindFloatGetter(VariableSlot::FloatGetter getter, void* data) const {
  Store(VariableSlot::FloatGetterSlot(data, getter));
}

void VariableRef::BindQuaternionGetter(VariableSlot::VectorGetter getter, void* data) const {
  Store(VariableSlot::QuaternionGetterSlot(data, getter));
}

void VariableRef::BindBoolGetter(VariableSlot::BoolGetter getter, void* data) const {
  Store(VariableSlot::BoolGetterSlot(data, getter));
}

uint32_t VariableRef::Remove() const {
  // Removing must not create a table for an owner that has none.
  VariableTable* table = Table(false);
  return table != nullptr ? table->Remove(name_) : 0;
}

}  // namespace zyn
