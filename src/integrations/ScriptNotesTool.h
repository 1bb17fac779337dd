#pragma once

#include "integrations/AppleNotesTool.h"

#include <QStringList>

class ProcessRunner;

// Apple Notes through AppleScript: fixed programs that read title, body and mode from their
// argument list (after "--"), so nothing the model writes is ever taken as script code.
class ScriptNotesTool : public AppleNotesTool {
public:
    static inline const QString defaultOsascript = QStringLiteral("/usr/bin/osascript");
    static const QString createScript;
    static const QString updateScript;

    // A null runner means ProcessRunner::shared().
    explicit ScriptNotesTool(QString osascript = defaultOsascript, std::shared_ptr<ProcessRunner> runner = {});

    QCoro::Task<QString> create(QString title, QString body) override;
    QCoro::Task<QString> update(QString title, QString body, UpdateMode mode) override;

    static QStringList createArguments(const QString &title, const QString &body);
    static QStringList updateArguments(const QString &title, const QString &body, UpdateMode mode);

private:
    QCoro::Task<QString> run(QStringList arguments, QString successFallback, QString failureFallback);

    QString m_osascript;
    std::shared_ptr<ProcessRunner> m_runner;
};
