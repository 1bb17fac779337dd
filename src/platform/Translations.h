#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QTranslator;

// The interface's language: owns the app's translator and Qt's own (standard buttons and
// dialogs) and swaps both when the language changes. Installing them sends every widget a
// LanguageChange event, on which the windows retranslate themselves. Only the interface
// changes: what the model reads and what is stored stay English.
class Translations : public QObject {
    Q_OBJECT
public:
    struct Language {
        QString code;       // the .qm suffix and the stored value: "de", "pt_BR"
        QString nativeName; // how the language calls itself: "Deutsch"
    };
    // English first, then the translations built into the app.
    static const QList<Language> &languages();

    explicit Translations(QObject *parent = nullptr);
    ~Translations() override;

    // `code` empty: the desktop's language. An unknown code reads as the desktop's too.
    void setLanguage(const QString &code);
    // The language in force: "en" or one of languages()' codes.
    QString current() const { return m_current; }

    // The first of the preferred languages (QLocale::uiLanguages(), "de-CH" or "de_CH") the
    // app speaks: English for "en" and "C", a translation otherwise ("pt" is Brazilian
    // Portuguese, "zh" Simplified Chinese unless it asks for the traditional script); English
    // when none fits.
    static QString pick(const QStringList &uiLanguages);

Q_SIGNALS:
    void languageChanged(const QString &code);

private:
    std::unique_ptr<QTranslator> m_app;
    std::unique_ptr<QTranslator> m_qt;
    QString m_current = QStringLiteral("en");
    QLocale m_systemLocale;
};
