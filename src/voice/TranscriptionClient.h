#pragma once

#include "model/MizzError.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCoroTask>
#include <QString>
#include <chrono>
#include <memory>

class GatewayCredentials;
class HttpClient;

// What went wrong with a transcription, as the status line says it.
class TranscriptionError : public MizzError {
public:
    using MizzError::MizzError;
};

// Turns a recording into text through an OpenAI-compatible speech-to-text endpoint
// (`POST {base}/audio/transcriptions`, multipart with `file` and `model`, answered with
// {"text": "…"}). An empty endpoint means the gateway's address with its key; the key goes
// nowhere else.
class TranscriptionClient {
    Q_DECLARE_TR_FUNCTIONS(TranscriptionClient)
public:
    // Null `http`: QtHttpClient::shared().
    explicit TranscriptionClient(std::shared_ptr<GatewayCredentials> credentials,
                                 std::shared_ptr<HttpClient> http = nullptr);

    // Throws TranscriptionError.
    QCoro::Task<QString> transcribe(QByteArray wav, QString endpoint, QString model);

    // The multipart/form-data body of a request; `boundary` must not occur in `wav`.
    static QByteArray formBody(const QByteArray &boundary, const QByteArray &wav, const QString &model);

    // Tests shorten it.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

private:
    // The error a status outside 2xx stands for.
    static TranscriptionError answered(int status);

    std::shared_ptr<GatewayCredentials> m_credentials;
    std::shared_ptr<HttpClient> m_http;
    std::chrono::milliseconds m_timeout{60'000};
};
