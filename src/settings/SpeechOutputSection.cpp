/*
 * Builds the "Voice" rows. Unlike the speech input rows, each control writes to the shared
 * AppSettings as soon as the user changes it. refresh rebuilds the checkbox, the menus and the
 * slider from the engine and the settings; it runs at construction and on each engineChanged.
 * Showing the section starts the engine. With no engine, refresh shows a reason and disables the
 * switch and "Try".
 */
#include "settings/SpeechOutputSection.h"

#include "config/AppSettings.h"
#include "voice/SpeechEngine.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace {
// The slider's steps: tenths of the engine's -1…1.
constexpr int rateSteps = 10;
} // namespace

SpeechOutputSection::SpeechOutputSection(AppSettings &settings, SpeechEngine *engine, QWidget *parent)
    : QWidget(parent), m_settings(settings), m_engine(engine) {
    setObjectName(QStringLiteral("speechOutputSection"));
    auto *heading = new QLabel(tr("Voice"), this);
    QFont headingFont = QApplication::font();
    headingFont.setPixelSize(13);
    headingFont.setBold(true);
    heading->setFont(headingFont);

    m_readAloud = new QCheckBox(tr("Read replies aloud"), this);
    m_readAloud->setObjectName(QStringLiteral("readRepliesAloud"));
    m_readAloud->setAccessibleDescription(tr("The cat speaks each reply as it arrives"));
    m_reason = new QLabel(this);
    m_reason->setObjectName(QStringLiteral("speechUnavailable"));
    m_reason->setWordWrap(true);
    m_reason->setForegroundRole(QPalette::PlaceholderText);

    auto *engineLabel = new QLabel(tr("Engine"), this);
    m_engines = new QComboBox(this);
    m_engines->setObjectName(QStringLiteral("speechEngine"));
    engineLabel->setBuddy(m_engines);
    auto *voiceLabel = new QLabel(tr("Voice"), this);
    m_voices = new QComboBox(this);
    m_voices->setObjectName(QStringLiteral("speechVoice"));
    voiceLabel->setBuddy(m_voices);
    auto *rateLabel = new QLabel(tr("Rate"), this);
    m_rate = new QSlider(Qt::Horizontal, this);
    m_rate->setObjectName(QStringLiteral("speechRate"));
    // The slider runs from -10 to 10, and its value divided by 10 is the stored rate: 7 stores
    // 0.7.
    m_rate->setRange(-rateSteps, rateSteps);
    m_rate->setPageStep(2);
    m_rate->setAccessibleName(tr("Speaking rate"));
    rateLabel->setBuddy(m_rate);
    m_try = new QPushButton(tr("Try"), this);
    m_try->setObjectName(QStringLiteral("speechTry"));
    m_try->setAccessibleDescription(tr("Speaks a sentence with these choices"));

    auto *privacy = new QLabel(
        tr("Spoken replies are made on this computer by the desktop’s own speech engine and never leave it."), this);
    privacy->setObjectName(QStringLiteral("speechPrivacy"));
    privacy->setWordWrap(true);
    privacy->setForegroundRole(QPalette::PlaceholderText);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    grid->addWidget(m_readAloud, 0, 0, 1, 3);
    grid->addWidget(m_reason, 1, 0, 1, 3);
    grid->addWidget(engineLabel, 2, 0);
    grid->addWidget(m_engines, 2, 1, 1, 2);
    grid->addWidget(voiceLabel, 3, 0);
    grid->addWidget(m_voices, 3, 1, 1, 2);
    grid->addWidget(rateLabel, 4, 0);
    grid->addWidget(m_rate, 4, 1);
    grid->addWidget(m_try, 4, 2);
    grid->addWidget(privacy, 5, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(9);
    box->addWidget(heading);
    box->addLayout(grid);

    // Writes immediately; refresh blocks these signals so refilling the controls does not write
    // back.
    connect(m_readAloud, &QCheckBox::toggled, this, [this](bool on) { m_settings.setReadRepliesAloud(on); });
    // activated fires only on a user's choice, so refresh's clear and setCurrentIndex do not reach
    // the settings. The "Automatic" item's empty data is what gets stored for it.
    connect(m_engines, &QComboBox::activated, this,
            [this](int index) { m_settings.setSpeechEngine(m_engines->itemData(index).toString()); });
    connect(m_voices, &QComboBox::activated, this,
            [this](int index) { m_settings.setSpeechVoice(m_voices->itemData(index).toString()); });
    // valueChanged also fires on setValue, which is one reason refresh blocks m_rate.
    connect(m_rate, &QSlider::valueChanged, this,
            [this](int value) { m_settings.setSpeechRate(double(value) / rateSteps); });
    // With no engine this returns; refresh disables the button then anyway, since its reason is
    // non-empty.
    connect(m_try, &QPushButton::clicked, this, [this] {
        if (!m_engine) return;
        m_engine->stop();
        m_engine->say(sample());
    });
    // Reruns refresh whenever the engine reports a change, such as its engines or voices.
    if (m_engine) connect(m_engine, &SpeechEngine::engineChanged, this, &SpeechOutputSection::refresh);
    refresh();
}

QString SpeechOutputSection::sample() { return tr("Hello! This is how I will read my replies to you."); }

// start is called on every show, not only the first one.
void SpeechOutputSection::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_engine) m_engine->start();
}

void SpeechOutputSection::refresh() {
    // An empty reason means speech is available; any text disables reading aloud and "Try" and is
    // shown below the switch.
    const QString reason = m_engine ? m_engine->unavailableReason() : tr("Speech is not available in this build.");
    // Without these blockers, clear and the setters below would fire toggled and valueChanged and
    // write the values just read back into the settings.
    const QSignalBlocker blockSwitch(m_readAloud), blockEngines(m_engines), blockVoices(m_voices), blockRate(m_rate);
    m_readAloud->setChecked(m_settings.readRepliesAloud());
    m_readAloud->setEnabled(reason.isEmpty());
    m_reason->setText(reason);
    m_reason->setVisible(!reason.isEmpty());
    m_readAloud->setAccessibleDescription(reason.isEmpty() ? tr("The cat speaks each reply as it arrives") : reason);
    m_try->setEnabled(reason.isEmpty());

    m_engines->clear();
    m_engines->addItem(tr("Automatic"), QString());
    if (m_engine)
        for (const QString &name : m_engine->engines()) m_engines->addItem(name, name);
    // findData returns -1 when the stored engine is no longer listed, and max then selects
    // "Automatic". The stored name is left as it was.
    m_engines->setCurrentIndex(std::max(0, m_engines->findData(m_settings.speechEngine())));
    // With only "Automatic" listed there is nothing to choose, so the menu is disabled.
    m_engines->setEnabled(m_engines->count() > 1);

    m_voices->clear();
    m_voices->addItem(tr("Default"), QString());
    if (m_engine)
        for (const QString &name : m_engine->voices()) m_voices->addItem(name, name);
    m_voices->setCurrentIndex(std::max(0, m_voices->findData(m_settings.speechVoice())));
    m_voices->setEnabled(m_voices->count() > 1);

    // Rounds to the nearest step: a stored 0.35 gives lround(3.5) = 4.
    m_rate->setValue(int(std::lround(m_settings.speechRate() * rateSteps)));
}
