/*
 * Turns the classes of one parsed definition file into C++ text: headers declaring an object part
 * and a class object for each class, and one source defining them. A single-use emitter appends
 * declarations to one string stream and definitions to another, and gathers the source's includes
 * in a set beside them. Declarations and definitions come from separate passes that agree because
 * they ask the same predicates and sort through the same helpers. Dataset indices and class ids
 * follow from order alone, so changing a sort changes the numbers in the emitted code.
 */
#include "tools/ddlgen/DdlClassEmitter.h"

#include <algorithm>
#include <sstream>

#include "tools/ddlgen/DdlParser.h"
#include "tools/ddlgen/DdlTypeNames.h"

namespace vallorn::ddlgen {
namespace {

/// A dataset member with the index its class gives it.
struct IndexedMember {
  // Points into the parsed file, which must stay in place while the emitter runs.
  const DdlMember* member;
  // The member's type as resolved by name; the code below dereferences it without a test, so a
  // member's type has to be one that resolves to a dataset.
  const DdlType* dataset;
  // Counted from 1 over the whole chain of bases.
  uint32_t index;
};

// Good for one run: Run moves the result out and leaves both streams filled, so a second call
// would not start from a clean state. It keeps references to its arguments and copies neither.
class ClassEmitter {
 public:
  ClassEmitter(const DdlFile& file, const std::vector<DdlFile>& known)
      : file_(file), known_(known), names_(file, known) {}

  // Builds the shared header, then the headers of classes over a base of the same file, then the
  // source. A file without classes yields empty sources, with no declarations object either.
  DdlClassSources Run() {
    if (file_.classes.empty()) return {};
    // The game's class of a base must be complete before the generated part of the class
    // over it, and that game class includes the base's header: a class over one of the same
    // file gets a header of its own, which includes the base's game class.
    std::vector<const DdlClass*> outer;
    std::vector<const DdlClass*> inner;
    // With A over the kit's root, B over A and C over B in one file, A goes to the shared header
    // while B and C each get their own. The test looks at the direct base alone, which is enough
    // since C's base B is in the file too.
    for (const DdlClass& type : file_.classes) (BaseInSameFile(type) ? inner : outer).push_back(&type);
    EmitHeaderTop(outer);
    for (const DdlClass* type : outer) EmitObjectPart(*type);
    for (const DdlClass* type : outer) EmitClassObject(*type);
    h_ << "/// The file's declarations object: its Init builds the class objects with their ids.\n";
    h_ << "class " << file_.name << "_DDLDeclarations final : public DDLDeclarations {\n public:\n";
    h_ << "  " << file_.name << "_DDLDeclarations() : DDLDeclarations(0) {}\n";
    h_ << "  void Init() override;\n};\n\n";
    h_ << "}  // namespace Corvane\n";
    // Has to be taken before the loop below, which empties the same stream for each header of its
    // own.
    sources_.header = h_.str();
    for (const DdlClass* type : inner) {
      // Drops the text of the previous header, so that each own header holds one class and nothing
      // of the shared one.
      h_.str("");
      EmitHeaderTop({type});
      EmitObjectPart(*type);
      EmitClassObject(*type);
      h_ << "}  // namespace Corvane\n";
      sources_.ownHeaders.push_back({ClassHeaderName(file_, *type), h_.str()});
      sources_.sourceIncludes.insert(std::string(kGeneratedFolder) + ClassHeaderName(file_, *type));
    }

    // Definitions follow the file's order, with no split into two groups: the source's includes
    // are handed over as a set apart from its text, so they can still grow while definitions are
    // being written.
    for (const DdlClass& type : file_.classes) {
      sources_.sourceIncludes.insert(names_.GameHeader(type.name));
      EmitObjectOperations(type);
      EmitClassOperations(type);
    }
    EmitInit();
    for (const char* include :
         {"game/net/wire/GeneratedCalls.h", "net/kit/errors/LastError.h", "net/kit/errors/ResultCodes.h",
          "net/kit/log/MethodIDGenerator.h", "net/objects/DOOperations.h", "net/objects/ObjectErrors.h",
          "net/objects/RMCReturn.h", "net/objects/UpdateProtocol.h", "net/objects/builtin/SessionTimeHooks.h"})
      sources_.sourceIncludes.insert(include);
    // The conditional includes mirror what the emitters write: LegacyUpdateProtocol for
    // extrapolated datasets, DOCore for the Create of a class with a given id, and the algorithm
    // header for the std::all_of with which stubs write arrays. A new use in emitted text needs
    // its include here.
    if (std::any_of(file_.classes.begin(), file_.classes.end(), [&](const DdlClass& type) { return Extrapolates(type); }))
      sources_.sourceIncludes.insert("game/net/extrapolation/LegacyUpdateProtocol.h");
    if (std::any_of(file_.classes.begin(), file_.classes.end(),
                    [](const DdlClass& type) { return type.HasProperty("givenid"); }))
      sources_.sourceIncludes.insert("net/objects/DOCore.h");
    if (std::any_of(file_.classes.begin(), file_.classes.end(), [](const DdlClass& type) { return HasArrays(type); }))
      sources_.sourceIncludes.insert("<algorithm>");
    sources_.source = c_.str();
    // The move is spelled out because a member, unlike a local variable, is copied when returned
    // by name.
    return std::move(sources_);
  }

 private:
  // --- What a class is made of ---

