#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

// The chat window's rules that need no screen: texts, placement, thinking line, typing chunks.
namespace ChatPanelLogic {

QStringList thinkingPhrases();
QString greeting();

// A screen's full frame and the part of it windows may use (both in global coordinates).
struct ScreenArea {
    QRect frame;
    QRect available;
};

// Top-left corner of the chat window: above the pet, else below it, kept inside the
// available area of the first screen under the pet (else the primary one, else 1200 × 800).
// Coordinates are Qt's global ones (y grows downward). `screens` lists the primary first.
QPoint placement(const QRect &pet, const QSize &window, const QList<ScreenArea> &screens);

// "\n" + (tool activity, or the phrase of this frame) + 0–3 dots + "\n".
QString thinkingText(int frame, const std::optional<QString> &toolActivity,
                     const QStringList &phrases = thinkingPhrases());
// What a tool-activity text shows as, given the frame it arrives at.
QString toolActivityText(int frame, const QString &text);

// Splits into chunks of up to `size` user-perceived characters (grapheme clusters).
QStringList graphemeChunks(const QString &text, int size = 3);

QString memoryTitle(int count);

} // namespace ChatPanelLogic
