/*
 * Builds the chat window's widget tree and keeps its look in step with the palette. The
 * constructor runs buildWidgets, layOut, refreshAppearance and installKeys in that order. The
 * later steps reach into widgets that buildWidgets creates, and refreshAppearance needs the
 * ChatPresentation that buildWidgets attaches to the transcript. One event filter watches the
 * transcript, its viewport and the message field. It turns presses into bubbleClicked, the field's
 * focus changes into a restyle of the composer, and transcript moves or resizes into a new place
 * for the floating jump button. Every user-visible text is set in retranslate, which runs again on
 * each language change.
 */
#include "chat/ChatPanelView.h"

#include "chat/BrainSetupPanel.h"
#include "chat/ChatPresentation.h"
#include "chat/CircularSendButton.h"
#include "chat/ComposerView.h"
#include "chat/PasteFriendlyTextField.h"
#include "chat/SpeechBubbleView.h"
#include "chat/StatusLabel.h"
#include "widgets/LiveStatus.h"

#include <QAction>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QUrl>
#include <algorithm>

namespace {

// Forwards to ChatPresentation::systemFont, which scales a design size by 72 over the primary
// screen's logical dpi; 14.5 on a 96 dpi screen becomes 10.875 points.
QFont systemFont(double size, QFont::Weight weight = QFont::Normal) {
    return ChatPresentation::systemFont(size, weight);
}

// Writes a colour as CSS rgba() with all four channels as 0–255 integers; opaque red becomes
// "rgba(255, 0, 0, 255)".
QString cssColor(const QColor &color) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// The colour is taken by value, so the caller's copy is untouched; the alpha is replaced, not
// multiplied, so a half-transparent colour given 0.12 ends at 0.12.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

// Every flat button of the window comes from here with a medium-weight font; the parent owns it,
// so it is deleted with the panel.
QPushButton *flatButton(const QString &text, const QString &name, double fontSize, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    // Tab reaches it; a click leaves the focus in the message field.
    button->setFocusPolicy(Qt::TabFocus);
    button->setFont(systemFont(fontSize, QFont::Medium));
    return button;
}

} // namespace

ChatPanelView::ChatPanelView(QWidget *parent) : SpeechPanel(parent) {
    buildWidgets();
    layOut();
    refreshAppearance();
    installKeys();
    layout()->activate(); // every child has its place before the first text arrives
    // Connected after the first refreshAppearance, so later appearance changes of the bubble
    // restyle every child again.
    connect(m_bubble, &SpeechBubbleView::appearanceChanged, this, &ChatPanelView::refreshAppearance);
}

