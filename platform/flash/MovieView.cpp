/*
 * Runs one instance of a movie. The constructor copies the definition's starting variables, arrays
 * and answers into maps keyed by path, and the host then reads and writes those maps. Advance and
 * GotoFrame move the main timeline, and entering a frame sends its listed calls to the host;
 * HandleEvent turns mouse events into calls as well. All of these go out through CallHost, and an
 * answer comes back through SetExternalInterfaceRetVal. Member access joins object path and name
 * in scratch_, a buffer shared with the function lookup, so its text lasts only until the next
 * use.
 */
#include "platform/flash/MovieView.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace flashkit {
namespace {

// Joins a function's path and the text of a first argument into one key of functions_.
constexpr char kAnswerKeySeparator = '\x1f';
// A view never runs more frames than this in one advance, whatever the step.
constexpr uint32_t kMaxFramesPerAdvance = 64;
constexpr float kNoRate = 0.0f;

// The text a first argument is matched by.
void ArgumentText(const Value& value, std::string* out) {
  // Large enough for %.17g, whose longest output is 24 characters and the ending zero.
  char buffer[32];
  switch (value.GetKind()) {
    case Value::kString: out->append(value.GetString()); break;
    case Value::kNumber:
      // Whole numbers print without a fraction: 3.0 gives "3", the form an answer entry must use
      // to match.
      std::snprintf(buffer, sizeof(buffer), "%.17g", value.GetNumber());
      out->append(buffer);
      break;
    case Value::kBoolean: out->append(value.GetBool() ? "true" : "false"); break;
    case Value::kNull: out->append("null"); break;
    default: out->append("undefined"); break;
  }
}

// A null or empty path means the main timeline, as "_root" does.
bool IsRootPath(const char* path) { return path == nullptr || path[0] == '\0' || std::strcmp(path, "_root") == 0; }

}  // namespace

KitCounters& GetKitCounters() {
  // One set of counters, made at the first use and shared by all views.
  static KitCounters counters;
  return counters;
}

MovieView::MovieView(MovieDef* def, const MemoryParams& params)
    : def_(def), params_(params), link_(Ptr<ViewLink>::Adopt(new ViewLink(this))) {
  const MovieData& data = def->Data();
  for (const std::string& path : data.clips) {
    Clip clip;
    // The node carries link_, which is why the link is made in the initialiser list. Adopt takes
    // over the reference that new gives.
    clip.node = Ptr<ValueNode>::Adopt(new ValueNode(path.c_str(), link_.Get()));
    // Built once here so that Display can look up visibility without joining strings for each
    // clip.
    clip.visibleKey = path + "._visible";
    clips_[path] = std::move(clip);
  }
  for (const MovieVariable& variable : data.variables) {
    Value value = variable.value.ToValue();
    TranslateInfo info;
    Translator* translator = def->GetTranslator();
    if (variable.textField && translator != nullptr && value.IsString()) {
      std::u16string key;
      // Each byte becomes one UTF-16 unit. The unsigned cast keeps a byte such as 0xE9 at 0x00E9
      // instead of extending its sign.
      for (const char* c = value.GetString(); *c != '\0'; ++c) key.push_back(static_cast<unsigned char>(*c));
      info.key = key.c_str();
      translator->Translate(&info);
      // The value now points into info, so it has to be stored before this pass of the loop ends.
      // A key the translator does not know keeps its own text.
      if (info.translated) value.SetString(info.translation.c_str());
    }
    StoreValue(&variables_[variable.path], value);
  }
  for (const MovieArray& array : data.arrays) {
    std::vector<Value>& elements = arrays_[array.path];
    elements.resize(array.elements.size());
    for (size_t i = 0; i < elements.size(); ++i) StoreValue(&elements[i], array.elements[i].ToValue());
  }
  for (const MovieFunction& function : data.functions) {
    std::string key = function.path;
    // Gives "path, separator, first argument" for answer entries and the bare path for function
    // entries, so both can exist for one path.
    if (function.byFirstArgument) key.append(1, kAnswerKeySeparator).append(function.firstArgument);
    SetFunction(key, function.answer.ToValue());
  }
}