  bool BaseInSameFile(const DdlClass& type) const {
    return std::any_of(file_.classes.begin(), file_.classes.end(),
                       [&](const DdlClass& other) { return other.name == type.base; });
  }
  const DdlClass* Base(const DdlClass& type) const {
    // Null marks a class directly over the kit's root and ends the walk up the chain; other bases
    // are looked for in this file and the known ones.
    return type.base == DdlClass::kKitRoot ? nullptr : FindClass(file_, known_, type.base);
  }
  /// The datasets of the class's bases, whose indices its own follow.
  uint32_t InheritedDataSets(const DdlClass& type) const {
    const DdlClass* base = Base(type);
    // Adds up the chain from the root down. If A over the root has 2 datasets and B over A has 3,
    // a class over B gets 0 + 2 + 3 = 5, and its own first index is 6. The recursion relies on the
    // bases leading to the root.
    return base == nullptr ? 0 : InheritedDataSets(*base) + static_cast<uint32_t>(base->datasets.size());
  }
  /// Own datasets in index order: ASCII order of the member names, after the base's.
  std::vector<IndexedMember> DataSets(const DdlClass& type) const {
    std::vector<const DdlMember*> members;
    for (const DdlMember& member : type.datasets) members.push_back(&member);
    // Sorts pointers, so the definition keeps its own order. Comparison is by byte: a name
    // starting with Z comes before one starting with a.
    std::sort(members.begin(), members.end(), [](const DdlMember* a, const DdlMember* b) { return a->name < b->name; });
    std::vector<IndexedMember> indexed;
    uint32_t index = InheritedDataSets(type);
    // The increment comes before the use. With 2 inherited datasets, members written as pos and hp
    // become hp with index 3 and pos with index 4. Renaming a member can therefore renumber its
    // neighbours, and adding one to a base shifts the indices of classes over it.
    for (const DdlMember* member : members)
      indexed.push_back({member, names_.Find(member->type, DdlKind::kDataSet).type, ++index});
    return indexed;
  }
  // Returns pointers into the caller's vector, so it must be given one that outlives the result,
  // such as a list of the parsed class.
  static std::vector<const DdlMethod*> Sorted(const std::vector<DdlMethod>& methods) {
    std::vector<const DdlMethod*> sorted;
    for (const DdlMethod& method : methods) sorted.push_back(&method);
    std::sort(sorted.begin(), sorted.end(), [](const DdlMethod* a, const DdlMethod* b) { return a->name < b->name; });
    return sorted;
  }
  /// Every method whose id the class object keeps: its actions, then its remote methods,
  /// each in ASCII order, as they are registered and tested.
  static std::vector<const DdlMethod*> MethodsInIdOrder(const DdlClass& type) {
    // The two lists are joined and not merged: actions Stop and Fire with a remote method Ask give
    // Fire, Stop, Ask.
    std::vector<const DdlMethod*> methods = Sorted(type.actions);
    for (const DdlMethod* method : Sorted(type.rmcs)) methods.push_back(method);
    return methods;
  }

  static std::string ObjectPart(const DdlClass& type) { return "_DO_" + type.name; }
  static std::string ClassObject(const DdlClass& type) { return "_DOC_" + type.name; }
  static std::string GameClass(const std::string& name) { return kGameNamespace + name; }
  std::string BaseGameClass(const DdlClass& type) const {
    // The generated part derives from the base's game class and not from the base's generated
    // part, so B over A inherits through _DO_B, A, _DO_A, and B also gets what the game wrote in
    // A.
    return type.base == DdlClass::kKitRoot ? "RootDO" : GameClass(type.base);
  }
  // Has no special case for the kit's root: its name is prefixed like any other, and the result
  // has to be the class object that the kit's root header declares.
  std::string BaseClassObject(const DdlClass& type) const { return "_DOC_" + type.base; }
  static std::string IdMember(const DdlMethod& method) { return "id" + method.name + "_"; }
  static bool HasContainers(const DdlType& dataset) {
    return std::any_of(dataset.fields.begin(), dataset.fields.end(),
                       [](const DdlField& field) { return IsContainerType(field.type); });
  }
  /// Whether an operation hook has anything of the class's own to do: a game dataset's
  /// hooks, or containers to fix up after a change of master.
  bool Extrapolates(const DdlClass& type) const {
    // Looks at the class's own datasets only; those of a base are served by the code generated for
    // the base, to which the emitted methods pass on.
    const std::vector<IndexedMember> members = DataSets(type);
    return std::any_of(members.begin(), members.end(),
                       [](const IndexedMember& member) { return DdlTypeNames::IsExtrapolated(*member.dataset); });
  }
  // Must accept a class exactly when EmitOperationHook finds a dataset to write for, as it decides
  // both the declaration and the definition of the hook. A concrete dataset without containers
  // that is not extrapolated does not count.
  bool HooksDataSets(const DdlClass& type) const {
    const std::vector<IndexedMember> members = DataSets(type);
    return std::any_of(members.begin(), members.end(), [](const IndexedMember& member) {
      return !member.dataset->HasProperty("concrete") || HasContainers(*member.dataset) ||
             DdlTypeNames::IsExtrapolated(*member.dataset);
    });
  }
  static bool HasArrays(const DdlClass& type) {
    // Remote methods alone are searched, since they are the ones that get stubs.
    return std::any_of(type.rmcs.begin(), type.rmcs.end(), [](const DdlMethod& method) {
      return std::any_of(method.parameters.begin(), method.parameters.end(),
                         [](const DdlField& parameter) { return parameter.arrayLength != 0; });
    });
  }
  /// A parameter's value type: a fixed array of scalars is a std::array.
  std::string ValueType(const DdlField& parameter) const {
    const std::string type = names_.CallType(parameter.type);
    // A length of 0 means a plain parameter. A length of 4 gives a std::array of four elements of
    // the type's call form.
    if (parameter.arrayLength == 0) return type;
    return "std::array<" + type + ", " + std::to_string(parameter.arrayLength) + ">";
  }
  /// A parameter as the stub takes it: small values by value, the rest by reference.
  std::string ParameterType(const DdlField& parameter) const {
    const std::string type = ValueType(parameter);
    // Arrays are settled first, because their element type is a scalar and would pass the by-value
    // test below. A string counts as a scalar too, and is excluded by name so that it goes by
    // reference.
    if (parameter.arrayLength != 0) return "const " + type + "&";
    return IsScalarType(parameter.type) && parameter.type != "string" ? type : "const " + type + "&";
  }

  // --- The header ---