void ChatPanelView::buildWidgets() {
    m_bubble = new SpeechBubbleView(this);

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("title"));
    m_titleLabel->setFont(systemFont(13, QFont::Medium));

    m_closeButton = flatButton(QString(), QStringLiteral("closeButton"), 11, this);

    m_transcript = new QTextBrowser(this);
    m_transcript->setObjectName(QStringLiteral("transcript"));
    m_transcript->setReadOnly(true);
    // Links never navigate the browser itself; anchorClicked below decides what each click does.
    m_transcript->setOpenLinks(false);
    m_transcript->setOpenExternalLinks(false);
    m_transcript->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                          Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    m_transcript->setFocusPolicy(Qt::StrongFocus);
    m_transcript->setFrameShape(QFrame::NoFrame);
    m_transcript->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_transcript->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without its own fill the viewport lets the bubble drawn behind show through.
    m_transcript->viewport()->setAutoFillBackground(false);
    m_transcript->setFont(systemFont(14.5));
    QTextDocument *document = m_transcript->document();
    document->setDefaultFont(systemFont(14.5));
    // The document margin is zeroed and the inset is set on the root frame instead: 9 px left and
    // right, 8 px top and bottom.
    document->setDocumentMargin(0);
    QTextFrameFormat inset = document->rootFrame()->frameFormat();
    inset.setLeftMargin(9);
    inset.setRightMargin(9);
    inset.setTopMargin(8);
    inset.setBottomMargin(8);
    document->rootFrame()->setFrameFormat(inset);
    connect(m_transcript, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        // Links with the chat's own "dodav" scheme go to the owner; any other link goes to
        // ChatPresentation::openLink, which opens only http and https links with a host, or mailto
        // links with a path.
        if (url.scheme() == QLatin1String("dodav"))
            Q_EMIT actionRequested(url);
        else
            ChatPresentation::openLink(url);
    });
    // Mouse presses land on the viewport, not on the browser widget, so the filter must watch the
    // viewport to raise bubbleClicked.
    m_transcript->viewport()->installEventFilter(this);

    m_jumpToBottomButton = flatButton(QString(), QStringLiteral("jumpToBottomButton"), 10.5, this);
    auto *jumpShadow = new QGraphicsDropShadowEffect(m_jumpToBottomButton);
    jumpShadow->setColor(QColor::fromRgbF(0, 0, 0, 0.12f));
    jumpShadow->setBlurRadius(8);
    jumpShadow->setOffset(0, 1);
    m_jumpToBottomButton->setGraphicsEffect(jumpShadow);
    // It starts hidden; ChatPresentation::updateJumpButton shows it whenever the transcript is not
    // scrolled to its end.
    m_jumpToBottomButton->hide();

    // Needs the transcript and the jump button already made, and must exist before
    // refreshAppearance, which calls into it.
    m_presentation = new ChatPresentation(m_transcript, m_jumpToBottomButton, this);
    connect(m_jumpToBottomButton, &QPushButton::clicked, m_presentation, &ChatPresentation::jumpToBottom);

    m_composer = new ComposerView(this);
    m_input = new PasteFriendlyTextField(m_composer);
    m_input->setObjectName(QStringLiteral("input"));
    m_composer->inputField = m_input;
    m_input->setFrame(false);
    m_input->setFont(systemFont(13.5));
    m_input->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Lets eventFilter restyle the composer's ring as the field gains or loses focus.
    m_input->installEventFilter(this);

    m_sendButton = new CircularSendButton(m_composer);
    m_sendButton->setObjectName(QStringLiteral("sendButton"));

    m_brainSetup = new BrainSetupPanel(this);
    // The owner shows it while no brain answers.
    m_brainSetup->hide();

    m_status = new StatusLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setFont(systemFont(10.5));

    m_memoryButton = flatButton(QString(), QStringLiteral("memoryButton"), 10.5, this);
    m_settingsButton = flatButton(QString(), QStringLiteral("settingsButton"), 11, this);
    m_liveStatus = new LiveStatus(this);
    // Called only after the last widget exists, since it writes texts into all of them.
    retranslate();

    // The bubble is lowered so it paints behind every sibling; the jump button is raised because
    // it overlaps the transcript.
    m_bubble->lower();
    m_jumpToBottomButton->raise();

    // Tab follows the window from top to bottom: ×, the conversation, its "Jump to bottom",
    // what to do without a brain, the message field, Send, Memory, Settings.
    setTabOrder(m_closeButton, m_transcript);
    setTabOrder(m_transcript, m_jumpToBottomButton);
    setTabOrder(m_jumpToBottomButton, m_brainSetup);
    setTabOrder(m_brainSetup, m_input);
    setTabOrder(m_input, m_sendButton);
    setTabOrder(m_sendButton, m_memoryButton);
    setTabOrder(m_memoryButton, m_settingsButton);
}

void ChatPanelView::installKeys() {
    // Each shortcut is a QAction owned by the view, with window context, so it fires whichever
    // child of this window has the focus.
    const auto add = [this](const QKeySequence &key, auto slot) {
        auto *action = new QAction(this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    // Qt::CTRL maps to Command on macOS.
    add(QKeySequence(Qt::CTRL | Qt::Key_L), [this] { m_input->setFocus(Qt::ShortcutFocusReason); });
    // Page Up and Page Down scroll the transcript by one page even while the message field keeps
    // the focus.
    add(QKeySequence(Qt::Key_PageUp),
        [this] { m_transcript->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub); });
    add(QKeySequence(Qt::Key_PageDown),
        [this] { m_transcript->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); });
}

void ChatPanelView::contextMenuEvent(QContextMenuEvent *event) {
    // Reaches here from the buttons and the bubble; the text's own menus (copy, paste) stay theirs.
    event->accept();
    Q_EMIT petMenuRequested();
}

void ChatPanelView::retranslate() {
    // Icon-only buttons (✕, ⚙) get accessible names and tooltips, so a screen reader has words for
    // them.
    m_titleLabel->setText(tr("Dodav"));
    m_closeButton->setText(tr("✕"));
    m_closeButton->setAccessibleName(tr("Close"));
    m_closeButton->setAccessibleDescription(tr("Close the chat"));
    m_closeButton->setToolTip(tr("Close the chat"));
    m_sendButton->setToolTip(tr("Send"));
    m_sendButton->setAccessibleName(tr("Send"));
    m_sendButton->setAccessibleDescription(tr("Send the message; while Dodav answers, stop the reply"));
    m_status->setAccessibleName(tr("Status"));
    m_transcript->setAccessibleName(tr("Conversation"));
    m_transcript->setAccessibleDescription(tr("Your messages and Dodav's replies"));
    m_input->setAccessibleName(tr("Message"));
    m_input->setAccessibleDescription(tr("Type a message to Dodav; Enter sends it"));
    m_jumpToBottomButton->setText(tr("Jump to bottom ↓"));
    m_input->setPlaceholderText(tr("Ask Dodav anything…"));
    m_memoryButton->setText(tr("Memory"));
    m_memoryButton->setToolTip(tr("See or forget what Dodav remembers"));
    m_memoryButton->setAccessibleDescription(tr("See or forget what Dodav remembers"));
    m_settingsButton->setText(tr("⚙"));
    m_settingsButton->setAccessibleName(tr("Settings"));
    m_settingsButton->setToolTip(tr("Settings"));
    m_settingsButton->setAccessibleDescription(tr("Open the settings window"));
    m_liveStatus->setAccessibleDescription(tr("What Dodav last said or did"));
}

