#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QCoroTask>
#include <memory>

struct ProcessResult {
    bool started = false; // false when the program could not be run at all
    int exitStatus = -1;  // exit code; -1 when it crashed or never started
    QByteArray standardOutput;
    QByteArray standardError;
};

// Runs a program to completion without blocking the main thread; both pipes are drained
// while it runs so a chatty child never stalls on a full pipe.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    virtual QCoro::Task<ProcessResult> run(QString program, QStringList arguments) = 0;

    static ProcessRunner &shared();
    static void setShared(std::shared_ptr<ProcessRunner> runner);
};

class QtProcessRunner : public ProcessRunner {
public:
    QCoro::Task<ProcessResult> run(QString program, QStringList arguments) override;
};