// Values the host still holds reach the view through this link and find null from now on.
MovieView::~MovieView() { link_->Clear(); }

// Managed strings and all other kinds are copied by assignment, which shares the node.
void MovieView::StoreValue(Value* slot, const Value& value) {
  // The view keeps its own copy of a plain string; an existing copy no one else holds is reused.
  if (value.GetKind() == Value::kString && !value.IsManaged()) {
    ValueNode* node = slot->Node();
    // The count matters because a value the host got from GetVariable shares this node: at a count
    // of 2 the slot gets a new node and the host's value keeps its old text. The kind is checked
    // too, since the node of an object holds a path.
    if (node != nullptr && slot->IsString() && node->RefCount() == 1) {
      node->SetText(value.GetString());
      return;
    }
    slot->SetOwnedString(value.GetString());
    return;
  }
  *slot = value;
}

bool MovieView::SetVariable(const char* path, const Value& value, SetVarType) {
  // Counted and logged before the path is checked, so refused calls show up as well.
  ++GetKitCounters().variableSets;
  if (logging_) LogCall(CallRecord::kSetVariable, path, &value, 1);
  if (path == nullptr) return false;
  // Looking up by string_view builds no std::string when the variable already exists.
  auto found = variables_.find(std::string_view(path));
  if (found == variables_.end()) found = variables_.emplace(path, Value()).first;
  StoreValue(&found->second, value);
  return true;
}

// Variables are searched first, then display objects, then arrays, so a variable set under a
// clip's path hides the clip. When nothing matches, the output becomes undefined and the result is
// false.
bool MovieView::GetVariable(Value* out, const char* path) const {
  ++GetKitCounters().variableGets;
  if (out == nullptr || path == nullptr) return false;
  const std::string_view key(path);
  if (auto v = variables_.find(key); v != variables_.end()) {
    *out = v->second;
    return true;
  }
  if (auto c = clips_.find(key); c != clips_.end()) {
    out->SetNode(Value::kDisplayObject, c->second.node.Get());
    return true;
  }
  if (auto a = arrays_.find(key); a != arrays_.end()) {
    // An array value names its path; its elements stay in the view.
    ValueNode* node = new ValueNode(path, link_.Get());
    out->SetNode(Value::kArray, node);
    // SetNode took a reference of its own, so the one from new is given back here; without this
    // the node would leak.
    node->Release();
    return true;
  }
  out->SetUndefined();
  return false;
}

bool MovieView::IsAvailable(const char* path) const {
  if (path == nullptr) return false;
  const std::string_view key(path);
  // Functions count here although GetVariable does not look at them, so a path can be available
  // and still have no value to get.
  return variables_.contains(key) || functions_.contains(key) || clips_.contains(key) || arrays_.contains(key);
}

bool MovieView::SetVariableArraySize(const char* path, uint32_t count, SetVarType) {
  ++GetKitCounters().variableSets;
  if (logging_) LogCall(CallRecord::kSetArray, path, nullptr, 0);
  if (path == nullptr) return false;
  auto found = arrays_.find(std::string_view(path));
  if (found == arrays_.end()) found = arrays_.emplace(path, std::vector<Value>()).first;
  // Shrinking drops the elements at the end and growing adds undefined ones. An unknown path
  // becomes a new array, even with a count of 0.
  found->second.resize(count);
  return true;
}

uint32_t MovieView::GetVariableArraySize(const char* path) const {
  if (path == nullptr) return 0;
  auto found = arrays_.find(std::string_view(path));
  return found == arrays_.end() ? 0 : static_cast<uint32_t>(found->second.size());
}

