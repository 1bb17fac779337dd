#pragma once

#include "reminders/ReminderPresenter.h"

class ChatPanelController;
class PetPanel;
class PetView;

// How reminders reach the cat: her line in the chat's bubble (opened beside the pet when
// closed), her mood, the chat opened from a notification, and the fullscreen check.
ReminderPresenter::Hooks reminderBubble(ChatPanelController *chat, PetView *pet, PetPanel *panel,
                                        std::function<void()> openChat);
