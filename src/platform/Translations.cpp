/*
 * Chooses the interface language and installs the matching translators. `languages()` is the fixed
 * list the app ships, and `speaks` checks a code against it. `pick` turns the desktop's preference
 * list into one of those codes. `setLanguage` removes the old translators, sets the default
 * locale, loads the app's and Qt's translations for the choice, and signals only when the code
 * differs from the last one. The destructor removes both translators and restores the desktop
 * locale.
 */
#include "platform/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
const QString english = QStringLiteral("en");

bool speaks(const QString &code) {
    for (const Translations::Language &language : Translations::languages())
        if (language.code == code) return true;
    return false;
}
} // namespace

const QList<Translations::Language> &Translations::languages() {
    static const QList<Language> all = {
        {english, QStringLiteral("English")},
        {QStringLiteral("de"), QStringLiteral("Deutsch")},
        {QStringLiteral("fr"), QStringLiteral("Français")},
        {QStringLiteral("es"), QStringLiteral("Español")},
        {QStringLiteral("pt_BR"), QStringLiteral("Português (Brasil)")},
        {QStringLiteral("ja"), QStringLiteral("日本語")},
        {QStringLiteral("zh_CN"), QStringLiteral("简体中文")},
    };
    return all;
}

Translations::Translations(QObject *parent) : QObject(parent), m_systemLocale(QLocale::system()) {}

Translations::~Translations() {
    if (m_app) QCoreApplication::removeTranslator(m_app.get());
    if (m_qt) QCoreApplication::removeTranslator(m_qt.get());
    QLocale::setDefault(m_systemLocale);
}

QString Translations::pick(const QStringList &uiLanguages) {
    // ["de-CH", "en"]: "de_CH" is not listed, but its base "de" is, so "de" wins. ["zh-Hant-TW",
    // "fr"] skips the Chinese entry and gives "fr".
    for (QString wanted : uiLanguages) {
        wanted.replace(u'-', u'_');
        const QString base = wanted.section(u'_', 0, 0).toLower();
        if (wanted == u'C' || base == english) return english;
        if (speaks(wanted)) return wanted;
        if (base == u"zh") {
            // Traditional script (Taiwan, Hong Kong, Macau): the next preference fits better.
            const bool traditional = wanted.contains(u"Hant") || wanted.endsWith(u"_TW") || wanted.endsWith(u"_HK") ||
                                     wanted.endsWith(u"_MO");
            if (!traditional) return QStringLiteral("zh_CN");
            continue;
        }
        if (base == u"pt") return QStringLiteral("pt_BR");
        if (speaks(base)) return base;
    }
    return english;
}

void Translations::setLanguage(const QString &code) {
    // An empty or unknown code falls back to the desktop's preferred languages.
    const QString chosen = speaks(code) ? code : pick(m_systemLocale.uiLanguages());
    if (m_app) QCoreApplication::removeTranslator(m_app.get());
    if (m_qt) QCoreApplication::removeTranslator(m_qt.get());
    m_app.reset();
    m_qt.reset();

    // Dates and numbers follow the chosen language; the desktop's own formats when it is the desktop's.
    QLocale::setDefault(speaks(code) ? QLocale(chosen) : m_systemLocale);

    // English is the source text itself: no translator at all.
    if (chosen != english) {
        auto app = std::make_unique<QTranslator>();
        // A translation that fails to load leaves that translator unset, and its strings stay in
        // English.
        if (app->load(QStringLiteral(":/i18n/mizzpet_") + chosen + QStringLiteral(".qm"))) {
            m_app = std::move(app);
            QCoreApplication::installTranslator(m_app.get());
        }
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(QStringLiteral("qtbase_") + chosen, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            m_qt = std::move(qt);
            QCoreApplication::installTranslator(m_qt.get());
        }
    }
    // Installing and removing translators sent every window a LanguageChange event.
    const bool changed = chosen != m_current;
    m_current = chosen;
    if (changed) Q_EMIT languageChanged(chosen);
}
