#include "widgets/MessageBoxAlertPresenter.h"

#include "platform/Awaitable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

MessageBoxAlertPresenter::MessageBoxAlertPresenter(QWidget *parent) : m_parent(parent) {}

QCoro::Task<int> MessageBoxAlertPresenter::present(AlertRequest request) {
    QWidget *parent = m_parent ? m_parent.data() : QApplication::activeWindow();
    auto *box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QApplication::applicationDisplayName());
    box->setText(request.title);
    box->setInformativeText(request.information);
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
    box->setEscapeButton(buttons.first());

    // A named awaitable: GCC 12 destroys lambda captures of a temporary in co_await twice.
    CallbackAwaitable<int> answered([box, buttons](std::function<void(int)> resume) {
        QObject::connect(box, &QMessageBox::buttonClicked, box,
                         [resume, buttons](QAbstractButton *button) { resume(int(buttons.indexOf(button))); });
        QObject::connect(box, &QDialog::finished, box,
                         [resume, box, buttons] { resume(int(buttons.indexOf(box->clickedButton()))); });
        // Closed along with its parent: take the first (default) answer.
        QObject::connect(box, &QObject::destroyed, [resume] { resume(0); });
        if (box->parentWidget()) {
            box->open();
        } else {
            box->setWindowModality(Qt::ApplicationModal);
            box->show();
        }
    });
    const int index = co_await answered;
    co_return AlertPresenter::firstButton + std::max(index, 0);
}