void ChatPanelView::changeEvent(QEvent *event) {
    // The base class handles the event first, and the texts are rewritten only afterwards.
    SpeechPanel::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        placeJumpToBottomButton(); // its text's width decides its own
        Q_EMIT retranslated();
    }
}

void ChatPanelView::layOut() {
    // The window never changes size, so the bubble behind everything is placed once.
    m_bubble->setGeometry(rect());

    // The title keeps 5 px above it and 7 px below it; the close button sits higher and
    // further right than the content's 28 px edge.
    m_titleLabel->setContentsMargins(0, 5, 0, 7);
    m_closeButton->setFixedSize(26, 26);
    // The stretch pushes the close button to the far right; both widgets align to the top, so the
    // title's 5 px top margin sets their offset.
    auto *header = new QHBoxLayout;
    header->addWidget(m_titleLabel, 0, Qt::AlignTop);
    header->addStretch();
    header->addWidget(m_closeButton, 0, Qt::AlignTop);

    // Measured from the composer's outer edge, not from inside its border; the field's text
    // sits 2 px below the send button's centre.
    m_composer->setAttribute(Qt::WA_LayoutOnEntireRect);
    m_composer->setFixedHeight(38);
    m_input->setFixedHeight(22);
    m_sendButton->setFixedSize(22, 22);
    auto *composerRow = new QHBoxLayout(m_composer);
    composerRow->setContentsMargins(14, 8, 8, 6);
    composerRow->setSpacing(8);
    // The field takes every pixel of width the 22 px send button leaves.
    composerRow->addWidget(m_input, 1, Qt::AlignBottom);
    composerRow->addWidget(m_sendButton, 0, Qt::AlignTop);

    // The 15 px status line is centred on the 22 px buttons; a long text is cut, never
    // pushing the buttons aside.
    m_status->setContentsMargins(0, 4, 0, 3);
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_memoryButton->setFixedHeight(22);
    m_settingsButton->setFixedSize(22, 22);
    auto *statusRow = new QHBoxLayout;
    statusRow->setSpacing(0);
    statusRow->addWidget(m_status, 1);
    statusRow->addSpacing(8);
    statusRow->addWidget(m_memoryButton);
    statusRow->addSpacing(6);
    statusRow->addWidget(m_settingsButton);

    auto *body = new QVBoxLayout;
    // The body's 8 px right margin adds to the column's 20, so the transcript, composer and status
    // line end 28 px from the right, matching the 28 px left margin; the header lacks it, so the
    // close button sits 8 px further right.
    body->setContentsMargins(0, 0, 8, 0);
    body->setSpacing(0);
    // Stretch 1 gives the transcript all the height the fixed rows leave.
    body->addWidget(m_transcript, 1);
    body->addWidget(m_brainSetup);
    body->addSpacing(11);
    body->addWidget(m_composer);
    body->addSpacing(5);
    body->addLayout(statusRow);

    auto *column = new QVBoxLayout(this);
    // Margins of 28 left, 18 top, 20 right and 22 bottom set the window's content inside the
    // bubble.
    column->setContentsMargins(28, 18, 20, 22);
    column->setSpacing(0);
    column->addLayout(header);
    column->addLayout(body, 1);

    // The jump button floats over the transcript's bottom-right corner.
    m_transcript->installEventFilter(this);
}

