/*
 * Draws the desktop cat, runs its animation clock and turns mouse, keyboard and accessibility
 * input into PetBehavior calls and Qt signals. The constructor points PetBehavior's callbacks at
 * this widget: a 30 Hz QTimer (6 Hz in the pixel style) calls tick, which advances the animation,
 * and requestRedraw asks for a paint only when frameChanges finds the frame on screen stale.
 * paintEvent first cuts the window to windowShape when cutsWindow holds. It then paints directly
 * with a compositor, or through a solid buffer over the desktop backdrop without one, and records
 * what it showed. Sprites, shapes and poses are cached by phase, mood, look and scale.
 */
#include "pet/PetView.h"

#include "pet/PetPainter.h"
#include "widgets/CompositingWatch.h"
#include "widgets/DesktopBackdrop.h"
#include "widgets/FloatingWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace {
// The cat as a screen reader meets it: a button that opens the chat, with a menu.
class AccessiblePet : public QAccessibleWidget {
public:
    // Exposed with the Button role; clicked() is registered as the signal that controls it.
    explicit AccessiblePet(PetView *pet) : QAccessibleWidget(pet, QAccessible::Button) {
        addControllingSignal(QStringLiteral("clicked()"));
    }
    QStringList actionNames() const override { return {pressAction(), showMenuAction(), setFocusAction()}; }
    // The press action emits clicked exactly as Space does; show-menu opens the keyboard menu; any
    // other action, such as set-focus, goes to the base class.
    void doAction(const QString &name) override {
        auto *pet = static_cast<PetView *>(widget());
        if (name == pressAction())
            Q_EMIT pet->clicked();
        else if (name == showMenuAction())
            pet->openMenuFromKeyboard();
        else
            QAccessibleWidget::doAction(name);
    }
    // These bindings match what keyPressEvent handles.
    QStringList keyBindingsForAction(const QString &name) const override {
        if (name == pressAction()) return {QStringLiteral("Space")};
        if (name == showMenuAction()) return {QStringLiteral("Shift+F10")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }
};

// Only widgets whose class name is PetView get the interface; returning nullptr lets Qt try its
// other factories.
QAccessibleInterface *petFactory(const QString &className, QObject *object) {
    if (className == QLatin1String("PetView") && object && object->isWidgetType())
        return new AccessiblePet(static_cast<PetView *>(object));
    return nullptr;
}
} // namespace

