/*
 * Stores notes as Markdown files in a folder, each starting with a small front-matter block that
 * holds the title. create and update work out the folder on the caller, run createNote or
 * updateNote on a QtConcurrent worker, and turn a failed Outcome into a thrown NotesError through
 * finish. fileStem turns a title into a file name by percent-escaping unsafe bytes and shortening
 * long names with a hash. update finds a note by its front-matter title, or else by the decoded
 * file name, and needs exactly one match. makePlatformNotesTool uses the script-based tool on
 * macOS and this one on other platforms.
 */
#include "tools/FolderNotesTool.h"

#include "config/AppSettings.h"

#include "platform/Files.h"
#include "platform/UserDefaults.h"
#include "tools/ScriptNotesTool.h"

#include <QCoroFuture>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtConcurrent/QtConcurrentRun>

namespace {

constexpr qsizetype maximumStemBytes = 200;           // file names stay well under 255 bytes
constexpr qint64 maximumNoteBytes = 16 * 1024 * 1024; // larger files are not notes
// Every note gets this extension, and updateNote scans only *.md files.
const QString suffix = QStringLiteral(".md");

// Escapes control bytes, DEL, a leading dot and the characters that are reserved in file names.
// '%' is escaped too, so titleFromStem can decode without ambiguity. Bytes of 0x80 and above
// (UTF-8 sequences) pass through.
bool unsafeByte(char c, bool first) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return true;
    if (first && c == '.') return true; // no hidden files, no "." or ".."
    return QByteArrayView("%/\\:*?\"<>|").contains(c);
}

QString missingText(const QString &title) {
    return QStringLiteral("No Apple Note exists with the exact title: ") + title;
}

QString duplicateText(const QString &title) {
    return QStringLiteral("More than one Apple Note has the title “") + title +
           QStringLiteral("”. Rename one so Dodav can update the right note.");
}

// Puts the text in a one-element JSON array and strips the brackets, which leaves a quoted,
// escaped JSON string. For example, a"b becomes "a\"b".
QString jsonString(const QString &text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Every part of the relative path is checked, including the file name. For example,
// "sub/.git/x.md" and ".draft.md" both count as hidden.
bool insideHiddenFolder(const QString &root, const QString &path) {
    const QString relative = QDir(root).relativeFilePath(path);
    const QStringList parts = relative.split(QLatin1Char('/'));
    for (const QString &part : parts)
        if (part.startsWith(QLatin1Char('.'))) return true;
    return false;
}

} // namespace

FolderNotesTool::FolderNotesTool(QString folder) : m_folder(std::move(folder)) {}

QString FolderNotesTool::configuredFolder() {
    const auto configured = UserDefaults::standard().string(SettingsKey::notesFolder);
    if (configured && !configured->trimmed().isEmpty())
        return QDir::cleanPath(QDir(QDir::homePath()).absoluteFilePath(*configured));
    return QDir::homePath() + QStringLiteral("/Notes");
}

QString FolderNotesTool::folder() const { return m_folder.isEmpty() ? configuredFolder() : m_folder; }

// Examples: "a/b" becomes "a%2Fb", ".plan" becomes "%2Eplan", and an empty title becomes
// "Untitled".
QString FolderNotesTool::fileStem(const QString &title) {
    if (title.isEmpty()) return QStringLiteral("Untitled");
    const QByteArray utf8 = title.toUtf8();
    QByteArray stem;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        if (unsafeByte(c, i == 0))
            stem += '%' + QByteArray(1, c).toHex().toUpper();
        else
            stem += c;
    }
    // The cut starts at 188 bytes and moves back off UTF-8 continuation bytes, then back before a
    // '%' if it landed inside an escape. After it come '~' and the first 10 hex digits of the
    // SHA-256 of the full title, so the stem is at most 199 bytes.
    if (stem.size() > maximumStemBytes) {
        // Cut at a character boundary outside any %XX, then tell long titles apart by a hash.
        qsizetype cut = maximumStemBytes - 12;
        while (cut > 0 && (static_cast<unsigned char>(stem.at(cut)) & 0xC0) == 0x80) --cut;
        if (cut >= 1 && stem.at(cut - 1) == '%')
            cut -= 1;
        else if (cut >= 2 && stem.at(cut - 2) == '%')
            cut -= 2;
        const QByteArray hash = QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex().left(10);
        stem = stem.left(cut) + '~' + hash;
    }
    return QString::fromUtf8(stem);
}

