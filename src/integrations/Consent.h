#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

// The in-app question that stands in for the system's permission prompt: "Allow" or
// "Don't Allow" through the alert seam. Absent when the user gave neither answer (dismissed the question).
QCoro::Task<std::optional<bool>> askConsent(QString title, QString information);
