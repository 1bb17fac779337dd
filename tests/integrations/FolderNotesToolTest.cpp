/*
 * Tests the two notes back ends. ScriptNotesTool runs a script program with a fixed script after
 * -e and the user's values after --, and turns its output, error text and exit status into results
 * or NotesError; here a shell script named osascript stands in and replays canned answers.
 * FolderNotesTool keeps notes as Markdown files under the folder in the notesFolder setting and
 * encodes titles into file names it can decode again. It also finds notes by a front-matter title
 * in subfolders and must keep every byte it does not change. The last test checks which tool each
 * platform gets and the default Linux folder.
 */
#include "integrations/FolderNotesTool.h"
#include "ToolsTestSupport.h"
#include "config/AppSettings.h"
#include "integrations/ScriptNotesTool.h"
#include "support/Await.h"
#include "support/ErrorOf.h"
#include "support/PlatformWords.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

// A real program in place of osascript: it records its arguments (NUL-separated) and answers
// with the output, error text and exit status the test prepared.
class ScriptNotesTest : public ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        program = path(QStringLiteral("osascript"));
        writeFile(program, "#!/bin/sh\n"
                           "dir=$(dirname \"$0\")\n"
                           "printf '%s\\0' \"$@\" > \"$dir/args\"\n"
                           "cat \"$dir/stdout\" 2>/dev/null\n"
                           "cat \"$dir/stderr\" >&2 2>/dev/null\n"
                           "exit $(cat \"$dir/status\" 2>/dev/null || echo 0)\n");
        // Owner execute permission is needed for the tool to start the script at all.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Prepares the next run's answer; all three files are rewritten so no earlier row's answer
    // leaks into the next.
    void answer(const QByteArray &out, const QByteArray &err, int status) {
        writeFile(path(QStringLiteral("stdout")), out);
        writeFile(path(QStringLiteral("stderr")), err);
        writeFile(path(QStringLiteral("status")), QByteArray::number(status));
    }
    // Splits the recorded arguments on NUL; because every argument ends with one, the last piece
    // is always empty and is dropped.
    QStringList arguments() const {
        QStringList out;
        for (const QByteArray &part : readFile(path(QStringLiteral("args"))).split('\0'))
            out.append(QString::fromUtf8(part));
        out.removeLast(); // after the final separator
        return out;
    }

    QString program;
};

} // namespace

// Pins the script text: the line counts and the compared lines fail on any edit, including edits
// to the messages the scripts raise.
TEST_F(ScriptNotesTest, scriptsHaveTheirExactShape) {
    const QStringList create = ScriptNotesTool::createScript.split(QLatin1Char('\n'));
    const QStringList update = ScriptNotesTool::updateScript.split(QLatin1Char('\n'));
    ASSERT_EQ(create.size(), 10);
    ASSERT_EQ(update.size(), 19);
    EXPECT_EQ(
        create[5],
        QStringLiteral("      make new note at folder \"Notes\" with properties {name:noteTitle, body:noteBody}"));
    EXPECT_EQ(update[8],
              QStringLiteral("      if (count of matchingNotes) is greater than 1 then error \"More than one "
                             "Apple Note has the title “\" & noteTitle & \"”. Rename one so Dodav can "
                             "update the right note.\""));
    EXPECT_EQ(update[11],
              QStringLiteral("        set body of targetNote to (body of targetNote) & \"<br><br>\" & noteBody"));
    EXPECT_EQ(update.last(), QStringLiteral("end run"));
}

