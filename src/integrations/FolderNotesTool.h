#pragma once

#include "integrations/AppleNotesTool.h"

#include <QByteArray>
#include <memory>
#include <optional>

class AppSettings;

// Notes as Markdown files in a folder, one note per file. The exact title is kept in a small
// front matter; the file name is a safe, reversible (percent-encoded) form of it, so no title
// can reach outside the folder. A hand-written file without front matter is titled by its name.
// Updates work on the file's bytes: whatever they do not replace stays byte for byte, even when
// it is not valid UTF-8.
class FolderNotesTool : public AppleNotesTool {
public:
    // An empty folder means the configured one, read again for every call (null settings: the
    // standard store's).
    explicit FolderNotesTool(QString folder = {}, std::shared_ptr<AppSettings> settings = nullptr);
    ~FolderNotesTool() override;
    // The notes folder setting, else ~/Notes.
    static QString configuredFolder(const AppSettings &settings);

    QCoro::Task<QString> create(QString title, QString body) override;
    QCoro::Task<QString> update(QString title, QString body, UpdateMode mode) override;

    struct Outcome {
        QString text;
        bool failed = false;
        int code = 0;
    };
    // The blocking parts (run on a worker thread).
    static Outcome createNote(const QString &folder, const QString &title, const QString &body);
    static Outcome updateNote(const QString &folder, const QString &title, const QString &body, UpdateMode mode);

    // File name stem for a title (without ".md"): the title itself, with only '/', '%', control
    // characters and a leading '.' percent-encoded. And the title a stem stands for: only a stem
    // in the app's own encoding (or the earlier one that also encoded \:*?"<>|) is decoded, any
    // other name is its own title.
    static QString fileStem(const QString &title);
    static QString titleFromStem(const QString &stem);
    // A note file's content for a title and body, and the title and body read back.
    static QByteArray noteContent(const QString &title, const QString &body);
    struct Parsed {
        std::optional<QString> title; // absent without front matter
        QString body;
        qsizetype frontMatterEnd = 0; // bytes up to and with the closing line, 0 without front matter
        qsizetype bodyStart = 0;      // where the body's bytes start, after one blank line if any
    };
    static Parsed parse(const QByteArray &content);

private:
    QString folder() const;
    QString m_folder;
    std::shared_ptr<AppSettings> m_settings;
};
