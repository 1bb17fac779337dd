#pragma once

#include <QString>
#include <QStringList>

// What a reply sounds like: the text the user reads, minus what is not speech.
namespace SpeechText {

// Drops stage directions in single asterisks, markdown marks (emphasis, headings, bullets,
// quotes, rules), emoji and link targets (a link speaks its text, a bare address its host);
// code spans and code blocks become the word "code". Spaces collapse; empty when nothing is left.
QString spoken(const QString &text);

// Cuts a reply that streams in a piece at a time into sentences, each given out as soon as it
// is complete: at . ! ? … (with closing quotes or brackets) followed by a space, or at a line
// break; never inside a number ("3.5"), after a known abbreviation ("e.g.") or an initial, after
// a list's number, within a stage direction or a code span, or inside a code block.
class SentenceSplitter {
public:
    // The sentences that `piece` completes, raw (not yet `spoken`).
    QStringList feed(const QString &piece);
    // The rest at the end of the reply (may be blank); the splitter starts afresh.
    QString flush();
    void reset();

private:
    QString m_buffer;
    qsizetype m_scanned = 0; // m_buffer before this holds no boundary
    bool m_inFence = false;  // inside a ``` block, up to m_scanned
    bool m_inStage = false;  // inside *…* on the current line, up to m_scanned
    bool m_inCode = false;   // inside `…` on the current line, up to m_scanned
};

} // namespace SpeechText
