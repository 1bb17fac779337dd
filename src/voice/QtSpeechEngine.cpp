#include "voice/QtSpeechEngine.h"

#include "voice/FliteVoice.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>
#include <QTextToSpeech>
#include <QTimer>
#include <QVoice>
#include <algorithm>
#include <memory>

namespace {
const QStringList preferredEngines{QStringLiteral("speechd"), QStringLiteral("flite")};

// Qt's engines, and flite, which we speak with ourselves whether Qt's plugin is there or not.
QStringList allEngines() {
    QStringList engines = QTextToSpeech::availableEngines();
    if (!engines.contains(QLatin1String("flite"))) engines.append(QStringLiteral("flite"));
    return engines;
}
} // namespace

// On the engine's thread: the engine itself (ours for flite, Qt's for the others) and the queue
// of texts it has not spoken yet. Everything it tells the main object goes there as a queued call.
class QtSpeechEngine::Worker : public QObject {
public:
    Worker(QtSpeechEngine *owner, int releaseAfterMs) : m_owner(owner), m_releaseAfterMs(releaseAfterMs) {}

    void open(const QString &wanted, const QString &voice, double rate) {
        m_queue.clear();
        m_busy = m_stopping = m_released = false;
        if (m_release) m_release->stop();
        unload();
        m_voice = voice;
        m_rate = rate;
        QStringList order = allEngines();
        std::stable_sort(order.begin(), order.end(), [](const QString &a, const QString &b) {
            const auto rank = [](const QString &name) {
                const qsizetype at = preferredEngines.indexOf(name);
                return at < 0 ? preferredEngines.size() : at;
            };
            return rank(a) < rank(b);
        });
        if (order.removeAll(wanted) > 0) order.prepend(wanted);
        QString failure;
        for (const QString &name : order) {
            if (load(name)) break;
            if (failure.isEmpty()) failure = m_loadError;
        }
        QString engine;
        if (loaded()) {
            engine = m_engine;
            failure.clear();
        }
        QMetaObject::invokeMethod(
            m_owner,
            [owner = m_owner, engine, voices = m_voiceNames, failure] { owner->opened(engine, voices, failure); },
            Qt::QueuedConnection);
    }

    void say(const QString &text, int generation) {
        m_queue.append({text, generation});
        next();
    }

    void stop() {
        m_queue.clear();
        if (loaded() && m_busy) {
            m_busy = false;
            if (m_flite) {
                m_flite->stop();
            } else {
                // The engine reports Ready once the sound has stopped; nothing new starts before.
                m_stopping = m_tts->state() == QTextToSpeech::Speaking;
                m_tts->stop(QTextToSpeech::BoundaryHint::Immediate);
            }
        }
        if (loaded() && !m_stopping) releaseLater();
    }

    void setVoice(const QString &name) {
        m_voice = name;
        if (m_flite) m_flite->setVoice(name);
        if (!m_tts) return;
        for (const QVoice &v : m_voices)
            if (v.name() == name) m_tts->setVoice(v);
    }

    void setRate(double rate) {
        m_rate = rate;
        if (m_flite) m_flite->setRate(rate);
        if (m_tts) m_tts->setRate(rate);
    }

private:
    bool loaded() const { return m_tts || m_flite; }
    void unload() {
        m_tts.reset();
        m_flite.reset();
    }

    // Makes the engine `name`; false (and m_loadError) when it cannot start.
    bool load(const QString &name) {
        if (name == QLatin1String("flite")) {
            m_flite = std::make_unique<FliteVoice>();
            m_engine = name;
            m_voiceNames = FliteVoice::voices();
            QObject::connect(m_flite.get(), &FliteVoice::finished, this, [this] { ended(); });
        } else {
            auto tts = std::make_unique<QTextToSpeech>(name);
            if (tts->state() == QTextToSpeech::Error) {
                m_loadError = tts->errorString();
                return false;
            }
            m_tts = std::move(tts);
            m_engine = m_tts->engine();
            m_voices = m_tts->availableVoices();
            m_voiceNames.clear();
            for (const QVoice &v : m_voices) m_voiceNames.append(v.name());
            QObject::connect(m_tts.get(), &QTextToSpeech::stateChanged, this,
                             [this](QTextToSpeech::State state) { stateChanged(state); });
        }
        setVoice(m_voice);
        setRate(m_rate);
        return true;
    }

    // Once an engine has spoken, Qt 6.4's engines may keep a timer running on this thread for as
    // long as they live. After a quiet spell the engine goes, and the next text loads it again (a
    // fraction of a second, on this thread).
    void releaseLater() {
        if (!m_release) {
            m_release = new QTimer(this);
            m_release->setSingleShot(true);
            m_release->setInterval(m_releaseAfterMs);
            QObject::connect(m_release, &QTimer::timeout, this, [this] {
                if (m_busy || m_stopping || !m_queue.isEmpty()) return;
                unload();
                m_released = true;
            });
        }
        m_release->start();
    }

    struct Utterance {
        QString text;
        int generation = 0;
    };