  void EmitHeaderTop(const std::vector<const DdlClass*>& classes) {
    h_ << "#pragma once\n";
    h_ << "// Generated by vallorn-ddlgen from " << file_.name << ".ddl: edit the definition, not this file.\n";
    h_ << "// The classes of duplicated objects; the game's class K over _DO_K is in " << file_.gameFolder
       << "/K.h.\n\n";
    // A set keeps one copy of each path and a fixed order, so the same definition gives the same
    // text whatever the order in which headers were found. Entries in angle brackets sort before
    // those starting with a letter.
    std::set<std::string> includes = {std::string(kGeneratedFolder) + file_.name + "_DDL.h",
                                      "net/objects/DDLDeclarations.h", "net/objects/DOClassTemplate.h",
                                      "net/kit/objects/DOHandle.h", "net/kit/streams/ByteStream.h",
                                      "net/kit/time/Time.h"};
    for (const DdlClass* each : classes) {
      const DdlClass& type = *each;
      // The base has to be a complete type for the generated class to derive from it, so its
      // header is included; a forward declaration would not do.
      if (type.base == DdlClass::kKitRoot) {
        includes.insert("net/objects/builtin/RootDOClass.h");
      } else {
        includes.insert(names_.GameHeader(type.base));
      }
      if (type.HasProperty("wellknown")) includes.insert("net/kit/objects/WellKnownDOHandle.h");
      if (Extrapolates(type)) includes.insert("game/net/extrapolation/EDataSetTemplate.h");
      if (!type.rmcs.empty()) includes.insert("net/objects/protocol/RMCContext.h");
      if (HasArrays(type)) includes.insert("<array>");
      for (const DdlMember& member : type.datasets) {
        const std::string header = names_.HeaderOf(member.type);
        if (header != std::string(kGeneratedFolder) + file_.name + "_DDL.h") includes.insert(header);
      }
      // Only the class's own methods are walked. Types used by a base's methods arrive with the
      // base's header.
      for (const DdlMethod* method : MethodsInIdOrder(type))
        for (const DdlField& parameter : method->parameters) AddTypeHeader(includes, parameter.type);
      for (const DdlMethod& method : type.rmcs)
        if (!method.returnType.empty()) AddTypeHeader(includes, method.returnType);
    }
    h_ << "#include <cstdint>\n\n";
    for (const std::string& include : includes)
      h_ << "#include " << (include.front() == '<' ? include : "\"" + include + "\"") << "\n";
    // Game classes are merely declared here, because each derives from an object part in this
    // header and so cannot be complete before it. The namespace is spelled out, while GameClass
    // takes it from kGameNamespace; the two have to agree for these to be the classes named below.
    h_ << "\nnamespace zyn {\n";
    for (const DdlClass* type : classes) h_ << "class " << type->name << ";\n";
    h_ << "}  // namespace zyn\n\nnamespace Corvane {\n\n";
    h_ << "class CallMethodOperation;\nclass DOOperation;\nclass RMCReturn;\n\n";
  }

  void AddTypeHeader(std::set<std::string>& includes, const std::string& type) const {
    if (IsContainerType(type)) includes.insert("game/net/wire/MemberContainer.h");
    // A call's byte queue is the kit's own qBuffer.
    const std::string header = type == kByteQueueType ? "net/kit/streams/qBuffer.h" : names_.HeaderOf(type);
    // An empty header name means that the type needs no include; the file's own header is already
    // in the starting set.
    if (!header.empty() && header != std::string(kGeneratedFolder) + file_.name + "_DDL.h") includes.insert(header);
  }

  // Declares the class that the game's class derives from. What is declared here under a condition
  // is defined in EmitObjectOperations under the same one, so the two must be changed together.
  void EmitObjectPart(const DdlClass& type) {
    const std::string part = ObjectPart(type);
    h_ << "class " << part << " : public " << BaseGameClass(type) << " {\n public:\n";
    h_ << "  /// The class id the file's initialisation gave (0 before it ran).\n";
    h_ << "  static uint32_t StaticClassId() { return s_classId; }\n";
    // Both forms of Create take one uint32_t, so giving a class this property or taking it away
    // leaves its callers compiling while the argument changes from a timeout to an object id, or
    // back.
    if (type.HasProperty("givenid")) {
      h_ << "  /// A new master object of the class with the caller's object id, the local station as\n";
      h_ << "  /// its master. Null when an object of that handle exists already.\n";
      h_ << "  static " << GameClass(type.name) << "* Create(uint32_t objectId);\n";
    } else {
      h_ << "  /// A new master object of the class; the time bounds the wait for its object id\n";
      h_ << "  /// (callers pass -1). Null when none could be made.\n";
      h_ << "  static " << GameClass(type.name) << "* Create(uint32_t timeoutMs);\n";
    }
    if (type.HasProperty("wellknown")) {
      h_ << "  /// The class's well-known handle record, registered by the file's initialisation.\n";
      h_ << "  static WellKnownDOHandle& GetWellKnownHandle();\n";
      h_ << "  /// The object of the record's fixed handle; null with 0xE0030007 for a record of\n";
      h_ << "  /// another class, with 0xE003000D when it was made already.\n";
      h_ << "  static " << GameClass(type.name) << "* CreateWellKnown(WellKnownDOHandle& entry);\n";
    }
    // Needed on the lowest game class alone, as the classes over it inherit both overrides.
    if (type.HasProperty("game_root")) {
      h_ << "  /// Every game object belongs to the session's space and is none of the kit's own.\n";
      h_ << "  bool BelongsToSessionSpace() override { return true; }\n";
      h_ << "  bool IsACoreDO() override { return false; }\n";
    }
    // Without this declaration the base's hook is simply inherited, which is enough for a class
    // with nothing of its own to do.
    if (HooksDataSets(type)) {
      h_ << "  /// The datasets' hooks around an operation that concerns them; after a change of master\n";
      h_ << "  /// their containers forget their journals, so the next write is whole. Then the base's.\n";
      h_ << "  void DataSetOperationHook(DOOperation& operation, uint32_t phase) override;\n";
    }
    for (const DdlMethod* method : Sorted(type.rmcs)) {
      // A method without a stub still has an id, a dispatch branch and a reader for its answer; it
      // merely lacks the generated function that calls it.
      if (!method->stub) continue;
      h_ << "  /// Calls \"" << method->name << "\" on this object through the context; its answer to the call.\n";
      if (!method->returnType.empty()) h_ << "  /// The result goes to `result` (null: read and dropped).\n";
      h_ << "  bool " << method->name << "(RMCContext& context";
      for (const DdlField& parameter : method->parameters) h_ << ", " << ParameterType(parameter) << " " << parameter.name;
      if (!method->returnType.empty()) h_ << ", " << names_.MemberType(method->returnType) << "* result";
      h_ << ");\n";
    }
    if (!type.datasets.empty()) h_ << "\n";
    // Members are declared in index order, which is therefore also the order in which they are
    // constructed, whatever the definition's order was.
    for (const IndexedMember& member : DataSets(type))
      h_ << "  " << DdlTypeNames::MemberClass(*member.dataset) << " " << member.member->name << ";\n";
    h_ << "\n protected:\n  " << part << "();\n\n private:\n";
    // Init writes the private class id, hence the friend.
    h_ << "  friend class " << file_.name << "_DDLDeclarations;\n";
    h_ << "  static uint32_t s_classId;\n};\n\n";
  }

