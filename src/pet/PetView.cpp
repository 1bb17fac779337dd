#include "pet/PetView.h"

#include "pet/PetPainter.h"
#include "widgets/FloatingWindow.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>

PetView::PetView(QWidget *parent, PetScheduler *scheduler) : QWidget(parent) {
    if (!scheduler) {
        auto own = std::make_unique<QtPetScheduler>();
        scheduler = own.get();
        m_ownScheduler = std::move(own);
    }
    m_behavior = std::make_unique<PetBehavior>(*scheduler);
    m_behavior->requestRedraw = [this] { update(); };
    m_behavior->moveWindow = [this](QPointF origin) { window()->move(origin.toPoint()); };
    m_behavior->onClick = [this] { Q_EMIT clicked(); };
    m_behavior->onSettings = [this] { Q_EMIT settingsRequested(); };
    m_behavior->onCheckUpdates = [this] { Q_EMIT updateCheckRequested(); };
    m_behavior->onDragStarted = [this] { Q_EMIT dragStarted(); };

    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_Hover, false);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(false);
    resize(PetPainter::viewSize, PetPainter::viewSize);

    m_composited = FloatingWindow::compositingActive();
    m_nativeShapes = FloatingWindow::nativeShapes();
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(clockInterval());
    connect(&m_timer, &QTimer::timeout, this, &PetView::tick);
    m_timer.start();
}

void PetView::followStyleWithClock() {
    if (m_timer.interval() != clockInterval()) m_timer.setInterval(clockInterval());
}

int PetView::clockInterval() const {
    // The pixel style changes only on every fifth beat: the clock then wakes at 6 Hz and makes
    // the five beats at once, instead of waking 24 more times a second for nothing.
    constexpr int beat = 1000 / 30;
    return m_behavior->petAppearance.style == PetAppearance::Style::tamagotchi ? 5 * beat : beat;
}

void PetView::tick() {
    int beats = 1;
    if (m_behavior->petAppearance.style == PetAppearance::Style::tamagotchi) {
        while (!m_behavior->advanceAnimation() && beats < 5) ++beats;
    } else {
        m_behavior->advanceAnimation();
    }
    followStyleWithClock();

    // A compositor may start or stop while we run; asking is cheap, so do it every 2 s.
    m_beatsSinceCompositingCheck += beats;
    if (m_beatsSinceCompositingCheck < 60) return;
    m_beatsSinceCompositingCheck = 0;
    const bool composited = FloatingWindow::compositingActive();
    if (composited == m_composited) return;
    m_composited = composited;
    // The shape keeps other pixels now: the next whole frame finds it afresh.
    m_maskBits.clear();
    if (!cutsWindow()) {
        m_mask = QRegion();
        FloatingWindow::setWindowShape(window(), QRegion());
    }
    m_spriteKey = SpriteKey();
    update();
}

PetView::~PetView() = default;

void PetView::setMood(PetMood mood) { m_behavior->setMood(mood); }

void PetView::setPetAppearance(const PetAppearance &appearance) {
    m_behavior->petAppearance = appearance;
    followStyleWithClock();
    update();
}

void PetView::fitShape(const QImage &frame) {
    // The shape moves by a twentieth of a pixel per frame: keep the window's cut while it fits.
    const FloatingWindow::ShapeAlpha alpha = FloatingWindow::shapeAlpha(m_composited);
    const bool devicePixels = frame.devicePixelRatio() == 1.0;
    if (devicePixels && !m_maskBits.empty() && FloatingWindow::maskStillFits(frame, m_maskBits, alpha.low, alpha.high))
        return;
    applyShapeMask(FloatingWindow::opaqueRegion(frame, alpha.cut));
    if (devicePixels)
        m_maskBits = FloatingWindow::alphaMask(frame, alpha.cut);
    else
        m_maskBits.clear();
}

// The pixels just painted for this view in the window's backing store, when that is a plain
// image at one device pixel per point; a view of them, not a copy.
static QImage paintedPixels(QPainter &painter, QSize size) {
    QPaintDevice *device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return QImage();
    const auto *store = static_cast<const QImage *>(device);
    const QTransform t = painter.deviceTransform();
    if (store->format() != QImage::Format_ARGB32_Premultiplied || t.type() > QTransform::TxTranslate) return QImage();
    const QRect area(QPoint(qRound(t.dx()), qRound(t.dy())), size);
    if (!store->rect().contains(area)) return QImage();
    return QImage(store->constScanLine(area.y()) + area.x() * 4, area.width(), area.height(), store->bytesPerLine(),
                  QImage::Format_ARGB32_Premultiplied);
}

void PetView::setAnimating(bool on) {
    if (on)
        m_timer.start();
    else
        m_timer.stop();
}