// This reverses fileStem only for stems that were not shortened. A hashed stem decodes to the cut
// text plus "~" and the hash, so such a note is found only through its front-matter title.
QString FolderNotesTool::titleFromStem(const QString &stem) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(stem.toUtf8()));
}

// Writes ---, a title line holding a JSON string, --- and a blank line, then the body. parse reads
// this layout back.
QByteArray FolderNotesTool::noteContent(const QString &title, const QString &body) {
    return (QStringLiteral("---\ntitle: ") + jsonString(title) + QStringLiteral("\n---\n\n") + body).toUtf8();
}

// Front matter counts only when the first line is exactly "---" and a later "---" line closes it.
// In that case frontMatter keeps everything up to and including the closing line, and the body
// loses one blank line after it. A title may be a JSON double-quoted string, single-quoted with ''
// standing for ', or taken as raw text.
FolderNotesTool::Parsed FolderNotesTool::parse(const QByteArray &content) {
    Parsed parsed;
    const QString text = QString::fromUtf8(content);
    parsed.body = text;
    if (!text.startsWith(QLatin1String("---\n")) && !text.startsWith(QLatin1String("---\r\n"))) return parsed;
    const qsizetype firstEnd = text.indexOf(QLatin1Char('\n')) + 1;
    qsizetype at = firstEnd;
    std::optional<QString> title;
    while (at < text.size()) {
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), at);
        const qsizetype next = lineEnd < 0 ? text.size() : lineEnd + 1;
        if (lineEnd < 0) lineEnd = text.size();
        QString line = text.mid(at, lineEnd - at);
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line == QLatin1String("---")) {
            parsed.title = title;
            parsed.frontMatter = text.left(next);
            QString body = text.mid(next);
            if (body.startsWith(QLatin1String("\r\n")))
                body = body.mid(2);
            else if (body.startsWith(QLatin1Char('\n')))
                body = body.mid(1);
            parsed.body = body;
            return parsed;
        }
        if (line.startsWith(QLatin1String("title:"))) {
            const QString value = line.mid(6).trimmed();
            // Wrapping the value in brackets lets QJsonDocument parse a bare JSON string.
            const QJsonDocument doc = QJsonDocument::fromJson(QLatin1Char('[').toLatin1() + value.toUtf8() + ']');
            if (value.startsWith(QLatin1Char('"')) && doc.isArray() && doc.array().size() == 1 &&
                doc.array().at(0).isString())
                title = doc.array().at(0).toString();
            else if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
                title = value.mid(1, value.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
            else
                title = value;
        }
        at = next;
    }
    return parsed; // no closing line: not front matter after all
}

// Never overwrites an existing note. Two creates of "Plan" give "Plan.md" and then "Plan (2).md",
// and after 1000 names it gives up. A failure returns code 1 with an error text.
FolderNotesTool::Outcome FolderNotesTool::createNote(const QString &folder, const QString &title, const QString &body) {
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return {QStringLiteral("Could not open the notes folder “") + folder + QStringLiteral("”."), true, 1};
    const QString stem = fileStem(title);
    const QByteArray content = noteContent(title, body);
    // A new file every time: a note with the same title is never overwritten.
    for (int n = 1; n <= 1000; ++n) {
        const QString name = n == 1 ? stem + suffix : stem + QStringLiteral(" (%1)").arg(n) + suffix;
        QFile file(folder + QLatin1Char('/') + name);
        // exists() follows links, so a dangling link reports false; isSymLink still skips it, so
        // nothing is written through a link.
        if (file.exists() || QFileInfo(file.fileName()).isSymLink()) continue;
        // NewOnly makes the open fail if the file appeared after the checks above, so another
        // writer's file is not overwritten.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists()) continue; // lost a race to another writer
            break;
        }
        // A short write or failed flush deletes the file, so no cut-off note is left behind.
        if (file.write(content) != content.size() || !file.flush()) {
            file.close();
            file.remove();
            break;
        }
        return {QStringLiteral("Created note: ") + title, false, 0};
    }
    return {QStringLiteral("Could not save the note in “") + folder + QStringLiteral("”."), true, 1};
}

