#include "chat/ChatPanelController.h"

#include "assistant/AssistantEngine.h"
#include "chat/ChatPanelLogic.h"
#include "chat/ChatPresentation.h"
#include "chat/CircularSendButton.h"
#include "chat/ComposerView.h"
#include "chat/PasteFriendlyTextField.h"
#include "chat/SpeechBubbleView.h"
#include "chat/SpeechPanel.h"
#include "memory/MemoryStore.h"
#include "model/MizzError.h"
#include "platform/Alerts.h"
#include "platform/Clock.h"
#include "providers/ModelService.h"
#include "widgets/FloatingWindow.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <chrono>

using namespace std::chrono_literals;

namespace {

const QString placeholderText = QStringLiteral("Ask Dodav anything…");

QFont systemFont(double size, QFont::Weight weight = QFont::Normal) {
    return ChatPresentation::systemFont(size, weight);
}

QString cssColor(const QColor &color) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

// The memory file as the user would type it, with the home folder as "~".
QString displayPath(const QString &path) {
    const QString home = QDir::homePath();
    if (!home.isEmpty() && path.startsWith(home + u'/')) return u'~' + path.mid(home.size());
    return path;
}

} // namespace

ChatPanelController::ChatPanelController(AssistantEngine &engine, Clock *clock, AlertPresenter *alerts, QObject *parent)
    : QObject(parent), m_engine(engine), m_clock(clock ? clock : &Clock::system()), m_alerts(alerts) {
    buildWindow();
    m_window->onEscape = [self = QPointer<ChatPanelController>(this)] {
        if (self) self->closeBubble();
    };
    connect(&m_engine, &AssistantEngine::toolActivity, this, &ChatPanelController::showToolActivity);
    refreshAppearance();
    layoutWindow(); // after the styles, which change the buttons' natural sizes
    connectToModel();
}

ChatPanelController::~ChatPanelController() {
    // Wakes every sleeping timer so none of them resumes into a destroyed controller.
    m_lifetime.cancel();
    if (m_thinkingTimer) m_thinkingTimer->cancel();
    if (m_postReplyMoodTask) m_postReplyMoodTask->cancel();
}

// ---- window ----