  // Declares overrides only for what the class itself has. Where it has no datasets, actions or
  // remote methods, the base class object's versions are inherited. EmitClassOperations repeats
  // the same three conditions for the definitions.
  void EmitClassObject(const DdlClass& type) {
    const std::string object = ClassObject(type);
    const bool datasets = !type.datasets.empty();
    h_ << "class " << object << " : public DOClassTemplate<" << GameClass(type.name) << ", " << BaseClassObject(type)
       << "> {\n public:\n";
    h_ << "  /// Registers the names of the class's actions and remote methods.\n";
    h_ << "  explicit " << object << "(uint32_t classId);\n";
    h_ << "  const char16_t* GetClassName() const override { return u\"" << type.name << "\"; }\n";
    h_ << "  bool IsAKindOf(uint32_t classId) const override;\n";
    if (datasets) {
      h_ << "  /// Phase 0: the datasets' protocols and filters (and the counters of those that count\n";
      h_ << "  /// their updates); phase 1: those counters go. The base's first.\n";
      h_ << "  void RegisterUpdateProtocols(uint32_t phase) override;\n";
      h_ << "  void WriteAllDataSets(DuplicatedObject& object, DOHandle station, ByteStream& stream) override;\n";
      h_ << "  void ReadAllDataSets(DuplicatedObject& object, ByteStream& stream) override;\n";
      h_ << "  /// False for a refused message (nothing applied) and for an index no class of the chain has.\n";
      h_ << "  bool ReadDataSet(DuplicatedObject& object, ByteStream& stream, uint8_t index) override;\n";
      h_ << "  bool UpdateDataSets(DuplicatedObject& object, DataSet* dataset, Time time) override;\n";
      h_ << "  /// An extrapolated dataset's fields take its model's values at the time (all of them\n";
      h_ << "  /// for null, then the base's); plain datasets have nothing to refresh: false.\n";
      h_ << "  bool RefreshDataSets(DuplicatedObject& object, DataSet* dataset, Time time) override;\n";
      h_ << "  const char16_t* GetDataSetName(uint8_t index) const override;\n";
      h_ << "  bool TraceMember(DuplicatedObject& object, const char16_t* member, const char16_t* field,\n";
      h_ << "                   String& text) override;\n";
    }
    if (!type.actions.empty()) {
      h_ << "  /// False for an action whose arguments are cut short or refused.\n";
      h_ << "  bool ExecuteAction(DuplicatedObject& object, uint16_t methodId, ByteStream& stream) override;\n";
    }
    if (!type.rmcs.empty()) {
      h_ << "  /// Arguments cut short or refused answer ErrorInvalidParameters; the game method is not called.\n";
      h_ << "  void DispatchRMCCall(CallMethodOperation& call) override;\n";
      h_ << "  /// False for an answer cut short.\n";
      h_ << "  bool ReadRMCReturn(RMCReturn& call) override;\n";
    }
    const std::vector<const DdlMethod*> methods = MethodsInIdOrder(type);
    for (const DdlMethod* method : methods)
      h_ << "  uint16_t Get" << method->name << "ID() const { return " << IdMember(*method) << "; }\n";
    // Leaves the label out when no private member would follow it.
    if (datasets || !methods.empty()) h_ << "\n private:\n";
    if (datasets) {
      h_ << "  /// Every dataset in index order, then the base's (a whole object's update): kept out of\n";
      h_ << "  /// UpdateDataSets, whose one-dataset path (every frame) then saves only the registers it uses.\n";
      h_ << "  [[gnu::noinline, gnu::cold]] bool UpdateAllDataSets(DuplicatedObject& object, Time time);\n";
    }
    // Members are initialised in the order of these declarations, whatever the order of the
    // constructor's list. Both are written from MethodsInIdOrder, so names are registered in the
    // order the constructor shows.
    for (const DdlMethod* method : methods) h_ << "  uint16_t " << IdMember(*method) << ";\n";
    h_ << "};\n\n";
  }

  // --- The object part's operations ---

  void EmitObjectOperations(const DdlClass& type) {
    const std::string part = ObjectPart(type);
    const std::string game = GameClass(type.name);
    c_ << "\n// --- " << type.name << " ---\n\n";
    c_ << "uint32_t " << part << "::s_classId = 0;\n\n";
    // Constructors run from the base up, so for B over A the id is first set to A's and then to
    // B's, which stays. Code in A's own constructor sees A's id still.
    c_ << part << "::" << part << "() { SetClassId(s_classId); }\n\n";
    if (type.HasProperty("givenid")) {
      c_ << game << "* " << part << "::Create(uint32_t objectId) {\n";
      // The downcast holds because the object was made for this class's id; a null result stays
      // null through it.
      c_ << "  return static_cast<" << game
         << "*>(DuplicatedObject::CreateWithID(DOCore::GetLocalStation(), s_classId, objectId));\n}\n\n";
    } else {
      c_ << game << "* " << part << "::Create(uint32_t timeoutMs) {\n";
      c_ << "  return static_cast<" << game << "*>(DuplicatedObject::Create(s_classId, timeoutMs));\n}\n\n";
    }
    if (type.HasProperty("wellknown")) {
      c_ << "WellKnownDOHandle& " << part << "::GetWellKnownHandle() {\n";
      // A local static is built on first use, so the record exists when Init registers it, without
      // depending on the order in which other static objects are built.
      c_ << "  static WellKnownDOHandle entry;\n  return entry;\n}\n\n";
      c_ << game << "* " << part << "::CreateWellKnown(WellKnownDOHandle& entry) {\n";
      // The test for 0 comes first because, before Init has run, a record whose handle also has
      // class id 0 would otherwise pass as one of this class.
      c_ << "  if (s_classId == 0 || entry.GetHandle().GetClassId() != s_classId) {\n";
      c_ << "    SignalErrorCode(kErrorNotCreatedThroughClass);\n    return nullptr;\n  }\n";
      c_ << "  return static_cast<" << game << "*>(DuplicatedObject::CreateWellKnown(entry));\n}\n\n";
    }
    if (HooksDataSets(type)) EmitOperationHook(type);
    for (const DdlMethod* method : Sorted(type.rmcs))
      if (method->stub) EmitStub(type, *method);
  }

