#pragma once

#include <QFrame>

class QBoxLayout;
class QLabel;
class QPushButton;

// Shown in the chat while no brain answers: what to do next, with a button for each way.
// Both buttons take keyboard focus (Tab) and Space or Enter.
class BrainSetupPanel : public QFrame {
    Q_OBJECT
public:
    explicit BrainSetupPanel(QWidget *parent = nullptr);

    QLabel *explanation() const { return m_explanation; }
    QPushButton *ollamaButton() const { return m_ollamaButton; }
    QPushButton *gatewayKeyButton() const { return m_gatewayKeyButton; }

    // Back to the first explanation.
    void reset();
    // How to set up Ollama; `checking` while Dodav looks for it.
    void showOllamaSteps(bool checking);

Q_SIGNALS:
    void useOllamaRequested();
    void gatewayKeyRequested();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Step { choosing, checking, notAnswering };
    void retranslate();
    void fitButtons();

    Step m_step = Step::choosing;
    QLabel *m_explanation;
    QPushButton *m_ollamaButton;
    QPushButton *m_gatewayKeyButton;
    QBoxLayout *m_buttons = nullptr;
};
