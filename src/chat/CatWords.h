#pragma once

#include "assistant/AssistantEngine.h"

#include <QString>

// What the assistant says in English and the chat shows in the interface's language: the fixed
// explanation of how the cat works and the tools' activity phrases. Only the shown copy is
// translated; the conversation and everything the model reads stay English.
namespace CatWords {

// The model label of the assistant's fixed explanation (no model wrote it).
inline const QString fixedReplyLabel = QStringLiteral("Dodav app");

// The reply as the chat shows it.
QString shownReply(const AssistantReply &reply);
// An activity phrase ("Dodav is checking your calendar", "and now she’s checking your
// calendar") in the interface's language; unknown phrases stay as they are.
QString activity(const QString &english);

} // namespace CatWords
