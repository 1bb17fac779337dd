#pragma once

#include "widgets/GlobalShortcut.h"

#include <QWidget>

class AppSettings;
class QCheckBox;
class QKeySequenceEdit;
class QLabel;

// The settings window's "Keyboard and motion" rows: the key that brings the chat from anywhere
// (cleared: off) with what became of it ("taken" when another program holds it), and
// "Reduce motion". Like every row it waits for "Save & Test".
class KeyboardSection : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardSection(QWidget *parent = nullptr);

    QKeySequenceEdit *chatShortcut() const { return m_chatShortcut; }
    QLabel *shortcutState() const { return m_state; }
    QCheckBox *reduceMotion() const { return m_reduceMotion; }

    void load(const AppSettings &settings);
    void save(AppSettings &settings) const;
    bool differsFrom(const AppSettings &settings) const;
    // What the grab of the saved key came to.
    void showShortcutState(GlobalShortcut::State state);

private:
    QString shownShortcut() const;

    QKeySequenceEdit *m_chatShortcut = nullptr;
    QLabel *m_state = nullptr;
    QCheckBox *m_reduceMotion = nullptr;
};
