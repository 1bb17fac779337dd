/*
 * Exercises the chat window's widgets through Qt's event system and offscreen renders: key routing
 * in the speech panel and its text field, the composer's click target, the painting of the send
 * button and the speech bubble, text contrast in both palettes, and the message-box alert
 * presenter. Key events go through the local sendKey helper. Painting is checked by rendering a
 * widget into a QImage and reading back the alpha and colour of single pixels. Contrast checks
 * first composite each colour with Contrast::over, then measure it with Contrast::ratio against
 * the thresholds Contrast defines. The consent test swaps in a UserDefaults store in a temporary
 * folder and a shared alert presenter, and sets both back to null at its end.
 */
#include "chat/ChatPanelView.h"
#include "chat/ChatPresentation.h"
#include "chat/CircularSendButton.h"
#include "chat/ComposerView.h"
#include "chat/PasteFriendlyTextField.h"
#include "chat/SpeechBubbleView.h"
#include "chat/SpeechPanel.h"
#include "config/AppSettings.h"
#include "integrations/AppleMusicTool.h"
#include "integrations/CalendarStore.h"
#include "integrations/FolderMusicLibrary.h"
#include "integrations/MediaMusicPlayer.h"
#include "integrations/VdirCalendarStore.h"
#include "platform/UserDefaults.h"
#include "widgets/Contrast.h"
#include "widgets/FloatingWindow.h"
#include "widgets/MessageBoxAlertPresenter.h"

#include "support/Await.h"
#include "support/ErrorOf.h"
#include "support/Palettes.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Delivers one key press synchronously and reports whether the event is still accepted afterwards.
// A QKeyEvent starts out accepted, so false means some widget explicitly ignored it. No release
// event is sent.
bool sendKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    return press.isAccepted();
}

} // namespace

