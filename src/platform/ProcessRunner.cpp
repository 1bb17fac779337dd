#include "platform/ProcessRunner.h"
#include "platform/ServiceSlot.h"

#include "platform/Awaitable.h"

#include <QProcess>

using ProcessRunnerSlot = ServiceSlot<ProcessRunner, QtProcessRunner>;

ProcessRunner &ProcessRunner::shared() { return *ProcessRunnerSlot::get(); }

void ProcessRunner::setShared(std::shared_ptr<ProcessRunner> runner) { ProcessRunnerSlot::set(std::move(runner)); }

QCoro::Task<ProcessResult> QtProcessRunner::run(QString program, QStringList arguments) {
    auto process = std::make_shared<QProcess>();
    auto result = std::make_shared<ProcessResult>();
    // Drain both pipes as data arrives.
    QObject::connect(process.get(), &QProcess::readyReadStandardOutput,
                     [p = process.get(), result] { result->standardOutput += p->readAllStandardOutput(); });
    QObject::connect(process.get(), &QProcess::readyReadStandardError,
                     [p = process.get(), result] { result->standardError += p->readAllStandardError(); });

    // Finished, or could not be run at all. QCoro's start() waits for `started` alone, so a
    // program that cannot run would hold it until its timeout (or forever without one).
    CallbackAwaitable<bool> wait([&](std::function<void(bool)> resume) {
        QObject::connect(process.get(), &QProcess::finished, [resume] { resume(true); });
        QObject::connect(process.get(), &QProcess::errorOccurred, [resume](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) resume(false);
        });
        process->start(program, arguments);
        process->closeWriteChannel(); // the child gets no input and never waits for any
    });
    // A named awaitable: GCC 12 destroys a temporary's captures twice inside co_await.
    const bool finished = co_await wait;
    if (!finished) {
        result->started = false;
        co_return *result;
    }
    result->started = true;
    result->standardOutput += process->readAllStandardOutput();
    result->standardError += process->readAllStandardError();
    result->exitStatus = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    co_return *result;
}
