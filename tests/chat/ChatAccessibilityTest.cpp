// The chat as a screen reader and a keyboard meet it, read in-process through Qt's own
// accessibility interfaces on the offscreen platform.
#include "chat/ChatPanelView.h"
#include "chat/ChatPresentation.h"
#include "chat/CircularSendButton.h"
#include "chat/PasteFriendlyTextField.h"
#include "support/Palettes.h"
#include "widgets/Contrast.h"
#include "widgets/LiveStatus.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// Qt's accessibility interface for the widget. Callers check that it is non-null and valid before
// using it.
QAccessibleInterface *accessible(QWidget *widget) { return QAccessible::queryAccessibleInterface(widget); }

// Press and release are delivered synchronously with sendEvent, so focus changes or scrolling are
// visible as soon as this returns.
void press(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &down);
    QApplication::sendEvent(target, &up);
}

// The chat, shown and active, with the keyboard in the message field as after opening it.
struct ShownChat : ::testing::Test {
    ChatPanelView view;
    void SetUp() override {
        view.show();
        view.activateWindow();
        QApplication::setActiveWindow(&view);
        view.input()->setFocus(Qt::ActiveWindowFocusReason);
    }
    QWidget *focused() const { return QApplication::focusWidget(); }
    // Shortcuts go through the application's shortcut map, as a real key press does.
    void shortcut(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // A ShortcutOverride is sent first. A plain press and release follows only when no
        // receiver accepted the override.
        QKeyEvent event(QEvent::ShortcutOverride, key, modifiers);
        QApplication::sendEvent(focused(), &event);
        if (!event.isAccepted()) press(focused(), key, modifiers);
    }
};

} // namespace

// Every control needs its expected role and name. Every control except the status label needs a
// description. Only buttons may expose a press action.
TEST(ChatAccessibility, EveryControlHasARoleANameInWordsAndItsActions) {
    ChatPanelView view;
    view.show();
    struct Row {
        QWidget *control;
        QAccessible::Role role;
        QString name;
        bool pressable;
    };
    const Row rows[] = {
        {view.closeButton(), QAccessible::Button, QStringLiteral("Close"), true},
        {view.transcript(), QAccessible::StaticText, QStringLiteral("Conversation"), false}, // read-only text
        {view.input(), QAccessible::EditableText, QStringLiteral("Message"), false},
        {view.sendButton(), QAccessible::Button, QStringLiteral("Send"), true},
        {view.memoryButton(), QAccessible::Button, QStringLiteral("Memory"), true},
        {view.settingsButton(), QAccessible::Button, QStringLiteral("Settings"), true},
        {view.status(), QAccessible::StaticText, QStringLiteral("Status"), false},
        {view.liveStatus(), QAccessible::StatusBar, QString(), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.control->objectName().toStdString());
        SCOPED_TRACE(row.name.toStdString());
        QAccessibleInterface *face = accessible(row.control);
        ASSERT_TRUE(face && face->isValid());
        EXPECT_EQ(face->role(), row.role);
        EXPECT_EQ(face->text(QAccessible::Name), row.name);
        // The status label is the only control allowed an empty description.
        EXPECT_FALSE(face->text(QAccessible::Description).isEmpty() && row.control != view.status());
        QAccessibleActionInterface *actions = face->actionInterface();
        // A control with no action interface counts as not pressable.
        EXPECT_EQ(actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()), row.pressable);
    }
    EXPECT_TRUE(accessible(view.transcript())->state().readOnly);
    // A text interface lets a screen reader move through the transcript line by line.
    EXPECT_TRUE(accessible(view.transcript())->textInterface()); // read line by line
    EXPECT_FALSE(accessible(view.input())->state().readOnly);

    // The send button says what it does now.
    view.sendButton()->setStopMode(true);
    // In stop mode the send button's name changes to the action it now performs.
    EXPECT_EQ(accessible(view.sendButton())->text(QAccessible::Name), QStringLiteral("Stop"));
}

