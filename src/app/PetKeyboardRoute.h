#pragma once

#include <QObject>
#include <QPointer>

class PetPanel;
class PetView;
class QWidget;

// The keyboard's way to the cat. The pet window never takes focus from a click (it is
// non-activating, so a click on the cat leaves the user's app focused); it takes focus only
// when the keyboard asks: Tab past the chat's last control or Shift+Tab before its first
// reaches the cat, with its focus ring; from the cat Tab and Shift+Tab go back into the chat,
// Enter or Space opens the chat (or goes to its message field), and Escape hands the keyboard
// back (to the chat when it is open). Once the pet window loses
// focus it is non-activating again.
class PetKeyboardRoute : public QObject {
    Q_OBJECT
public:
    // `chatField` is where Enter on the cat puts the keyboard while the chat is open.
    PetKeyboardRoute(PetPanel *panel, PetView *pet, QWidget *chat, QWidget *chatField, QObject *parent = nullptr);
    ~PetKeyboardRoute() override;

    // Lets the pet window take focus this once and gives it to the cat.
    void focusPet();
    // Whether the pet window would take focus now (only while the keyboard brought it there).
    bool petAcceptsFocus() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The chat's Tab stops, in chain order.
    QList<QWidget *> chatStops() const;
    void focusChat(bool last);
    void setPetAcceptsFocus(bool accepts);

    QPointer<PetPanel> m_panel;
    QPointer<PetView> m_pet;
    QPointer<QWidget> m_chat;
    QPointer<QWidget> m_chatField;
};
