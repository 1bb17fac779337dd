#pragma once

#include <QFrame>
#include <QPointer>

class QLineEdit;

// The rounded box around the message field and the send button; a click anywhere in it
// puts the cursor in the field.
class ComposerView : public QFrame {
    Q_OBJECT
public:
    explicit ComposerView(QWidget *parent = nullptr);

    QPointer<QLineEdit> inputField;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