// Announcing the same text twice must emit twice, so a repeated line still reaches a screen
// reader, and the name holds the latest text.
TEST(ChatAccessibility, AnAnnouncementIsTheStatusNameAndOneChangeEvenWhenItRepeats) {
    LiveStatus status;
    QList<QString> sent;
    QObject::connect(&status, &LiveStatus::announced, [&](const QString &text) { sent.append(text); });
    status.announce(QStringLiteral("Dodav: Hi"));
    status.announce(QStringLiteral("Dodav: Hi"));
    EXPECT_EQ(sent, (QList<QString>{QStringLiteral("Dodav: Hi"), QStringLiteral("Dodav: Hi")}));
    EXPECT_EQ(accessible(&status)->text(QAccessible::Name), QStringLiteral("Dodav: Hi"));
}

TEST_F(ShownChat, TabGoesThroughEveryControlInWindowOrderAndBack) {
    ASSERT_EQ(focused(), view.input());
    // The list ends with the input, so six Tab presses go round the whole window and come back to
    // the starting field.
    const QList<QWidget *> forward = {view.sendButton(),  view.memoryButton(), view.settingsButton(),
                                      view.closeButton(), view.transcript(),   view.input()};
    for (QWidget *expected : forward) {
        press(focused(), Qt::Key_Tab);
        EXPECT_EQ(focused(), expected) << (focused() ? focused()->objectName().toStdString() : "none");
    }
    // Starting at rbegin() + 1 skips the input, where focus already is. The five Backtab presses
    // then end on the send button.
    for (auto it = forward.rbegin() + 1; it != forward.rend(); ++it) {
        press(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), *it) << (focused() ? focused()->objectName().toStdString() : "none");
    }
}