  void EmitOperationHook(const DdlClass& type) {
    c_ << "void " << ObjectPart(type) << "::DataSetOperationHook(DOOperation& operation, uint32_t phase) {\n";
    for (const IndexedMember& member : DataSets(type)) {
      const bool hooked = !member.dataset->HasProperty("concrete");
      const bool extrapolated = DdlTypeNames::IsExtrapolated(*member.dataset);
      // The counterpart of HooksDataSets: a dataset is skipped exactly where that predicate would
      // not count it.
      if (!hooked && !HasContainers(*member.dataset) && !extrapolated) continue;
      const std::string name = member.member->name;
      c_ << "  if (operation.ConcernsDataSet(" << member.index << ")) {\n";
      // For an extrapolated dataset with a before hook the housekeeping is emitted first, so the
      // game's hook sees the dataset after it.
      if (extrapolated) c_ << "    if (phase == kHookBefore) " << name << ".Housekeep(*this, operation);\n";
      if (hooked && member.dataset->HasProperty("before_hook"))
        c_ << "    if (phase == kHookBefore) " << name << ".BeforeOperation(operation);\n";
      if (hooked) c_ << "    if (phase == kHookAfter) " << name << ".AfterOperation(operation);\n";
      // Comes last in the dataset's block, so its after hook runs before the journals are dropped.
      if (HasContainers(*member.dataset)) {
        c_ << "    if (phase == kHookAfter && operation.GetID() == kOpChangeMasterStation) {\n";
        for (const DdlField& field : member.dataset->fields)
          if (IsContainerType(field.type)) c_ << "      " << name << "." << field.name << ".InvalidateJournal();\n";
        c_ << "    }\n";
      }
      c_ << "  }\n";
    }
    // Stands outside the tests on datasets, since the base checks the operation against its own
    // indices.
    c_ << "  " << BaseGameClass(type) << "::DataSetOperationHook(operation, phase);\n}\n\n";
  }

  // Writes the caller's side: prepare the call, register where the result goes, write the
  // arguments, then send. A call that cannot be prepared returns false before anything is written.
  void EmitStub(const DdlClass& type, const DdlMethod& method) {
    c_ << "bool " << ObjectPart(type) << "::" << method.name << "(RMCContext& context";
    for (const DdlField& parameter : method.parameters) c_ << ", " << ParameterType(parameter) << " " << parameter.name;
    if (!method.returnType.empty()) c_ << ", " << names_.MemberType(method.returnType) << "* result";
    c_ << ") {\n";
    c_ << "  if (!PrepareGeneratedCall(context, *this, u\"" << method.name << "\")) return false;\n";
    // The slot added here is the one that the emitted ReadRMCReturn fills as number 0, so it has
    // to be in place before the call is made.
    if (!method.returnType.empty()) c_ << "  context.AddReturnSlot(result);\n";
    if (!method.parameters.empty()) {
      c_ << "  ByteStream& out = *context.GetMessage();\n";
      // The writes are joined with &&, so after the first that fails the remaining arguments are
      // not written.
      c_ << "  const bool written = ";
      for (size_t i = 0; i < method.parameters.size(); ++i) {
        const DdlField& parameter = method.parameters[i];
        c_ << (i == 0 ? "" : " &&\n                       ");
        // Elements go out one after another without a count: the definition fixes the length, and
        // EmitReadParameters expects exactly that many.
        if (parameter.arrayLength != 0)
          c_ << "std::all_of(" << parameter.name << ".begin(), " << parameter.name << ".end(), [&](" << names_.CallType(parameter.type)
             << " element) { return " << names_.WriteCall(parameter.type, "element", "out", "true") << "; })";
        else
          c_ << names_.WriteCall(parameter.type, parameter.name, "out", "true");
      }
      c_ << ";\n";
      // The stub does not return here; the mark stays with the context, and the answer of Call is
      // still what the caller gets.
      c_ << "  if (!written) MarkArgumentsUnmarshallable(context, \"" << type.name << "::" << method.name << "\");\n";
    }
    c_ << "  return context.Call();\n}\n\n";
  }

  // --- The class object's operations ---

  void EmitClassOperations(const DdlClass& type) {
    const std::string object = ClassObject(type);
    const std::string base = BaseClassObject(type);
    c_ << object << "::" << object << "(uint32_t classId)\n    : DOClassTemplate(classId)";
    // Each name is registered once, when the class object is built, and the id it yields is kept
    // for the comparisons in the emitted methods.
    for (const DdlMethod* method : MethodsInIdOrder(type))
      c_ << ",\n      " << IdMember(*method) << "(MethodIDGenerator::Register(u\"" << method->name << "\"))";
    c_ << " {}\n\n";
    c_ << "bool " << object << "::IsAKindOf(uint32_t classId) const {\n";
    // Each class compares its own id and then asks its base, so B over A answers true for the ids
    // of both.
    c_ << "  return classId == " << ObjectPart(type) << "::StaticClassId() || " << base << "::IsAKindOf(classId);\n}\n\n";
    if (!type.datasets.empty()) EmitDataSetOperations(type);
    if (!type.actions.empty()) EmitExecuteAction(type);
    if (!type.rmcs.empty()) {
      EmitDispatch(type);
      EmitReadReturn(type);
    }
  }

