#pragma once
// The kit's value: what passes between the host and a movie (variables, call arguments and
// answers, array elements, display objects). A kind, the interface of the object it belongs
// to (objects, arrays and display objects of a movie) and the data. Kinds with bit 0x40 hold a
// counted kit reference, taken on copy and dropped on release or overwrite; a plain string
// (kind 4) only points at the host's text, which must outlive the use.
//
//   flashkit::Value v;                 // undefined
//   v.SetNumber(3.0);
//   v.SetString("img://portrait");     // not copied
//   view->GetVariable(&clip, "_root.panel");
//   clip.SetMember("_alpha", v);       // a display object's member
//   clip.GotoAndStop("open");          // frames by label or 1-based number

#include <cstdint>

namespace flashkit {

class MovieView;
class ValueNode;
class ViewLink;

// Packed on 4 bytes: a value sits in script value rows, which are 4-byte aligned.
class __attribute__((packed, aligned(4))) Value {
 public:
  /// The kinds; `kManagedFlag` marks a value that holds a kit reference.
  enum Kind : uint32_t {
    kUndefined = 0,
    kNull = 1,
    kBoolean = 2,
    kNumber = 3,
    kString = 4,
    kObject = 6,
    kArray = 7,
    kDisplayObject = 8,
  };
  static constexpr uint32_t kManagedFlag = 0x40;
  static constexpr uint32_t kKindMask = 0x3F;

  Value() { data_.pointer = nullptr; }
  explicit Value(double number) : Value() { SetNumber(number); }
  explicit Value(bool boolean) : Value() { SetBoolean(boolean); }
  explicit Value(const char* text) : Value() { SetString(text); }
  Value(const Value& other);
  Value& operator=(const Value& other);
  ~Value() { Release(); }

  /// The kind without the managed flag.
  Kind GetKind() const { return static_cast<Kind>(type_ & kKindMask); }
  /// The kind word with the managed flag.
  uint32_t TypeWord() const { return type_; }
  bool IsManaged() const { return (type_ & kManagedFlag) != 0; }
  bool IsUndefined() const { return GetKind() == kUndefined; }
  bool IsNumber() const { return GetKind() == kNumber; }
  bool IsString() const { return GetKind() == kString; }
  bool IsBoolean() const { return GetKind() == kBoolean; }
  bool IsDisplayObject() const { return GetKind() == kDisplayObject; }
  /// Objects, arrays and display objects: the kinds with members.
  bool IsObjectKind() const;

  bool GetBool() const { return GetKind() == kBoolean && data_.boolean; }
  double GetNumber() const { return GetKind() == kNumber ? data_.number : 0.0; }
  /// The text of a string value (managed or not), "" for any other kind.
  const char* GetString() const;

  void SetUndefined();
  void SetNull();
  void SetBoolean(bool value);
  void SetNumber(double value);
  /// A plain string over the caller's text (not copied).
  void SetString(const char* text);
  /// A managed string: the kit keeps its own copy of the text.
  void SetOwnedString(const char* text);

  // The object interface: these act on the movie the value belongs to, and fail (false)
  // for values of other kinds or of a movie that has gone.
  bool Invoke(const char* method, Value* result, const Value* args, uint32_t count) const;
  bool GetMember(const char* name, Value* out) const;
  bool SetMember(const char* name, const Value& value) const;
  bool GotoAndStop(const char* label) const;
  bool GotoAndStop(uint32_t frame) const;
  bool GotoAndPlay(const char* label) const;
  bool GotoAndPlay(uint32_t frame) const;

  /// The movie path of an object, array or display object ("" otherwise).
  const char* ObjectPath() const;
  /// The node that a managed value holds, or null.
  ValueNode* Node() const { return IsManaged() ? data_.node : nullptr; }
  /// Makes a managed value of the kind over the node, adding a reference of its own.
  void SetNode(Kind kind, ValueNode* node);

 private:
  void Release();
  void CopyFrom(const Value& other);
  MovieView* OwnerView() const;

  ViewLink* objectInterface_ = nullptr;
  uint32_t type_ = kUndefined;
  uint32_t pad_ = 0;
  union {
    bool boolean;
    double number;
    const char* text;
    ValueNode* node;
    void* pointer;
  } data_;
};

}  // namespace flashkit