const QImage &PetView::pixelFrame(qreal ratio) {
    // The sprite changes only with the 6 Hz phase, the mood or the look: reuse it otherwise.
    const SpriteKey key{m_behavior->phase, m_behavior->mood(), m_behavior->petAppearance, ratio};
    if (!(key == m_spriteKey) || m_scaledSprite.isNull()) {
        const QImage sprite = PetPainter::renderPixelSprite(key.phase, key.mood, key.appearance);
        m_scaledSprite = PetPainter::scaleSprite(sprite, int(std::lround(PetPainter::viewSize * ratio)));
        m_scaledSprite.setDevicePixelRatio(ratio);
        m_spriteMask = cutsWindow()
                           ? FloatingWindow::opaqueRegion(m_scaledSprite, FloatingWindow::shapeAlpha(m_composited).cut)
                           : QRegion();
        m_spriteKey = key;
        ++m_spriteRenders;
    }
    return m_scaledSprite;
}

void PetView::paintPet(QPainter &painter, qreal ratio) {
    if (m_behavior->petAppearance.style == PetAppearance::Style::tamagotchi) {
        const QImage &frame = pixelFrame(ratio);
        if (frame.isNull()) return;
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(0, 0, PetPainter::viewSize, PetPainter::viewSize), frame);
    } else {
        PetPainter::drawPet(painter, m_behavior->phase, m_behavior->mood(), m_behavior->petAppearance);
    }
}

QImage PetView::renderFrame(qreal ratio) {
    const int side = int(std::lround(PetPainter::viewSize * ratio));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintPet(painter, ratio);
    painter.end();
    return image;
}

void PetView::applyShapeMask(QRegion region) {
    if (region.isEmpty()) region = QRegion(0, 0, 1, 1); // an empty shape would show the whole window
    const WId native = window()->internalWinId();
    if (region == m_mask && native == m_maskedWindow) return; // a new native window starts uncut
    if (native != m_maskedWindow) FloatingWindow::suppressCompositorShadow(window());
    m_mask = region;
    m_maskedWindow = native;
    FloatingWindow::setWindowShape(window(), region.translated(mapTo(window(), QPoint(0, 0))));
}

void PetView::paintEvent(QPaintEvent *event) {
    // The translucent window's backing store is cleared by Qt before each paint. The window is
    // also cut to the cat: without a compositor transparent pixels would show black, and with
    // one clicks pass through them and no compositor shadow shows around the cat.
    QPainter painter(this);
    const QRectF bounds(0, 0, PetPainter::viewSize, PetPainter::viewSize);
    if (m_behavior->petAppearance.style == PetAppearance::Style::tamagotchi) {
        const QImage &frame = pixelFrame(devicePixelRatioF());
        if (frame.isNull()) return;
        if (cutsWindow()) {
            applyShapeMask(m_spriteMask);
            m_maskBits.clear();
        }
        painter.drawImage(bounds, frame);
        return;
    }
    PetPainter::drawPet(painter, m_behavior->phase, m_behavior->mood(), m_behavior->petAppearance);
    if (!cutsWindow()) return;
    // The window is cut to what was just painted. Only a paint of the whole view shows the
    // whole cat.
    if (!event->region().contains(rect())) return;
    const QImage painted = paintedPixels(painter, size());
    if (!painted.isNull()) {
        fitShape(painted);
        return;
    }
    // Otherwise (a scaled screen, another kind of backing store) the frame is painted again
    // into an image of its own to find the shape.
    fitShape(renderFrame(devicePixelRatioF()));
}

void PetView::enterEvent(QEnterEvent *) { m_behavior->mouseEntered(); }

void PetView::leaveEvent(QEvent *) { m_behavior->mouseExited(); }

void PetView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_behavior->mouseDown(event->globalPosition(),
                          window() ? std::optional<QPointF>(QPointF(window()->pos())) : std::nullopt);
}

void PetView::mouseMoveEvent(QMouseEvent *event) {
    if (event->buttons() & Qt::LeftButton) m_behavior->mouseDragged(event->globalPosition());
}

void PetView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) m_behavior->mouseUp();
}

QMenu *PetView::buildContextMenu() {
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *chat = menu->addAction(tr("Chat with Dodav"));
    connect(chat, &QAction::triggered, this, [this] { m_behavior->openChat(); });
    QAction *settings = menu->addAction(tr("Settings…"));
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    connect(settings, &QAction::triggered, this, [this] { m_behavior->openSettings(); });
    QAction *updates = menu->addAction(tr("Check for Updates…"));
    connect(updates, &QAction::triggered, this, [this] { m_behavior->checkForUpdates(); });
    QAction *login = menu->addAction(tr("Start at Login"));
    login->setCheckable(true);
    login->setChecked(m_startsAtLogin);
    connect(login, &QAction::toggled, this, &PetView::startAtLoginToggled);
    menu->addSeparator();
    QAction *quit = menu->addAction(tr("Quit Deziv era Vad"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::NoRole);
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return menu;
}

void PetView::setStartsAtLogin(bool on) { m_startsAtLogin = on; }

void PetView::contextMenuEvent(QContextMenuEvent *event) {
    // popup(), not exec(): no nested event loop; the menu deletes itself when closed.
    buildContextMenu()->popup(event->globalPos());
}