bool MovieView::SetVariableArray(ArrayKind kind, const char* path, uint32_t index, const void* data, uint32_t count,
                                 SetVarType) {
  ++GetKitCounters().variableSets;
  if (logging_) LogCall(CallRecord::kSetArray, path, kind == ArrayKind::kValue ? static_cast<const Value*>(data) : nullptr,
                        kind == ArrayKind::kValue ? count : 0);
  if (path == nullptr || (data == nullptr && count > 0)) return false;
  auto found = arrays_.find(std::string_view(path));
  if (found == arrays_.end()) found = arrays_.emplace(path, std::vector<Value>()).first;
  std::vector<Value>& elements = found->second;
  // The sum is made in 64 bits because index + count could wrap in 32. The array only grows:
  // writing 2 elements at index 3 makes an array of 4 into one of 5, and elements before the index
  // stay.
  if (static_cast<uint64_t>(index) + count > elements.size()) elements.resize(static_cast<size_t>(index) + count);
  for (uint32_t i = 0; i < count; ++i) {
    Value value;
    switch (kind) {
      case ArrayKind::kInt: value.SetNumber(static_cast<const int32_t*>(data)[i]); break;
      case ArrayKind::kDouble: value.SetNumber(static_cast<const double*>(data)[i]); break;
      case ArrayKind::kFloat: value.SetNumber(static_cast<const float*>(data)[i]); break;
      // Points at the caller's text only until StoreValue makes the view's copy.
      case ArrayKind::kString: value.SetString(static_cast<const char* const*>(data)[i]); break;
      case ArrayKind::kWideString: value.SetUndefined(); break;
      case ArrayKind::kValue: value = static_cast<const Value*>(data)[i]; break;
    }
    StoreValue(&elements[index + i], value);
  }
  return true;
}

bool MovieView::GetVariableArray(ArrayKind kind, const char* path, uint32_t index, void* data, uint32_t count) const {
  if (path == nullptr || (data == nullptr && count > 0)) return false;
  auto found = arrays_.find(std::string_view(path));
  // A range that runs past the end fails before anything is written, so the caller's buffer is
  // never partly filled.
  if (found == arrays_.end() || static_cast<uint64_t>(index) + count > found->second.size()) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const Value& value = found->second[index + i];
    switch (kind) {
      // The fraction is cut off, so 2.9 reads as 2; an element that is not a number reads as 0.
      case ArrayKind::kInt: static_cast<int32_t*>(data)[i] = static_cast<int32_t>(value.GetNumber()); break;
      case ArrayKind::kDouble: static_cast<double*>(data)[i] = value.GetNumber(); break;
      case ArrayKind::kFloat: static_cast<float*>(data)[i] = static_cast<float>(value.GetNumber()); break;
      // These pointers lead into the view's own elements, so use them before the array is changed.
      // Elements that are not strings give "".
      case ArrayKind::kString: static_cast<const char**>(data)[i] = value.GetString(); break;
      case ArrayKind::kWideString: static_cast<const char16_t**>(data)[i] = u""; break;
      case ArrayKind::kValue: static_cast<Value*>(data)[i] = value; break;
    }
  }
  return true;
}

const MovieView::Function* MovieView::FindFunction(std::string_view path, const Value* args, uint32_t count) const {
  if (count > 0 && args != nullptr) {
    scratch_.assign(path).append(1, kAnswerKeySeparator);
    ArgumentText(args[0], &scratch_);
    if (auto found = functions_.find(std::string_view(scratch_)); found != functions_.end()) return &found->second;
  }
  auto found = functions_.find(path);
  return found == functions_.end() ? nullptr : &found->second;
}

void MovieView::SetFunction(const std::string& key, const Value& answer) {
  Function& function = functions_[key];
  function.answerText = answer.GetString();
  function.answer = answer;
  // The stored string must point at the entry's own text, because the text given may be gone after
  // this call. answerText is set first for that reason.
  if (answer.IsString()) function.answer.SetString(function.answerText.c_str());
}

bool MovieView::Invoke(const char* path, Value* result, const Value* args, uint32_t count) {
  ++GetKitCounters().invokes;
  if (logging_) LogCall(CallRecord::kInvoke, path, args, count);
  // Cleared before any check, so a failed call leaves undefined and not an old result.
  if (result != nullptr) result->SetUndefined();
  if (path == nullptr) return false;
  const Function* function = FindFunction(path, args, count);
  if (function == nullptr) return false;
  // A string answer points at the text in functions_, so it is good until the answer for that key
  // is replaced or the view goes.
  if (result != nullptr) *result = function->answer;
  return true;
}