void ChatPanelController::buildWindow() {
    m_window = std::make_unique<SpeechPanel>();
    SpeechPanel *panel = m_window.get();

    m_bubbleView = new SpeechBubbleView(panel);
    m_bubbleView->onAppearanceChange = [self = QPointer<ChatPanelController>(this)] {
        if (self) self->refreshAppearance();
    };

    m_titleLabel = new QLabel(QStringLiteral("Dodav"), panel);
    m_titleLabel->setFont(systemFont(13, QFont::Medium));

    m_closeButton = new QPushButton(QStringLiteral("✕"), panel);
    m_closeButton->setFlat(true);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setAccessibleName(QStringLiteral("Close"));
    m_closeButton->setToolTip(QStringLiteral("Close"));
    m_closeButton->setFont(systemFont(11, QFont::Medium));
    connect(m_closeButton, &QPushButton::clicked, this, &ChatPanelController::closeBubble);

    m_transcript = new QTextBrowser(panel);
    m_transcript->setReadOnly(true);
    m_transcript->setOpenLinks(false);
    m_transcript->setOpenExternalLinks(false);
    m_transcript->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                          Qt::LinksAccessibleByMouse);
    m_transcript->setFocusPolicy(Qt::ClickFocus);
    m_transcript->setFrameShape(QFrame::NoFrame);
    m_transcript->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_transcript->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_transcript->viewport()->setAutoFillBackground(false);
    m_transcript->setFont(systemFont(14.5));
    QTextDocument *document = m_transcript->document();
    document->setDefaultFont(systemFont(14.5));
    document->setDocumentMargin(0);
    QTextFrameFormat inset = document->rootFrame()->frameFormat();
    inset.setLeftMargin(9);
    inset.setRightMargin(9);
    inset.setTopMargin(8);
    inset.setBottomMargin(8);
    document->rootFrame()->setFrameFormat(inset);
    connect(m_transcript, &QTextBrowser::anchorClicked, this, [](const QUrl &url) { ChatPresentation::openLink(url); });

    m_jumpToBottomButton = new QPushButton(QStringLiteral("Jump to bottom ↓"), panel);
    m_jumpToBottomButton->setFlat(true);
    m_jumpToBottomButton->setFocusPolicy(Qt::NoFocus);
    m_jumpToBottomButton->setFont(systemFont(10.5, QFont::Medium));
    auto *jumpShadow = new QGraphicsDropShadowEffect(m_jumpToBottomButton);
    jumpShadow->setColor(QColor::fromRgbF(0, 0, 0, 0.12f));
    jumpShadow->setBlurRadius(8);
    jumpShadow->setOffset(0, 1);
    m_jumpToBottomButton->setGraphicsEffect(jumpShadow);
    m_jumpToBottomButton->hide();

    m_presentation = new ChatPresentation(m_transcript, m_jumpToBottomButton, this);
    connect(m_jumpToBottomButton, &QPushButton::clicked, m_presentation, &ChatPresentation::jumpToBottom);
    m_presentation->append(ChatPanelLogic::greeting());

    m_composer = new ComposerView(panel);
    m_input = new PasteFriendlyTextField(m_composer);
    m_composer->inputField = m_input;
    m_input->setPlaceholderText(placeholderText);
    m_input->setFrame(false);
    m_input->setFont(systemFont(13.5));
    m_input->setAttribute(Qt::WA_MacShowFocusRect, false);
    connect(m_input, &QLineEdit::returnPressed, this, &ChatPanelController::send);

    m_sendButton = new CircularSendButton(m_composer);
    m_sendButton->setToolTip(QStringLiteral("Send"));
    m_sendButton->setAccessibleName(QStringLiteral("Send"));
    connect(m_sendButton, &QAbstractButton::clicked, this, &ChatPanelController::send);

    m_status = new QLabel(QStringLiteral("Connecting to Ollama…"), panel);
    m_status->setFont(systemFont(10.5));

    m_memoryButton = new QPushButton(QStringLiteral("Memory"), panel);
    m_memoryButton->setFlat(true);
    m_memoryButton->setFocusPolicy(Qt::NoFocus);
    m_memoryButton->setFont(systemFont(10.5, QFont::Medium));
    connect(m_memoryButton, &QPushButton::clicked, this, [this] { showMemory(); });

    m_settingsButton = new QPushButton(QStringLiteral("⚙"), panel);
    m_settingsButton->setFlat(true);
    m_settingsButton->setFocusPolicy(Qt::NoFocus);
    m_settingsButton->setAccessibleName(QStringLiteral("Settings"));
    m_settingsButton->setToolTip(QStringLiteral("Settings"));
    m_settingsButton->setFont(systemFont(11, QFont::Medium));
    connect(m_settingsButton, &QPushButton::clicked, this, &ChatPanelController::showSettings);

    m_bubbleView->lower();
    m_jumpToBottomButton->raise();
}

void ChatPanelController::layoutWindow() {
    const int width = m_window->width();
    const int height = m_window->height();
    m_bubbleView->setGeometry(0, 0, width, height);

    const QSize title = m_titleLabel->sizeHint();
    m_titleLabel->setGeometry(28, 23, title.width(), title.height());
    m_closeButton->setGeometry(width - 20 - 26, 18, 26, 26);

    const int statusTop = height - 25 - 15;
    const int statusCentre = statusTop + 15 / 2;
    m_settingsButton->setGeometry(width - 28 - 22, statusCentre - 11, 22, 22);
    const int memoryWidth = m_memoryButton->sizeHint().width();
    const int memoryRight = m_settingsButton->x() - 6;
    m_memoryButton->setGeometry(memoryRight - memoryWidth, statusCentre - 11, memoryWidth, 22);
    m_status->setGeometry(28, statusTop, std::max(0, m_memoryButton->x() - 8 - 28), 15);

    const int composerTop = statusTop - 9 - 38;
    m_composer->setGeometry(28, composerTop, width - 56, 38);
    const int composerCentre = 38 / 2;
    m_sendButton->setGeometry(m_composer->width() - 8 - 22, composerCentre - 11, 22, 22);
    m_input->setGeometry(14, composerCentre + 2 - 11, std::max(0, m_sendButton->x() - 8 - 14), 22);

    const int transcriptTop = m_titleLabel->y() + title.height() + 7;
    m_transcript->setGeometry(28, transcriptTop, width - 56, composerTop - 11 - transcriptTop);

    const int jumpWidth = std::max(112, m_jumpToBottomButton->sizeHint().width());
    const QRect scroll = m_transcript->geometry();
    m_jumpToBottomButton->setGeometry(scroll.x() + scroll.width() - 8 - jumpWidth,
                                      scroll.y() + scroll.height() - 8 - 24, jumpWidth, 24);
}

