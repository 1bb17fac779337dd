/*
 * Wires a SpeechInput to the chat panel: a microphone button placed in the composer drives
 * hold-to-talk, state changes swap the status line, and heard text lands in the input field, sent
 * at once when asked.
 */
#include "chat/ChatListening.h"

#include "chat/ChatPanelController.h"
#include "chat/CircularSendButton.h"
#include "chat/ComposerView.h"
#include "chat/MicButton.h"
#include "chat/PasteFriendlyTextField.h"

#include <QBoxLayout>
#include <utility>

ChatListening::ChatListening(ChatPanelController &chat, SpeechInput &input, QObject *parent)
    : QObject(parent), m_chat(chat), m_input(input) {
    ChatPanelView *view = chat.view();
    auto *button = new MicButton(view->composer());
    m_button = button;
    button->setFixedSize(22, 22);
    // Just before the send button.
    if (auto *row = qobject_cast<QBoxLayout *>(view->composer()->layout())) {
        const int send = row->indexOf(view->sendButton());
        // When the send button is not in the row, the microphone goes at its end.
        row->insertWidget(send < 0 ? row->count() : send, button, 0, Qt::AlignTop);
    }
    QWidget::setTabOrder(view->input(), button);
    QWidget::setTabOrder(button, view->sendButton());
    button->setVisible(input.isEnabled());

    connect(button, &QAbstractButton::pressed, &input, &SpeechInput::holdStarted);
    connect(button, &QAbstractButton::released, &input, &SpeechInput::holdEnded);
    connect(&input, &SpeechInput::enabledChanged, button, &QWidget::setVisible);
    connect(&input, &SpeechInput::stateChanged, this, &ChatListening::showState);
    connect(&input, &SpeechInput::heard, this, &ChatListening::heard);
    connect(&input, &SpeechInput::failed, this, [this](const QString &text) { m_chat.setStatus(text); });
}

void ChatListening::showState(SpeechInput::State state) {
    m_button->setListening(state == SpeechInput::State::listening);
    // What the status line said before the cat started listening (or writing down) comes back after.
    if (state != SpeechInput::State::idle && !std::exchange(m_busy, true)) m_statusBefore = m_chat.statusRender();
    if (state == SpeechInput::State::idle) m_busy = false;
    if (state == SpeechInput::State::listening) {
        m_chat.showStatus([] { return tr("Listening…"); });
    } else if (state == SpeechInput::State::transcribing) {
        m_chat.showStatus([] { return tr("Writing down what you said…"); });
    }
}

void ChatListening::heard(const QString &text, bool sendNow) {
    if (m_statusBefore) m_chat.showStatus(m_statusBefore);
    PasteFriendlyTextField *field = m_chat.view()->input();
    // What was typed before stays; the words heard follow it.
    const QString typed = field->text().trimmed();
    // Example: typed "  remind me " and heard "to call" give "remind me to call"; with nothing
    // typed, only the heard text is set.
    field->setText(typed.isEmpty() ? text : typed + u' ' + text);
    if (sendNow)
        m_chat.send();
    else
        field->setFocus(Qt::OtherFocusReason);
}
