/*
 * Implements the script value, a tagged union that holds plain data or a counted reference to a
 * ValueNode. Setters first release what was held, then store the new kind, with kManagedFlag
 * marking the values that own a node reference. Member, call and frame operations resolve the
 * owning view through the object interface and pass it the node's text as the object's path.
 */
#include "platform/flash/KitValue.h"

#include "platform/flash/KitValueNode.h"
#include "platform/flash/MovieView.h"

namespace flashkit {

static_assert(sizeof(Value) == 24 && alignof(Value) == 4, "a kit value fits a 4-byte aligned script value row");

Value::Value(const Value& other) : Value() { CopyFrom(other); }

Value& Value::operator=(const Value& other) {
  if (this != &other) {
    // The other may be held through this value's node: take its reference first.
    ValueNode* keep = other.Node();
    if (keep != nullptr) keep->AddRef();
    Release();
    CopyFrom(other);
    if (keep != nullptr) keep->Release();
  }
  return *this;
}

// Overwrites the fields without releasing them, so the value must hold no node reference when this
// runs; the copy constructor starts from an empty value and assignment calls Release first.
void Value::CopyFrom(const Value& other) {
  objectInterface_ = other.objectInterface_;
  type_ = other.type_;
  data_ = other.data_;
  if (IsManaged() && data_.node != nullptr) data_.node->AddRef();
}

void Value::Release() {
  if (IsManaged() && data_.node != nullptr) data_.node->Release();
  objectInterface_ = nullptr;
  type_ = kUndefined;
  data_.pointer = nullptr;
}

bool Value::IsObjectKind() const {
  const Kind kind = GetKind();
  return kind == kObject || kind == kArray || kind == kDisplayObject;
}

const char* Value::GetString() const {
  if (GetKind() != kString) return "";
  // The pointer belongs to the node and lasts only while some reference keeps that node alive.
  if (IsManaged()) return data_.node != nullptr ? data_.node->Text().c_str() : "";
  return data_.text != nullptr ? data_.text : "";
}

void Value::SetUndefined() { Release(); }

void Value::SetNull() {
  Release();
  type_ = kNull;
}

void Value::SetBoolean(bool value) {
  Release();
  type_ = kBoolean;
  data_.boolean = value;
}

void Value::SetNumber(double value) {
  Release();
  type_ = kNumber;
  data_.number = value;
}

// Keeps the caller's pointer without copying, so the text must outlive this value and its copies;
// SetOwnedString is the form that keeps its own text.
void Value::SetString(const char* text) {
  Release();
  type_ = kString;
  data_.text = text;
}

void Value::SetOwnedString(const char* text) {
  ValueNode* node = new ValueNode(text != nullptr ? text : "", nullptr);
  SetNode(kString, node);
  // The new node starts at one reference and SetNode makes it two; dropping the maker's leaves
  // one, held by this value.
  node->Release();
}

void Value::SetNode(Kind kind, ValueNode* node) {
  // Taken before Release, because this value may hold the last reference to the same node. A null
  // node simply leaves the value undefined.
  if (node != nullptr) node->AddRef();
  Release();
  if (node == nullptr) return;
  type_ = kind | kManagedFlag;
  data_.node = node;
  objectInterface_ = node->Link();
}

MovieView* Value::OwnerView() const {
  if (!IsObjectKind() || objectInterface_ == nullptr) return nullptr;
  return objectInterface_->View();
}

const char* Value::ObjectPath() const {
  return IsObjectKind() && IsManaged() && data_.node != nullptr ? data_.node->Text().c_str() : "";
}

bool Value::Invoke(const char* method, Value* result, const Value* args, uint32_t count) const {
  MovieView* view = OwnerView();
  return view != nullptr && view->InvokeMember(ObjectPath(), method, result, args, count);
}

bool Value::GetMember(const char* name, Value* out) const {
  MovieView* view = OwnerView();
  return view != nullptr && view->GetMember(ObjectPath(), name, out);
}

bool Value::SetMember(const char* name, const Value& value) const {
  MovieView* view = OwnerView();
  return view != nullptr && view->SetMember(ObjectPath(), name, value);
}

bool Value::GotoAndStop(const char* label) const {
  MovieView* view = OwnerView();
  // A null label is refused because GotoFrame receives null from the frame-number overloads, and
  // it would otherwise arrive looking like a request for frame 0.
  return view != nullptr && label != nullptr && view->GotoFrame(ObjectPath(), label, 0, false);
}

bool Value::GotoAndStop(uint32_t frame) const {
  MovieView* view = OwnerView();
  return view != nullptr && view->GotoFrame(ObjectPath(), nullptr, frame, false);
}

bool Value::GotoAndPlay(const char* label) const {
  MovieView* view = OwnerView();
  return view != nullptr && label != nullptr && view->GotoFrame(ObjectPath(), label, 0, true);
}

bool Value::GotoAndPlay(uint32_t frame) const {
  MovieView* view = OwnerView();
  return view != nullptr && view->GotoFrame(ObjectPath(), nullptr, frame, true);
}

}  // namespace flashkit