    void stateChanged(QTextToSpeech::State state) {
        if (state == QTextToSpeech::Speaking) {
            m_started = true;
            return;
        }
        if (state != QTextToSpeech::Ready && state != QTextToSpeech::Error) return;
        // A failed text counts as done, so one bad sentence never stalls the rest.
        if (m_busy && !m_started && state != QTextToSpeech::Error) return;
        ended();
    }

    // The text in the engine ended (spoken, failed), or the engine is quiet after a stop.
    void ended() {
        m_stopping = false;
        if (m_busy) {
            m_busy = false;
            finished(m_current);
        }
        if (m_queue.isEmpty()) releaseLater();
        next();
    }

    void next() {
        if (m_busy || m_stopping || m_queue.isEmpty()) return;
        const Utterance utterance = m_queue.takeFirst();
        if (!loaded() && m_released && !load(m_engine)) m_released = false;
        if (!loaded()) {
            finished(utterance.generation);
            return next();
        }
        if (m_release) m_release->stop();
        m_busy = true;
        m_started = false;
        m_current = utterance.generation;
        if (m_flite)
            m_flite->say(utterance.text);
        else
            m_tts->say(utterance.text);
    }

    void finished(int generation) {
        QMetaObject::invokeMethod(
            m_owner, [owner = m_owner, generation] { owner->done(generation); }, Qt::QueuedConnection);
    }

    QtSpeechEngine *m_owner;
    int m_releaseAfterMs;
    std::unique_ptr<QTextToSpeech> m_tts;
    std::unique_ptr<FliteVoice> m_flite;
    QString m_engine;
    QString m_loadError;
    QString m_voice;
    double m_rate = 0;
    QTimer *m_release = nullptr;
    bool m_released = false; // the engine went after a quiet spell and comes back with the next text
    QList<QVoice> m_voices;  // Qt's engine's
    QStringList m_voiceNames;
    QList<Utterance> m_queue;
    int m_current = 0;
    bool m_busy = false;     // a text was given to the engine and has not ended
    bool m_started = false;  // Qt's engine began to speak it
    bool m_stopping = false; // Qt's engine stopped while speaking: waits for its Ready
};

QtSpeechEngine::QtSpeechEngine(QObject *parent, int releaseAfterMs)
    : SpeechEngine(parent), m_releaseAfterMs(releaseAfterMs) {
    m_thread.setObjectName(QStringLiteral("speech"));
}

QtSpeechEngine::~QtSpeechEngine() {
    if (!m_started) return;
    m_thread.quit();
    m_thread.wait();
}

void QtSpeechEngine::start() {
    if (m_started) return;
    m_started = true;
    m_devices = new QMediaDevices(this);
    connect(m_devices, &QMediaDevices::audioOutputsChanged, this, &SpeechEngine::engineChanged);
    m_worker = new Worker(this, m_releaseAfterMs);
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start(QThread::LowPriority);
    setEngine(m_wanted);
}

void QtSpeechEngine::opened(const QString &engine, const QStringList &voices, const QString &failure) {
    m_engine = engine;
    m_voices = voices;
    m_failure = failure;
    m_ready = true;
    Q_EMIT engineChanged();
}

QString QtSpeechEngine::unavailableReason() const {
    if (!m_ready) return tr("The speech engine is starting…");
    if (m_engine.isEmpty()) return tr("The speech engine could not start: %1").arg(m_failure);
    if (QMediaDevices::audioOutputs().isEmpty()) return tr("No audio output was found.");
    return {};
}

QStringList QtSpeechEngine::engines() const { return allEngines(); }

void QtSpeechEngine::setEngine(const QString &name) {
    m_wanted = name;
    if (!m_started) return;
    setOutstanding(0);
    ++m_generation;
    m_ready = false;
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, name, voice = m_voice, rate = m_rate] { worker->open(name, voice, rate); },
        Qt::QueuedConnection);
}

void QtSpeechEngine::setVoice(const QString &name) {
    m_voice = name;
    if (m_started) QMetaObject::invokeMethod(m_worker, [worker = m_worker, name] { worker->setVoice(name); });
}

void QtSpeechEngine::setRate(double rate) {
    m_rate = std::clamp(rate, -1.0, 1.0);
    if (m_started) QMetaObject::invokeMethod(m_worker, [worker = m_worker, rate = m_rate] { worker->setRate(rate); });
}

void QtSpeechEngine::say(const QString &text) {
    start();
    setOutstanding(m_outstanding + 1);
    QMetaObject::invokeMethod(m_worker,
                              [worker = m_worker, text, generation = m_generation] { worker->say(text, generation); });
}

void QtSpeechEngine::stop() {
    if (!m_started) return;
    ++m_generation;
    setOutstanding(0);
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->stop(); });
}

void QtSpeechEngine::done(int generation) {
    if (generation != m_generation || m_outstanding == 0) return;
    Q_EMIT utteranceFinished();
    setOutstanding(m_outstanding - 1);
}

void QtSpeechEngine::setOutstanding(int count) {
    const bool was = m_outstanding > 0;
    m_outstanding = count;
    if (was != (count > 0)) Q_EMIT speakingChanged(count > 0);
}
