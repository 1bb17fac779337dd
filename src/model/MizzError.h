#pragma once

#include <QString>
#include <exception>

// Base of every error the app raises; `description()` is the only text a user ever sees.
class MizzError : public std::exception {
public:
    explicit MizzError(QString description) : m_description(std::move(description)), m_utf8(m_description.toUtf8()) {}
    const QString &description() const noexcept { return m_description; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_description;
    QByteArray m_utf8;
};

// A request that never produced an HTTP reply (refused, timed out, aborted).
class TransportError : public MizzError {
public:
    using MizzError::MizzError;
};
