// The objective messages: requests queued per channel, each shown as a sequence of "uiplus"
// events to its instance, the next waiting until the HUD has hidden the last.
#include <cstdio>
#include <string>

#include "engine/file/LocalizedText.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/ui/hud/HudMessageCalls.h"
#include "game/ui/map/MissionObjectiveManagerImpl.h"
#include "game/ui/map/ObjectiveHiddenListener.h"

namespace zyn {

namespace {

// Bytes for "count/total text" with its ending zero; snprintf cuts a longer text.
constexpr uint32_t kProgressTextCapacity = 128;

// Turns a missing text into "", so the result can go straight to a "%s" and to the text events.
const char* Localized(uint16_t id) {
  const char* text = GetLocalizedString(id);
  return text != nullptr ? text : "";
}

// Compares the instances the handles lead to now, not the handles, so two requests whose instances
// are both gone also count as the same.
bool SameRequest(const ObjectiveMessageRequest& a, const ObjectiveMessageRequest& b) {
  return a.kind == b.kind && a.id == b.id && GetInstance(a.instance) == GetInstance(b.instance);
}

// Looks only at requests still waiting. One already taken off the queue to be shown can be queued
// again.
void AppendOnce(std::deque<ObjectiveMessageRequest>& queue, const ObjectiveMessageRequest& request) {
  for (const ObjectiveMessageRequest& queued : queue)
    if (SameRequest(queued, request)) return;
  queue.push_back(request);
}

// Decides whether a sub-objective is shown as a line of its primary or as a secondary objective of
// its own.
bool UnderPrimary(const MissionObjective& objective) {
  return objective.Parent() != nullptr && objective.Parent()->Type() == kPrimaryObjective;
}

// Each of these senders ends with "uiplus_objective_type", after the values that belong to it.
// Keep that order when adding an event.
void SendPrimaryObjective(Instance& to, uint32_t id, const char* title, const char* description,
                          const char* subTitle, const std::string& image) {
  HudMessageCalls::SendNumberEvent(&to, "uiplus_objective_primary_ID", static_cast<int32_t>(id));
  HudMessageCalls::SendTextEvent(&to, "uiplus_objective_primary_title", title);
  HudMessageCalls::SendTextEvent(&to, "uiplus_objective_primary_desc", description);
  HudMessageCalls::SendTextEvent(&to, "uiplus_objective_subobjective_title", subTitle);
  HudMessageCalls::SendTextEvent(&to, "uiplus_objective_image_path", image.c_str());
  HudMessageCalls::SendTextEvent(&to, "uiplus_objective_type", "primary_objective");
}

// Sends the parent's id and title with one changed line, but neither description nor image.
void SendPrimaryObjectiveUpdate(Instance& to, uint32_t parentId, const char* title, const char* text) {
  HudMessageCalls::SendNumberEvent(&to, "uiplus_objective_primary_ID", static_cast<int32_t>(parentId));
  HudMessageCalls::SendTextEvent(&to, "uiplus_objective_primary_title", title);
  HudMessageCalls::SendTextEvent(&to, "uiplus_objective_subobjective_title", text);
  HudMessageCalls::SendTextEvent(&to, "uiplus_objective_type", "primary_objective");
}

void SendSecondaryObjective(Instance& to, const char* title, const char* description, bool complete,
                            const std::string& image) {
  HudMessageCalls::SendTextEvent(&to, "uiplus_objective_image_path", image.c_str());
  HudMessageCalls::SendTextEvent(&to, "uiplus_objective_secondary_type", "");
  HudMessageCalls::SendTextEvent(&to, "uiplus_objective_secondary_title", title);
  HudMessageCalls::SendTextEvent(&to, "uiplus_objective_secondary_desc", description);
  HudMessageCalls::SendTextEvent(&to, "uiplus_objective_type",
                                 complete ? "secondary_objective_complete" : "secondary_objective_start");
}

void SendSecondaryObjectiveProgress(Instance& to, int32_t count, uint32_t total, const char* countText) {
  HudMessageCalls::SendTextEvent(&to, "uiplus_objective_secondary_type", "");
  HudMessageCalls::SendNumberEvent(&to, "uiplus_pickup_count", count);
  HudMessageCalls::SendNumberEvent(&to, "uiplus_pickup_max_count", static_cast<int32_t>(total));
  HudMessageCalls::SendTextEvent(&to, "uiplus_objective_secondary_title", countText);
  HudMessageCalls::SendTextEvent(&to, "uiplus_objective_type", "secondary_objective_update");
}

// Copies the view because the senders need c_str(): an image path that fills its whole field has
// no ending zero in the record.
std::string ImageOf(const MissionObjective& objective) { return std::string(objective.Data().ImagePath()); }

}  // namespace

// Requests for an unknown id are dropped here. A kCountedObjective request enters both queues and
// so can be shown once per channel; other types, kCountedObjectiveAlt included, use the main queue
// alone. Duplicates are looked for in each queue separately.
void MissionObjectiveManagerImpl::QueueMessage(uint32_t kind, const Instance* instance, uint32_t id) {
  const MissionObjective* objective = Find(id);
  if (objective == nullptr) return;
  // Keeps a handle and an id, not pointers, because the instance or the objective may be gone by
  // the time the request's turn comes.
  const ObjectiveMessageRequest request = {kind, HandleOf(instance), id};
  if (objective->Type() == kCountedObjective) AppendOnce(queues_[kSecondaryChannel], request);
  AppendOnce(queues_[kMainChannel], request);
}

// The loop body is empty because ShowNextMessage does the work. Each call removes one request, so
// requests that show nothing are passed over in the same update, until one is shown and its
// listener holds the channel or the queue runs out.
void MissionObjectiveManagerImpl::Update() {
  for (uint32_t channel = 0; channel < kChannelCount; ++channel)
    while (!queues_[channel].empty() && listeners_[channel] == nullptr &&
           !ShowNextMessage(static_cast<Channel>(channel))) {
    }
}

// Needs a non-empty queue, which Update checks. The request is copied before the pop destroys the
// original, and it is not put back when this returns false.
bool MissionObjectiveManagerImpl::ShowNextMessage(Channel channel) {
  const ObjectiveMessageRequest request = queues_[channel].front();
  queues_[channel].pop_front();
  Instance* instance = GetInstance(request.instance);
  const MissionObjective* objective = Find(request.id);
  if (instance == nullptr || objective == nullptr) return false;
  bool sent = false;
  // A kind that matches none of the three leaves sent false, and the request is dropped.
  if (request.kind == kObjectiveFullMessage)
    sent = ShowObjectiveMessage(*instance, *objective);
  else if (request.kind == kObjectiveProgressMessage)
    sent = ShowObjectiveProgress(*instance, *objective);
  else if (request.kind == kObjectiveCompletionMessage)
    sent = ShowObjectiveCompletion(*instance, *objective);
  // Nothing shown: nothing will be hidden, so the channel stays free.
  if (!sent) return false;
  ++messagesShown_;
  // The listener doubles as the channel's busy mark: Update shows nothing more on this channel
  // until it is reset. It is made only after a message was sent, as otherwise no hide event would
  // come to free the channel.
  listeners_[channel] = std::make_unique<ObjectiveHiddenListener>(*instance, *this, channel);
  return true;
}

// Only this full message respects Hidden; the progress and completion messages do not test it.
bool MissionObjectiveManagerImpl::ShowObjectiveMessage(Instance& to, const MissionObjective& objective) {
  const ObjectiveData& data = objective.Data();
  if (data.Hidden()) return false;
  switch (objective.Type()) {
    case kPrimaryObjective: {
      // May be null when no sub-objective is active; the primary is then shown with an empty
      // sub-title.
      const MissionObjective* active = objective.GetActiveSubObjective();
      SendPrimaryObjective(to, objective.Id(), Localized(data.TitleId()), Localized(data.DescriptionId()),
                           active != nullptr ? Localized(active->Data().TitleId()) : "", ImageOf(objective));
      return true;
    }
    case kSubObjective:
      // Under a primary, the sub-objective's title goes out as the changed line beneath the
      // parent's id and title. Without one it is shown as a secondary objective with no
      // description.
      if (UnderPrimary(objective))
        SendPrimaryObjectiveUpdate(to, objective.Parent()->Id(), Localized(objective.Parent()->Data().TitleId()),
                                   Localized(data.TitleId()));
      else
        SendSecondaryObjective(to, Localized(data.TitleId()), "", false, ImageOf(objective));
      return true;
    case kCountedObjective:
    case kCountedObjectiveAlt:
      SendSecondaryObjective(to, Localized(data.TitleId()), Localized(data.DescriptionId()), false,
                             ImageOf(objective));
      return true;
    // The type is a raw number from the record, so it can lie outside the enum; such an objective
    // shows nothing.
    default:
      return false;
  }
}

bool MissionObjectiveManagerImpl::ShowObjectiveProgress(Instance& to, const MissionObjective& objective) {
  const ObjectiveData& data = objective.Data();
  // The primary layout has no count fields, so the numbers become part of the line: count 2 of
  // total 5 with the text "found" gives "2/5 found". The secondary layout below sends count and
  // total as separate numbers.
  if (objective.Type() == kSubObjective && UnderPrimary(objective)) {
    char text[kProgressTextCapacity];
    std::snprintf(text, sizeof(text), "%i/%i %s", objective.count, static_cast<int32_t>(data.TotalCount()),
                  Localized(data.CountTextId()));
    SendPrimaryObjectiveUpdate(to, objective.Parent()->Id(), Localized(objective.Parent()->Data().TitleId()), text);
    return true;
  }
  // A primary has no progress message; false lets Update go on to the next request.
  if (objective.Type() != kSubObjective && !IsCountedObjective(objective.Type())) return false;
  SendSecondaryObjectiveProgress(to, objective.count, data.TotalCount(), Localized(data.CountTextId()));
  return true;
}

bool MissionObjectiveManagerImpl::ShowObjectiveCompletion(Instance& to, const MissionObjective& objective) {
  const ObjectiveData& data = objective.Data();
  // A sub-objective counted in several steps repeats its progress line on completion. With a total
  // of 0 or 1 it falls through to the next test and shows nothing.
  if (objective.Type() == kSubObjective && data.TotalCount() > 1) return ShowObjectiveProgress(to, objective);
  if (!IsCountedObjective(objective.Type())) return false;
  // The completion text takes the place of the description.
  SendSecondaryObjective(to, Localized(data.TitleId()), Localized(data.CompletionTextId()), true, ImageOf(objective));
  return true;
}

// Runs inside the HandleEvent of the very listener it resets, so that handler must not touch its
// members after this call. The next message goes out at the next Update, not from here.
void MissionObjectiveManagerImpl::ReleaseMessageChannel(uint32_t channel) {
  if (channel < kChannelCount) listeners_[channel].reset();
}

// Frees both the waiting and the shown state of the channels but leaves the queues, so the next
// Update goes on with the requests still in them.
void MissionObjectiveManagerImpl::DropMessageListeners() {
  for (auto& listener : listeners_) listener.reset();
}

}  // namespace zyn
