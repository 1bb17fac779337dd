#pragma once

#include "model/PetAppearance.h"
#include "model/PetMood.h"
#include "pet/PetBehavior.h"

#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QMenu;

// The view that fills the pet panel: it feeds mouse events to PetBehavior, runs the
// animation clock and paints the cat in the chosen style.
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
    int clockInterval() const;
    // The context menu of a right-click, built afresh each time.
    QMenu *buildContextMenu();
    // Paints the current frame into a transparent image of the view's size.
    QImage renderFrame(qreal devicePixelRatio = 1.0);
    // The scaled sprite last drawn (pixel style), for tests and the redraw budget.
    const QImage &cachedSprite() const { return m_scaledSprite; }
    int spriteRenders() const { return m_spriteRenders; }

    QSize sizeHint() const override { return QSize(124, 124); }
    // The check mark of the menu's "Start at Login" item.
    bool startsAtLogin() const { return m_startsAtLogin; }

public Q_SLOTS:
    void setMood(PetMood mood);                             // redraws
    void setPetAppearance(const PetAppearance &appearance); // redraws
    void setStartsAtLogin(bool on);

Q_SIGNALS:
    void clicked();
    void settingsRequested();
    void updateCheckRequested();
    void startAtLoginToggled(bool on);
    void dragStarted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void paintPet(QPainter &painter, qreal devicePixelRatio);
    const QImage &pixelFrame(qreal devicePixelRatio);
    void applyShapeMask(QRegion region);
    // Sets the clock's interval for the current style (a running clock keeps running).
    void followStyleWithClock();
    // Cuts the window to the opaque pixels of `frame` (this view's pixels at its scale).
    void fitShape(const QImage &frame);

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
    int m_spriteRenders = 0;
    bool m_startsAtLogin = false;

    // Without a compositor, and on X11 always, the window is cut to the cat's shape: smooth
    // frames are painted straight into the window, and the cut follows the pixels painted there.
    bool m_composited = true;
    bool m_nativeShapes = false; // X11: cut with a compositor too
    bool cutsWindow() const { return !m_composited || m_nativeShapes; }
    int m_beatsSinceCompositingCheck = 0;
    QRegion m_mask;
    WId m_maskedWindow = 0;
    std::vector<quint8> m_maskBits; // the smooth frame's mask as pixels, for maskStillFits()
};
