#pragma once

#include "model/PetPlacement.h"

#include <QRect>
#include <QWidget>

class QScreen;

// The small floating window that holds the pet: frameless, above normal windows, on every
// workspace, no taskbar entry, and it never becomes the active (key) window.
class PetPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 124;
    static constexpr int rightInset = side + 28; // from the available area's right edge to the panel's left
    static constexpr int bottomInset = 32;

    explicit PetPanel(QWidget *parent = nullptr);

    // Top-left origin at the bottom-right corner of an available area (Qt coordinates).
    static QPoint originFor(const QRect &availableGeometry);
    // Places the panel on `screen` (the primary screen when none is given, else the fallback area).
    void placeOn(QScreen *screen);
    // Where the user last put the cat, if that screen is still here; else the corner of the
    // primary screen.
    void restore(const PetPlacement &placement);
    // `placement` with the panel's place now, on the screen under it.
    PetPlacement withCurrentPlace(PetPlacement placement) const;
    // Keeps the pet reachable when its screen goes away or shrinks: back to the corner of the
    // screen under it.
    void followScreenChanges();

private:
    void replaceIfOffScreen();
};