// The result lies in scratch_ and is overwritten by the next join or by a function lookup with
// arguments.
const char* MovieView::JoinMember(const char* objectPath, const char* name) const {
  scratch_.assign(objectPath).append(1, '.').append(name);
  return scratch_.c_str();
}

bool MovieView::GetMember(const char* objectPath, const char* name, Value* out) const {
  if (objectPath == nullptr || name == nullptr) return false;
  // GetVariable does not touch scratch_, so the joined path can be passed on without a copy.
  return GetVariable(out, JoinMember(objectPath, name));
}

bool MovieView::SetMember(const char* objectPath, const char* name, const Value& value) {
  if (objectPath == nullptr || name == nullptr) return false;
  return SetVariable(JoinMember(objectPath, name), value, SetVarType::kNormal);
}

bool MovieView::InvokeMember(const char* objectPath, const char* method, Value* result, const Value* args,
                             uint32_t count) {
  if (objectPath == nullptr || method == nullptr) return false;
  // Copied out of scratch_ because FindFunction, called by Invoke, rebuilds that buffer while it
  // still needs the path.
  const std::string key = JoinMember(objectPath, method);
  return Invoke(key.c_str(), result, args, count);
}

bool MovieView::GotoFrame(const char* objectPath, const char* label, uint32_t frame, bool play) {
  if (label != nullptr) {
    // An unknown label leaves 0, which the range check below refuses. When a label is listed
    // twice, the later entry counts.
    frame = 0;
    for (const MovieLabel& l : def_->Data().labels)
      if (l.name == label) frame = l.frame;
  }
  if (frame < 1 || frame > def_->GetFrameCount()) return false;
  if (IsRootPath(objectPath)) {
    // Going to the frame already shown makes no timeline calls again; only the play state changes.
    if (frame != currentFrame_) {
      currentFrame_ = frame;
      FireFrame(frame);
    }
    playState_ = play ? PlayState::kPlaying : PlayState::kStopped;
    return true;
  }
  auto clip = clips_.find(std::string_view(objectPath));
  if (clip == clips_.end()) return false;
  // A clip just records its frame and play state: no timeline calls are made for it, and Advance
  // does not move it.
  clip->second.frame = frame;
  clip->second.playing = play;
  return true;
}

float MovieView::Advance(float seconds, uint32_t) {
  // The first advance enters frame 1 whatever the step, and its seconds are not added to the frame
  // time.
  if (currentFrame_ == 0) {
    currentFrame_ = 1;
    FireFrame(1);
  } else if (playState_ == PlayState::kPlaying && def_->GetFrameRate() > kNoRate && seconds > 0.0f) {
    const float frameDuration = 1.0f / def_->GetFrameRate();
    frameTime_ += seconds;
    uint32_t steps = 0;
    // At 4 frames a second a frame lasts 0.25 s, so a step of 0.6 s enters two frames and carries
    // 0.1 s over. The play state is tested again on each pass because the host can stop the
    // timeline from within a frame's calls.
    while (frameTime_ >= frameDuration && playState_ == PlayState::kPlaying) {
      frameTime_ -= frameDuration;
      if (++steps > kMaxFramesPerAdvance) {
        // Drops the time left over, so a long pause is not caught up during later advances.
        frameTime_ = 0.0f;
        break;
      }
      if (currentFrame_ < def_->GetFrameCount()) {
        FireFrame(++currentFrame_);
      } else if (def_->Data().loops) {
        currentFrame_ = 1;
        FireFrame(1);
      } else {
        playState_ = PlayState::kStopped;
      }
    }
  }
  // Also covers a movie of one frame, which is at its end as soon as frame 1 is entered, and a
  // jump to the last frame with play set.
  if (currentFrame_ >= def_->GetFrameCount() && !def_->Data().loops) playState_ = PlayState::kStopped;
  const float rate = def_->GetFrameRate();
  // The frame duration less the time carried over: 0.25 - 0.1 = 0.15 s in the example above, and 0
  // for a movie without a rate.
  return rate > kNoRate ? 1.0f / rate - frameTime_ : 0.0f;
}

