#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <QTranslator>

// A made-up language for texts that have no translation yet: each text of `contexts` shows as
// "‹English›", so a test sees that a text was looked up again in the language now in force.
// `words` gives some texts a translation of their own (one that moves the placeholders, say).
// Installed for its scope; installing and removing it change the language as a switch does.
class MarkingTranslator : public QTranslator {
public:
    explicit MarkingTranslator(QStringList contexts, QHash<QString, QString> words = {})
        : m_contexts(std::move(contexts)), m_words(std::move(words)) {
        QCoreApplication::installTranslator(this);
    }
    ~MarkingTranslator() override { QCoreApplication::removeTranslator(this); }

    static QString marked(const QString &english) { return QStringLiteral("‹") + english + QStringLiteral("›"); }

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override {
        if (!m_contexts.contains(QString::fromUtf8(context))) return {};
        const QString english = QString::fromUtf8(source);
        return m_words.value(english, marked(english));
    }

private:
    QStringList m_contexts;
    QHash<QString, QString> m_words;
};
