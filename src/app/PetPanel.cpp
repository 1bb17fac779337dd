/*
 * Places the fixed-size pet panel in three ways: at a corner origin of a screen's available area,
 * at a spot restored from a saved placement, or at its current spot recorded into a placement.
 * placeOn is the fallback for both restore and replaceIfOffScreen. followScreenChanges runs
 * replaceIfOffScreen whenever a screen is removed or any screen's available area changes,
 * including screens added later.
 */
#include "app/PetPanel.h"

#include "widgets/FloatingWindow.h"

#include <QGuiApplication>
#include <QScreen>

PetPanel::PetPanel(QWidget *parent) : QWidget(parent) {
    FloatingWindow::makeFloatingPanel(this);
    setFixedSize(side, side);
    setWindowTitle(QStringLiteral("Deziv era Vad"));
}

QPoint PetPanel::originFor(const QRect &availableGeometry) {
    // rightInset counts to the panel's left edge, so subtracting side (152 − 124 = 28) gives the
    // margin beside the panel's right edge.
    return FloatingWindow::cornerOrigin(availableGeometry, side, rightInset - side, bottomInset);
}

void PetPanel::placeOn(QScreen *screen) {
    // screenUnder can find no screen; a null screen falls back to the primary one.
    if (!screen) screen = QGuiApplication::primaryScreen();
    move(originFor(FloatingWindow::availableGeometry(screen)));
}

void PetPanel::restore(const PetPlacement &placement) {
    for (QScreen *screen : QGuiApplication::screens()) {
        // Only screens named like the saved one are tried; when originOn gives nothing for them,
        // the panel goes to the primary screen's corner.
        if (screen->name() != placement.lastScreen) continue;
        if (const auto origin = placement.originOn(screen->name(), screen->availableGeometry(), size())) {
            move(*origin);
            return;
        }
    }
    placeOn(QGuiApplication::primaryScreen());
}

PetPlacement PetPanel::withCurrentPlace(PetPlacement placement) const {
    // With no screen under the panel's centre, the placement comes back unchanged.
    if (QScreen *screen = FloatingWindow::screenUnder(frameGeometry().center()))
        placement.remember(screen->name(), pos());
    return placement;
}

void PetPanel::followScreenChanges() {
    // Removing a screen or shrinking its available area can leave the panel outside every area.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { replaceIfOffScreen(); });
    const auto watch = [this](QScreen *screen) {
        connect(screen, &QScreen::availableGeometryChanged, this, [this] { replaceIfOffScreen(); });
    };
    for (QScreen *screen : QGuiApplication::screens()) watch(screen);
    // Screens that appear later get the same watch.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, watch);
}

void PetPanel::replaceIfOffScreen() {
    // Still fully inside some screen's available area: the user put it there, leave it.
    const QRect frame = frameGeometry();
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->availableGeometry().contains(frame)) return;
    // A frame straddling two screens fits in neither, so it is moved too, to the screen under its
    // centre (or the primary one).
    placeOn(FloatingWindow::screenUnder(frame.center()));
}