  void EmitDataSetOperations(const DdlClass& type) {
    const std::string object = ClassObject(type);
    const std::string base = BaseClassObject(type);
    const std::string part = ObjectPart(type);
    const std::vector<IndexedMember> members = DataSets(type);

    c_ << "void " << object << "::RegisterUpdateProtocols(uint32_t phase) {\n";
    // Here the base goes first; the other emitted methods handle the class's own datasets and then
    // pass on to the base.
    c_ << "  " << base << "::RegisterUpdateProtocols(phase);\n";
    c_ << "  if (phase == kRegisterPhase) {\n";
    for (const IndexedMember& member : members) {
      const std::string used = DdlTypeNames::MemberClass(*member.dataset);
      c_ << "    {\n      DataSetDescriptor& descriptor = MakeDataSetDescriptor(" << member.index << ");\n";
      if (DdlTypeNames::IsExtrapolated(*member.dataset))
        c_ << "      descriptor.SetUpdateProtocol(new LegacyUpdateProtocol<" << used << ">());\n";
      else
        c_ << "      descriptor.SetUpdateProtocol(new BasicUpdateProtocol<" << used << ">(!" << used << "::kUnreliable));\n";
      // Walks the property list instead of testing for each name, so filters are added in the
      // order the definition gives its properties.
      for (const std::string& property : member.dataset->properties) {
        if (property == "upon_request_filter")
          c_ << "      descriptor.AddGlobalUpdateFilter(new UponRequestFilter<" << used << ">());\n";
        if (property == "update_perf_counter")
          c_ << "      descriptor.AddGlobalUpdateFilter(new UpdatePerfCounter<" << used << ">());\n";
        if (property == "constant") c_ << "      descriptor.AddGlobalUpdateFilter(new ConstFilter());\n";
      }
      c_ << "    }\n";
    }
    c_ << "  }\n";
    // Emitted after the phase test has closed, because the statistics need to follow the other
    // phase as well.
    for (const IndexedMember& member : members)
      if (member.dataset->HasProperty("update_perf_counter"))
        c_ << "  " << DdlTypeNames::MemberClass(*member.dataset) << "::Statistics().Follow(phase);\n";
    c_ << "}\n\n";

    c_ << "void " << object << "::WriteAllDataSets(DuplicatedObject& object, DOHandle station, ByteStream& stream) {\n";
    c_ << "  auto& k = static_cast<" << part << "&>(object);\n";
    // A whole object is written with the class's own datasets first: for own indices 3 and 4 over
    // a base's 1 and 2 the stream holds 3, 4, 1, 2. ReadAllDataSets has to keep this order.
    for (const IndexedMember& member : members)
      c_ << "  MakeDataSetDescriptor(" << member.index << ").WriteForStation(k, k." << member.member->name << ", "
         << member.index << ", stream, GetDataSetUpdateTime());\n";
    c_ << "  " << base << "::WriteAllDataSets(object, station, stream);\n}\n\n";

    c_ << "void " << object << "::ReadAllDataSets(DuplicatedObject& object, ByteStream& stream) {\n";
    c_ << "  auto& k = static_cast<" << part << "&>(object);\n";
    // The first dataset that fails to read ends the method, since those after it, the base's
    // included, follow it in the same stream.
    for (const IndexedMember& member : members)
      c_ << "  if (!MakeDataSetDescriptor(" << member.index << ").ReadWhole(k, k." << member.member->name << ", "
         << member.index << ", stream)) return;\n";
    c_ << "  " << base << "::ReadAllDataSets(object, stream);\n}\n\n";

    c_ << "bool " << object << "::ReadDataSet(DuplicatedObject& object, ByteStream& stream, uint8_t index) {\n";
    c_ << "  auto& k = static_cast<" << part << "&>(object);\n  switch (index) {\n";
    // Indices are distinct along the chain, so an index without a case here is left to the base.
    // The emitted parameter is a uint8_t, which limits a chain to indices up to 255.
    for (const IndexedMember& member : members)
      c_ << "    case " << member.index << ": return MakeDataSetDescriptor(" << member.index << ").ReadUpdate(k, k."
         << member.member->name << ", " << member.index << ", stream);\n";
    c_ << "    default: return " << base << "::ReadDataSet(object, stream, index);\n  }\n}\n\n";

    // One dataset (every update pass) is found by its address alone, the extrapolated ones
    // (updated every frame) tested first; null updates them all in index order, out of line.
    const auto update = [&](const IndexedMember& member) {
      return "MakeDataSetDescriptor(" + std::to_string(member.index) + ").Update(k, k." + member.member->name + ", " +
             std::to_string(member.index) + ", time);\n";
    };
    c_ << "bool " << object << "::UpdateAllDataSets(DuplicatedObject& object, Time time) {\n";
    c_ << "  auto& k = static_cast<" << part << "&>(object);\n";
    for (const IndexedMember& member : members) c_ << "  " << update(member);
    // Passing null on makes the base update all of its own datasets in turn.
    c_ << "  return " << base << "::UpdateDataSets(object, nullptr, time);\n}\n\n";
    c_ << "bool " << object << "::UpdateDataSets(DuplicatedObject& object, DataSet* dataset, Time time) {\n";
    c_ << "  if (dataset == nullptr) return UpdateAllDataSets(object, time);\n";
    c_ << "  auto& k = static_cast<" << part << "&>(object);\n";
    // Two passes over the same members: with index 1 plain and index 2 extrapolated, the test for
    // 2 is emitted before the test for 1.
    for (const bool extrapolated : {true, false}) {
      for (const IndexedMember& member : members) {
        if (DdlTypeNames::IsExtrapolated(*member.dataset) != extrapolated) continue;
        c_ << "  if (dataset == &k." << member.member->name << ") {\n";
        c_ << "    " << update(member) << "    return true;\n  }\n";
      }
    }
    c_ << "  return " << base << "::UpdateDataSets(object, dataset, time);\n}\n\n";

    c_ << "bool " << object << "::RefreshDataSets(DuplicatedObject& object, DataSet* dataset, Time time) {\n";
    c_ << "  auto& k = static_cast<" << part << "&>(object);\n";
    // These lines do not return, and null equals no member's address in the tests that follow, so
    // a null request runs through to the base and refreshes its datasets too.
    for (const IndexedMember& member : members) {
      if (!DdlTypeNames::IsExtrapolated(*member.dataset)) continue;
      c_ << "  if (dataset == nullptr) k." << member.member->name << ".Refresh(time);\n";
    }
    // Plain datasets are tested as well, so that their false is given at once and not after a walk
    // up the chain.
    for (const IndexedMember& member : members)
      c_ << "  if (dataset == &k." << member.member->name << ") return "
         << (DdlTypeNames::IsExtrapolated(*member.dataset) ? "k." + member.member->name + ".Refresh(time)" : "false")
         << ";\n";
    c_ << "  return " << base << "::RefreshDataSets(object, dataset, time);\n}\n\n";

    c_ << "const char16_t* " << object << "::GetDataSetName(uint8_t index) const {\n  switch (index) {\n";
    // Gives the name of the dataset's type, while TraceMember below matches the name of the
    // member; two members of one type share the name here.
    for (const IndexedMember& member : members)
      c_ << "    case " << member.index << ": return u\"" << member.dataset->name << "\";\n";
    c_ << "    default: return " << base << "::GetDataSetName(index);\n  }\n}\n\n";

    c_ << "bool " << object << "::TraceMember(DuplicatedObject& object, const char16_t* member, const char16_t* field,\n";
    c_ << "                   String& text) {\n";
    c_ << "  auto& k = static_cast<" << part << "&>(object);\n";
    for (const IndexedMember& member : members)
      c_ << "  if (FieldWire::IsNamed(member, u\"" << member.member->name << "\")) return k." << member.member->name
         << ".TraceField(field, text);\n";
    c_ << "  return " << base << "::TraceMember(object, member, field, text);\n}\n\n";
  }

