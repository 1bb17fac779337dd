/*
 * Builds the hooks a ReminderPresenter calls to show a reminder. Each hook captures QPointers, so
 * it does nothing once the chat or panel is gone. The line arrives as a function, so its text is
 * produced only when it is shown.
 */
#include "app/ReminderBubble.h"

#include "app/PetPanel.h"
#include "chat/ChatPanelController.h"
#include "pet/PetView.h"
#include "widgets/FullscreenWindow.h"

ReminderPresenter::Hooks reminderBubble(ChatPanelController *chat, PetView *pet, PetPanel *panel,
                                        std::function<void()> openChat) {
    ReminderPresenter::Hooks hooks;
    hooks.showInBubble = [chatRef = QPointer<ChatPanelController>(chat), petRef = QPointer<PetView>(pet),
                          panelRef = QPointer<PetPanel>(panel)](const std::function<QString()> &line, PetMood mood) {
        if (!chatRef || !panelRef) return;
        // A closed chat is opened beside the panel's frame before the line is shown.
        if (!chatRef->isVisible()) chatRef->toggle(panelRef->frameGeometry());
        // A reply being typed owns the transcript's end: the line waits in the status then.
        if (chatRef->isTurnRunning())
            chatRef->showStatus(line);
        else
            chatRef->appendOwnLine([line] { return u'\n' + QObject::tr("Dodav: %1").arg(line()) + u'\n'; });
        if (petRef) petRef->setMood(mood);
    };
    hooks.closeBubble = [chatRef = QPointer<ChatPanelController>(chat)] {
        // The bubble is left open while a reply runs, so closing a reminder cannot cut into it.
        if (chatRef && chatRef->isVisible() && !chatRef->isTurnRunning()) chatRef->closeBubble();
    };
    hooks.openChat = std::move(openChat);
    hooks.fullscreenActive = &FullscreenWindow::isActive;
    return hooks;
}