bool ChatPanelView::eventFilter(QObject *watched, QEvent *event) {
    // A press anywhere in the conversation counts as a press on the bubble, like one on the panel
    // itself.
    if (watched == m_transcript->viewport() && event->type() == QEvent::MouseButtonPress) Q_EMIT bubbleClicked();
    if (watched == m_input && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        refreshAppearance(); // the composer's ring follows the field's focus
    if (watched == m_transcript && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeJumpToBottomButton();
    // Every event is passed on, so the filter only observes and never swallows input.
    return SpeechPanel::eventFilter(watched, event);
}

// Presses on the panel's own area, such as the bubble's margins or the header, also raise
// bubbleClicked before the base handling.
void ChatPanelView::mousePressEvent(QMouseEvent *event) {
    Q_EMIT bubbleClicked();
    SpeechPanel::mousePressEvent(event);
}

void ChatPanelView::hideEvent(QHideEvent *event) {
    // Only the selection is cleared; the cursor keeps its position, and the transcript's text is
    // untouched.
    QTextCursor cursor = m_transcript->textCursor();
    cursor.clearSelection();
    m_transcript->setTextCursor(cursor);
    SpeechPanel::hideEvent(event);
}

void ChatPanelView::placeJumpToBottomButton() {
    // The button is at least 112 px wide and is always 24 px high, kept 8 px in from the
    // transcript's bottom-right corner. With the transcript at (28, 50), 300 × 200 in size, and a
    // size hint of 130, the button lands at x = 28 + 300 − 8 − 130 = 190 and y = 50 + 200 − 8 − 24
    // = 218.
    const int width = std::max(112, m_jumpToBottomButton->sizeHint().width());
    const QRect scroll = m_transcript->geometry();
    m_jumpToBottomButton->setGeometry(scroll.x() + scroll.width() - 8 - width, scroll.y() + scroll.height() - 8 - 24,
                                      width, 24);
}

// Derives every colour from the window palette on each call; the ChatPanelPalette colours are
// adjusted against the bubble's backgrounds by Contrast::readable.
void ChatPanelView::refreshAppearance() {
    const QColor primary = m_presentation->primaryTextColor();
    const QPalette palette = this->palette();
    const QColor secondary = ChatPanelPalette::secondaryLabelColor(palette);
    const QColor controlBackground = palette.color(QPalette::Base);
    const QColor separator = palette.color(QPalette::Mid);
    // The keyboard focus shows as a 2 px ring in an accent that reads on the bubble.
    const QColor focusRing = ChatPanelPalette::accentColor(palette);

    m_titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(primary)));
    // A thin scroller that stays out of the text's way, as an overlay scroller would.
    m_transcript->setStyleSheet(
        QStringLiteral("QTextBrowser { background: transparent; color: %1; border: 2px solid transparent; "
                       "border-radius: 8px; }"
                       "QTextBrowser:focus { border-color: %3; }"
                       "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
                       "QScrollBar::handle:vertical { background: %2; border-radius: 3px; min-height: 24px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
            .arg(cssColor(primary), cssColor(withAlpha(secondary, 0.5)), cssColor(focusRing)));
    // The style sheet's colour does not reach characters that already carry their own format, so
    // the presentation recolours the document itself.
    m_presentation->recolor();

    QPalette inputPalette = m_input->palette();
    inputPalette.setColor(QPalette::Text, primary);
    inputPalette.setColor(QPalette::PlaceholderText, secondary);
    // A transparent base lets the composer's rounded background show through the field.
    inputPalette.setColor(QPalette::Base, Qt::transparent);
    m_input->setPalette(inputPalette);
    m_input->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    m_status->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(secondary)));

    // Qt style sheets draw whole-pixel borders: the hairlines become 1 px.
    const bool typing = m_input->hasFocus();
    m_composer->setStyleSheet(
        QStringLiteral("#composer { background-color: %1; border: %3px solid %2; border-radius: 20px; }")
            .arg(cssColor(withAlpha(controlBackground, 0.12)),
                 cssColor(typing ? focusRing : withAlpha(separator, 0.09)),
                 typing ? QStringLiteral("2") : QStringLiteral("1")));
    // The first two .arg calls fill %1 and %2; the last fills %3, %4 and %5 together. For example,
    // the Memory button gets the Base colour at 44% alpha, an 11 px radius and the secondary text
    // colour.
    const auto buttonStyle = [&](double backgroundAlpha, int radius, const QColor &tint, const QString &border) {
        return QStringLiteral("QPushButton { background-color: %1; border-radius: %2px; color: %3; %4 padding: 0 6px; }"
                              "QPushButton:focus { border: 2px solid %5; }")
            .arg(cssColor(withAlpha(controlBackground, backgroundAlpha)))
            .arg(radius)
            .arg(cssColor(tint), border, cssColor(focusRing));
    };
    const QColor label = palette.color(QPalette::WindowText);
    m_jumpToBottomButton->setStyleSheet(buttonStyle(
        0.94, 12, label, QStringLiteral("border: 1px solid %1;").arg(cssColor(withAlpha(separator, 0.16)))));
    m_memoryButton->setStyleSheet(buttonStyle(0.44, 11, secondary, QStringLiteral("border: none;")));
    m_settingsButton->setStyleSheet(buttonStyle(0.28, 11, secondary, QStringLiteral("border: none;")));
    m_closeButton->setStyleSheet(buttonStyle(0.5, 13, secondary, QStringLiteral("border: none;")));
    // The bubble is repainted so it takes on the new palette as well.
    m_bubble->update();
}
