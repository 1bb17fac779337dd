/*
 * Stores notes as Markdown files whose small front matter holds the exact title, and finds them
 * again by title. createNote and updateNote do the file work and return an Outcome; create and
 * update run them on a worker thread and turn a failed Outcome into a thrown NotesError through
 * finish. Titles map to file stems by a percent-encoding that titleFromStem reverses only for
 * names the encoding could have produced. parse splits a file's bytes into title, front-matter end
 * and body start, offsets updateNote uses to rewrite only the body.
 */
#include "integrations/FolderNotesTool.h"

#include "config/AppSettings.h"

#include "integrations/ScriptNotesTool.h"
#include "platform/Files.h"
#include "platform/Wording.h"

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
const QString suffix = QStringLiteral(".md");

// Names the app wrote before also encoded the characters Windows refuses; Linux takes them as
// they are, so only Windows keeps encoding them.
#ifdef Q_OS_WIN
constexpr bool windowsNames = true;
#else
constexpr bool windowsNames = false;
#endif

// first marks the title's first byte; legacy asks for the earlier encoding that also covered
// \:*?"<>| on every platform.
bool unsafeByte(char c, bool first, bool legacy) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return true; // NUL cannot be in a name; line breaks and tabs break listings
    if (first && c == '.') return true;     // no hidden files, no "." or ".."
    if (c == '/' || c == '%') return true;  // '%' itself, so every name decodes one way
    return (legacy || windowsNames) && QByteArrayView("\\:*?\"<>|").contains(c);
}

QString encodedStem(const QString &title, bool legacy) {
    // An empty title is saved as Untitled.md, and titleFromStem reads that name back as the title
    // "Untitled".
    if (title.isEmpty()) return QStringLiteral("Untitled");
    const QByteArray utf8 = title.toUtf8();
    QByteArray stem;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        if (unsafeByte(c, i == 0, legacy))
            stem += '%' + QByteArray(1, c).toHex().toUpper();
        else
            stem += c;
    }
    // Long stems are cut to at most 188 bytes and get '~' plus the first 10 hex digits of the
    // title's SHA-256, at most 199 bytes in all, so titles sharing a long start still get
    // different names.
    if (stem.size() > maximumStemBytes) {
        // Cut at a character boundary outside any %XX, then tell long titles apart by a hash.
        qsizetype cut = maximumStemBytes - 12;
        while (cut > 0 && (static_cast<unsigned char>(stem.at(cut)) & 0xC0) == 0x80) --cut;
        // A cut just after '%' or after its first hex digit moves back to before the '%', so every
        // escape stays whole.
        if (cut >= 1 && stem.at(cut - 1) == '%')
            cut -= 1;
        else if (cut >= 2 && stem.at(cut - 2) == '%')
            cut -= 2;
        const QByteArray hash = QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex().left(10);
        stem = stem.left(cut) + '~' + hash;
    }
    return QString::fromUtf8(stem);
}

QString missingText(const QString &title) {
    return Wording::pick(u"No Apple Note exists with the exact title: ", u"No note exists with the exact title: ") +
           title;
}

QString duplicateText(const QString &title) {
    return Wording::pick(u"More than one Apple Note has the title “", u"More than one note has the title “") + title +
           QStringLiteral("”. Rename one so Dodav can update the right note.");
}

// Serializes a one-element JSON array and strips the brackets, leaving the title as a quoted,
// escaped JSON string: hello becomes "hello", and a title with a quote or line break still fits on
// one front-matter line.
QString jsonString(const QString &text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

bool insideHiddenFolder(const QString &root, const QString &path) {
    // Only the parts below root are checked, so a notes folder that itself sits inside a hidden
    // folder still works.
    const QString relative = QDir(root).relativeFilePath(path);
    const QStringList parts = relative.split(QLatin1Char('/'));
    for (const QString &part : parts)
        if (part.startsWith(QLatin1Char('.'))) return true;
    return false;
}

} // namespace

FolderNotesTool::FolderNotesTool(QString folder, std::shared_ptr<AppSettings> settings)
    : m_folder(std::move(folder)), m_settings(AppSettings::orStandard(std::move(settings))) {}

