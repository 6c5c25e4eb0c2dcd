// Script bridge nodes: read a script member of an instance's script object, write one, or
// call one of its functions with up to two arguments and take the result.
//
//   519 AGScriptGetVarNode        in: 0 go, 1 instance (+0), 2 member name (+4)
//                                 out: 0 done, 1 value, 2 true, 3 false
//   520 AGScriptSetVarNode        in: 0 go, 1 instance (+0), 2 member name (+4), 3 value
//                                 out: 0 done
//   521 AGScriptCallFunctionNode  in: 0 go, 1 instance (+0), 2 function name (+4), 3 and 4 arguments
//                                 out: 0 done, 1 failed, 2 result

#include <cctype>
#include <cstring>

#include "engine/core/symbols/Symbol.h"
#include "engine/script/ScriptComponent.h"
#include "engine/script/ScriptComponentServices.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "game/actiongraph/nodes/NodeSupport.h"

namespace zyn::nodes {

namespace bridge {

// Script value kinds the nodes carry (the low four bits of a member's or parameter's type).
constexpr uint32_t kScriptNone = 0;
constexpr uint32_t kScriptBool = 1;
constexpr uint32_t kScriptInt = 2;
constexpr uint32_t kScriptFloat = 3;
constexpr uint32_t kScriptString = 4;
constexpr uint32_t kMostParameters = 2;

// A result slot: room for any value kind a function of up to kScriptString returns.
struct ResultSlot {
  uint32_t words[2];
};

ScriptObject* ScriptOf(const Instance* instance) {
  const ScriptComponent* script = instance != nullptr ? GetScriptComponent(*instance) : nullptr;
  return script != nullptr ? script->Object() : nullptr;
}

// The first word of the variant converted to a script kind (bool, int, float).
uint32_t NumberWord(const AGValue& variant, uint32_t scriptKind) {
  uint32_t word = 0;
  switch (scriptKind) {
    case kScriptBool: {
      uint8_t byte = 0;
      ConvertAGValue(&variant, AGValue::kVariant, &byte, AGValue::kBool);
      word = byte;
      break;
    }
    case kScriptInt: ConvertAGValue(&variant, AGValue::kVariant, &word, AGValue::kInt); break;
    case kScriptFloat: ConvertAGValue(&variant, AGValue::kVariant, &word, AGValue::kFloat); break;
    default: break;
  }
  return word;
}

// A script-heap copy of the variant's text form (its text when it holds a string, else the
// converted form); freed by whoever receives it.
char* TextCopy(const AGValue& variant, bool onlyStrings) {
  if (onlyStrings) {
    const char* text = variant.kind == AGValue::kString && variant.string != nullptr ? variant.string->Text() : nullptr;
    return CopyScriptString(text != nullptr ? text : "");
  }
  AGRCString* converted = nullptr;
  ConvertAGValue(&variant, AGValue::kVariant, &converted, AGValue::kString);
  char* copy = CopyScriptString(converted != nullptr && converted->Text() != nullptr ? converted->Text() : "");
  AssignCounted(converted, nullptr);
  return copy;
}

}  // namespace bridge

// What the three nodes share: the instance on input 1 and the name on input 2.
class AGScriptBridgeNode : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGScriptBridgeNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, uint32_t inputs, uint32_t outputs)
      : ActionGraphNode(graph, typeId, inputs, outputs) {
    BindSignalInput(0);
    BindUnsignedInput(1, &instance_.introId, Read<uint32_t>(data, 0));
    const char* name = Ptr32<const char>::FromWord(Read<uint32_t>(data, 4)).Get();
    BindStringInput(2, &name_, graph.blockUnderConstruction.HoldsText(name) ? name : "");
  }

 protected:
  // The script object to act on when the activation asks for it (reason 2 with input 0), or
  // null; `instance` tells whether the instance itself was found.
  ScriptObject* Target(uint32_t reason, bool* instance) {
    if (Written(*this, 1)) instance_.cached = {0, 0};
    const Instance* found = Resolve(*this, instance_);
    *instance = found != nullptr && reason == kActivateInputWritten && Written(*this, 0);
    return *instance ? bridge::ScriptOf(found) : nullptr;
  }
  const char* Name() const { return name_ != nullptr && name_->Text() != nullptr ? name_->Text() : ""; }

  AGInstanceRef instance_;
  AGRCString* name_ = nullptr;
};