TEST(SpeechPanel, EscapeIsReportedAndOtherKeysGoToTheField) {
    SpeechPanel panel;
    // Pins the panel's fixed size and the three window traits it needs to float as a frameless,
    // translucent, always-on-top window.
    EXPECT_EQ(panel.size(), QSize(430, 420));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_TranslucentBackground));

    // Escape sent to the child field still reaches the panel's escapePressed signal, while the
    // typed letter stays in the field.
    auto *field = new PasteFriendlyTextField(&panel);
    int escapes = 0;
    QObject::connect(&panel, &SpeechPanel::escapePressed, [&] { ++escapes; });
    sendKey(field, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    sendKey(field, Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(field->text(), QStringLiteral("a"));

    SpeechPanel unwatched; // nobody listening: still swallowed, nothing happens
    EXPECT_TRUE(sendKey(&unwatched, Qt::Key_Escape));
}

TEST(PasteFriendlyTextField, PasteKeyIsAlwaysHandled) {
    QWidget window;
    auto *field = new PasteFriendlyTextField(&window);
    auto *clipboard = QGuiApplication::clipboard();

    // An empty clipboard checks that Ctrl+V is consumed even when there is nothing to paste.
    clipboard->clear();
    field->setText(QStringLiteral("keep"));
    EXPECT_TRUE(sendKey(field, Qt::Key_V, Qt::ControlModifier));
    EXPECT_EQ(field->text(), QStringLiteral("keep")); // empty clipboard: swallowed, unchanged

    clipboard->setText(QStringLiteral("hello"));
    QKeyEvent shiftPaste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    // performKeyEquivalent is asked directly: with Shift added, or with Control missing, the
    // combination is not the paste equivalent and the call answers false.
    EXPECT_FALSE(field->performKeyEquivalent(&shiftPaste));
    QKeyEvent plainV(QEvent::KeyPress, Qt::Key_V, Qt::NoModifier, QStringLiteral("v"));
    EXPECT_FALSE(field->performKeyEquivalent(&plainV));

    // Not being edited: the clipboard text becomes the whole value.
    EXPECT_NE(window.focusWidget(), field);
    sendKey(field, Qt::Key_V, Qt::ControlModifier);
    // 'keep' is replaced as a whole by 'hello'; nothing is appended to it.
    EXPECT_EQ(field->text(), QStringLiteral("hello"));

    // Being edited: an ordinary paste at the cursor.
    field->setFocus();
    ASSERT_EQ(window.focusWidget(), field);
    field->setText(QStringLiteral("ab"));
    // The cursor sits after 'ab' at position 2, so the paste inserts there and the result is 'ab'
    // followed by 'hello'.
    field->setCursorPosition(2);
    sendKey(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("abhello"));
}

TEST(ComposerView, ClickPutsTheCursorInTheField) {
    QWidget window;
    auto *composer = new ComposerView(&window);
    auto *field = new PasteFriendlyTextField(composer);
    composer->inputField = field;
    // The press at (190, 5) is inside the composer but outside the field, which spans x 14 to 164
    // and y 10 to 32. So the field can only gain focus by the composer passing the click on to it.
    composer->setGeometry(0, 0, 200, 38);
    field->setGeometry(14, 10, 150, 22);
    window.show();
    window.activateWindow();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(190, 5), composer->mapToGlobal(QPointF(190, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(composer, &press);
    EXPECT_EQ(window.focusWidget(), field);
}

TEST(CircularSendButton, CircleUsesTheSmallerSideCentred) {
    // Each row pairs a button's bounds with the circle expected for those bounds.
    struct Row {
        QRectF bounds;
        QRectF circle;
    };
    // The circle takes the smaller side less one pixel and is centred. For 40×22 the side is 21, x
    // = (40 − 22) / 2 + 0.5 = 9.5 and y = 0.5. For 22×30, y = (30 − 22) / 2 + 0.5 = 4.5.
    const Row rows[] = {
        {QRectF(0, 0, 22, 22), QRectF(0.5, 0.5, 21, 21)},
        {QRectF(0, 0, 40, 22), QRectF(9.5, 0.5, 21, 21)},
        {QRectF(0, 0, 22, 30), QRectF(0.5, 4.5, 21, 21)},
    };
    for (const Row &row : rows) EXPECT_EQ(CircularSendButton::circleRect(row.bounds), row.circle);
    // Pins the fill opacity for three of the four combinations of fillAlpha's two flags.
    EXPECT_DOUBLE_EQ(CircularSendButton::fillAlpha(false, true), 0.28);
    EXPECT_DOUBLE_EQ(CircularSendButton::fillAlpha(true, true), 0.66);
    EXPECT_DOUBLE_EQ(CircularSendButton::fillAlpha(true, false), 0.8);

    CircularSendButton button;
    // With no size set, the button asks for 22×22, the same as the first row's bounds.
    EXPECT_EQ(button.sizeHint(), QSize(22, 22));
    button.resize(40, 22);
    QImage image(40, 22, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // At 40×22 the circle runs from x 9.5 to 30.5. Column 2 therefore lies outside it and column
    // 13 lies inside it.
    button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(image.pixel(2, 11)), 0);    // outside the centred circle
    EXPECT_GT(qAlpha(image.pixel(13, 11)), 150); // inside it
}

TEST(SpeechBubbleView, DrawsTheInsetBubbleAndReportsPaletteChanges) {
    SpeechBubbleView bubble;
    bubble.resize(430, 420);
    int changes = 0;
    // Counts appearanceChanged signals; a single setPalette call must emit exactly one.
    QObject::connect(&bubble, &SpeechBubbleView::appearanceChanged, [&] { ++changes; });
    QPalette dark = bubble.palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    bubble.setPalette(dark);
    EXPECT_EQ(changes, 1);
    bubble.show();

    QImage image(430, 420, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope destroys the painter, which ends painting before any pixel is read.
        QPainter painter(&image);
        bubble.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // bubblePath insets the bubble by 10 on every side, so 430×420 gives x 10 to 420 and y 10 to
    // 410. Row 1 lies outside both the bubble and its shadow, row 418 falls in the bottom margin
    // where only shadow is drawn, and (215, 210) is the centre.
    EXPECT_EQ(qAlpha(image.pixel(215, 1)), 0);     // beyond the bubble and its shadow
    EXPECT_GT(qAlpha(image.pixel(215, 418)), 0);   // the shadow below the bubble
    // 0.965 × 255 = 246.075, which is stored as 246.
    EXPECT_EQ(qAlpha(image.pixel(215, 210)), 246); // 0.965 opaque inside
    EXPECT_LT(qRed(image.pixel(215, 210)), 40);    // the dark window colour
    EXPECT_EQ(SpeechBubbleView::bubblePath(QRectF(0, 0, 430, 420)).boundingRect(), QRectF(10, 10, 410, 400));
}

TEST(ChatPanelPalette, EveryTextReadsAtFourAndAHalfToOneInLightAndDark) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // Each palette gets a fresh view, so nothing carries over between the light and dark runs.
        ChatPanelView view;
        view.setPalette(dark ? darkPalette() : lightPalette());
        const QPalette palette = view.palette();
        // isDark must agree with the palette that was set; otherwise the colours below would come
        // from the wrong scheme.
        ASSERT_EQ(ChatPanelPalette::isDark(palette), dark);
        const QList<QPair<const char *, QColor>> texts{
            {"primary", view.presentation()->primaryTextColor()},
            {"secondary (status, buttons, placeholder, thinking)", ChatPanelPalette::secondaryLabelColor(palette)},
            {"link", ChatPanelPalette::linkColor(palette)},
            {"the user's label", ChatPanelPalette::accentColor(palette)},
        };
        // The bubble over a black or a white desktop and the controls' base; code blocks hold
        // only primary text.
        const auto expectReadable = [](const char *name, const QColor &color, const QColor &background) {
            // Contrast::over flattens a translucent colour onto the background, so the ratio
            // measures the colour as it is actually drawn.
            const QColor drawn = Contrast::over(color, background);
            EXPECT_GE(Contrast::ratio(drawn, background), Contrast::text)
                << name << " " << drawn.name().toStdString() << " on " << background.name().toStdString();
        };
        // Each text colour is tried on every background that textBackgrounds returns for the
        // palette.
        for (const auto &[name, color] : texts)
            for (const QColor &background : ChatPanelPalette::textBackgrounds(palette))
                expectReadable(name, color, background);
        expectReadable("code", view.presentation()->primaryTextColor(), ChatPanelPalette::codeBackground(palette));
    }
    // The measure itself: black on white is 21:1, and the theme grey this replaces is under 4.5.
    EXPECT_NEAR(Contrast::ratio(Qt::black, Qt::white), 21.0, 1e-9);
    // The palette's own placeholder grey, laid on a 240 grey, falls short of Contrast::text, which
    // shows the check can fail.
    const QColor grey = Contrast::over(lightPalette().color(QPalette::PlaceholderText), QColor(240, 240, 240));
    EXPECT_LT(Contrast::ratio(grey, QColor(240, 240, 240)), Contrast::text);
}

TEST(SpeechBubbleView, HasAnEdgeThatShowsOnLightAndDarkDesktops) {
    for (const bool dark : {false, true}) {
        const QPalette palette = dark ? darkPalette() : lightPalette();
        // The outline must reach Contrast::edge against white, a light grey, black, and the
        // bubble's own fill as seen over white and over black.
        const QColor stroke = SpeechBubbleView::strokeColor(palette);
        for (const QColor &around : {QColor(Qt::white), QColor(231, 231, 231), QColor(Qt::black),
                                     Contrast::over(SpeechBubbleView::fillColor(palette), Qt::white),
                                     Contrast::over(SpeechBubbleView::fillColor(palette), Qt::black)})
            EXPECT_GE(Contrast::ratio(Contrast::over(stroke, around), around), Contrast::edge)
                << dark << " " << around.name().toStdString();
    }
    // Painted on a light grey desktop without a compositor: a whole pixel of edge at the side.
    SpeechBubbleView bubble;
    bubble.setPalette(lightPalette());
    bubble.resize(300, 200);
    QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
    // The image starts as a 231 grey desktop, and the bubble is drawn on top of it.
    image.fill(QColor(231, 231, 231));
    {
        QPainter painter(&image);
        bubble.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // Without a compositor the window is cut to the bubble: around it is the desktop itself.
    const QColor desktop(231, 231, 231), edge = image.pixelColor(10, 100), inside = image.pixelColor(20, 100);
    EXPECT_GE(Contrast::ratio(edge, desktop), Contrast::edge);
    EXPECT_GE(Contrast::ratio(edge, inside), Contrast::edge);
}

// Without a compositor the X server shows each pixel inside the window's cut against black: the
// bubble's translucent fill and soft edge would look dark. There it is painted solid instead.
TEST(SpeechBubbleView, WithoutACompositorTheBubbleIsSolidInItsOwnColours) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        SpeechBubbleView bubble;
        bubble.setPalette(dark ? darkPalette() : lightPalette());
        bubble.resize(300, 200);
        // Renders the bubble's current state into a fresh transparent image, ending the painter
        // before returning the image.
        const auto render = [&] {
            QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            bubble.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
            painter.end();
            return image;
        };
        // compositingChanged is called directly to switch between the two modes without a real
        // display server.
        bubble.compositingChanged(true);
        const QImage blended = render();
        bubble.compositingChanged(false);
        const QImage shown = render();
        // The window's cut without a compositor: the bubble's solid pixels, edge included.
        const QRegion cut = FloatingWindow::opaqueRegion(blended, FloatingWindow::shapeAlpha(false).cut);
        ASSERT_TRUE(cut.contains(QPoint(10, 100)) && cut.contains(QPoint(150, 100)));
        for (const QRect &r : cut)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    // Each pixel of the solid render must be fully opaque. It must also be within
                    // 6 summed channel steps of the blended pixel once unpremultiplied, that is,
                    // of the bubble's colour before its own translucency.
                    const QRgb pixel = shown.pixel(x, y), own = qUnpremultiply(blended.pixel(x, y));
                    ASSERT_EQ(qAlpha(pixel), 255) << x << "," << y;
                    ASSERT_LE(std::abs(qRed(pixel) - qRed(own)) + std::abs(qGreen(pixel) - qGreen(own)) +
                                  std::abs(qBlue(pixel) - qBlue(own)),
                              6)
                        << x << "," << y;
                }
        // Switching back must give an image identical to the first blended render.
        bubble.compositingChanged(true);
        EXPECT_TRUE(render() == blended) << "with a compositor it is drawn as before";
    }
}

