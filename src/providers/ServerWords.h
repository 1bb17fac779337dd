#pragma once

#include <QString>

// What the model servers, the tool servers, the network, the music player and the update check
// say in English (errors, the status line, "Using NAME…"), shown in the interface's language.
// The English is what the code raises and what the model may read as a tool result; only the
// copy on screen is translated, at the moment it is shown, so a change of language can show it
// again from the English.
namespace ServerWords {

// `english` in the interface's language: a known text, or a known pattern with its name or
// server message put back in; any other text as it is.
QString shown(const QString &english);

} // namespace ServerWords
