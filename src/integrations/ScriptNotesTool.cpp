/*
 * Creates and updates notes in the Notes application by running osascript with one of two embedded
 * scripts. The title, body and mode are passed as script arguments rather than written into the
 * script text, so their contents are never read as script. run() turns the process result into the
 * script's own output, or into a thrown error that carries the error text.
 */
#include "integrations/ScriptNotesTool.h"

#include "platform/ProcessRunner.h"

#include <QStringDecoder>

namespace {
// Joins the UTF-16 literals with newlines into one script, which is passed whole after -e.
QString lines(std::initializer_list<const char16_t *> parts) {
    QStringList out;
    for (const char16_t *p : parts) out.append(QString::fromUtf16(p));
    return out.join(QLatin1Char('\n'));
}

// Returns null on invalid UTF-8, so run() uses its fixed message instead; valid but empty output
// stays empty.
std::optional<QString> decodeUtf8(const QByteArray &bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}
} // namespace

QString AppleNotesTool::rawValue(UpdateMode mode) {
    // The update script appends only on exactly "append"; any other value replaces the body.
    return mode == UpdateMode::append ? QStringLiteral("append") : QStringLiteral("replace");
}

// The script reads the title and body as items 1 and 2 of argv and adds the note to the default
// account's folder named "Notes". It prints, for example, "Created note: Groceries".
const QString ScriptNotesTool::createScript = lines({
    u"on run argv",
    u"  set noteTitle to item 1 of argv",
    u"  set noteBody to item 2 of argv",
    u"  tell application \"Notes\"",
    u"    tell default account",
    u"      make new note at folder \"Notes\" with properties {name:noteTitle, body:noteBody}",
    u"    end tell",
    u"  end tell",
    u"  return \"Created note: \" & noteTitle",
    u"end run",
});

// The title must match exactly one note. None or several raise a script error, which reaches run()
// as a nonzero exit status with the error text. Appending separates the old and new bodies with
// two HTML line breaks.
const QString ScriptNotesTool::updateScript = lines({
    u"on run argv",
    u"  set noteTitle to item 1 of argv",
    u"  set noteBody to item 2 of argv",
    u"  set updateMode to item 3 of argv",
    u"  tell application \"Notes\"",
    u"    tell default account",
    u"      set matchingNotes to every note whose name is noteTitle",
    u"      if (count of matchingNotes) is 0 then error \"No Apple Note exists with the exact title: \" & noteTitle",
    u"      if (count of matchingNotes) is greater than 1 then error \"More than one Apple Note has the title “\" & "
    u"noteTitle & \"”. Rename one so Dodav can update the right note.\"",
    u"      set targetNote to item 1 of matchingNotes",
    u"      if updateMode is \"append\" then",
    u"        set body of targetNote to (body of targetNote) & \"<br><br>\" & noteBody",
    u"      else",
    u"        set body of targetNote to noteBody",
    u"      end if",
    u"    end tell",
    u"  end tell",
    u"  return \"Updated note: \" & noteTitle & \" (\" & updateMode & \")\"",
    u"end run",
});

ScriptNotesTool::ScriptNotesTool(QString osascript, std::shared_ptr<ProcessRunner> runner)
    : m_osascript(std::move(osascript)), m_runner(std::move(runner)) {}

QStringList ScriptNotesTool::createArguments(const QString &title, const QString &body) {
    return {QStringLiteral("-e"), createScript, QStringLiteral("--"), title, body};
}

QStringList ScriptNotesTool::updateArguments(const QString &title, const QString &body, UpdateMode mode) {
    // The mode comes last because the script reads it as item 3 of argv.
    return {QStringLiteral("-e"), updateScript, QStringLiteral("--"), title, body, rawValue(mode)};
}

QCoro::Task<QString> ScriptNotesTool::create(QString title, QString body) {
    co_return co_await run(createArguments(title, body), QStringLiteral("Note created"),
                           QStringLiteral("Apple Notes rejected the request"));
}

QCoro::Task<QString> ScriptNotesTool::update(QString title, QString body, UpdateMode mode) {
    co_return co_await run(updateArguments(title, body, mode), QStringLiteral("Note updated"),
                           QStringLiteral("Apple Notes rejected the update"));
}

QCoro::Task<QString> ScriptNotesTool::run(QStringList arguments, QString successFallback, QString failureFallback) {
    // When no runner was injected, the shared one is used.
    ProcessRunner &runner = m_runner ? *m_runner : ProcessRunner::shared();
    const ProcessResult result = co_await runner.run(m_osascript, arguments);
    // Only a failure to launch becomes a MizzError; failures reported by the script become a
    // NotesError below.
    if (!result.started)
        throw MizzError(QStringLiteral("The program “") + m_osascript + QStringLiteral("” could not be started."));
    if (result.exitStatus == 0) co_return decodeUtf8(result.standardOutput).value_or(successFallback).trimmed();
    const QString message = decodeUtf8(result.standardError).value_or(failureFallback).trimmed();
    // NotesError carries the trimmed error text, or the fallback when that text is not valid
    // UTF-8, together with the exit status.
    throw NotesError(message, result.exitStatus);
}