TEST_F(ShownChat, CtrlLComesBackToTheFieldAndPageKeysScrollTheTranscript) {
    QString lines;
    // 200 lines make the transcript taller than its view, so the scroll bar has a range to move
    // in.
    for (int i = 0; i < 200; ++i) lines += QStringLiteral("line %1\n").arg(i);
    view.transcript()->setPlainText(lines);
    QScrollBar *bar = view.transcript()->verticalScrollBar();
    bar->setValue(bar->maximum());
    const int bottom = bar->value();

    // Focus stays in the message field, yet the page keys must still scroll the transcript.
    shortcut(Qt::Key_PageUp);
    EXPECT_LT(bar->value(), bottom);
    shortcut(Qt::Key_PageDown);
    // Page Down must return exactly to the saved bottom value.
    EXPECT_EQ(bar->value(), bottom);

    // Focus is moved away first, so Ctrl+L must bring it back from another control.
    view.settingsButton()->setFocus(Qt::TabFocusReason);
    shortcut(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(focused(), view.input());
}

TEST_F(ShownChat, FocusedControlsShowATwoPixelRing) {
    // The send button draws its ring itself: the rim changes colour once it has the focus.
    const auto rim = [&] {
        QImage image(view.sendButton()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // The button is rendered into a transparent image, so the sampled pixel at (11, 1) is the
        // button's own drawing and nothing behind it.
        view.sendButton()->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image.pixel(11, 1);
    };
    const QRgb before = rim();
    view.sendButton()->setFocus(Qt::TabFocusReason);
    EXPECT_NE(rim(), before);
    // The style-sheet buttons and the transcript have a 2 px border in the focus colour.
    for (QWidget *widget : {static_cast<QWidget *>(view.closeButton()), static_cast<QWidget *>(view.memoryButton()),
                            static_cast<QWidget *>(view.transcript())})
        EXPECT_TRUE(widget->styleSheet().contains(QStringLiteral(":focus { border: 2px")) ||
                    widget->styleSheet().contains(QStringLiteral(":focus { border-color")))
            << widget->objectName().toStdString();
}

TEST(ChatAccessibility, NoLabelIsCutAt1xOr2x) {
    ChatPanelView view;
    view.show();
    view.layout()->activate();
    QList<QWidget *> texts;
    for (QLabel *label : view.findChildren<QLabel *>())
        if (label->isVisible() && !label->wordWrap() && label != view.status()) texts << label;
    for (QPushButton *button : view.findChildren<QPushButton *>())
        if (button->isVisible()) texts << button;
    ASSERT_GE(texts.size(), 4);
    for (qreal ratio : {1.0, 2.0}) {
        // A 1x1 image carrying the device pixel ratio gives QFontMetricsF a paint device to
        // measure against at 1x and at 2x.
        QImage device(1, 1, QImage::Format_ARGB32);
        device.setDevicePixelRatio(ratio);
        for (QWidget *widget : texts) {
            const QString text = qobject_cast<QLabel *>(widget) ? static_cast<QLabel *>(widget)->text()
                                                                : static_cast<QPushButton *>(widget)->text();
            const QFontMetricsF metrics(widget->font(), &device);
            // The text's advance must fit within the contents rectangle, which leaves out margins
            // and padding.
            EXPECT_LE(metrics.horizontalAdvance(text), widget->contentsRect().width())
                << widget->objectName().toStdString() << " at " << ratio;
        }
    }
}

// High-contrast themes (GNOME's HighContrast and HighContrastInverse, KDE's Breeze High
// Contrast): every text in the bubble still reads at 4.5:1 or more.
TEST(ChatAccessibility, HighContrastThemesKeepEveryBubbleTextReadable) {
    // The light palette's Window, Base and Button roles are replaced with the background colour,
    // and the text roles and Mid with the text colour. Highlight and Link get the accent colour.
    // This is done in the active and inactive groups.
    const auto theme = [](QColor window, QColor text, QColor accent, QColor placeholder) {
        QPalette palette = lightPalette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
                palette.setColor(group, role, window);
            for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(group, role, text);
            palette.setColor(group, QPalette::Mid, text);
            palette.setColor(group, QPalette::Highlight, accent);
            palette.setColor(group, QPalette::Link, accent);
            palette.setColor(group, QPalette::PlaceholderText, placeholder);
        }
        return palette;
    };
    const struct {
        const char *name;
        QPalette palette;
    } themes[] = {
        {"white on black", theme(Qt::black, Qt::white, QColor(255, 255, 0), QColor(128, 128, 128))},
        {"black on white", theme(Qt::white, Qt::black, QColor(0, 0, 200), QColor(128, 128, 128))},
        {"dim accent on black", theme(Qt::black, Qt::white, QColor(0, 0, 170), QColor(60, 60, 60))},
    };
    for (const auto &t : themes) {
        SCOPED_TRACE(t.name);
        ChatPanelView view;
        view.setPalette(t.palette);
        // The palette is read back from the view, so the colours come from what the view actually
        // holds after setPalette.
        const QPalette palette = view.palette();
        const QList<QPair<const char *, QColor>> texts{
            {"primary", view.presentation()->primaryTextColor()},
            {"secondary", ChatPanelPalette::secondaryLabelColor(palette)},
            {"link", ChatPanelPalette::linkColor(palette)},
            {"accent and focus ring", ChatPanelPalette::accentColor(palette)},
        };
        for (const auto &[name, color] : texts)
            for (const QColor &background : ChatPanelPalette::textBackgrounds(palette)) {
                // Contrast::over composites the colour onto the background first, so a translucent
                // colour is measured as it is drawn.
                const QColor drawn = Contrast::over(color, background);
                // Each text colour is checked against every background that textBackgrounds
                // returns, and each pair must meet Contrast::text.
                EXPECT_GE(Contrast::ratio(drawn, background), Contrast::text)
                    << name << " " << drawn.name().toStdString() << " on " << background.name().toStdString();
            }
    }
}