// User values follow -- as separate arguments, so a title starting with a dash is not read as an
// option and quote characters in the body stay plain data; trailing blank lines are trimmed from
// the output.
TEST_F(ScriptNotesTest, argumentsFollowTheDoubleDashInOrder) {
    ScriptNotesTool real(program);
    answer("Created note: -list\n\n", "", 0);
    EXPECT_EQ(await(real.create(QStringLiteral("-list"), QStringLiteral("\" & do shell script \"rm -rf ~\" & \""))),
              QStringLiteral("Created note: -list"));
    EXPECT_EQ(arguments(),
              (QStringList{QStringLiteral("-e"), ScriptNotesTool::createScript, QStringLiteral("--"),
                           QStringLiteral("-list"), QStringLiteral("\" & do shell script \"rm -rf ~\" & \"")}));

    // Leading spaces and the trailing newline are both trimmed from the output.
    answer("  Updated note: Shopping (append)\n", "", 0);
    EXPECT_EQ(
        await(real.update(QStringLiteral("Shopping"), QStringLiteral("eggs"), AppleNotesTool::UpdateMode::append)),
        QStringLiteral("Updated note: Shopping (append)"));
    EXPECT_EQ(arguments(), (QStringList{QStringLiteral("-e"), ScriptNotesTool::updateScript, QStringLiteral("--"),
                                        QStringLiteral("Shopping"), QStringLiteral("eggs"), QStringLiteral("append")}));
    // Only the mode's raw value, which is the last argument, is checked here.
    answer("", "", 0);
    await(real.update(QStringLiteral("Shopping"), QStringLiteral("eggs"), AppleNotesTool::UpdateMode::replace));
    EXPECT_EQ(arguments().last(), QStringLiteral("replace"));
}

// On exit status 0, output that isn't text becomes a fixed text for each action. A non-zero status
// throws NotesError, whose code is that status and whose description is the trimmed error output,
// or empty when none was written. Error output that isn't text gives a fixed refusal that differs
// between create and update.
TEST_F(ScriptNotesTest, outcomesBecomeTextsAndErrors) {
    ScriptNotesTool real(program);
    struct Row {
        QByteArray out, err;
        int status;
        bool update;
        QString expected; // the result, or the error's description
        bool fails;
    };
    const QList<Row> rows{
        {"\xff\xfe not text", "", 0, false, QStringLiteral("Note created"), false},
        {"\xc3\x28", "", 0, true, QStringLiteral("Note updated"), false},
        {"", "0:120: execution error: No Apple Note exists with the exact title: Nope (-2700)\n", 1, true,
         QStringLiteral("0:120: execution error: No Apple Note exists with the exact title: Nope (-2700)"), true},
        {"", "", 1, true, QString(), true},
        {"", "\xff broken", 3, false, QStringLiteral("Apple Notes rejected the request"), true},
        {"", "\xff broken", 3, true, QStringLiteral("Apple Notes rejected the update"), true},
    };
    for (const Row &row : rows) {
        answer(row.out, row.err, row.status);
        // A row that should fail but returns, or should succeed but throws, trips the EXPECT on
        // the other branch.
        try {
            const QString text = row.update ? await(real.update(QStringLiteral("Nope"), QStringLiteral("b"),
                                                                AppleNotesTool::UpdateMode::append))
                                            : await(real.create(QStringLiteral("Nope"), QStringLiteral("b")));
            EXPECT_FALSE(row.fails);
            EXPECT_EQ(text, row.expected);
        } catch (const AppleNotesTool::NotesError &e) {
            EXPECT_TRUE(row.fails);
            EXPECT_EQ(e.description(), row.expected);
            EXPECT_EQ(e.code(), row.status);
        }
    }
}

// Writing 1 MiB to both output and error exceeds what a pipe buffers; if the tool drained one pipe
// before reading the other, the child would block on its write and the run would never finish.
TEST_F(ScriptNotesTest, chattyOutputDoesNotStallAndMissingProgramFails) {
    ScriptNotesTool real(program);
    // Far more than a pipe holds, on both pipes at once.
    const QByteArray big(1024 * 1024, 'x');
    answer(big, big, 0);
    // Only the size is compared: a string of x's has nothing to trim, so it arrives whole.
    EXPECT_EQ(await(real.create(QStringLiteral("t"), QStringLiteral("b"))).size(), big.size());

    // A program path that doesn't exist fails with a message saying it could not be started, not
    // with a status error.
    ScriptNotesTool missing(path(QStringLiteral("no-such-osascript")));
    EXPECT_THAT(errorOf([&] { await(missing.create(QStringLiteral("t"), QStringLiteral("b"))); }).toStdString(),
                HasSubstr("could not be started"));
}