FolderNotesTool::Outcome FolderNotesTool::updateNote(const QString &folder, const QString &title, const QString &body,
                                                     UpdateMode mode) {
    struct Match {
        QString path;
        Parsed parsed;
    };
    QList<Match> matches;
    if (QFileInfo(folder).isDir()) {
        QDirIterator it(folder, {QStringLiteral("*.md")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            // Links could lead outside the folder; hidden folders are not notes.
            if (info.isSymLink() || insideHiddenFolder(folder, path) || info.size() > maximumNoteBytes) continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) continue;
            Parsed parsed = parse(file.readAll());
            // Notes without a front-matter title are matched by their decoded file name.
            const QString noteTitle = parsed.title ? *parsed.title : titleFromStem(info.completeBaseName());
            if (noteTitle == title) matches.append({path, std::move(parsed)});
        }
    }
    if (matches.isEmpty()) return {missingText(title), true, 1};
    // More than one note with the title is refused rather than picking one.
    if (matches.size() > 1) return {duplicateText(title), true, 1};

    const Match &match = matches.first();
    QString newBody = body;
    // Append trims the old body's trailing line breaks and joins the two with one blank line. For
    // example, "a\n\n" and "b" give "a\n\nb".
    if (mode == UpdateMode::append) {
        QString old = match.parsed.body;
        while (old.endsWith(QLatin1Char('\n')) || old.endsWith(QLatin1Char('\r'))) old.chop(1);
        newBody = old + QStringLiteral("\n\n") + body;
    }
    // The original front matter is kept as it was. The '\n' puts back the blank line that parse
    // stripped, so the note keeps its layout.
    const QString content =
        match.parsed.frontMatter.isEmpty() ? newBody : match.parsed.frontMatter + QLatin1Char('\n') + newBody;
    // On a false return from Files::writeFileAtomically the note is reported as not saved, with
    // code 1.
    if (!Files::writeFileAtomically(match.path, content.toUtf8()))
        return {QStringLiteral("Could not save the note “") + title + QStringLiteral("”."), true, 1};
    return {QStringLiteral("Updated note: ") + title + QStringLiteral(" (") + rawValue(mode) + QStringLiteral(")"),
            false, 0};
}

namespace {
// Runs on the coroutine's side after the worker finishes, so the NotesError is thrown to whoever
// awaits create or update.
QString finish(const FolderNotesTool::Outcome &outcome) {
    if (outcome.failed) throw AppleNotesTool::NotesError(outcome.text, outcome.code);
    return outcome.text;
}
} // namespace

QCoro::Task<QString> FolderNotesTool::create(QString title, QString body) {
    // The folder is worked out here, before the worker runs, and passed to it by value.
    const QString where = folder();
    co_return finish(co_await QtConcurrent::run(&FolderNotesTool::createNote, where, title, body));
}

QCoro::Task<QString> FolderNotesTool::update(QString title, QString body, UpdateMode mode) {
    const QString where = folder();
    co_return finish(co_await QtConcurrent::run(&FolderNotesTool::updateNote, where, title, body, mode));
}

// On macOS this returns the script-based tool; elsewhere it returns a folder tool that reads the
// configured folder for every call.
std::shared_ptr<AppleNotesTool> makePlatformNotesTool() {
#ifdef Q_OS_MACOS
    return std::make_shared<ScriptNotesTool>();
#else
    return std::make_shared<FolderNotesTool>();
#endif
}
