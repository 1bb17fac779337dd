#pragma once

#include "model/PetAppearance.h"
#include "model/PetMood.h"
#include "pet/PetBehavior.h"
#include "pet/PetPainter.h"

#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QMenu;

// The view that fills the pet panel: it feeds mouse events to PetBehavior, runs the
// animation clock and paints the cat in the chosen style.
class DesktopBackdrop;

class PetView : public QWidget {
    Q_OBJECT
public:
    // `scheduler` drives the 1 s and 3 s reactions; a main-thread timer scheduler by default.
    explicit PetView(QWidget *parent = nullptr, PetScheduler *scheduler = nullptr);
    ~PetView() override;

    PetMood mood() const { return m_behavior->mood(); }
    PetAppearance petAppearance() const { return m_behavior->petAppearance; }
    double phase() const { return m_behavior->phase; }
    PetBehavior &behavior() { return *m_behavior; }

    // Stops or restarts the 30 Hz clock (tests and still renders).
    void setAnimating(bool on);
    // One wake of the animation clock: one beat in the smooth style; in the pixel style the
    // beats up to the next sprite change (the clock then runs at 6 Hz).
    void tick();
    void compositingChanged(bool composited);
    int clockInterval() const;
    // The context menu of a right-click, built afresh each time.
    QMenu *buildContextMenu();
    // The menu opened from the keyboard (Menu key, Shift+F10, a screen reader's "show menu"):
    // beside the cat, its first item chosen.
    QMenu *openMenuFromKeyboard();
    // Actions whose shortcuts work wherever the menu's owner has focus (Settings… Ctrl+,).
    QList<QAction *> shortcutActions() const;
    // Reduced motion: the idle animation clock stands still (the cat keeps its pose per mood).
    void setReducedMotion(bool reduced);
    bool reducedMotion() const { return m_reducedMotion; }
    bool isAnimating() const { return m_timer.isActive(); }
    // The current frame as the window shows it, in an image of the view's size: transparent
    // around the cat, and without a compositor solid wherever it is painted.
    QImage renderFrame(qreal devicePixelRatio = 1.0);
    // What the window is cut to for the frame about to be painted (view coordinates).
    QRegion windowShape(qreal ratio);
    // The scaled sprite last drawn (pixel style), for tests and the redraw budget.
    const QImage &cachedSprite() const { return m_scaledSprite; }
    int spriteRenders() const { return m_spriteRenders; }

    QSize sizeHint() const override { return QSize(124, 124); }
    // The check mark of the menu's "Start at Login" item.
    bool startsAtLogin() const { return m_startsAtLogin; }
    bool hasUnreadReply() const { return m_unreadReply; }
    // Where the mark of an unread reply sits (view coordinates).
    static QRect unreadMarkRect() { return QRect(92, 14, 18, 18); }

public Q_SLOTS:
    void setMood(PetMood mood);                             // redraws
    void setPetAppearance(const PetAppearance &appearance); // redraws
    void setStartsAtLogin(bool on);
    // A reply finished while the chat was closed: a small mark until the chat is opened.
    void setHasUnreadReply(bool unread); // redraws

Q_SIGNALS:
    void clicked();
    void settingsRequested();
    void memoriesRequested();
    void updateCheckRequested();
    void startAtLoginToggled(bool on);
    void dragStarted();
    void dragEnded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The cat and the unread mark, as the window shows them with a compositor.
    void paintFrame(QPainter &painter, qreal devicePixelRatio);
    // Without a compositor: the frame made solid (FloatingWindow::makeSolid), in a reused buffer.
    const QImage &solidFrame(qreal devicePixelRatio);
    void paintUnreadMark(QPainter &painter) const;
    const QImage &pixelFrame(qreal devicePixelRatio);
    void applyShapeMask(QRegion region);
    // Sets the clock's interval for the current style (a running clock keeps running).
    void followStyleWithClock();
    // One shape for every frame of the mood's animation, in this look and at this scale.
    const QRegion &animationShape(qreal ratio);
    // Without a compositor: the solid pixels of the smooth cat's current pose.
    QRegion poseShape(qreal ratio);
    // Whether the next frame would differ from the one on screen: the pixel sprite changes only
    // with its pose, and the smooth cat is placed on a quarter of a device pixel.
    bool frameChanges() const;
    struct SmoothShown {
        PetPainter::SmoothMotion motion;
        double dots = 0; // the phase, which places the thinking dots
        PetMood mood = PetMood::idle;
        PetAppearance appearance;
        bool operator==(const SmoothShown &) const = default;
    };
    SmoothShown smoothFrame() const;

    std::unique_ptr<PetScheduler> m_ownScheduler;
    std::unique_ptr<PetBehavior> m_behavior;
    QTimer m_timer;

    struct SpriteKey {
        double phase = -1;
        PetMood mood = PetMood::idle;
        PetAppearance appearance;
        qreal ratio = 0;
        bool operator==(const SpriteKey &) const = default;
    } m_spriteKey;
    QImage m_scaledSprite;
    QRegion m_spriteMask;
    QImage m_solidFrame;
    DesktopBackdrop *m_backdrop = nullptr; // the window's, once shown
    int m_spriteRenders = 0;
    bool m_startsAtLogin = false;
    bool m_unreadReply = false;
    bool m_reducedMotion = false;
    bool m_wantsAnimation = true; // setAnimating's wish, kept while motion is reduced
    QAction *m_settingsAction = nullptr;
    // The pixel frame on screen, so a beat that would paint the same sprite paints nothing.
    struct PixelShown {
        PetPainter::PixelPose pose;
        PetMood mood = PetMood::idle;
        PetAppearance appearance;
        bool operator==(const PixelShown &) const = default;
    };
    std::optional<PixelShown> m_pixelShown;
    std::optional<SmoothShown> m_smoothShown;

    // On X11 (and without a compositor anywhere) the window is cut to the cat: without a
    // compositor transparent pixels would show black; with one, clicks pass through them and no
    // compositor shadow shows around the cat. The cut changes only with the mood, the look or
    // the scale, except without a compositor, where it follows the smooth cat's pose.
    bool m_composited = true;
    bool m_nativeShapes = false; // X11: cut with a compositor too
    bool cutsWindow() const { return !m_composited || m_nativeShapes; }
    QRegion m_mask;
    WId m_maskedWindow = 0;
    struct ShapeKey {
        PetAppearance::Style style = PetAppearance::Style::smooth;
        PetMood mood = PetMood::idle;
        PetAppearance appearance;
        qreal ratio = 0;
        bool operator==(const ShapeKey &) const = default;
    };
    std::vector<std::pair<ShapeKey, QRegion>> m_animationShapes;
    // Poses rounded to half a point: breath, sway, wag, claw, mood; for one look and scale.
    std::map<std::array<int, 5>, QRegion> m_poseShapes;
    std::pair<PetAppearance, qreal> m_poseShapesFor;
};
