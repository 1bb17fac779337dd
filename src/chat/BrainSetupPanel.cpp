/*
 * Explains that Dodav needs a model to chat, and offers Ollama on this computer or a gateway key.
 * m_step picks the texts: choosing shows the two choices, while checking and notAnswering show
 * install steps with a status and turn the Ollama button into Check Again. retranslate sets every
 * text from that state and refits the buttons. It runs after each state change and on language
 * changes.
 */
#include "chat/BrainSetupPanel.h"

#include "chat/ChatPresentation.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

BrainSetupPanel::BrainSetupPanel(QWidget *parent)
    : QFrame(parent), m_explanation(new QLabel(this)), m_ollamaButton(new QPushButton(this)),
      m_gatewayKeyButton(new QPushButton(this)) {
    setObjectName(QStringLiteral("brainSetup"));
    m_explanation->setWordWrap(true);
    m_explanation->setTextFormat(Qt::PlainText);
    m_explanation->setFont(ChatPresentation::systemFont(12));
    for (QPushButton *button : {m_ollamaButton, m_gatewayKeyButton}) {
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAutoDefault(true); // Enter presses it when focused
        button->setFont(ChatPresentation::systemFont(11.5, QFont::Medium));
    }
    // Created without a parent and handed to column below, which then owns it. fitButtons flips
    // its direction later.
    m_buttons = new QBoxLayout(QBoxLayout::LeftToRight);
    m_buttons->setSpacing(6);
    m_buttons->addWidget(m_ollamaButton, 0, Qt::AlignLeft);
    m_buttons->addWidget(m_gatewayKeyButton, 0, Qt::AlignLeft);
    m_buttons->addStretch();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(6);
    column->addWidget(m_explanation);
    column->addLayout(m_buttons);
    // The panel switches to the checking step before emitting, so it already shows "Looking for
    // Ollama…" when the signal goes out.
    connect(m_ollamaButton, &QPushButton::clicked, this, [this] {
        showOllamaSteps(true);
        Q_EMIT useOllamaRequested();
    });
    connect(m_gatewayKeyButton, &QPushButton::clicked, this, &BrainSetupPanel::gatewayKeyRequested);
    // reset runs retranslate, which sets every text; the constructor itself sets none.
    reset();
}

void BrainSetupPanel::reset() {
    m_step = Step::choosing;
    retranslate();
}

// true shows "Looking for Ollama…" and false shows "Ollama does not answer yet."; either way the
// Ollama button reads Check Again.
void BrainSetupPanel::showOllamaSteps(bool checking) {
    m_step = checking ? Step::checking : Step::notAnswering;
    retranslate();
}

void BrainSetupPanel::retranslate() {
    m_gatewayKeyButton->setText(tr("Add a Gateway Key…"));
    if (m_step == Step::choosing) {
        m_explanation->setText(tr("Dodav needs a brain to chat: a model running here with Ollama, or the "
                                  "Vercel AI Gateway with your key."));
        m_ollamaButton->setText(tr("Use Ollama on This Computer"));
        // Changing a button's text changes its size hint, so the layout is refit after every text
        // change.
        fitButtons();
        return;
    }
    m_explanation->setText(tr("Install Ollama from ollama.com, then run “ollama pull qwen3:4b” in a terminal.") + u' ' +
                           (m_step == Step::checking ? tr("Looking for Ollama…") : tr("Ollama does not answer yet.")));
    m_ollamaButton->setText(tr("Check Again"));
    fitButtons();
}

void BrainSetupPanel::fitButtons() {
    // Side by side when both fit; longer translations put one above the other.
    const int wanted =
        m_ollamaButton->sizeHint().width() + m_buttons->spacing() + m_gatewayKeyButton->sizeHint().width();
    // E.g. hints of 180 and 150 with spacing 6 need 336 px, so a contents width of 320 stacks the
    // buttons.
    m_buttons->setDirection(wanted <= contentsRect().width() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void BrainSetupPanel::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    fitButtons();
}

void BrainSetupPanel::changeEvent(QEvent *event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retranslate();
}
