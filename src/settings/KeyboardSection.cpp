/*
 * Builds the settings section for the global chat key and the reduce-motion switch, and moves both
 * between the widgets and AppSettings. load fills the controls, differsFrom compares them with the
 * stored values and save writes only what changed. All three go through shownShortcut, so the key
 * is always compared as PortableText. showShortcutState writes the outcome of grabbing the saved
 * key into the line under the editor.
 */
#include "settings/KeyboardSection.h"

#include "config/AppSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QVBoxLayout>

KeyboardSection::KeyboardSection(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("keyboardSection"));
    auto *heading = new QLabel(tr("Keyboard and motion"), this);
    QFont headingFont = QApplication::font();
    headingFont.setPixelSize(13);
    headingFont.setBold(true);
    heading->setFont(headingFont);

    auto *label = new QLabel(tr("Chat key"), this);
    m_chatShortcut = new QKeySequenceEdit(this);
    m_chatShortcut->setObjectName(QStringLiteral("chatShortcut"));
    m_chatShortcut->setClearButtonEnabled(true);
    m_chatShortcut->setAccessibleDescription(
        tr("Opens and closes the chat from anywhere; clear it to turn the key off"));
    label->setBuddy(m_chatShortcut);
    // One chord is a shortcut: recording stops after the first.
    connect(m_chatShortcut, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence &key) {
        // A QKeySequence can hold several chords; a second one is cut back to the first, e.g.
        // Ctrl+K then Ctrl+C becomes Ctrl+K.
        if (key.count() > 1) m_chatShortcut->setKeySequence(QKeySequence(key[0]));
    });
    // The same trim runs when editing ends, so the key read by save holds at most one chord; the
    // editor is the connection's context object.
    connect(m_chatShortcut, &QKeySequenceEdit::editingFinished, m_chatShortcut, [this] {
        if (m_chatShortcut->keySequence().count() > 1)
            m_chatShortcut->setKeySequence(QKeySequence(m_chatShortcut->keySequence()[0]));
    });

    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("chatShortcutState"));
    m_state->setWordWrap(true);
    // Drawn in the placeholder colour, so the state reads as a hint under the key editor.
    m_state->setForegroundRole(QPalette::PlaceholderText);

    m_reduceMotion = new QCheckBox(tr("Reduce motion"), this);
    m_reduceMotion->setObjectName(QStringLiteral("reduceMotion"));
    m_reduceMotion->setAccessibleDescription(
        tr("The cat sits still and replies appear whole instead of being typed out"));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_chatShortcut, 0, 1);
    grid->addWidget(m_state, 1, 1);
    // The checkbox spans both columns of row 2, under the label and the editor.
    grid->addWidget(m_reduceMotion, 2, 0, 1, 2);
    // Only the editor column grows with the window; the label column keeps its natural width.
    grid->setColumnStretch(1, 1);

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(9);
    box->addWidget(heading);
    box->addLayout(grid);
}

QString KeyboardSection::shownShortcut() const {
    // PortableText gives a string that does not depend on the platform; a cleared editor gives an
    // empty string, which is what a key that is off is stored as.
    return m_chatShortcut->keySequence().toString(QKeySequence::PortableText);
}

void KeyboardSection::load(const AppSettings &settings) {
    m_chatShortcut->setKeySequence(QKeySequence::fromString(settings.chatShortcut(), QKeySequence::PortableText));
    m_reduceMotion->setChecked(settings.reduceMotion());
}

void KeyboardSection::save(AppSettings &settings) const {
    // Each setter runs only on a real change, so saving an untouched section writes nothing.
    if (shownShortcut() != settings.chatShortcut()) settings.setChatShortcut(shownShortcut());
    if (m_reduceMotion->isChecked() != settings.reduceMotion()) settings.setReduceMotion(m_reduceMotion->isChecked());
}

bool KeyboardSection::differsFrom(const AppSettings &settings) const {
    return shownShortcut() != settings.chatShortcut() || m_reduceMotion->isChecked() != settings.reduceMotion();
}

void KeyboardSection::showShortcutState(GlobalShortcut::State state) {
    switch (state) {
    case GlobalShortcut::State::off:
        m_state->setText(tr("Off. Record a key to bring the chat from anywhere."));
        break;
    case GlobalShortcut::State::active:
        m_state->setText(tr("Works from any app."));
        break;
    case GlobalShortcut::State::taken:
        m_state->setText(tr("Taken: another program holds this key. Choose another one."));
        break;
    case GlobalShortcut::State::unsupported:
        m_state->setText(tr("This desktop does not let apps take a key: bind “mizzpet --toggle-chat” in its "
                            "keyboard settings instead."));
        break;
    }
    // The description copies the new text, so assistive tools read the current state and not an
    // earlier one.
    m_state->setAccessibleDescription(m_state->text());
}
