#pragma once

#include "chat/ChatPresentation.h"

// The Markdown a reply may use, turned into styled text: headings, fenced code blocks, lists
// and quotes by line; bold, italic, code spans and links inside; bare web addresses as links.
// Linear in the reply's length, whatever it holds.
namespace ChatMarkdown {
ChatStyledText rendered(const QString &body);
QString trimmedSpacesAndTabs(QStringView text);
// A line feed, carriage return, vertical tab, form feed or a Unicode line break.
bool isNewline(QChar c);
} // namespace ChatMarkdown
