#pragma once

#include <QPointer>
#include <QWidget>

class AppSettings;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class SpeechEngine;

// The settings window's "Voice" rows for spoken replies: "Read replies aloud", the engine, the
// voice, the rate and "Try". Each choice applies at once. Without an engine or an audio output
// the switch is off limits and says why. The engine loads when the rows are first shown.
class SpeechOutputSection : public QWidget {
    Q_OBJECT
public:
    SpeechOutputSection(AppSettings &settings, SpeechEngine *engine, QWidget *parent = nullptr);

    QCheckBox *readAloud() const { return m_readAloud; }
    QComboBox *engines() const { return m_engines; }
    QComboBox *voices() const { return m_voices; }
    QSlider *rate() const { return m_rate; }
    QPushButton *tryButton() const { return m_try; }
    QLabel *reason() const { return m_reason; }

    // The sentence "Try" speaks.
    static QString sample();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    AppSettings &m_settings;
    QPointer<SpeechEngine> m_engine;
    QCheckBox *m_readAloud = nullptr;
    QLabel *m_reason = nullptr;
    QComboBox *m_engines = nullptr;
    QComboBox *m_voices = nullptr;
    QSlider *m_rate = nullptr;
    QPushButton *m_try = nullptr;
};
