#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <vector>

class QAction;
class QScreen;
class QWidget;

// Window-system helpers shared by the app's windows: the floating, non-activating pet panel,
// its placement, the no-compositor fallback and app-wide shortcuts.
namespace FloatingWindow {

// Frameless, above normal windows, on every workspace, no taskbar entry, never focused,
// shown without activating, transparent outside what is painted.
void makeFloatingPanel(QWidget *window);

// Asks the window manager to show the window on every workspace (EWMH _NET_WM_DESKTOP
// 0xFFFFFFFF): set on the native window, and requested again once it is mapped. Only X11 has it.
void joinAllWorkspaces(QWidget *window);

// The available area used when no screen is known (a 1200 × 800 desktop).
QRect fallbackAvailableGeometry();

// Top-left origin of a square panel of `size` whose right edge keeps `rightMargin` and whose
// bottom edge keeps `bottomMargin` inside `available` (Qt's top-left screen coordinates).
QPoint cornerOrigin(const QRect &available, int size, int rightMargin, int bottomMargin);

// The available area of `screen`, or the fallback when there is none.
QRect availableGeometry(const QScreen *screen);

// The screen under `point`, else the primary screen, else none.
QScreen *screenUnder(QPoint point);

// True when the window system shows per-pixel alpha. Only X11 without a compositing
// manager says no: there, transparent pixels would show black.
bool compositingActive();
// X11: the atom of the selection a compositing manager owns (_NET_WM_CM_S<screen>); else 0.
quint32 compositorSelection();

// Cuts the window to `region` (logical coordinates of the window; empty: no cut), for what is
// shown and for clicks alike: a click outside it reaches the window below. On X11 the shape goes
// straight onto the native window (bounding and input shapes), so Qt still paints and flushes
// one rectangle; a widget mask would clip every paint to the shape's hundred rectangles, and Qt
// blends clipped images in pieces on pool threads. Elsewhere it is the widget mask.
void setWindowShape(QWidget *window, const QRegion &region);

// True on X11 with the shape extension: there a shape also steers clicks and compositors'
// shadows, so windows are cut with a compositor too. Elsewhere clear pixels already do both.
bool nativeShapes();

// Which pixels a floating window's shape keeps: alpha of at least `cut`; an earlier mask still
// fits while its pixels keep `low` and no other pixel reaches `high` (see maskStillFits()).
struct ShapeAlpha {
    int cut, low, high;
};
// Without a compositor soft edges would show black, so only solid pixels stay. With one, every
// visibly painted pixel stays, soft shadows included: the shape then only drops clear pixels,
// so clicks pass through them and a compositor's shadow, clipped to the shape, stays hidden.
ShapeAlpha shapeAlpha(bool composited);

// Asks picom and compton not to draw their shadow around the window (_COMPTON_SHADOW = 0): the
// floating windows paint their own. Creates the native window; only X11 has it.
void suppressCompositorShadow(QWidget *window);

// Call as the window shows: shortly after it maps, writes _NET_WM_WINDOW_OPACITY as fully
// opaque (every window's default). xcompmgr settles a newly mapped window's shadow before it
// takes in its alpha channel and shades the whole translucent square; a change of this
// property makes it look again.
void settleCompositorShadow(QWidget *window);

// Pixels whose alpha is at least `minAlpha`, as a region of the image's logical size
// (device pixels are divided by the image's device pixel ratio).
QRegion opaqueRegion(const QImage &image, int minAlpha = 128);

// Without a compositor nothing blends the window into the desktop: a pixel of partial alpha
// shows its premultiplied, darkened colour against black. Makes every painted pixel of `image`
// (premultiplied ARGB32) opaque in its own colour; clear pixels stay clear. The window's cut
// keeps the edge solid, so the edge then shows the colour painted there. One pass, in place.
void makeSolid(QImage &image);

// One byte per pixel: 1 where alpha is at least `minAlpha`.
std::vector<quint8> alphaMask(const QImage &image, int minAlpha = 128);
// Whether a mask from an earlier frame still fits `image`: every masked pixel has alpha of at
// least `low` and every pixel of alpha `high` or more is masked. Lets a slowly moving shape
// keep its window mask for several frames.
bool maskStillFits(const QImage &image, const std::vector<quint8> &mask, int low = 64, int high = 192);

// Makes each action's shortcut work while `window` is active, whatever has focus in it.
void addApplicationShortcuts(QWidget *window, const QList<QAction *> &actions);

} // namespace FloatingWindow