// Without an injected scheduler a QtPetScheduler is created and owned here. m_ownScheduler is
// declared before m_behavior, so the behavior, which keeps a reference to the scheduler, is
// destroyed first.
PetView::PetView(QWidget *parent, PetScheduler *scheduler) : QWidget(parent) {
    if (!scheduler) {
        auto own = std::make_unique<QtPetScheduler>();
        scheduler = own.get();
        m_ownScheduler = std::move(own);
    }
    m_behavior = std::make_unique<PetBehavior>(*scheduler);
    // Beats that round to the frame already on screen cost no paint.
    m_behavior->requestRedraw = [this] {
        if (frameChanges()) update();
    };
    // Dragging moves the top-level window, not this widget inside it.
    m_behavior->moveWindow = [this](QPointF origin) { window()->move(origin.toPoint()); };
    m_behavior->onClick = [this] { Q_EMIT clicked(); };
    m_behavior->onSettings = [this] { Q_EMIT settingsRequested(); };
    m_behavior->onCheckUpdates = [this] { Q_EMIT updateCheckRequested(); };
    m_behavior->onDragStarted = [this] { Q_EMIT dragStarted(); };
    m_behavior->onDragEnded = [this] { Q_EMIT dragEnded(); };

    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_Hover, false);
    setAutoFillBackground(false);
    // Reachable from the keyboard (Tab), never by a click: a click must not move the focus.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(false);
    resize(PetPainter::viewSize, PetPainter::viewSize);
    // The static initializer installs the factory once per process, on the first PetView built.
    static const bool accessible = [] {
        QAccessible::installFactory(petFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setAccessibleName(tr("Dodav, your desktop cat"));
    setAccessibleDescription(tr("Press to chat with Dodav. Menu key or Shift+F10 for Settings, updates and Quit."));
    setToolTip(tr("Dodav — click to chat, right-click for the menu"));
    // One action serves both the window-wide Ctrl+, shortcut and the context menu, where
    // buildContextMenu adds it again.
    m_settingsAction = new QAction(tr("Settings…"), this);
    m_settingsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    m_settingsAction->setShortcutContext(Qt::WindowShortcut);
    connect(m_settingsAction, &QAction::triggered, this, [this] { m_behavior->openSettings(); });
    addAction(m_settingsAction);

    // The initial compositor state is read once here; later changes arrive through
    // compositingChanged.
    m_composited = CompositingWatch::instance()->active();
    connect(CompositingWatch::instance(), &CompositingWatch::changed, this, &PetView::compositingChanged);
    m_nativeShapes = FloatingWindow::nativeShapes();
    m_timer.setTimerType(Qt::PreciseTimer);
    // The clock starts at construction, in step with m_wantsAnimation's default of true.
    m_timer.setInterval(clockInterval());
    connect(&m_timer, &QTimer::timeout, this, &PetView::tick);
    m_timer.start();
}

void PetView::followStyleWithClock() {
    // Only a differing interval is set, because setting it on a running QTimer restarts the
    // countdown, and tick calls this on every wake.
    if (m_timer.interval() != clockInterval()) m_timer.setInterval(clockInterval());
}

int PetView::clockInterval() const {
    // The pixel style changes only on every fifth beat: the clock then wakes at 6 Hz and makes
    // the five beats at once, instead of waking 24 more times a second for nothing.
    constexpr int beat = 1000 / 30;
    // beat is 33 ms by integer division; the pixel style wakes every 165 ms, about 6 times a
    // second.
    return m_behavior->petAppearance.style == PetAppearance::Style::tamagotchi ? 5 * beat : beat;
}

void PetView::tick() {
    if (m_behavior->petAppearance.style == PetAppearance::Style::tamagotchi) {
        // Calls advanceAnimation until it returns true or five beats have run. Trace with all
        // false: beats 1 to 4 each call and increment, the fifth call ends the loop because beats
        // < 5 fails.
        for (int beats = 1; !m_behavior->advanceAnimation() && beats < 5;) ++beats;
    } else {
        m_behavior->advanceAnimation();
    }
    // A style changed during the beat sets the rate of the next wake.
    followStyleWithClock();
}

void PetView::compositingChanged(bool composited) {
    // Repeated notices of the same state are ignored.
    if (composited == m_composited) return;
    m_composited = composited;
    // The shape keeps other pixels now: the next frame finds it afresh.
    if (!cutsWindow()) {
        m_mask = QRegion();
        FloatingWindow::setWindowShape(window(), QRegion());
    }
    // The default SpriteKey has phase -1, so the next pixelFrame renders again and recomputes
    // m_spriteMask, which depends on m_composited; clearing both shown records makes frameChanges
    // report a change.
    m_spriteKey = SpriteKey();
    m_pixelShown.reset();
    m_smoothShown.reset();
    update();
}

void PetView::showEvent(QShowEvent *) {
    FloatingWindow::settleCompositorShadow(window());
    // The backdrop is fetched once; qOverload picks the argument-free update among its overloads.
    if (!m_backdrop) {
        m_backdrop = DesktopBackdrop::of(window());
        connect(m_backdrop, &DesktopBackdrop::changed, this, qOverload<>(&QWidget::update));
    }
    // Shown before the window is mapped: cut from the first frame.
    if (!cutsWindow()) return;
    const qreal ratio = devicePixelRatioF();
    // In the pixel style windowShape reads m_spriteMask, which only pixelFrame fills, so it must
    // run first.
    if (m_behavior->petAppearance.style == PetAppearance::Style::tamagotchi) pixelFrame(ratio);
    applyShapeMask(windowShape(ratio));
}

PetView::~PetView() = default;

void PetView::setMood(PetMood mood) { m_behavior->setMood(mood); }

void PetView::setPetAppearance(const PetAppearance &appearance) {
    m_behavior->petAppearance = appearance;
    // Switching style also switches the clock between 30 Hz and 6 Hz.
    followStyleWithClock();
    update();
}

void PetView::setAnimating(bool on) {
    // The wish is kept apart from the timer so lifting reduced motion restarts the clock only when
    // it is wanted.
    m_wantsAnimation = on;
    if (on && !m_reducedMotion)
        m_timer.start();
    else
        m_timer.stop();
}

void PetView::setReducedMotion(bool reduced) {
    m_reducedMotion = reduced;
    // Reapplies the stored wish under the new motion setting.
    setAnimating(m_wantsAnimation);
    update();
}

QList<QAction *> PetView::shortcutActions() const { return {m_settingsAction}; }

const QImage &PetView::pixelFrame(qreal ratio) {
    // The sprite changes only with the 6 Hz phase, the mood or the look: reuse it otherwise.
    const SpriteKey key{m_behavior->phase, m_behavior->mood(), m_behavior->petAppearance, ratio};
    // The key includes the ratio, so moving to a screen of another scale renders again.
    if (!(key == m_spriteKey) || m_scaledSprite.isNull()) {
        const QImage sprite = PetPainter::renderPixelSprite(key.phase, key.mood, key.appearance);
        m_scaledSprite = PetPainter::scaleSprite(sprite, int(std::lround(PetPainter::viewSize * ratio)));
        m_scaledSprite.setDevicePixelRatio(ratio);
        // The sprite's mask is only needed without a compositor, where windowShape uses it.
        m_spriteMask = m_composited
                           ? QRegion()
                           : FloatingWindow::opaqueRegion(m_scaledSprite, FloatingWindow::shapeAlpha(false).cut);
        m_spriteKey = key;
        ++m_spriteRenders;
    }
    return m_scaledSprite;
}

QImage PetView::renderFrame(qreal ratio) {
    // Without a compositor this returns a copy of the shared solid buffer.
    if (!m_composited) return solidFrame(ratio);
    const int side = int(std::lround(PetPainter::viewSize * ratio));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintFrame(painter, ratio);
    painter.end();
    return image;
}

void PetView::paintFrame(QPainter &painter, qreal ratio) {
    if (m_behavior->petAppearance.style == PetAppearance::Style::tamagotchi) {
        const QImage &frame = pixelFrame(ratio);
        // A null sprite leaves the frame empty, without the unread mark.
        if (frame.isNull()) return;
        painter.drawImage(QRectF(0, 0, PetPainter::viewSize, PetPainter::viewSize), frame);
    } else {
        const SmoothShown frame = smoothFrame();
        // The smooth cat is drawn from the snapped motion, so what is painted matches what
        // frameChanges compared.
        PetPainter::drawPose(painter, frame.motion, m_behavior->phase, frame.mood, frame.appearance);
    }
    paintUnreadMark(painter);
}

const QImage &PetView::solidFrame(qreal ratio) {
    // One buffer for every frame: the pet repaints 30 times a second.
    const int side = int(std::lround(PetPainter::viewSize * ratio));
    // The buffer is reallocated only when the scaled side changes.
    if (m_solidFrame.width() != side || m_solidFrame.height() != side)
        m_solidFrame = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    m_solidFrame.setDevicePixelRatio(ratio);
    // Over the desktop's picture where it is known, the cut's edge is blended as a compositor
    // would; else the edge is drawn solid in its own colour.
    const QImage backdrop = m_backdrop ? m_backdrop->under(this) : QImage();
    // Blending needs a backdrop exactly the buffer's size; any other size falls back to the solid
    // edge.
    const bool blended = backdrop.size() == m_solidFrame.size();
    if (!blended) m_solidFrame.fill(Qt::transparent);
    QPainter painter(&m_solidFrame);
    if (blended) {
        // Source mode copies the backdrop's pixels, alpha included, over the whole buffer, so the
        // previous frame needs no clearing.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(0, 0), backdrop);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    paintFrame(painter, ratio);
    painter.end();
    // Only the unblended frame is made solid; the blended one is already opaque wherever the
    // backdrop was.
    if (!blended) FloatingWindow::makeSolid(m_solidFrame);
    return m_solidFrame;
}

void PetView::setHasUnreadReply(bool unread) {
    // A repeated value neither stores nor repaints.
    if (m_unreadReply == unread) return;
    m_unreadReply = unread;
    update();
}

// A notification dot with a white ring, so it shows on the cat and on any desktop.
void PetView::paintUnreadMark(QPainter &painter) const {
    if (!m_unreadReply) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor(215, 38, 61));
    // The 1 px inset keeps the 2 px pen, centred on the outline, inside the 18 by 18 rectangle.
    painter.drawEllipse(QRectF(unreadMarkRect()).adjusted(1, 1, -1, -1));
    painter.restore();
}

void PetView::applyShapeMask(QRegion region) {
    if (region.isEmpty()) region = QRegion(0, 0, 1, 1); // an empty shape would show the whole window
    const WId native = window()->internalWinId();
    // The same region on the same native window is skipped; a changed native window gets the shape
    // again even if the region is unchanged.
    if (region == m_mask && native == m_maskedWindow) return; // a new native window starts uncut
    if (native != m_maskedWindow) FloatingWindow::suppressCompositorShadow(window());
    m_mask = region;
    m_maskedWindow = native;
    // The region is in view coordinates, while the shape applies to the whole window, hence the
    // translation.
    FloatingWindow::setWindowShape(window(), region.translated(mapTo(window(), QPoint(0, 0))));
}

PetView::SmoothShown PetView::smoothFrame() const {
    // A quarter of a device pixel moves an edge's coverage by a quarter at most; the cat moves
    // by a twentieth of a point a beat, so most beats leave the picture as it is.
    const qreal steps = 4 * devicePixelRatioF();
    // With ratio 2, steps is 8: a breath of 0.37 becomes round(2.96) / 8 = 0.375.
    const auto snap = [steps](double v) { return std::round(v * steps) / steps; };
    const PetMood mood = m_behavior->mood();
    PetPainter::SmoothMotion m = PetPainter::smoothMotion(m_behavior->phase, mood);
    m.breath = snap(m.breath);
    m.sway = snap(m.sway);
    m.wag = snap(m.wag);
    m.claw = mood == PetMood::furious ? snap(m.claw) : 0;
    // Claw and the dots' phase are zeroed outside furious and thinking, so in the other moods
    // beats that change only those values compare equal.
    return {m, mood == PetMood::thinking ? m_behavior->phase : 0, mood, m_behavior->petAppearance};
}

bool PetView::frameChanges() const {
    const PetMood mood = m_behavior->mood();
    if (m_behavior->petAppearance.style == PetAppearance::Style::tamagotchi)
        return !m_pixelShown || !(*m_pixelShown == PixelShown{PetPainter::pixelPose(m_behavior->phase, mood), mood,
                                                              m_behavior->petAppearance});
    return !m_smoothShown || !(*m_smoothShown == smoothFrame());
}

const QRegion &PetView::animationShape(qreal ratio) {
    const PetAppearance &look = m_behavior->petAppearance;
    const ShapeKey key{look.style, m_behavior->mood(), look, ratio};
    // A linear search; the list holds at most 24 shapes, dropped all at once when full.
    for (const auto &[known, shape] : m_animationShapes)
        if (known == key) return shape;
    // A few milliseconds each: kept for every mood the cat has shown in this look.
    if (m_animationShapes.size() >= 24) m_animationShapes.clear();
    QImage coverage = look.style == PetAppearance::Style::tamagotchi
                          ? PetPainter::pixelCoverage(key.mood, look, int(std::lround(PetPainter::viewSize * ratio)))
                          : PetPainter::smoothCoverage(key.mood, look, ratio);
    coverage.setDevicePixelRatio(ratio);
    // One shape per mood, made from the coverage of its whole animation, so it does not follow the
    // frames.
    m_animationShapes.emplace_back(key, FloatingWindow::opaqueRegion(coverage, FloatingWindow::shapeAlpha(true).cut));
    return m_animationShapes.back().second;
}

QRegion PetView::poseShape(qreal ratio) {
    const double p = m_behavior->phase;
    const PetMood mood = m_behavior->mood();
    const PetAppearance &look = m_behavior->petAppearance;
    // A thinking cat is an idle one plus its dots, which are added below.
    const PetMood body = mood == PetMood::thinking ? PetMood::idle : mood;
    const PetPainter::SmoothMotion m = PetPainter::smoothMotion(p, mood);
    // half rounds to half points: a breath of 1.3 gives key 3, drawn as 1.5.
    const auto half = [](double v) { return int(std::lround(2 * v)); };
    const std::array<int, 5> key{half(m.breath), half(m.sway), half(m.wag), mood == PetMood::furious ? half(m.claw) : 0,
                                 int(body)};
    // The cache belongs to one look and scale, and is also dropped when it passes 512 poses.
    if (!(m_poseShapesFor.first == look) || m_poseShapesFor.second != ratio || m_poseShapes.size() > 512) {
        m_poseShapes.clear();
        m_poseShapesFor = {look, ratio};
    }
    auto it = m_poseShapes.find(key);
    if (it == m_poseShapes.end()) {
        // Rounding the pose moves an edge by a quarter point at most: only pixels near half
        // alpha can fall on the other side of the cut.
        const PetPainter::SmoothMotion pose{key[0] / 2.0, key[1] / 2.0, key[2] / 2.0, key[3] / 2.0, false};
        const int side = int(std::lround(PetPainter::viewSize * ratio));
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        PetPainter::drawPose(painter, pose, p, body, look);
        painter.end();
        it =
            m_poseShapes.emplace(key, FloatingWindow::opaqueRegion(image, FloatingWindow::shapeAlpha(false).cut)).first;
    }
    QRegion shape = it->second;
    if (mood == PetMood::thinking) {
        for (int i = 0; i < 3; ++i) {
            // Three 6 by 6 dots, 120 degrees apart on a circle of radius 49, turn at twice the
            // phase. At phase 0 the first dot's left edge is at x 63 + 49 - 3 = 109; y is measured
            // up from the bottom.
            const double a = 2 * p + i * 2 * std::numbers::pi / 3;
            const QRect dot(int(std::lround(63 + 49 * std::cos(a) - 3)),
                            int(std::lround(PetPainter::viewSize - (63 + 49 * std::sin(a)) - 3)), 6, 6);
            shape += QRegion(dot, QRegion::Ellipse);
        }
    }
    return shape;
}

QRegion PetView::windowShape(qreal ratio) {
    QRegion mark = m_unreadReply ? QRegion(unreadMarkRect(), QRegion::Ellipse) : QRegion();
    // A 4 px band along the border keeps the focus ring inside the cut.
    if (hasFocus()) mark += QRegion(rect()) - QRegion(rect().adjusted(4, 4, -4, -4)); // the focus ring
    if (m_composited) return animationShape(ratio) + mark;
    // m_spriteMask is only current after pixelFrame has run for this frame.
    if (m_behavior->petAppearance.style == PetAppearance::Style::tamagotchi) return m_spriteMask + mark;
    return poseShape(ratio) + mark;
}

void PetView::paintEvent(QPaintEvent *) {
    const qreal ratio = devicePixelRatioF();
    const bool pixel = m_behavior->petAppearance.style == PetAppearance::Style::tamagotchi;
    // The pixelFrame call also refreshes m_spriteMask before windowShape reads it.
    if (pixel && pixelFrame(ratio).isNull()) return;
    if (cutsWindow()) applyShapeMask(windowShape(ratio));
    // The translucent window's backing store is cleared by Qt before each paint.
    QPainter painter(this);
    if (m_composited)
        paintFrame(painter, ratio);
    else // nothing blends the edge into the desktop: it is drawn solid
        painter.drawImage(QRectF(0, 0, PetPainter::viewSize, PetPainter::viewSize), solidFrame(ratio));
    if (hasFocus()) {
        // The keyboard focus: a 2 px ring in the theme's highlight around the cat.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        // Inset by 2 with a 2 px pen, the ring covers pixels 1 to 3 from the edge, inside the 4 px
        // band windowShape keeps.
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 18, 18);
    }
    const PetMood mood = m_behavior->mood();
    // The record is made after painting, so frameChanges compares later beats against this frame;
    // the other style's record is cleared so a style switch always counts as a change.
    if (pixel) {
        m_pixelShown = PixelShown{PetPainter::pixelPose(m_behavior->phase, mood), mood, m_behavior->petAppearance};
        m_smoothShown.reset();
    } else {
        m_pixelShown.reset();
        m_smoothShown = smoothFrame();
    }
}