void MovieView::FireFrame(uint32_t frame) {
  // The arguments go into a fixed block: a timeline call allocates nothing.
  Value args[kMaxTimelineArgs];
  for (const MovieTimelineCall& call : def_->Data().timeline) {
    // A frame's calls go out in the order the file lists them.
    if (call.frame != frame) continue;
    const auto count = static_cast<uint32_t>(call.args.size());  // at most kMaxTimelineArgs (the reader's check)
    for (uint32_t i = 0; i < count; ++i) args[i] = call.args[i].ToValue();
    CallHost(call.method.c_str(), args, count);
  }
}

void MovieView::CallHost(const char* method, const Value* args, uint32_t count) {
  ++GetKitCounters().callsFromMovies;
  if (logging_) LogCall(CallRecord::kCallback, method, args, count);
  // Held for the call: the host may release the view from inside it.
  Ptr<MovieView> self(this);
  // Held separately from external_, so the host can install another interface during the callback
  // without destroying the one that is running.
  Ptr<ExternalInterface> handler(external_.Get());
  if (handler) handler->Callback(this, method, args, count);
}

void MovieView::Display() {
  ++GetKitCounters().displays;
  // Reset before the early return, so a display without a renderer reports no clips drawn.
  lastDrawn_ = 0;
  RenderConfig* config = def_->GetRenderConfig();
  Renderer* renderer = config != nullptr ? config->GetRenderer() : nullptr;
  if (renderer == nullptr) return;
  renderer->BeginDisplay(*this);
  for (const std::string& path : def_->Data().clips) {
    // The lookup needs no check because the constructor adds an entry for each clip of the
    // definition.
    const Clip& clip = clips_.find(std::string_view(path))->second;
    auto visible = variables_.find(std::string_view(clip.visibleKey));
    // Only a boolean false hides a clip; a missing variable or a number 0 still draws it.
    // SetMember on the clip with "_visible" writes this same key.
    if (visible != variables_.end() && visible->second.IsBoolean() && !visible->second.GetBool()) continue;
    renderer->DrawClip(*this, path.c_str());
    ++lastDrawn_;
  }
  renderer->EndDisplay(*this);
}

// The left and top edges belong to an area, the right and bottom ones do not: with areas from 0 to
// 10 and 10 to 20, x = 10 hits the second. Where areas overlap, the first in the file wins.
// Returns -1 when none is hit.
int32_t MovieView::HitAreaAt(float x, float y) const {
  const std::vector<MovieHitArea>& areas = def_->Data().hitAreas;
  for (size_t i = 0; i < areas.size(); ++i)
    if (x >= areas[i].x0 && x < areas[i].x1 && y >= areas[i].y0 && y < areas[i].y1) return static_cast<int32_t>(i);
  return -1;
}

// The area is an index from HitAreaAt; callers rule out -1 first.
void MovieView::CallHitArea(const char* method, int32_t area, uint32_t button) {
  const MovieHitArea& hit = def_->Data().hitAreas[static_cast<size_t>(area)];
  if (Log* log = def_->GetLog(); log != nullptr) {
    const char* label = "";
    for (const MovieItemLabel& item : def_->Data().items)
      if (item.item == hit.item) label = item.label.c_str();
    char text[256];
    // Longer text is cut to the buffer.
    std::snprintf(text, sizeof(text), "%s item %d \"%s\" target %s", method, hit.item, label, hit.target.c_str());
    log->LogMessage(text);
  }
  Value args[3];
  args[0].SetNumber(button);
  args[1].SetNumber(hit.item);
  args[2].SetString(hit.target.c_str());
  const bool withButton = std::strcmp(method, "onmousepress") == 0 || std::strcmp(method, "onmousereleased") == 0;
  if (withButton) {
    CallHost(method, args, 3);
  } else {
    // Roll over and roll out pass item and target only, so the button in the first slot is
    // skipped.
    CallHost(method, args + 1, 2);
  }
}