TEST(SpeechBubbleView, PartialRepaintsMatchTheWholeBubbleAndFollowThePalette) {
    SpeechBubbleView bubble;
    bubble.resize(300, 200);
    bubble.show();
    // First clears the region's bounding box in Source mode, so translucent pixels are not blended
    // over their old values. Then it paints only that region at its own offset; an empty region
    // stands for the whole image.
    const auto render = [&](const QRegion &region, QImage image) {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(region.isEmpty() ? image.rect() : region.boundingRect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        bubble.render(&painter, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
        painter.end();
        return image;
    };
    // A transparent 300×200 canvas, passed by value so each render call works on its own copy.
    const QImage blank = [] {
        QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }();
    // whole is the reference: each patch is painted into a copy of it and must leave that copy
    // unchanged.
    const QImage whole = render(QRegion(), blank);
    // Patches across the shadow's edge, the outline and the inside, as a cursor blink asks.
    for (const QRect &patch : {QRect(0, 180, 40, 20), QRect(8, 60, 6, 30), QRect(140, 90, 3, 16)})
        EXPECT_TRUE(render(patch, whole) == whole) << patch.x() << "," << patch.y();

    QPalette dark = bubble.palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    bubble.setPalette(dark);
    // A patch inside the bubble must already use the new dark window colour after the palette
    // change, so partial repaints cannot reuse the earlier colour.
    EXPECT_LT(qRed(render(QRect(140, 90, 3, 16), whole).pixel(141, 95)), 40);
}

TEST(MessageBoxAlertPresenter, AnswersWithTheClickedButtonsPosition) {
    QWidget window;
    window.show();
    // The presenter parents its boxes to the window given here, which is why findChild searches
    // that window.
    MessageBoxAlertPresenter presenter(&window);
    AlertRequest request{QStringLiteral("Forget every saved memory?"),
                         QStringLiteral("This cannot be undone."),
                         {QStringLiteral("Cancel"), QStringLiteral("Forget Everything")},
                         AlertRequest::Style::warning};
    // present returns its task right away with the box on screen; the task's answer arrives when a
    // button is clicked.
    auto task = presenter.present(request);
    QMessageBox *box = window.findChild<QMessageBox *>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    // The box is window-modal, so it blocks only its parent window.
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->text(), request.title);
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    const auto buttons = box->buttons();
    ASSERT_EQ(buttons.size(), 2);
    QAbstractButton *forget = nullptr;
    for (auto *button : buttons)
        if (button->text() == QStringLiteral("Forget Everything")) forget = button;
    ASSERT_NE(forget, nullptr);
    forget->click();
    // 'Forget Everything' is the button at index 1, and it answers 1001.
    EXPECT_EQ(await(std::move(task)), 1001);

    // Dismissing answers the declared cancel button, not the first one.
    AlertRequest update{QStringLiteral("Dodav 2.0 is available"),
                        {},
                        {QStringLiteral("Download Update"), QStringLiteral("Not Now")},
                        AlertRequest::Style::informational,
                        1};
    // The first box may still exist in a hidden state, so the visible one is picked.
    auto second = presenter.present(update);
    box = nullptr;
    for (auto *b : window.findChildren<QMessageBox *>())
        if (b->isVisible()) box = b;
    ASSERT_NE(box, nullptr);
    // The request's last field, 1, is the cancel index, so reject() answers 1001, the same as the
    // 'Not Now' button would.
    box->reject();
    EXPECT_EQ(await(std::move(second)), 1001);
}

// On screen, only "Allow" grants: a consent question dismissed (Escape, closed, its window
// gone) grants nothing, stores nothing, and is asked again next time.
TEST(MessageBoxAlertPresenter, DismissedConsentGrantsNothingAndIsAskedAgain) {
    QTemporaryDir temp;
    // Settings live in a file in the temporary folder, so stored authorizations start empty and
    // are not shared with other tests.
    UserDefaults::setStandard(std::make_shared<QSettingsUserDefaults>(temp.filePath(QStringLiteral("defaults.ini"))));
    QWidget window;
    window.show();
    // Calendar and music tools over stores in the temporary folder; the first use of each raises a
    // consent question.
    StoreCalendarTool calendar(std::make_shared<VdirCalendarStore>(temp.filePath(QStringLiteral("calendars"))));
    PlayerMusicTool music(std::make_shared<FolderMusicLibrary>(temp.path()), std::make_shared<MediaMusicPlayer>());
    // A dismissed question makes each call fail with its tool's denied error and leaves no
    // authorization stored.
    const auto askBoth = [&] {
        EXPECT_EQ(errorOf([&] { await(calendar.events(QStringLiteral("2025-03-01"), QStringLiteral("2025-03-02"))); }),
                  CalendarTool::CalendarError::denied().description());
        EXPECT_EQ(errorOf([&] { await(music.perform(QStringLiteral("pause"), std::nullopt)); }),
                  AppleMusicTool::MusicError::denied().description());
        EXPECT_FALSE(UserDefaults::standard().string(SettingsKey::calendarAuthorization));
        EXPECT_FALSE(UserDefaults::standard().string(SettingsKey::musicAuthorization));
    };
    int asked = 0;
    const auto answerWith = [&](QWidget *on, std::function<void(QMessageBox *)> answer) {
        // Each question shows once the previous one is gone: look on every turn of the event loop.
        // The timer belongs to no window, as the answer may delete the one it watches.
        auto *poll = new QTimer;
        poll->setInterval(0);
        // window is a QPointer, so the callback sees null once the watched widget is deleted, and
        // then it stops without answering. While the widget lives but shows no visible box, the
        // callback waits for the next tick.
        QObject::connect(poll, &QTimer::timeout, [&asked, window = QPointer<QWidget>(on), answer, poll] {
            QMessageBox *box = nullptr;
            if (window)
                for (auto *b : window->findChildren<QMessageBox *>())
                    if (b->isVisible()) box = b;
            if (window && !box) return;
            // The timer is stopped and deleted on the first tick that finds a box, so each call
            // answers exactly one question.
            poll->stop();
            poll->deleteLater();
            if (!box) return;
            ++asked;
            answer(box);
        });
        poll->start();
    };

    AlertPresenter::setShared(std::make_shared<MessageBoxAlertPresenter>(&window));
    answerWith(&window, [&](QMessageBox *box) {
        // Escape goes to the box's focus widget, where a real key press would land, or to the box
        // itself if nothing has focus.
        sendKey(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
        // The first answer arms the next one: the second question appears after this box is gone,
        // and it is closed rather than escaped.
        if (asked < 2) answerWith(&window, [](QMessageBox *box) { box->close(); });
    });
    askBoth();
    // One question per tool: Escape answers the first and closing answers the second.
    EXPECT_EQ(asked, 2);

    // A separate top-level window, which the answer deletes while its question is still open.
    auto *doomed = new QWidget(&window, Qt::Window);
    doomed->show();
    AlertPresenter::setShared(std::make_shared<MessageBoxAlertPresenter>(doomed));
    answerWith(doomed, [doomed](QMessageBox *) { delete doomed; });
    EXPECT_EQ(errorOf([&] { await(calendar.events(QStringLiteral("2025-03-01"), QStringLiteral("2025-03-02"))); }),
              CalendarTool::CalendarError::denied().description());
    // The question was shown, and deleting its window counted as a dismissal.
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(UserDefaults::standard().string(SettingsKey::calendarAuthorization));

    AlertPresenter::setShared(std::make_shared<MessageBoxAlertPresenter>(&window));
    // Clicking the first button grants access, and the grant is stored.
    answerWith(&window, [](QMessageBox *box) { box->buttons().constFirst()->click(); }); // "Allow"
    EXPECT_TRUE(await(calendar.requestFullAccess()));
    EXPECT_EQ(UserDefaults::standard().string(SettingsKey::calendarAuthorization), QStringLiteral("fullAccess"));

    // Reset so that later tests use neither this window's presenter nor the temporary folder's
    // settings.
    AlertPresenter::setShared(nullptr);
    UserDefaults::setStandard(nullptr);
}