void ChatPanelController::refreshAppearance() {
    const QColor primary = m_presentation->primaryTextColor();
    const QPalette palette = m_window->palette();
    const QColor secondary = ChatPanelPalette::secondaryLabelColor(palette);
    const QColor controlBackground = palette.color(QPalette::Base);
    const QColor separator = palette.color(QPalette::Mid);

    m_titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(primary)));
    // A thin scroller that stays out of the text's way, as an overlay scroller would.
    m_transcript->setStyleSheet(
        QStringLiteral("QTextBrowser { background: transparent; color: %1; }"
                       "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
                       "QScrollBar::handle:vertical { background: %2; border-radius: 3px; min-height: 24px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
            .arg(cssColor(primary), cssColor(withAlpha(secondary, 0.5))));
    m_presentation->recolor();

    QPalette inputPalette = m_input->palette();
    inputPalette.setColor(QPalette::Text, primary);
    inputPalette.setColor(QPalette::PlaceholderText, secondary);
    inputPalette.setColor(QPalette::Base, Qt::transparent);
    m_input->setPalette(inputPalette);
    m_input->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    m_status->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(secondary)));

    // Qt style sheets draw whole-pixel borders: the hairlines become 1 px.
    m_composer->setStyleSheet(
        QStringLiteral("#composer { background-color: %1; border: 1px solid %2; border-radius: 20px; }")
            .arg(cssColor(withAlpha(controlBackground, 0.12)), cssColor(withAlpha(separator, 0.09))));
    const auto buttonStyle = [&](double backgroundAlpha, int radius, const QColor &tint, const QString &border) {
        return QStringLiteral(
                   "QPushButton { background-color: %1; border-radius: %2px; color: %3; %4 padding: 0 6px; }")
            .arg(cssColor(withAlpha(controlBackground, backgroundAlpha)))
            .arg(radius)
            .arg(cssColor(tint), border);
    };
    const QColor label = palette.color(QPalette::WindowText);
    m_jumpToBottomButton->setStyleSheet(buttonStyle(
        0.94, 12, label, QStringLiteral("border: 1px solid %1;").arg(cssColor(withAlpha(separator, 0.16)))));
    m_memoryButton->setStyleSheet(buttonStyle(0.44, 11, secondary, QStringLiteral("border: none;")));
    m_settingsButton->setStyleSheet(buttonStyle(0.28, 11, secondary, QStringLiteral("border: none;")));
    m_closeButton->setStyleSheet(buttonStyle(0.5, 13, secondary, QStringLiteral("border: none;")));
    m_bubbleView->update();
}

// ---- actions ----

void ChatPanelController::report(PetMood mood) { Q_EMIT moodChanged(mood); }

bool ChatPanelController::isVisible() const { return m_window->isVisible(); }

void ChatPanelController::setStatus(const QString &text) { m_status->setText(text); }

void ChatPanelController::toggle(const QRect &petFrame) {
    if (m_window->isVisible()) {
        m_window->hide();
        report(PetMood::sleeping);
        return;
    }
    QList<ChatPanelLogic::ScreenArea> screens;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary) screens.append({primary->geometry(), primary->availableGeometry()});
    for (QScreen *screen : QGuiApplication::screens())
        if (screen != primary) screens.append({screen->geometry(), screen->availableGeometry()});
    m_window->move(ChatPanelLogic::placement(petFrame, m_window->size(), screens));
    m_window->show();
    FloatingWindow::joinAllWorkspaces(m_window.get());
    m_window->raise();
    m_window->activateWindow();
    m_input->setFocus(Qt::ActiveWindowFocusReason);
    report(PetMood::listening);
}

void ChatPanelController::hide() { m_window->hide(); }

void ChatPanelController::closeBubble() {
    cancelPostReplyMood();
    m_window->hide();
    report(PetMood::sleeping);
}