class AGScriptGetVarNode final : public AGScriptBridgeNode {
 public:
  AGScriptGetVarNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : AGScriptBridgeNode(graph, typeId, data, 3, 4) {}

  void Activate(uint32_t reason, uintptr_t) override {
    bool found = false;
    ScriptObject* object = Target(reason, &found);
    if (object == nullptr) return;
    ScriptTaggedValue member = object->GetMemberValue(Name());
    AGValue value;
    bool send = true;
    switch (member.tag) {
      case ScriptTaggedValue::kBool:
        value = AGValue::Bool(member.word != 0);
        Signal(*this, member.word != 0 ? 2 : 3);
        break;
      case ScriptTaggedValue::kInt: value = AGValue::Int(static_cast<int32_t>(member.word)); break;
      case ScriptTaggedValue::kFloat:
        value.kind = AGValue::kFloat;
        value.words[0] = static_cast<uint32_t>(member.word);
        break;
      case ScriptTaggedValue::kString: value = AGValue::String(member.text != nullptr ? member.text : ""); break;
      case ScriptTaggedValue::kObject: {
        // An instance's object gives its intro id; another class or an empty reference sends
        // nothing on the value output, and done still follows.
        const Instance* referenced = IsInstanceMember(*object) ? InstanceOfObjectWord(static_cast<uint32_t>(member.word)) : nullptr;
        if (referenced != nullptr) value = AGValue::Unsigned(referenced->uniqueId);
        else send = false;
        break;
      }
      default: return;  // no such member, or a kind the node does not carry
    }
    if (member.text != nullptr) ScriptFree(member.text);
    if (send) SendValue(*this, 1, value);
    value.Release();
    Signal(*this, 0);
  }

 private:
  // True when the named member is declared as an object of the instance class (or derived).
  bool IsInstanceMember(const ScriptObject& object) const {
    const MemberDescriptor* member = object.Type()->FindMemberByName(Name());
    const ScriptType* declared = member != nullptr ? member->type.ReferencedType() : nullptr;
    return declared != nullptr && ScriptType::IsLive(declared) &&
           declared->IsA(GetScriptComponentServices().InstanceBaseClass());
  }
};

class AGScriptSetVarNode final : public AGScriptBridgeNode {
 public:
  AGScriptSetVarNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : AGScriptBridgeNode(graph, typeId, data, 4, 1) {
    BindVariantInput(3, &value_);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    bool found = false;
    ScriptObject* object = Target(reason, &found);
    if (object == nullptr) return;
    ScriptTaggedValue current = object->GetMemberValue(Name());
    if (current.text != nullptr) ScriptFree(current.text);
    ScriptTaggedValue written;
    written.tag = current.tag;
    switch (current.tag) {
      case ScriptTaggedValue::kBool: written.word = bridge::NumberWord(value_, bridge::kScriptBool); break;
      case ScriptTaggedValue::kInt: written.word = bridge::NumberWord(value_, bridge::kScriptInt); break;
      case ScriptTaggedValue::kFloat: written.word = bridge::NumberWord(value_, bridge::kScriptFloat); break;
      case ScriptTaggedValue::kString: written.text = bridge::TextCopy(value_, false); break;
      default: return;  // left alone: no such member, or a kind the node does not write
    }
    object->SetMemberValue(Name(), written);
    Signal(*this, 0);
  }

 private:
  AGValue value_;
};

