/*
 * Gives an invisible 1x1 widget an accessible interface whose name is its latest announcement, so
 * each announce() reaches screen readers as a name change. A factory, installed once on the first
 * construction, builds that interface for LiveStatus objects.
 */
#include "widgets/LiveStatus.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {
class AccessibleLiveStatus : public QAccessibleWidget {
public:
    explicit AccessibleLiveStatus(LiveStatus *status) : QAccessibleWidget(status, QAccessible::StatusBar) {}
    QString text(QAccessible::Text t) const override {
        // The name is read from the widget at query time, so it is always the latest text.
        if (t == QAccessible::Name) return static_cast<LiveStatus *>(widget())->lastAnnouncement();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *liveStatusFactory(const QString &className, QObject *object) {
    if (className == QLatin1String("LiveStatus") && object && object->isWidgetType())
        return new AccessibleLiveStatus(static_cast<LiveStatus *>(object));
    // Returning nullptr lets Qt fall back to its other factories for other objects.
    return nullptr;
}
} // namespace

LiveStatus::LiveStatus(QWidget *parent) : QWidget(parent) {
    // The static local installs the factory once per process, however many LiveStatus widgets are
    // made.
    static const bool installed = [] {
        QAccessible::installFactory(liveStatusFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("liveStatus"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(1, 1);
}

void LiveStatus::announce(const QString &text) {
    // The text is stored before the event is sent, so a reader querying the name gets the new
    // text.
    m_text = text;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    Q_EMIT announced(text);
}
