/*
 * Gives each integration test its own temporary folder, an INI-backed user-defaults store inside
 * it, a scripted alert presenter and a manual clock. SetUp installs these as the process-wide
 * shared instances, and TearDown puts back empty or system ones, so nothing set by one test
 * reaches the next. The static helpers write, read and copy files relative to any path.
 */
#pragma once

#include "platform/Alerts.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

// Fresh user defaults, a scripted consent prompt and a clock in a chosen zone for every test.
class ToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // If the temporary directory could not be made, the test stops here before any shared
        // instance is replaced.
        ASSERT_TRUE(temp.isValid());
        defaults = std::make_shared<QSettingsUserDefaults>(temp.filePath(QStringLiteral("defaults.ini")));
        UserDefaults::setStandard(defaults);
        alerts = std::make_shared<ScriptedAlertPresenter>();
        AlertPresenter::setShared(alerts);
        // Tests run in Paris time unless they call setZone themselves.
        setZone("Europe/Paris");
    }
    void TearDown() override {
        UserDefaults::setStandard(nullptr);
        AlertPresenter::setShared(nullptr);
        // A fresh SystemClock replaces the manual one, so code running after the fixture sees real
        // time again.
        Clock::setSystem(std::make_shared<SystemClock>());
    }
    void setZone(const char *id) {
        // The clock starts at the current UTC instant; only the zone is chosen.
        Clock::setSystem(std::make_shared<ManualClock>(QDateTime::currentDateTimeUtc(), QTimeZone(QByteArray(id))));
    }
    QString path(const QString &relative) const { return temp.filePath(relative); }

    static void writeFile(const QString &path, const QByteArray &data) {
        // Parent folders are made first, so a nested path can be written into an empty tree.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(data);
    }
    static QByteArray readFile(const QString &path) {
        QFile file(path);
        // A missing or unreadable file reads as empty bytes, not as a failure.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void copyTree(const QString &from, const QString &to) {
        // Hidden files are copied too; empty folders are not, because only files are walked.
        QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            writeFile(to + QLatin1Char('/') + QDir(from).relativeFilePath(source), readFile(source));
        }
    }
    // Every file under `root`, relative, sorted.
    static QStringList filesUnder(const QString &root) {
        QStringList out;
        // Unlike copyTree, system files are listed as well, and sorting makes the result
        // independent of directory order.
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) out.append(QDir(root).relativeFilePath(it.next()));
        out.sort();
        return out;
    }

    QTemporaryDir temp;
    std::shared_ptr<QSettingsUserDefaults> defaults;
    std::shared_ptr<ScriptedAlertPresenter> alerts;
};

// Readable failures for texts.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QUrl &url, std::ostream *os) { *os << url.toString().toStdString(); }