class AGScriptCallFunctionNode final : public AGScriptBridgeNode {
 public:
  AGScriptCallFunctionNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : AGScriptBridgeNode(graph, typeId, data, 5, 3) {
    BindVariantInput(3, &arguments_[0]);
    BindVariantInput(4, &arguments_[1]);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    bool found = false;
    ScriptObject* object = Target(reason, &found);
    if (!found) return;
    if (object == nullptr) {
      Signal(*this, 1);
      return;
    }
    const MethodRecord* method = FindFunction(*object);
    if (method == nullptr) return;
    const SignatureRecord& signature = *method->signature;
    const auto resultKind = static_cast<uint32_t>(signature.result.Kind());
    if (resultKind > bridge::kScriptString || signature.arguments.Count() > bridge::kMostParameters) {
      Signal(*this, 1);
      return;
    }
    uint32_t words[bridge::kMostParameters] = {0, 0};
    char* texts[bridge::kMostParameters] = {nullptr, nullptr};
    const uint32_t count = signature.arguments.Count();
    bool supported = true;
    for (uint32_t i = 0; i < count && supported; ++i) {
      const auto kind = static_cast<uint32_t>(signature.arguments[i].type.Kind());
      if (kind == bridge::kScriptNone) continue;
      if (kind == bridge::kScriptString) {
        texts[i] = bridge::TextCopy(arguments_[i], true);
        words[i] = Ptr32<char>(texts[i]).Word();
      } else if (kind <= bridge::kScriptFloat) {
        words[i] = bridge::NumberWord(arguments_[i], kind);
      } else {
        supported = false;
      }
    }
    if (supported) Call(*object, *method, resultKind, count, words);
    else Signal(*this, 1);
    for (char* text : texts)
      if (text != nullptr) ScriptFree(text);
  }

 private:
  // Lower-cases the name in place (every holder of the shared string sees it), interns it and
  // looks it up along the object's class and its bases.
  const MethodRecord* FindFunction(const ScriptObject& object) {
    if (name_ == nullptr || name_->Text() == nullptr) return nullptr;
    for (char* c = const_cast<char*>(name_->Text()); *c != 0; ++c) *c = static_cast<char>(tolower(static_cast<unsigned char>(*c)));
    Symbol symbol;
    Symbol::FromName(symbol, name_->Text(), true);
    return symbol.Id() != 0 ? object.Type()->FindMethod(symbol.Id()) : nullptr;
  }

  void Call(ScriptObject& object, const MethodRecord& method, uint32_t resultKind, uint32_t count,
            const uint32_t* words) {
    // The slot is cleared first and lives in the game heap: a function that waits before
    // returning leaves it 0 here and writes it later, so it is freed only when the call
    // finished inside (no context was left behind).
    auto* slot = static_cast<bridge::ResultSlot*>(ScriptAlloc(sizeof(bridge::ResultSlot)));
    if (slot == nullptr) return;
    memset(slot, 0, sizeof *slot);
    const uint32_t contextsBefore = object.ContextCount();
    object.CallMethod(&method, count, words, slot);
    const bool waiting = object.ContextCount() > contextsBefore;
    AGValue result;
    switch (resultKind) {
      case bridge::kScriptBool: result = AGValue::Bool((slot->words[0] & 0xFF) != 0); break;
      case bridge::kScriptInt: result = AGValue::Int(static_cast<int32_t>(slot->words[0])); break;
      case bridge::kScriptFloat:
        result.kind = AGValue::kFloat;
        result.words[0] = slot->words[0];
        break;
      case bridge::kScriptString: {
        const char* text = Ptr32<const char>::FromWord(slot->words[0]).Get();
        result = AGValue::String(text != nullptr ? text : "");
        if (!waiting && text != nullptr) ScriptFree(const_cast<char*>(text));
        break;
      }
      default: break;
    }
    if (resultKind != bridge::kScriptNone) SendValue(*this, 2, result);
    result.Release();
    if (!waiting) ScriptFree(slot);
    Signal(*this, 0);
  }

  AGValue arguments_[bridge::kMostParameters];
};

namespace {

const int32_t kScriptBridgeRegistered[] = {
    Add<AGScriptGetVarNode>(519),
    Add<AGScriptSetVarNode>(520),
    Add<AGScriptCallFunctionNode>(521),
};

}  // namespace

}  // namespace zyn::nodes