  /// Reads the method's parameters into locals; each that is cut short or refused makes
  /// the emitted code run `refuse`.
  void EmitReadParameters(const DdlMethod& method, const std::string& indent, const std::string& refuse) {
    // Each parameter becomes a local in the emitted branch, read in the definition's order. The
    // game method is called after the last of them, so a refusal halfway leaves it uncalled.
    for (const DdlField& parameter : method.parameters) {
      if (parameter.arrayLength != 0) {
        // One length check covers the whole array: three elements of 4 bytes need 12 bytes left.
        // The element reads below are then not tested one by one, which relies on the element type
        // having a fixed size on the wire.
        const uint32_t bytes = names_.FixedWireBytes(parameter.type) * parameter.arrayLength;
        c_ << indent << ValueType(parameter) << " " << parameter.name << "{};\n";
        c_ << indent << "if (FieldWire::BytesLeft(in) < " << bytes << ") " << refuse << "\n";
        c_ << indent << "for (auto& element : " << parameter.name << ") " << names_.ReadCall(parameter.type, "element", "in")
           << ";\n";
        continue;
      }
      c_ << indent << names_.CallType(parameter.type) << " " << parameter.name;
      if (parameter.type == kByteQueueType)
        c_ << "(qBuffer::kDefaultCapacity, 0)";  // grown as the read needs
      else if (IsScalarType(parameter.type))
        c_ << "{}";
      c_ << ";\n";
      EmitReadValue(parameter.type, parameter.name, "in", indent, refuse);
    }
  }

  // Chooses the form of check the type needs. Reads of a fixed size give no answer that is tested,
  // so the length is compared first; the other kinds report failure themselves. The emitted
  // refusal has to leave the method, because the code after it uses the value.
  void EmitReadValue(const std::string& type, const std::string& value, const std::string& stream,
                     const std::string& indent, const std::string& refuse) {
    const uint32_t fixed = names_.FixedWireBytes(type);
    if (fixed != 0) {
      c_ << indent << "if (FieldWire::BytesLeft(" << stream << ") < " << fixed << ") " << refuse << "\n";
      c_ << indent << names_.ReadCall(type, value, stream) << ";\n";
    } else if (type == "string" || IsCountedType(type)) {
      c_ << indent << "if (!FieldWire::ReadWhole(" << stream << ", " << value << ")) " << refuse << "\n";
    } else if (IsContainerType(type)) {
      // The stream is checked for a container before Read touches it; the || keeps Read from
      // running when that check fails.
      c_ << indent << "if (!FieldWire::HoldsContainer(" << stream << ") || !" << value << ".Read(" << stream << ")) "
         << refuse << "\n";
    } else {
      c_ << indent << "if (!" << names_.ReadCall(type, value, stream) << ") " << refuse << "\n";
    }
  }

  static std::string ArgumentList(const DdlMethod& method) {
    std::string list;
    for (const DdlField& parameter : method.parameters) list += (list.empty() ? "" : ", ") + parameter.name;
    // Parameters a and b with the call passed on give a, b, call; without parameters the list is
    // just call. The word is the name of the argument of the emitted DispatchRMCCall.
    if (method.passesCall) list += list.empty() ? "call" : ", call";
    return list;
  }

  void EmitExecuteAction(const DdlClass& type) {
    const std::string object = ClassObject(type);
    c_ << "bool " << object << "::ExecuteAction(DuplicatedObject& object, uint16_t methodId, ByteStream& in) {\n";
    // Casts to the game's class and not to the generated part, because the action methods are the
    // game's to write.
    c_ << "  auto& k = static_cast<" << GameClass(type.name) << "&>(object);\n";
    for (const DdlMethod* method : Sorted(type.actions)) {
      // A chain of comparisons and no switch: the ids are given at run time, and case labels have
      // to be constants.
      c_ << "  if (methodId == " << IdMember(*method) << ") {\n";
      EmitReadParameters(*method, "    ", "return false;");
      c_ << "    k." << method->name << "(" << ArgumentList(*method) << ");\n    return true;\n  }\n";
    }
    c_ << "  return " << BaseClassObject(type) << "::ExecuteAction(object, methodId, in);\n}\n\n";
  }

