#pragma once

#include "config/AppSettings.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

// The settings window's "Speech input" rows: listening on or off, the transcription endpoint
// (empty: the gateway's, with its key), the model, "Send after speaking", and where what the
// user says goes. Like every row it waits for "Save & Test".
class SpeechInputSection : public QWidget {
    Q_OBJECT
public:
    explicit SpeechInputSection(QWidget *parent = nullptr);

    QCheckBox *enabled() const { return m_enabled; }
    QLineEdit *endpoint() const { return m_endpoint; }
    QLineEdit *model() const { return m_model; }
    QCheckBox *sendAfterSpeaking() const { return m_sendAfterSpeaking; }
    QLabel *privacyNote() const { return m_note; }

    SpeechInputSettings shown() const;
    void load(const AppSettings &settings);
    void save(AppSettings &settings) const;
    bool differsFrom(const AppSettings &settings) const;

private:
    QCheckBox *m_enabled;
    QLineEdit *m_endpoint;
    QLineEdit *m_model;
    QCheckBox *m_sendAfterSpeaking;
    QLabel *m_note;
};