void PetView::enterEvent(QEnterEvent *) { m_behavior->mouseEntered(); }

void PetView::leaveEvent(QEvent *) { m_behavior->mouseExited(); }

void PetView::mousePressEvent(QMouseEvent *event) {
    // Non-left presses are ignored, so the event goes on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_behavior->mouseDown(event->globalPosition(),
                          window() ? std::optional<QPointF>(QPointF(window()->pos())) : std::nullopt);
}

void PetView::mouseMoveEvent(QMouseEvent *event) {
    // Moves count only while the left button is held.
    if (event->buttons() & Qt::LeftButton) m_behavior->mouseDragged(event->globalPosition());
}

void PetView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) m_behavior->mouseUp();
}

QMenu *PetView::buildContextMenu() {
    auto *menu = new QMenu(this);
    // Each menu deletes itself when closed, so building one per opening does not pile menus up.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *chat = menu->addAction(tr("Chat with Dodav"));
    connect(chat, &QAction::triggered, this, [this] { m_behavior->openChat(); });
    // The shared action's text is set again so it follows the current language.
    m_settingsAction->setText(tr("Settings…")); // in the language of the moment
    menu->addAction(m_settingsAction);
    QAction *memories = menu->addAction(tr("Memories…"));
    connect(memories, &QAction::triggered, this, &PetView::memoriesRequested);
    QAction *updates = menu->addAction(tr("Check for Updates…"));
    connect(updates, &QAction::triggered, this, [this] { m_behavior->checkForUpdates(); });
    QAction *login = menu->addAction(tr("Start at Login"));
    login->setCheckable(true);
    // The check mark reflects the stored state; setStartsAtLogin only stores it and emits nothing.
    login->setChecked(m_startsAtLogin);
    connect(login, &QAction::toggled, this, &PetView::startAtLoginToggled);
    menu->addSeparator();
    QAction *quit = menu->addAction(tr("Quit Deziv era Vad"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::NoRole);
    // Queued, so the quit runs after the menu's own handling of the trigger returns.
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return menu;
}

void PetView::setStartsAtLogin(bool on) { m_startsAtLogin = on; }

void PetView::contextMenuEvent(QContextMenuEvent *event) {
    // A keyboard-made context menu goes the same way as the Menu key and Shift+F10.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        openMenuFromKeyboard();
        return;
    }
    // popup(), not exec(): no nested event loop; the menu deletes itself when closed.
    buildContextMenu()->popup(event->globalPos());
}

QMenu *PetView::openMenuFromKeyboard() {
    QMenu *menu = buildContextMenu();
    menu->popup(mapToGlobal(QPoint(width() / 2, height() / 2)));
    // The first action, Chat, is made active so arrow keys start there; value(0) yields nullptr on
    // an empty list.
    menu->setActiveAction(menu->actions().value(0));
    return menu;
}

void PetView::keyPressEvent(QKeyEvent *event) {
    // Shift+F10 counts only with Shift alone; any other modifier lets the key pass on.
    const bool menuKey =
        event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        openMenuFromKeyboard();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Q_EMIT clicked();
        return;
    default:
        // Keys not handled here go to QWidget's own handler.
        QWidget::keyPressEvent(event);
    }
}

void PetView::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    // Repainting adds or removes the focus ring and its band in the window's shape.
    update();
}

void PetView::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    update();
}