  void EmitDispatch(const DdlClass& type) {
    const std::string object = ClassObject(type);
    c_ << "void " << object << "::DispatchRMCCall(CallMethodOperation& call) {\n";
    c_ << "  const uint16_t method = call.GetMethodID();\n";
    c_ << "  auto* k = static_cast<" << GameClass(type.name) << "*>(call.GetTarget());\n";
    // The argument stream is fetched only if some method reads from it, which spares the emitted
    // code an unused variable.
    if (std::any_of(type.rmcs.begin(), type.rmcs.end(), [](const DdlMethod& m) { return !m.parameters.empty(); }))
      c_ << "  ByteStream& in = call.GetArguments();\n";
    for (const DdlMethod* method : Sorted(type.rmcs)) {
      const std::string refuse =
          "return RefuseCallArguments(call, \"" + type.name + "::" + method->name + "\");";
      c_ << "  if (method == " << IdMember(*method) << ") {\n";
      EmitReadParameters(*method, "    ", refuse);
      if (method->returnType.empty()) {
        c_ << "    k->" << method->name << "(" << ArgumentList(*method) << ");\n";
        c_ << "    return call.SetResult(kOutcomeCallSuccess);\n  }\n";
      } else {
        c_ << "    const " << names_.MemberType(method->returnType) << " result = k->" << method->name << "("
           << ArgumentList(*method) << ");\n";
        // The game method has already run at this point, so success is set before the result is
        // written. A result that cannot be written is passed to LogUnmarshallableResult and does
        // not turn into a refusal.
        c_ << "    call.SetResult(kOutcomeCallSuccess);\n";
        c_ << "    ByteStream& out = call.GetResponseStream();\n";
        c_ << "    if (!" << names_.WriteCall(method->returnType, "result", "out", "true") << ") LogUnmarshallableResult(\""
           << type.name << "::" << method->name << "\");\n";
        c_ << "    return;\n  }\n";
      }
    }
    c_ << "  " << BaseClassObject(type) << "::DispatchRMCCall(call);\n}\n\n";
  }

  void EmitReadReturn(const DdlClass& type) {
    const std::string object = ClassObject(type);
    c_ << "bool " << object << "::ReadRMCReturn(RMCReturn& call) {\n";
    c_ << "  const uint16_t method = call.GetMethodID();\n";
    for (const DdlMethod* method : Sorted(type.rmcs)) {
      if (method->returnType.empty()) {
        // A method without a result is answered without looking at the response stream, so a
        // missing one does no harm here.
        c_ << "  if (method == " << IdMember(*method) << ") return true;\n";
        continue;
      }
      const std::string resultType = names_.MemberType(method->returnType);
      c_ << "  if (method == " << IdMember(*method) << ") {\n";
      c_ << "    ByteStream* response = call.GetResponseStream();\n";
      c_ << "    if (response == nullptr) return false;\n";
      c_ << "    ByteStream& in = *response;\n";
      c_ << "    " << resultType << " result" << (IsScalarType(method->returnType) ? "{}" : "") << ";\n";
      // The answer is read into a local first, so one that is cut short leaves the caller's
      // variable as it was. It is read even when no slot was given.
      EmitReadValue(method->returnType, "result", "in", "    ", "return false;");
      c_ << "    if (call.HasReturnSlot(0)) ";
      // Scalars, strings among them, are assigned to the slot; other types are copied through
      // CopyFrom. The cast has to name the type that the stub took a pointer to, and both get it
      // from MemberType.
      if (IsScalarType(method->returnType))
        c_ << "*static_cast<" << resultType << "*>(call.GetReturnSlot(0)) = result;\n";
      else
        c_ << "static_cast<" << resultType << "*>(call.GetReturnSlot(0))->CopyFrom(result);\n";
      c_ << "    return true;\n  }\n";
    }
    c_ << "  return " << BaseClassObject(type) << "::ReadRMCReturn(call);\n}\n\n";
  }

  // --- The declarations object ---

  void EmitInit() {
    const std::vector<const DdlClass*> seen = SeenClasses(file_, known_);
    std::vector<const DdlClass*> own;
    for (const DdlClass& type : file_.classes) own.push_back(&type);
    std::sort(own.begin(), own.end(), [](const DdlClass* a, const DdlClass* b) { return a->name < b->name; });
    c_ << "void " << file_.name << "_DDLDeclarations::Init() {\n";
    c_ << "  // Each class's id is the counter plus its place among every class the file sees.\n";
    c_ << "  const uint32_t counter = GetNextClassID();\n";
    for (const DdlClass* type : own) {
      // Searches by address, so the list must hold pointers to the very classes of this file and
      // not to copies of them.
      const auto position = std::find(seen.begin(), seen.end(), type) - seen.begin();
      const std::string id = "counter + " + std::to_string(position);
      // The id is set before the class object is built and its protocols registered, so that
      // StaticClassId already gives the real value to whatever asks during those steps.
      c_ << "  " << ObjectPart(*type) << "::s_classId = " << id << ";\n";
      c_ << "  (new " << ClassObject(*type) << "(" << id << "))->RegisterUpdateProtocols(kRegisterPhase);\n";
      if (type->HasProperty("wellknown")) c_ << "  " << ObjectPart(*type) << "::GetWellKnownHandle().Register(" << id << ");\n";
    }
    // Advances by all the seen classes and not just this file's, which keeps the ids given here
    // below the next counter value.
    c_ << "  AdvanceClassID(" << seen.size() << ");\n}\n";
  }

  const DdlFile& file_;
  const std::vector<DdlFile>& known_;
  DdlTypeNames names_;
  DdlClassSources sources_;
  // Reused for one header after another, while the source stream next to it grows through the
  // whole run.
  std::ostringstream h_;
  std::ostringstream c_;
};

}  // namespace

std::string ClassHeaderName(const DdlFile& file, const DdlClass& type) {
  // File Race and class Car give Race_DO_Car.h. The emitter uses this name both for the header it
  // hands over and for the source's include of it, so the two cannot drift apart.
  return file.name + "_DO_" + type.name + ".h";
}

DdlClassSources EmitDdlClasses(const DdlFile& file, const std::vector<DdlFile>& known) {
  // A fresh emitter for each call; the references it holds are needed no longer than the call
  // itself.
  return ClassEmitter(file, known).Run();
}

}  // namespace vallorn::ddlgen
