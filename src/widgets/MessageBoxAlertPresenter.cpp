#include "widgets/MessageBoxAlertPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoroSignal>
#include <QMessageBox>
#include <QPushButton>

MessageBoxAlertPresenter::MessageBoxAlertPresenter(QWidget *parent) : m_parent(parent) {}

QCoro::Task<int> MessageBoxAlertPresenter::present(AlertRequest request) {
    QWidget *parent = m_parent ? m_parent.data() : QApplication::activeWindow();
    auto *box = new QMessageBox(parent);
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
    // No clicked button (rejected, or its window went away): the first (default) answer.
    const int index = int(buttons.indexOf(box->clickedButton()));
    box->deleteLater();
    co_return AlertPresenter::firstButton + std::max(index, 0);
}
