#pragma once

#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

// A light desktop palette (Fusion's own) and a dark one as dark themes set it: the placeholder
// is the text colour at half strength, links and selection a mid blue.
inline QPalette lightPalette() {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

inline QPalette darkPalette() {
    QPalette dark = lightPalette();
    const QColor text(235, 235, 235);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, QColor(30, 30, 30));
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, QColor(22, 22, 22));
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, QColor(45, 45, 45));
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Mid, QColor(60, 60, 60));
        dark.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
        dark.setColor(group, QPalette::Link, QColor(42, 130, 218));
        dark.setColor(group, QPalette::PlaceholderText, QColor(235, 235, 235, 128));
    }
    return dark;
}