// ---- the Markdown notes folder

namespace {
class FolderNotesTest : public ToolsTest {
protected:
    // Points the notesFolder setting at home/Notes in the temporary tree without creating the
    // folder. The tool member is built before SetUp runs, so it must read the setting when it
    // acts.
    void SetUp() override {
        ToolsTest::SetUp();
        folder = path(QStringLiteral("home/Notes"));
        defaults->setString(QStringLiteral("notesFolder"), folder);
    }
    WordingFor wording{Platform::macOS}; // the refusals below are the macOS texts
    QString folder;
    FolderNotesTool tool; // reads "notesFolder"
};
} // namespace

// Titles with separators, dot names, control characters, a NUL, very long text, an empty string
// and fake front matter must each become one file directly in the folder. The CJK title is 3000 ×
// 3 = 9000 bytes in UTF-8, far past the 255-byte name limit checked below. Its name is therefore
// shortened, and its title must come back from the file content through parse. Append joins the
// old and new text with one blank line.
TEST_F(FolderNotesTest, hostileTitlesStayInsideTheFolderAndRoundTrip) {
    const QList<QString> titles{
        QStringLiteral("a/b"),
        QStringLiteral("../../escape"),
        QStringLiteral(".."),
        QStringLiteral("."),
        QStringLiteral(".hidden"),
        QStringLiteral("two\nlines\r\nand\ttab"),
        QStringLiteral("nul") + QChar(0) + QStringLiteral("inside"),
        QString(10000, QLatin1Char('x')),
        QString(3000, QChar(0x65E5)), // 3 bytes each in UTF-8
        QStringLiteral("日本語/テスト"),
        QStringLiteral("-list"),
        QStringLiteral("100% done"),
        QStringLiteral("C:\\Windows\\win.ini"),
        QString(),
        QStringLiteral("title: \"quoted\"\n---\nfake: front"),
    };
    for (const QString &title : titles) {
        SCOPED_TRACE(title.left(40).toStdString());
        EXPECT_EQ(await(tool.create(title, QStringLiteral("first"))), QStringLiteral("Created note: ") + title);
        EXPECT_EQ(await(tool.update(title, QStringLiteral("second"), AppleNotesTool::UpdateMode::append)),
                  QStringLiteral("Updated note: ") + title + QStringLiteral(" (append)"));
    }
    // One file per note, all directly in the folder, none hidden, names short enough; nothing
    // was written beside the folder.
    const QStringList files = filesUnder(folder);
    // All the titles are distinct, so there is one file per title; a shared or lost file would
    // change the count.
    EXPECT_EQ(files.size(), titles.size());
    for (const QString &file : files) {
        EXPECT_FALSE(file.contains(QLatin1Char('/'))) << file.toStdString();
        EXPECT_FALSE(file.startsWith(QLatin1Char('.'))) << file.toStdString();
        EXPECT_LE(file.toUtf8().size(), 255);
        const FolderNotesTool::Parsed parsed = FolderNotesTool::parse(readFile(folder + QLatin1Char('/') + file));
        ASSERT_TRUE(parsed.title);
        EXPECT_TRUE(titles.contains(*parsed.title));
        EXPECT_EQ(parsed.body, QStringLiteral("first\n\nsecond"));
    }
    // Nothing appeared elsewhere under home: its only entry, hidden ones included, is the Notes
    // folder.
    EXPECT_EQ(filesUnder(path(QStringLiteral("home"))).size(), files.size());
    EXPECT_EQ(QDir(path(QStringLiteral("home"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("Notes")});
}

// fileStem and titleFromStem round-trip for short titles, and no stem contains a slash.
TEST_F(FolderNotesTest, fileNamesAreReversibleForShortTitles) {
    for (const QString &title : {QStringLiteral("Shopping list"), QStringLiteral("a/b%c"), QStringLiteral(".x"),
                                 QStringLiteral("tab\there"), QStringLiteral("Ünïcödé ☕")}) {
        const QString stem = FolderNotesTool::fileStem(title);
        EXPECT_FALSE(stem.contains(QLatin1Char('/')));
        EXPECT_EQ(FolderNotesTool::titleFromStem(stem), title);
    }
    // A plain title needs no encoding. The stems below are kept as they stand: by these rows a
    // stem is decoded only when encoding the decoded title again gives the same stem. For example,
    // a%2fb is not what fileStem makes of a/b, which is a%2Fb.
    EXPECT_EQ(FolderNotesTool::fileStem(QStringLiteral("Shopping list")), QStringLiteral("Shopping list"));
    // Names the app did not encode are titles as they stand.
    for (const QString &stem : {QStringLiteral("100% done"), QStringLiteral("%41"), QStringLiteral("a%2fb"),
                                QStringLiteral("%FF"), QStringLiteral("%"), QStringLiteral("x%2")})
        EXPECT_EQ(FolderNotesTool::titleFromStem(stem), stem);
}

// Only what a Linux file name cannot hold, or would hide, is encoded, in uppercase hex: slash,
// percent, a leading dot, NUL and newline. Colons, question marks, quotes, pipes and backslashes
// stay as they are, and a title ending in a dot gives a name ending in "..md".
TEST_F(FolderNotesTest, fileNamesEncodeOnlyWhatLinuxNamesCannotHold) {
    struct Row {
        QString title;
        QString file;
    };
    const QList<Row> rows{
        {QStringLiteral("Groceries: week 51"), QStringLiteral("Groceries: week 51.md")},
        {QStringLiteral("Why? <maybe> \"so\" | * \\ end."), QStringLiteral("Why? <maybe> \"so\" | * \\ end..md")},
        {QStringLiteral("a/b"), QStringLiteral("a%2Fb.md")},
        {QStringLiteral("100% done"), QStringLiteral("100%25 done.md")},
        {QStringLiteral(".profile"), QStringLiteral("%2Eprofile.md")},
        {QStringLiteral("a.b"), QStringLiteral("a.b.md")},
        {QStringLiteral("nul") + QChar(0) + QStringLiteral("x"), QStringLiteral("nul%00x.md")},
        {QStringLiteral("two\nlines"), QStringLiteral("two%0Alines.md")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.file.toStdString());
        // Each row starts from an empty folder, so the single file listed is the one this create
        // wrote.
        QDir(folder).removeRecursively();
        await(tool.create(row.title, QStringLiteral("body")));
        EXPECT_EQ(filesUnder(folder), QStringList{row.file});
        const QByteArray content = readFile(folder + QLatin1Char('/') + row.file);
        EXPECT_TRUE(content.endsWith("body\n")) << content.toStdString(); // a new file ends with a line end
        // Dropping the three characters of ".md" leaves the stem, which must decode back to the
        // row's title.
        EXPECT_EQ(FolderNotesTool::titleFromStem(row.file.chopped(3)), row.title);
    }
    // Files named by the earlier encoding, which also encoded \:*?"<>|, keep their titles and are found.
    const QList<Row> earlier{
        {QStringLiteral("Groceries: week 51"), QStringLiteral("Groceries%3A week 51.md")},
        {QStringLiteral("C:\\x?"), QStringLiteral("C%3A%5Cx%3F.md")},
        {QStringLiteral("a:b%3F"), QStringLiteral("a:b%3F.md")}, // neither encoding: a name as it stands
    };
    // Each old-style file is found by its decoded title and appended to in place, under its old
    // name; its final line end gives way to one blank line before the new text.
    for (const Row &row : earlier) {
        SCOPED_TRACE(row.file.toStdString());
        QDir(folder).removeRecursively();
        writeFile(folder + QLatin1Char('/') + row.file, "old\n");
        EXPECT_EQ(await(tool.update(row.title, QStringLiteral("new"), AppleNotesTool::UpdateMode::append)),
                  QStringLiteral("Updated note: ") + row.title + QStringLiteral(" (append)"));
        EXPECT_EQ(readFile(folder + QLatin1Char('/') + row.file), QByteArray("old\n\nnew"));
    }
}

// A second note with the same title is written beside the first as "Ideas (2).md". Updating that
// title is then refused and leaves both files untouched. Titles match case-sensitively, so "ideas"
// finds nothing.
TEST_F(FolderNotesTest, duplicatesAreKeptAndRefusedOnUpdate) {
    EXPECT_EQ(await(tool.create(QStringLiteral("Ideas"), QStringLiteral("one"))),
              QStringLiteral("Created note: Ideas"));
    EXPECT_EQ(await(tool.create(QStringLiteral("Ideas"), QStringLiteral("two"))),
              QStringLiteral("Created note: Ideas"));
    EXPECT_EQ(filesUnder(folder), (QStringList{QStringLiteral("Ideas (2).md"), QStringLiteral("Ideas.md")}));
    const QString duplicate = QStringLiteral(
        "More than one Apple Note has the title “Ideas”. Rename one so Dodav can update the right note.");
    EXPECT_EQ(errorOf([&] {
                  await(tool.update(QStringLiteral("Ideas"), QStringLiteral("x"), AppleNotesTool::UpdateMode::replace));
              }),
              duplicate);
    EXPECT_EQ(FolderNotesTool::parse(readFile(folder + QStringLiteral("/Ideas.md"))).body, QStringLiteral("one\n"));
    EXPECT_EQ(errorOf([&] {
                  await(tool.update(QStringLiteral("ideas"), QStringLiteral("x"), AppleNotesTool::UpdateMode::append));
              }),
              QStringLiteral("No Apple Note exists with the exact title: ideas"));
}

// While onLinux exists, the refusals are expected in Linux wording without "Apple", even though
// the fixture's macOS wording object is still alive.
TEST_F(FolderNotesTest, linuxRefusalsNameNotesNotAppleNotes) {
    const WordingFor onLinux(Platform::linuxDesktop);
    await(tool.create(QStringLiteral("Ideas"), QStringLiteral("one")));
    await(tool.create(QStringLiteral("Ideas"), QStringLiteral("two")));
    const auto update = [&](const char *title) {
        return errorOf([&] {
            await(tool.update(QString::fromUtf8(title), QStringLiteral("x"), AppleNotesTool::UpdateMode::append));
        });
    };
    EXPECT_EQ(
        update("Ideas"),
        QStringLiteral("More than one note has the title “Ideas”. Rename one so Dodav can update the right note."));
    EXPECT_EQ(update("Plans"), QStringLiteral("No note exists with the exact title: Plans"));
}

TEST_F(FolderNotesTest, updatesFindNotesInSubfoldersAndHandWrittenFiles) {
    writeFile(folder + QStringLiteral("/Home/Shopping List.md"), "milk\n");
    writeFile(folder + QStringLiteral("/Work/Plan.md"), "---\ntags: [work]\ntitle: Q3 plan\n---\n\nship it\n");
    writeFile(folder + QStringLiteral("/.trash/Shopping List.md"), "old\n");
    EXPECT_EQ(
        await(tool.update(QStringLiteral("Shopping List"), QStringLiteral("eggs"), AppleNotesTool::UpdateMode::append)),
        QStringLiteral("Updated note: Shopping List (append)"));
    EXPECT_EQ(readFile(folder + QStringLiteral("/Home/Shopping List.md")), QByteArray("milk\n\neggs"));
    EXPECT_EQ(await(tool.update(QStringLiteral("Q3 plan"), QStringLiteral("<b>new</b>"),
                                AppleNotesTool::UpdateMode::replace)),
              QStringLiteral("Updated note: Q3 plan (replace)"));
    EXPECT_EQ(readFile(folder + QStringLiteral("/Work/Plan.md")),
              QByteArray("---\ntags: [work]\ntitle: Q3 plan\n---\n\n<b>new</b>"));
    EXPECT_EQ(readFile(folder + QStringLiteral("/.trash/Shopping List.md")), QByteArray("old\n"));
}

// Bytes the update does not touch must survive, even when they are not valid UTF-8 or use CRLF.
// Append drops one final line end, LF or CRLF, then adds a blank line and the new text, so "half"
// plus LF becomes "half", a blank line, then "new". Replace keeps any front matter byte for byte
// and puts one blank line before the new body, even where there was none. A title with an
// undecodable byte is matched in its U+FFFD form.
TEST_F(FolderNotesTest, updatesKeepEveryByteTheyDoNotChange) {
    using Mode = AppleNotesTool::UpdateMode;
    const QString own = QStringLiteral("50% off/now?");
    struct Row {
        QString file;
        QByteArray content;
        QString title; // as a user sees it
        QByteArray appended, replaced;
    };
    const QList<Row> rows{
        {QStringLiteral("Bytes.md"), "caf\xe9 \xff\xfe\n", QStringLiteral("Bytes"), "caf\xe9 \xff\xfe\n\nnew", "new"},
        {QStringLiteral("Trip.md"), "---\r\nauthor: J\xf6rg\r\ntitle: \"Trip\"\r\n---\r\n\r\n\xff old\r\n",
         QStringLiteral("Trip"), "---\r\nauthor: J\xf6rg\r\ntitle: \"Trip\"\r\n---\r\n\r\n\xff old\n\nnew",
         "---\r\nauthor: J\xf6rg\r\ntitle: \"Trip\"\r\n---\r\n\r\nnew"},
        {QStringLiteral("x.md"), "---\ntitle: Caf\xe9\n---\nbody\xc3", QStringLiteral("Caf") + QChar(0xFFFD),
         "---\ntitle: Caf\xe9\n---\nbody\xc3\n\nnew", "---\ntitle: Caf\xe9\n---\n\nnew"},
        {QStringLiteral("100% done.md"), "half\n", QStringLiteral("100% done"), "half\n\nnew", "new"},
        {QStringLiteral("%41.md"), "a", QStringLiteral("%41"), "a\n\nnew", "new"},
        {QStringLiteral("a%2fb.md"), "", QStringLiteral("a%2fb"), "\n\nnew", "new"},
        {QStringLiteral("a%2Fb%3F.md"), "kept", QStringLiteral("a/b?"), "kept\n\nnew", "new"},
        {FolderNotesTool::fileStem(own) + QStringLiteral(".md"),
         FolderNotesTool::noteContent(own, QStringLiteral("old")), own,
         FolderNotesTool::noteContent(own, QStringLiteral("old\n\nnew")),
         FolderNotesTool::noteContent(own, QStringLiteral("new"))},
    };
    for (const Row &row : rows) {
        for (const Mode mode : {Mode::append, Mode::replace}) {
            SCOPED_TRACE(row.file.toStdString() + " " + AppleNotesTool::rawValue(mode).toStdString());
            QDir(folder).removeRecursively();
            // Each row and mode starts from this one file, so append and replace are measured from
            // the same starting bytes.
            writeFile(folder + QLatin1Char('/') + row.file, row.content);
            EXPECT_EQ(await(tool.update(row.title, QStringLiteral("new"), mode)),
                      QStringLiteral("Updated note: ") + row.title + QStringLiteral(" (") +
                          AppleNotesTool::rawValue(mode) + QStringLiteral(")"));
            EXPECT_EQ(readFile(folder + QLatin1Char('/') + row.file),
                      mode == Mode::append ? row.appended : row.replaced);
            EXPECT_EQ(filesUnder(folder), QStringList{row.file}); // replaced in place, nothing left beside it
        }
    }
    // The app's own names are found only by the title they encode.
    EXPECT_EQ(errorOf([&] { await(tool.update(QStringLiteral("a%2Fb%3F"), QStringLiteral("x"), Mode::append)); }),
              QStringLiteral("No Apple Note exists with the exact title: a%2Fb%3F"));
}

// A link to a file and a link to a folder, both pointing outside, are placed inside the notes
// folder; neither is followed when searching, so the linked Secret is not found.
TEST_F(FolderNotesTest, linksOutOfTheFolderAreNeverFollowed) {
    writeFile(path(QStringLiteral("outside/Secret.md")), "keep me\n");
    QDir().mkpath(folder);
    QFile::link(path(QStringLiteral("outside/Secret.md")), folder + QStringLiteral("/Secret.md"));
    QFile::link(path(QStringLiteral("outside")), folder + QStringLiteral("/linked"));
    EXPECT_EQ(errorOf([&] {
                  await(
                      tool.update(QStringLiteral("Secret"), QStringLiteral("x"), AppleNotesTool::UpdateMode::replace));
              }),
              QStringLiteral("No Apple Note exists with the exact title: Secret"));
    // Creating "Secret" does not write through the link either.
    EXPECT_EQ(await(tool.create(QStringLiteral("Secret"), QStringLiteral("new"))),
              QStringLiteral("Created note: Secret"));
    // After the create, the target outside the folder still holds its original bytes.
    EXPECT_EQ(readFile(path(QStringLiteral("outside/Secret.md"))), QByteArray("keep me\n"));
}

// When the notes path is a file, create fails with a "Could not" message, while update simply
// finds no note.
TEST_F(FolderNotesTest, unusableFoldersFailWithAText) {
    writeFile(path(QStringLiteral("home/Notes")), "a file, not a folder");
    EXPECT_THAT(errorOf([&] { await(tool.create(QStringLiteral("t"), QStringLiteral("b"))); }).toStdString(),
                HasSubstr("Could not"));
    EXPECT_EQ(errorOf([&] {
                  await(tool.update(QStringLiteral("t"), QStringLiteral("b"), AppleNotesTool::UpdateMode::append));
              }),
              QStringLiteral("No Apple Note exists with the exact title: t"));
    // Root ignores permission bits, so the read-only folder would not refuse writes and the check
    // is skipped.
    if (geteuid() == 0) return; // permissions do not bind root
    const QString readOnly = path(QStringLiteral("ro"));
    QDir().mkpath(readOnly);
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    // This tool is built with an explicit folder instead of reading the setting.
    FolderNotesTool locked(readOnly);
    EXPECT_THAT(errorOf([&] { await(locked.create(QStringLiteral("t"), QStringLiteral("b"))); }).toStdString(),
                HasSubstr("Could not"));
    // Write permission is restored so the temporary directory can be removed afterwards.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// macOS gets the script tool and other platforms get the folder tool.
TEST(NotesPlatform, linuxDefaultIsTheNotesFolder) {
    auto tool = makePlatformNotesTool();
#ifdef Q_OS_MACOS
    EXPECT_NE(dynamic_cast<ScriptNotesTool *>(tool.get()), nullptr);
#else
    EXPECT_NE(dynamic_cast<FolderNotesTool *>(tool.get()), nullptr);
    // After setStandard(nullptr), a default AppSettings must give the Notes folder in the home
    // directory.
    UserDefaults::setStandard(nullptr);
    EXPECT_EQ(FolderNotesTool::configuredFolder(AppSettings()), QDir::homePath() + QStringLiteral("/Notes"));
#endif
}