void ChatPanelController::showSettings() { Q_EMIT settingsRequested(); }

void ChatPanelController::send() {
    const QString text = m_input->text().trimmed();
    if (text.isEmpty() || !m_input->isEnabled() || m_turnRunning) return;
    cancelPostReplyMood();
    m_input->clear();
    m_presentation->append(QStringLiteral("\nYou: ") + text + u'\n');
    m_input->setEnabled(false);
    m_sendButton->setEnabled(false);
    m_turnRunning = true;
    setStatus(QStringLiteral("Thinking…"));
    startThinking();
    report(PetMood::thinking);
    runTurn(text);
}

QCoro::Task<> ChatPanelController::connectToModel() {
    QPointer<ChatPanelController> self(this);
    std::optional<ModelService::Discovery> discovery;
    QString error;
    try {
        discovery = co_await m_engine.models().discoverModels();
    } catch (const MizzError &e) {
        error = e.description();
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    if (!self) co_return;
    if (discovery) {
        setStatus(QStringLiteral("Connected · ") + discovery->first + QStringLiteral(" · ") +
                  AssistantEngine::versionLabel());
        report(isVisible() ? PetMood::happy : PetMood::sleeping);
    } else {
        setStatus(error);
        report(isVisible() ? PetMood::worried : PetMood::sleeping);
    }
}

QCoro::Task<> ChatPanelController::runTurn(QString text) {
    QPointer<ChatPanelController> self(this);
    std::optional<AssistantReply> reply;
    QString error;
    try {
        reply = co_await m_engine.respond(text);
    } catch (const MizzError &e) {
        error = e.description();
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    if (!self) co_return;
    stopThinking();
    if (reply) {
        report(PetMood::talking);
        const bool typed = co_await typeReply(reply->text);
        if (!typed || !self) co_return; // the controller is going away
        finishReply(*reply);
    } else {
        m_presentation->append(QStringLiteral("\nDodav: ") + error + u'\n');
        setStatus(QStringLiteral("Offline"));
        report(PetMood::worried);
    }
    m_turnRunning = false;
    m_input->setEnabled(true);
    m_sendButton->setEnabled(true);
    m_input->setFocus(Qt::OtherFocusReason);
}

void ChatPanelController::finishReply(const AssistantReply &reply) {
    setStatus(QStringLiteral("Connected · ") + reply.modelLabel + QStringLiteral(" · ") +
              AssistantEngine::versionLabel());
    report(isVisible() ? PetMood::purring : PetMood::sleeping);
    startPostReplyMood();
}

QCoro::Task<bool> ChatPanelController::typeReply(QString text) {
    QPointer<ChatPanelController> self(this);
    Clock *clock = m_clock;
    const CancellationToken lifetime = m_lifetime;
    const ChatPresentation::Message message = ChatPresentation::splitStageDirection(text);
    const ChatStyledText rendered = ChatPresentation::renderedMarkdown(message.body);
    const QStringList chunks = ChatPanelLogic::graphemeChunks(rendered.text);

    m_presentation->append(QStringLiteral("\nDodav: "));
    const int start = m_presentation->length();
    if (chunks.isEmpty()) {
        m_presentation->write([&] { m_presentation->insertStyled(start, rendered); });
        m_presentation->append(QStringLiteral("\n"));
        co_return true;
    }
    for (const QString &chunk : chunks) {
        m_presentation->write(
            [&] { m_presentation->appendFormatted(chunk, m_presentation->format(ChatStyledText::Font::base)); });
        const bool elapsed = co_await clock->sleep(22ms, lifetime);
        if (!elapsed || !self) co_return false;
    }
    // The typed plain text gives way to the styled one: bold, code and links appear at once.
    m_presentation->write([&] { m_presentation->replaceRange(start, int(rendered.text.size()), rendered); });
    m_presentation->append(QStringLiteral("\n"));
    co_return true;
}

// ---- thinking line ----

void ChatPanelController::startThinking() {
    stopThinking();
    m_thinkingFrame = 0;
    m_toolActivity.reset();
    appendThinkingLine();
    m_thinkingTimer = CancellationToken();
    runThinkingTimer(*m_thinkingTimer);
}

void ChatPanelController::appendThinkingLine() {
    const QString text = ChatPanelLogic::thinkingText(m_thinkingFrame, m_toolActivity);
    m_presentation->write([&] {
        const int location = m_presentation->length();
        m_presentation->appendFormatted(text, m_presentation->thinkingFormat());
        m_thinkingRange = Range{location, int(text.size())};
    });
}

void ChatPanelController::advanceThinking() {
    ++m_thinkingFrame;
    if (!m_thinkingRange) return;
    const QString text = ChatPanelLogic::thinkingText(m_thinkingFrame, m_toolActivity);
    m_presentation->write([&] {
        m_presentation->replaceRange(m_thinkingRange->location, m_thinkingRange->length, text,
                                     m_presentation->thinkingFormat());
        m_thinkingRange->length = int(text.size());
    });
}

void ChatPanelController::stopThinking() {
    if (m_thinkingTimer) m_thinkingTimer->cancel();
    m_thinkingTimer.reset();
    if (m_thinkingRange && m_thinkingRange->location + m_thinkingRange->length <= m_presentation->length())
        m_presentation->write([&] { m_presentation->removeRange(m_thinkingRange->location, m_thinkingRange->length); });
    m_thinkingRange.reset();
    m_toolActivity.reset();
}

QCoro::Task<> ChatPanelController::runThinkingTimer(CancellationToken cancel) {
    QPointer<ChatPanelController> self(this);
    Clock *clock = m_clock;
    while (co_await clock->sleep(500ms, cancel)) {
        if (!self || cancel.isCancelled()) co_return;
        advanceThinking();
    }
}

void ChatPanelController::showToolActivity(const QString &text) {
    m_toolActivity = ChatPanelLogic::toolActivityText(m_thinkingFrame, text);
    advanceThinking();
}

// ---- mood after a reply ----

void ChatPanelController::startPostReplyMood() {
    cancelPostReplyMood();
    m_postReplyMoodTask = CancellationToken();
    runPostReplyMood(*m_postReplyMoodTask, ++m_postReplyMoodGeneration);
}

void ChatPanelController::cancelPostReplyMood() {
    if (m_postReplyMoodTask) m_postReplyMoodTask->cancel();
    m_postReplyMoodTask.reset();
}

QCoro::Task<> ChatPanelController::runPostReplyMood(CancellationToken cancel, int generation) {
    QPointer<ChatPanelController> self(this);
    const bool elapsed = co_await m_clock->sleep(2200ms, cancel);
    if (!elapsed || !self || cancel.isCancelled()) co_return;
    report(isVisible() ? PetMood::happy : PetMood::sleeping);
    if (m_postReplyMoodGeneration == generation) m_postReplyMoodTask.reset();
}

// ---- memory ----

QCoro::Task<> ChatPanelController::showMemory() {
    QPointer<ChatPanelController> self(this);
    AssistantEngine *engine = &m_engine;
    AlertPresenter *alerts = m_alerts ? m_alerts : &AlertPresenter::shared();
    const int count = co_await engine->memory().count();
    if (!self) co_return;
    AlertRequest question;
    question.title = ChatPanelLogic::memoryTitle(count);
    question.information = QStringLiteral("Memories stay locally in ") + displayPath(engine->memory().filePath()) +
                           QStringLiteral(". You can inspect the JSON file or erase all memories here.");
    question.buttons = {QStringLiteral("Done"), QStringLiteral("Forget Everything")};
    const int choice = co_await alerts->present(question);
    if (!self || choice != AlertPresenter::firstButton + 1) co_return;

    AlertRequest confirmation;
    confirmation.title = QStringLiteral("Forget every saved memory?");
    confirmation.information =
        QStringLiteral("This cannot be undone. Conversation memory and compressed summaries will be deleted.");
    confirmation.buttons = {QStringLiteral("Cancel"), QStringLiteral("Forget Everything")};
    confirmation.style = AlertRequest::Style::warning;
    const int confirmed = co_await alerts->present(confirmation);
    if (!self || confirmed != AlertPresenter::firstButton + 1) co_return;

    co_await engine->memory().removeAll();
    engine->session.clear();
    engine->turns = 0;
    if (!self) co_return;
    m_presentation->append(
        QStringLiteral("\nDodav: I’ve forgotten all saved memories. Mysterious. Probably cat business.\n"));
}
