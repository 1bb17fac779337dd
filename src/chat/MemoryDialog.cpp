/*
 * Runs the memory sheet as a coroutine. It reads the memory count for the title and presents a
 * three-button question. On Forget Everything it asks for a warning confirmation, worded by
 * whether unreadable copies exist, then removes everything and calls the forget-conversation
 * callback. While the first sheet is open, each change the store reports recounts the memories and
 * re-emits the title through AlertTexts. After each await the dialog checks that it still exists
 * and returns false if not.
 */
#include "chat/MemoryDialog.h"

#include "chat/ChatPanelLogic.h"
#include "memory/MemoryStore.h"
#include "platform/Alerts.h"

#include <QDir>
#include <QPointer>

namespace {
// The memory file as the user would type it, with the home folder as "~".
QString displayPath(const QString &path) {
    const QString home = QDir::homePath();
    // The slash keeps a sibling folder that shares the home prefix unchanged: with home /home/a,
    // /home/a/m.json becomes ~/m.json but /home/ab/m.json does not.
    if (!home.isEmpty() && path.startsWith(home + u'/')) return u'~' + path.mid(home.size());
    return path;
}

QCoro::Task<> retitle(std::shared_ptr<MemoryStore> memory, QPointer<AlertTexts> texts, QString information) {
    const int count = co_await memory->count();
    if (texts) Q_EMIT texts->changed(ChatPanelLogic::memoryTitle(count), information);
}
} // namespace

MemoryDialog::MemoryDialog(std::shared_ptr<MemoryStore> memory, std::function<void()> forgetConversation,
                           AlertPresenter *alerts, QObject *parent)
    : QObject(parent), m_memory(std::move(memory)), m_forgetConversation(std::move(forgetConversation)),
      m_alerts(alerts) {}

QCoro::Task<bool> MemoryDialog::show() {
    QPointer<MemoryDialog> self(this);
    // The shared_ptr copy keeps the store alive in the coroutine frame even if the dialog is
    // destroyed during an await.
    const std::shared_ptr<MemoryStore> memory = m_memory;
    AlertPresenter *alerts = m_alerts ? m_alerts : &AlertPresenter::shared();
    const int count = co_await memory->count();
    if (!self) co_return false;
    AlertRequest question;
    question.title = ChatPanelLogic::memoryTitle(count);
    question.information = tr("Memories stay locally in %1. You can see, correct and forget them one by one, or erase all memories here.")
                               .arg(displayPath(memory->filePath()));
    question.buttons = {tr("Done"), tr("Forget Everything"), tr("Show Memories…")};
    question.cancelButton = 0;
    // The count follows the store while the sheet is open (a memory forgotten in the window).
    AlertTexts texts;
    question.updates = &texts;
    QObject::connect(memory->notifier(), &MemoryStoreNotifier::changed, &texts,
                     [memory, &texts, information = question.information] { retitle(memory, &texts, information); });
    const int choice = co_await alerts->present(question);
    // Buttons are offsets from firstButton: +1 is Forget Everything and +2 is Show Memories….
    // Choosing Show Memories… emits the signal and then returns false.
    if (self && choice == AlertPresenter::firstButton + 2) Q_EMIT showMemoriesRequested();
    if (!self || choice != AlertPresenter::firstButton + 1) co_return false;
    const bool unreadableCopies = co_await memory->hasUnreadableCopies();
    if (!self) co_return false;

    AlertRequest confirmation;
    confirmation.title = tr("Forget every saved memory?");
    confirmation.information =
        unreadableCopies
            ? tr("This cannot be undone. Conversation memory, compressed summaries and the unreadable copies of the "
                 "memory file set aside next to it will be deleted.")
            : tr("This cannot be undone. Conversation memory and compressed summaries will be deleted.");
    confirmation.buttons = {tr("Cancel"), tr("Forget Everything")};
    confirmation.style = AlertRequest::Style::warning;
    confirmation.cancelButton = 0;
    const int confirmed = co_await alerts->present(confirmation);
    if (!self || confirmed != AlertPresenter::firstButton + 1) co_return false;

    co_await memory->removeAll();
    if (!self) co_return false;
    m_forgetConversation();
    co_return true;
}
