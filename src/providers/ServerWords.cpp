#include "providers/ServerWords.h"

#include <QCoreApplication>
#include <QList>
#include <QRegularExpression>

// The English texts below are the ones the providers, the status line and the tool servers
// raise, listed again so that lupdate offers them for translation. A "%1" stands for a model
// name or a server's own message, which is put back into the translation unchanged. A text
// changed where it is raised shows in English until it is changed here too.
namespace {

struct Known {
    const char *context;
    const char *english;
};

const Known known[] = {
    {"ModelStatus", QT_TRANSLATE_NOOP("ModelStatus", "Connected · model missing")},
    {"ModelStatus", QT_TRANSLATE_NOOP("ModelStatus", "Connected · server error")},
    {"ModelStatus", QT_TRANSLATE_NOOP("ModelStatus", "Offline")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "Ollama is not reachable. Open Ollama, then try again.")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "No local chat model is installed. Run: ollama pull qwen3:4b")},
    {"ServerWords",
     QT_TRANSLATE_NOOP("ServerWords",
                       "%1 is not installed in Ollama. Run `ollama pull %1`, or pick another model in Settings.")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "Ollama says: %1")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "Ollama returned an invalid response: %1")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "Gateway error: %1")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "This build has no Vercel AI Gateway key.")},
    {"ServerWords",
     QT_TRANSLATE_NOOP("ServerWords",
                       "The Vercel AI Gateway address must start with https:// (plain http is allowed only to this "
                       "computer).")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "The gateway has no model %1. Pick another model in Settings.")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "Using %1…")},
};

struct Pattern {
    const Known *text;
    QRegularExpression match;
};

// "%1 is … `ollama pull %1` …" → "^(.+) is … `ollama pull \1` …$"
QRegularExpression patternOf(const QString &english) {
    const QStringList parts = english.split(QStringLiteral("%1"));
    QString pattern = QStringLiteral("^");
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i == 1) pattern += QStringLiteral("(.+)");
        if (i > 1) pattern += QStringLiteral("\\1");
        pattern += QRegularExpression::escape(parts[i]);
    }
    pattern += u'$';
    return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption);
}

const QList<Pattern> &patterns() {
    static const QList<Pattern> all = [] {
        QList<Pattern> list;
        for (const Known &text : known) list.append({&text, patternOf(QString::fromUtf8(text.english))});
        return list;
    }();
    return all;
}

} // namespace

namespace ServerWords {

QString shown(const QString &english) {
    for (const Pattern &pattern : patterns()) {
        const QRegularExpressionMatch match = pattern.match.match(english);
        if (!match.hasMatch()) continue;
        const QString translated = QCoreApplication::translate(pattern.text->context, pattern.text->english);
        return match.lastCapturedIndex() >= 1 ? translated.arg(match.captured(1)) : translated;
    }
    return english;
}

} // namespace ServerWords
