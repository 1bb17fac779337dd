/*
 * Builds the "Listening" rows and moves speech-input settings between them and AppSettings. load
 * fills the controls from the stored SpeechInputSettings, and shown reads them back into a new
 * one. save writes only when differsFrom finds the two unequal, so the section changes nothing
 * until "Save & Test". The model field stays empty while the stored model is the default, which
 * its placeholder then displays.
 */
#include "settings/SpeechInputSection.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

SpeechInputSection::SpeechInputSection(QWidget *parent)
    : QWidget(parent), m_enabled(new QCheckBox(tr("Speech input"), this)), m_endpoint(new QLineEdit(this)),
      m_model(new QLineEdit(this)), m_sendAfterSpeaking(new QCheckBox(tr("Send after speaking"), this)),
      m_note(new QLabel(this)) {
    setObjectName(QStringLiteral("speechInputSection"));
    auto *heading = new QLabel(tr("Listening"), this);
    QFont headingFont = QApplication::font();
    headingFont.setPixelSize(13);
    headingFont.setBold(true);
    heading->setFont(headingFont);

    m_enabled->setObjectName(QStringLiteral("speechInputEnabled"));
    m_enabled->setAccessibleDescription(
        tr("Hold the chat key or the microphone button in the chat to speak a message"));
    m_endpoint->setObjectName(QStringLiteral("speechInputEndpoint"));
    m_endpoint->setPlaceholderText(tr("The gateway’s, with its key"));
    m_endpoint->setAccessibleDescription(
        tr("An OpenAI-compatible address such as http://127.0.0.1:8080/v1; empty uses the gateway"));
    m_model->setObjectName(QStringLiteral("speechInputModel"));
    // The placeholder is the default model, because an empty field stands for it in both shown and
    // load.
    m_model->setPlaceholderText(SpeechInputSettings::defaultModel);
    m_sendAfterSpeaking->setObjectName(QStringLiteral("sendAfterSpeaking"));
    m_sendAfterSpeaking->setAccessibleDescription(tr("What was heard is sent at once instead of waiting in the field"));
    m_note->setObjectName(QStringLiteral("speechInputNote"));
    m_note->setWordWrap(true);
    m_note->setForegroundRole(QPalette::PlaceholderText);
    m_note->setText(tr("Nothing is recorded unless you hold the key or the button. What you say is sent to the "
                       "speech endpoint you chose (the gateway when empty) to be written down; the recording is "
                       "never saved."));

    auto *endpointLabel = new QLabel(tr("Endpoint"), this);
    endpointLabel->setBuddy(m_endpoint);
    auto *modelLabel = new QLabel(tr("Model"), this);
    modelLabel->setBuddy(m_model);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    // The checkboxes span both columns; column 1 stretches so the fields take the spare width.
    grid->addWidget(m_enabled, 0, 0, 1, 2);
    grid->addWidget(endpointLabel, 1, 0);
    grid->addWidget(m_endpoint, 1, 1);
    grid->addWidget(modelLabel, 2, 0);
    grid->addWidget(m_model, 2, 1);
    grid->addWidget(m_sendAfterSpeaking, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(9);
    box->addWidget(heading);
    box->addLayout(grid);
    box->addWidget(m_note);
}

// Trims both fields. The endpoint stays empty when blank, and a blank model becomes defaultModel,
// so typing that name or leaving the field empty gives equal settings.
SpeechInputSettings SpeechInputSection::shown() const {
    SpeechInputSettings speech;
    speech.enabled = m_enabled->isChecked();
    speech.endpoint = m_endpoint->text().trimmed();
    const QString model = m_model->text().trimmed();
    speech.model = model.isEmpty() ? SpeechInputSettings::defaultModel : model;
    speech.sendAfterSpeaking = m_sendAfterSpeaking->isChecked();
    return speech;
}

void SpeechInputSection::load(const AppSettings &settings) {
    const SpeechInputSettings speech = settings.speechInput();
    m_enabled->setChecked(speech.enabled);
    m_endpoint->setText(speech.endpoint);
    // The inverse of shown: a stored default model leaves the field empty, so load followed by
    // shown returns defaultModel again and differsFrom stays false.
    m_model->setText(speech.model == SpeechInputSettings::defaultModel ? QString() : speech.model);
    m_sendAfterSpeaking->setChecked(speech.sendAfterSpeaking);
}

void SpeechInputSection::save(AppSettings &settings) const {
    // An unchanged section never calls setSpeechInput.
    if (differsFrom(settings)) settings.setSpeechInput(shown());
}

// Edits that only add surrounding spaces are trimmed away and do not count as changes.
bool SpeechInputSection::differsFrom(const AppSettings &settings) const { return shown() != settings.speechInput(); }
