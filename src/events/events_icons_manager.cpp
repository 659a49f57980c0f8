/*
 * Builds the menu's icons from the two event lists a consumer receives. Each list replaces only
 * its own icons, and UpdateRow then decides from both whether the row is visible.
 */
#include "events/events_icons_manager.h"

#include "engine/node.h"
#include "events/events_icon.h"
#include "events/nonogram_events_state.h"

EventsIcon* EventsIconsManager::MakeIcon(const NonogramEventPtr& evt, bool expired) {
  engine::Node* parent = iconsContainer ? iconsContainer.Get() : node();
  EventsIcon* icon = eventsIconPrefab.Instantiate(parent);
  if (!icon) return nullptr;
  // Set before SetEvent, which already draws the icon from this flag.
  icon->isEventExpired = expired;
  icon->SetEvent(evt);
  if (expired) icon->SetExpired(true);
  return icon;
}

void EventsIconsManager::Clear(std::vector<engine::Ref<EventsIcon>>& list) {
  for (auto& icon : list)
    if (icon) engine::Node::Destroy(icon->node());
  list.clear();
}

void EventsIconsManager::OnLoadAvailableEvents(const std::vector<NonogramEventPtr>& events) {
  Clear(icons);
  for (const auto& evt : events) {
    // Concluded events are left out only when the row is built; an icon whose event is concluded
    // later turns grey in its own OnEnable.
    if (!evt || NonogramEventsState::IsEventConcluded(*evt)) continue;
    if (EventsIcon* icon = MakeIcon(evt, false)) icons.push_back(icon);
  }
  UpdateRow();
}

void EventsIconsManager::OnEventExpired(const std::vector<NonogramEventPtr>& events) {
  Clear(expiredIcons_);
  for (const auto& evt : events)
    if (evt)
      if (EventsIcon* icon = MakeIcon(evt, true)) expiredIcons_.push_back(icon);
  UpdateRow();
}

void EventsIconsManager::UpdateRow() {
  if (row) row->SetActive(!icons.empty() || !expiredIcons_.empty());
}
