#pragma once

#include <QLineEdit>

class QKeyEvent;

// The message field. Paste (Ctrl+V; Command-V on macOS) always works here, even when the
// field is not being edited (then the clipboard text becomes its whole value).
class PasteFriendlyTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit PasteFriendlyTextField(QWidget *parent = nullptr);

    // True when the event was the paste key equivalent and has been handled.
    bool performKeyEquivalent(QKeyEvent *event);
    static bool isPasteKey(const QKeyEvent *event);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