FolderNotesTool::~FolderNotesTool() = default;

QString FolderNotesTool::configuredFolder(const AppSettings &settings) {
    return AppSettings::resolvedFolder(settings.notesFolder()).value_or(QDir::homePath() + QStringLiteral("/Notes"));
}

QString FolderNotesTool::folder() const { return m_folder.isEmpty() ? configuredFolder(*m_settings) : m_folder; }

QString FolderNotesTool::fileStem(const QString &title) { return encodedStem(title, false); }

QString FolderNotesTool::titleFromStem(const QString &stem) {
    // A hand-written "100% done" or "%41" is not ours to decode: only a stem that encoding its
    // decoded form gives back exactly came from fileStem, today's or the earlier one.
    const QString decoded = QString::fromUtf8(QByteArray::fromPercentEncoding(stem.toUtf8()));
    return fileStem(decoded) == stem || encodedStem(decoded, true) == stem ? decoded : stem;
}

QByteArray FolderNotesTool::noteContent(const QString &title, const QString &body) {
    // The title goes in as a JSON string, the form parse reads back first on a title: line.
    return (QStringLiteral("---\ntitle: ") + jsonString(title) + QStringLiteral("\n---\n\n") + body).toUtf8();
}

FolderNotesTool::Parsed FolderNotesTool::parse(const QByteArray &content) {
    Parsed parsed;
    parsed.body = QString::fromUtf8(content);
    // Front matter counts only when --- is the very first line; otherwise the whole file is body
    // and both offsets stay 0.
    if (!content.startsWith("---\n") && !content.startsWith("---\r\n")) return parsed;
    // Skips the opening line, with or without its \r.
    qsizetype at = content.indexOf('\n') + 1;
    std::optional<QString> title;
    while (at < content.size()) {
        qsizetype lineEnd = content.indexOf('\n', at);
        const qsizetype next = lineEnd < 0 ? content.size() : lineEnd + 1;
        if (lineEnd < 0) lineEnd = content.size();
        QByteArrayView line = QByteArrayView(content).sliced(at, lineEnd - at);
        if (line.endsWith('\r')) line.chop(1);
        if (line == "---") {
            parsed.title = title;
            parsed.frontMatterEnd = next;
            const QByteArrayView rest = QByteArrayView(content).sliced(next);
            // One blank line after the closing --- belongs to the layout, not the body: in
            // "---\ntitle: \"A\"\n---\n\nHi", frontMatterEnd is 19 and bodyStart 20.
            parsed.bodyStart = next + (rest.startsWith("\r\n") ? 2 : rest.startsWith('\n') ? 1 : 0);
            parsed.body = QString::fromUtf8(content.sliced(parsed.bodyStart));
            return parsed;
        }
        // Other lines are ignored; a later title: line replaces an earlier one, and any title
        // counts only once the closing --- is found.
        if (line.startsWith("title:")) {
            const QString value = QString::fromUtf8(line.sliced(6)).trimmed();
            // A JSON-quoted title is read with its escapes, a single-quoted one with '' turned
            // into ', and anything else as the bare trimmed text.
            const QJsonDocument doc = QJsonDocument::fromJson('[' + value.toUtf8() + ']');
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

FolderNotesTool::Outcome FolderNotesTool::createNote(const QString &folder, const QString &title, const QString &body) {
    // isDir also rejects a path that exists but is not a folder.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return {QStringLiteral("Could not open the notes folder “") + folder + QStringLiteral("”."), true, 1};
    const QString stem = fileStem(title);
    QByteArray content = noteContent(title, body);
    if (!content.endsWith('\n')) content += '\n'; // a text file ends with a line end
    // A new file every time: a note with the same title is never overwritten.
    for (int n = 1; n <= 1000; ++n) {
        // Names run Title.md, Title (2).md, up to Title (1000).md; when all are taken the loop
        // ends with the failure below.
        const QString name = n == 1 ? stem + suffix : stem + QStringLiteral(" (%1)").arg(n) + suffix;
        QFile file(folder + QLatin1Char('/') + name);
        // A link is never written through, even one whose target is missing.
        if (file.exists() || QFileInfo(file.fileName()).isSymLink()) continue;
        // NewOnly fails rather than opening a file created since the exists check.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists()) continue; // lost a race to another writer
            break;
        }
        // A short write or failed flush removes the partial file instead of leaving a cut-off
        // note.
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
        QByteArray content;
        Parsed parsed;
    };
    QList<Match> matches;
    if (QFileInfo(folder).isDir()) {
        // Subfolders are searched too, so a note anywhere below the folder matches by title.
        QDirIterator it(folder, {QStringLiteral("*.md")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            // Links could lead outside the folder; hidden folders are not notes.
            if (info.isSymLink() || insideHiddenFolder(folder, path) || info.size() > maximumNoteBytes) continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) continue;
            QByteArray content = file.readAll();
            Parsed parsed = parse(content);
            // Front matter decides the title; without it the file name is decoded by
            // titleFromStem.
            const QString noteTitle = parsed.title ? *parsed.title : titleFromStem(info.completeBaseName());
            // The bytes read here are the ones rewritten, without a second read.
            if (noteTitle == title) matches.append({path, std::move(content), std::move(parsed)});
        }
    }
    // The match is exact and case-sensitive; none is a missing note, and two or more make the
    // update refuse rather than guess.
    if (matches.isEmpty()) return {missingText(title), true, 1};
    if (matches.size() > 1) return {duplicateText(title), true, 1};

    // Bytes, not text: what the update does not replace is written back exactly as it was read,
    // including anything that is not valid UTF-8.
    const Match &match = matches.first();
    const QByteArray &old = match.content;
    QByteArray content;
    if (mode == UpdateMode::append) {
        // Append trims trailing line ends from the body only, never into the front matter, then
        // adds one blank line and the text: body "a\n\n" plus "b" gives "a\n\nb".
        qsizetype end = old.size();
        while (end > match.parsed.bodyStart && (old.at(end - 1) == '\n' || old.at(end - 1) == '\r')) --end;
        content = old.left(end) + "\n\n" + body.toUtf8();
    } else {
        // Replace keeps everything before the body. With a blank line after the front matter, or
        // with no front matter (bodyStart 0, so nothing is kept), that is the bytes up to
        // bodyStart; otherwise one \n is added after the closing --- so the new body follows a
        // blank line.
        const bool blankLine = match.parsed.bodyStart > match.parsed.frontMatterEnd;
        if (blankLine || match.parsed.frontMatterEnd == 0)
            content = old.left(match.parsed.bodyStart);
        else
            content = old.left(match.parsed.frontMatterEnd) + '\n';
        content += body.toUtf8();
    }
    if (!Files::writeFileAtomically(match.path, content))
        return {QStringLiteral("Could not save the note “") + title + QStringLiteral("”."), true, 1};
    return {QStringLiteral("Updated note: ") + title + QStringLiteral(" (") + rawValue(mode) + QStringLiteral(")"),
            false, 0};
}

namespace {
QString finish(const FolderNotesTool::Outcome &outcome) {
    // Failures cross from the worker as an Outcome and are thrown here, in the awaiting coroutine,
    // with the Outcome's code.
    if (outcome.failed) throw AppleNotesTool::NotesError(outcome.text, outcome.code);
    return outcome.text;
}
} // namespace

QCoro::Task<QString> FolderNotesTool::create(QString title, QString body) {
    // The folder is resolved before the worker starts, once per call.
    const QString where = folder();
    co_return finish(co_await QtConcurrent::run(&FolderNotesTool::createNote, where, title, body));
}

QCoro::Task<QString> FolderNotesTool::update(QString title, QString body, UpdateMode mode) {
    const QString where = folder();
    co_return finish(co_await QtConcurrent::run(&FolderNotesTool::updateNote, where, title, body, mode));
}

std::shared_ptr<AppleNotesTool> makePlatformNotesTool(std::shared_ptr<AppSettings> settings) {
#ifdef Q_OS_MACOS
    Q_UNUSED(settings);
    return std::make_shared<ScriptNotesTool>();
#else
    return std::make_shared<FolderNotesTool>(QString(), std::move(settings));
#endif
}