void MovieView::HandleEvent(const MouseEvent& event) {
  const int32_t area = HitAreaAt(event.x, event.y);
  switch (event.kind) {
    case MouseEvent::kMove:
      if (area != hovered_) {
        const int32_t left = hovered_;
        // Set before the calls, so a move event the host sends from inside them is compared with
        // the new area. The old area's roll out goes before the new one's roll over.
        hovered_ = area;
        if (left >= 0) CallHitArea("onmouserollout", left, 0);
        if (area >= 0) CallHitArea("onmouserollover", area, 0);
      }
      break;
    case MouseEvent::kDown:
      if (area >= 0) CallHitArea("onmousepress", area, event.button);
      break;
    case MouseEvent::kUp:
      if (area >= 0) CallHitArea("onmousereleased", area, event.button);
      break;
    case MouseEvent::kWheel: break;
  }
}

void MovieView::SetViewMatrix3D(const float (&matrix)[16]) { std::memcpy(viewMatrix_.data(), matrix, sizeof(matrix)); }
void MovieView::SetPerspective3D(const float (&matrix)[16]) { std::memcpy(perspective_.data(), matrix, sizeof(matrix)); }

// A plain string is copied here, so the host's text need not outlive its callback.
void MovieView::SetExternalInterfaceRetVal(const Value& value) { StoreValue(&returnValue_, value); }

Value MovieView::InjectCall(const char* method, const Value* args, uint32_t count) {
  // Cleared first, so a host that sets no answer gives undefined and not the answer of an earlier
  // call.
  returnValue_.SetUndefined();
  CallHost(method, args, count);
  return returnValue_;
}

void MovieView::SetAnswer(const char* path, const Value& answer) { SetFunction(path, answer); }

void MovieView::SetAnswerFor(const char* path, const char* first, const Value& answer) {
  std::string key(path);
  // Must build the same key as the constructor and FindFunction. An entry for "3" then answers
  // calls whose first argument is the number 3 or the text "3".
  key.append(1, kAnswerKeySeparator).append(first);
  SetFunction(key, answer);
}

void MovieView::LogCall(CallRecord::Kind kind, const char* path, const Value* args, uint32_t count) {
  // The log is a ring: once it is full, a new record takes the place of the oldest.
  CallRecord& record = log_[logCount_ % kLogCapacity];
  ++logCount_;
  record.kind = kind;
  std::snprintf(record.path, sizeof(record.path), "%s", path != nullptr ? path : "");
  // Keeps the full count, even when the record has room for fewer arguments.
  record.argCount = count;
  for (uint32_t i = 0; i < count && i < CallRecord::kMaxArgs && args != nullptr; ++i) {
    CallRecord::Arg& arg = record.args[i];
    arg.kind = args[i].GetKind();
    arg.number = args[i].GetNumber();
    arg.boolean = args[i].GetBool();
    // Objects, arrays and display objects are logged by their path; other kinds that are not
    // strings leave the text empty.
    std::snprintf(arg.text, sizeof(arg.text), "%s", args[i].IsString() ? args[i].GetString() : args[i].ObjectPath());
  }
}

uint32_t MovieView::ClipFrame(const char* path) const {
  auto clip = clips_.find(std::string_view(path != nullptr ? path : ""));
  return clip != clips_.end() ? clip->second.frame : 0;
}

std::vector<CallRecord> MovieView::GetCallLog() const {
  std::vector<CallRecord> records;
  const uint32_t kept = logCount_ < kLogCapacity ? logCount_ : kLogCapacity;
  // Runs from the oldest kept record to the newest. With room for 4, for example, and 6 calls
  // made, it reads numbers 2 to 5 from slots 2, 3, 0 and 1.
  for (uint32_t i = logCount_ - kept; i < logCount_; ++i) records.push_back(log_[i % kLogCapacity]);
  return records;
}

}  // namespace flashkit
