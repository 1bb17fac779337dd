#pragma once

#include "chat/SpeechPanel.h"
#include "chat/StatusLabel.h"

class BrainSetupPanel;
class LiveStatus;
class ChatPresentation;
class CircularSendButton;
class ComposerView;
class PasteFriendlyTextField;
class QLabel;
class QPushButton;
class QTextBrowser;
class SpeechBubbleView;
class QUrl;

// The chat window's widgets: the bubble, the title and close button, the transcript with its
// "Jump to bottom" button, the message field with the send button, and the status line with
// Memory and Settings. It lays them out and keeps them in the light or dark colours; what
// the buttons do is up to its owner.
class ChatPanelView : public SpeechPanel {
    Q_OBJECT
public:
    explicit ChatPanelView(QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_titleLabel; }
    QPushButton *closeButton() const { return m_closeButton; }
    QTextBrowser *transcript() const { return m_transcript; }
    QPushButton *jumpToBottomButton() const { return m_jumpToBottomButton; }
    ComposerView *composer() const { return m_composer; }
    PasteFriendlyTextField *input() const { return m_input; }
    CircularSendButton *sendButton() const { return m_sendButton; }
    StatusLabel *status() const { return m_status; }
    // What to do next while no brain answers; hidden otherwise.
    BrainSetupPanel *brainSetup() const { return m_brainSetup; }
    QPushButton *memoryButton() const { return m_memoryButton; }
    QPushButton *settingsButton() const { return m_settingsButton; }
    // Writes into the transcript and keeps it scrolled to the end.
    ChatPresentation *presentation() const { return m_presentation; }
    // What a screen reader is told of a reply complete, a tool at work or an error.
    LiveStatus *liveStatus() const { return m_liveStatus; }

public Q_SLOTS:
    // Re-applies the light or dark colours to every part of the window.
    void refreshAppearance();

Q_SIGNALS:
    // A press on the bubble or the transcript.
    void bubbleClicked();
    // A link of the chat's own in the transcript (a "dodav:" address), such as "Try Again".
    void actionRequested(const QUrl &url);
    // The Menu key or Shift+F10 outside the text: the pet's menu, whose owner the chat belongs to.
    void petMenuRequested();
    // The language changed and the window's own texts are written again.
    void retranslated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // A selection does not outlive the open chat.
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildWidgets();
    void retranslate();
    void layOut();
    void placeJumpToBottomButton();
    void installKeys();

    SpeechBubbleView *m_bubble = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPushButton *m_closeButton = nullptr;
    QTextBrowser *m_transcript = nullptr;
    QPushButton *m_jumpToBottomButton = nullptr;
    ComposerView *m_composer = nullptr;
    PasteFriendlyTextField *m_input = nullptr;
    CircularSendButton *m_sendButton = nullptr;
    StatusLabel *m_status = nullptr;
    BrainSetupPanel *m_brainSetup = nullptr;
    QPushButton *m_memoryButton = nullptr;
    QPushButton *m_settingsButton = nullptr;
    ChatPresentation *m_presentation = nullptr;
    LiveStatus *m_liveStatus = nullptr;
};
