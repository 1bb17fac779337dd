#include "widgets/MessageBoxAlertPresenter.h"

#include "widgets/FocusRing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoroSignal>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Escape and closing the window dismiss the box without clicking any button, whatever the
// buttons' roles, so the request alone decides what a dismissal answers.
class DismissibleMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent *event) override {
        if (event->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    // QMessageBox would refuse to close without an escape button, or click that button.
    void closeEvent(QCloseEvent *event) override { QDialog::closeEvent(event); }
};

} // namespace

MessageBoxAlertPresenter::MessageBoxAlertPresenter(QWidget *parent) : m_parent(parent) {}

QCoro::Task<int> MessageBoxAlertPresenter::present(AlertRequest request) {
    QWidget *parent = m_parent ? m_parent.data() : QApplication::activeWindow();
    auto *box = new DismissibleMessageBox(parent);
    box->setWindowTitle(QStringLiteral("Deziv era Vad"));
    box->setText(request.title);
    box->setInformativeText(request.information);
    // A screen reader says the question itself, not only the app's name in the title.
    box->setAccessibleName(request.title);
    box->setAccessibleDescription(request.information);
    switch (request.style) {
    case AlertRequest::Style::informational:
        box->setIcon(QMessageBox::Information);
        break;
    case AlertRequest::Style::warning:
        box->setIcon(QMessageBox::Warning);
        break;
    case AlertRequest::Style::critical:
        box->setIcon(QMessageBox::Critical);
        break;
    }
    QStringList titles = request.buttons;
    if (titles.isEmpty()) titles.append(QStringLiteral("OK"));
    QList<QAbstractButton *> buttons;
    // One role for all keeps the buttons in the request's order on every platform.
    for (const QString &title : titles) buttons.append(box->addButton(title, QMessageBox::ActionRole));
    box->setDefaultButton(qobject_cast<QPushButton *>(buttons.first()));
    FocusRing::install(box);
    if (request.updates)
        QObject::connect(request.updates, &AlertTexts::changed, box, [box](const QString &title, const QString &info) {
            box->setText(title);
            box->setInformativeText(info);
            box->setAccessibleName(title);
            box->setAccessibleDescription(info);
        });

    // QCoro hands `finished` over queued, on the box itself: the box must outlive that hand-over,
    // so it is not deleted on close, and one closing along with its window leaves it first.
    QMetaObject::Connection rescue;
    if (parent)
        rescue = QObject::connect(parent, &QObject::destroyed, box, [box] {
            box->setParent(nullptr);
            box->reject();
        });
    if (box->parentWidget()) {
        box->open();
    } else {
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
    }
    co_await qCoro(box, &QDialog::finished);
    QObject::disconnect(rescue);
    // No clicked button (dismissed, or its window went away): the answer that changes nothing.
    const int index = int(buttons.indexOf(box->clickedButton()));
    box->deleteLater();
    co_return index >= 0 ? AlertPresenter::firstButton + index : AlertPresenter::cancelReply(request);
}
