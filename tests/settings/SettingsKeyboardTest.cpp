// The settings window from the keyboard and a screen reader: Tab follows the rows as laid out,
// every field is named by its label, no label is cut; and the chat key and reduced motion rows.
#include "config/AppSettings.h"
#include "platform/UserDefaults.h"
#include "settings/KeyboardSection.h"
#include "settings/SettingsWindowView.h"
#include "widgets/FocusRing.h"
#include "widgets/TabOrder.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Shorthand for the widget that has keyboard focus in the application, or null when none has.
QWidget *focused() { return QApplication::focusWidget(); }

// The widget a focus stop stands for (a key field's inner line edit is the field).
QWidget *stop(QWidget *widget) {
    // Climbs from the given widget through its parents and returns the first QKeySequenceEdit it
    // meets; with none, it returns the widget itself, so ordinary fields compare as they are.
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (qobject_cast<QKeySequenceEdit *>(w)) return w;
    return widget;
}

struct ShownSettings : ::testing::Test {
    SettingsWindowView view;
    // Showing and activating the window lets setFocus and Tab events move keyboard focus; an
    // inactive window has no focus widget to follow.
    void SetUp() override {
        view.show();
        view.activateWindow();
        QApplication::setActiveWindow(&view);
    }
};

} // namespace

TEST_F(ShownSettings, TabFollowsTheRowsAsLaidOutAndComesBackAround) {
    QList<QWidget *> expected;
    // Tab skips hidden and disabled widgets, so only the visible, enabled ones, in layout order,
    // are expected stops.
    for (QWidget *widget : TabOrder::inLayoutOrder(&view))
        if (widget->isVisibleTo(&view) && widget->isEnabled()) expected << widget;
    // The rows of this window, in reading order; sections added elsewhere fall between them.
    const QStringList known = {
        QStringLiteral("provider"),     QStringLiteral("gatewayModel"),    QStringLiteral("gatewayURL"),
        QStringLiteral("apiKey"),       QStringLiteral("removeKey"),       QStringLiteral("ollamaEndpoint"),
        QStringLiteral("ollamaModel"),  QStringLiteral("petColor"),        QStringLiteral("petStyle"),
        QStringLiteral("notesEnabled"), QStringLiteral("calendarEnabled"), QStringLiteral("musicEnabled"),
        QStringLiteral("chatShortcut"), QStringLiteral("reduceMotion"),    QStringLiteral("startAtLogin"),
        QStringLiteral("saveButton")};
    // Keeps only the known names, in the order they are met; equality then checks that every known
    // row is a stop and that the rows come in this order, whatever lies between them.
    QStringList seen;
    for (QWidget *widget : expected)
        if (known.contains(widget->objectName())) seen << widget->objectName();
    EXPECT_EQ(seen, known);

    view.provider()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(focused(), view.provider());
    // One Tab per stop: i % size wraps the last press to index 0, so with 20 stops the 20th Tab
    // must land back on the first stop, expected[0].
    for (qsizetype i = 1; i <= expected.size(); ++i) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(focused(), &tab);
        // stop() maps the key field's inner line edit to the field; a failure reports the press
        // number and the name of the focused widget.
        EXPECT_EQ(stop(focused()), expected[i % expected.size()])
            << i << ": " << (focused() ? focused()->objectName().toStdString() : "none");
    }
}

TEST(SettingsAccessibility, EveryFieldIsNamedByItsLabel) {
    SettingsWindowView view;
    struct Row {
        QWidget *field;
        QString name;
    };
    const Row rows[] = {
        {view.provider(), QStringLiteral("Brain")},
        {view.gatewayModel(), QStringLiteral("Gateway model")},
        {view.gatewayURL(), QStringLiteral("Gateway URL")},
        {view.apiKey(), QStringLiteral("API key")},
        {view.ollamaEndpoint(), QStringLiteral("Ollama URL")},
        {view.ollamaModel(), QStringLiteral("Ollama model")},
        {view.petColor(), QStringLiteral("Pet color")},
        {view.petStyle(), QStringLiteral("Art style")},
        {view.keyboard()->chatShortcut(), QStringLiteral("Chat key")},
        {view.keyboard()->reduceMotion(), QStringLiteral("Reduce motion")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        // The field's accessibility interface supplies either its own name or, for a menu, its
        // label relations; SCOPED_TRACE tags each failure with the expected name.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(row.field);
        ASSERT_TRUE(face);
        // A menu's name is its choice; its label reaches the screen reader as "labelled by".
        if (qobject_cast<QComboBox *>(row.field)) {
            QStringList labels;
            // relations(Label) yields pairs of interface and relation for the labels that name the
            // menu; exactly one, carrying the row's text, is expected.
            for (const auto &[label, relation] : face->relations(QAccessible::Label))
                labels << label->text(QAccessible::Name);
            EXPECT_EQ(labels, QStringList{row.name});
        } else {
            EXPECT_EQ(face->text(QAccessible::Name), row.name);
        }
    }
}

TEST(SettingsAccessibility, NoLabelIsCutAt1xOr2x) {
    SettingsWindowView view;
    view.show();
    int checked = 0;
    for (qreal ratio : {1.0, 2.0}) {
        // A 1×1 image with the ratio set serves only as a paint device for the font metrics, so
        // text is measured as it would be at that pixel ratio.
        QImage device(1, 1, QImage::Format_ARGB32);
        device.setDevicePixelRatio(ratio);
        for (QLabel *label : view.findChildren<QLabel *>()) {
            // Wrapped, empty and hidden labels are skipped, and so is rich text, because its
            // markup is not what gets drawn.
            if (!label->isVisibleTo(&view) || label->wordWrap() || label->text().isEmpty()) continue;
            if (label->textFormat() == Qt::RichText) continue;
            const QFontMetricsF metrics(label->font(), &device);
            QString text = label->text();
            // A label with a buddy draws & as a shortcut underline, not as a character, so it is
            // removed before measuring.
            if (label->buddy()) text.remove(u'&');
            // Elided lines (folders) say so themselves; every other line has room for all of it.
            if (label->objectName().endsWith(QStringLiteral("FolderPath"))) continue;
            // The advance is fractional and the width is whole pixels, so half a pixel is allowed:
            // 120.4 against a width of 120 passes, 120.6 fails.
            EXPECT_LE(metrics.horizontalAdvance(text), label->contentsRect().width() + 0.5)
                << text.toStdString() << " at " << ratio;
            ++checked;
        }
    }
    // Keeps the test from passing with nothing measured: the two ratios together must check more
    // than 20 labels.
    EXPECT_GT(checked, 20);
}

TEST(KeyboardSection, LoadsSavesAndSaysWhatBecameOfTheKey) {
    QTemporaryDir dir;
    auto settings = AppSettings(std::make_shared<QSettingsUserDefaults>(dir.filePath(QStringLiteral("d.ini"))));
    KeyboardSection section;
    section.load(settings);
    // Fresh settings give Ctrl+Alt+Space and reduce motion off, and the loaded section matches
    // them.
    EXPECT_EQ(section.chatShortcut()->keySequence(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Space));
    EXPECT_FALSE(section.reduceMotion()->isChecked());
    EXPECT_FALSE(section.differsFrom(settings));

    // Cleared is off, and stays off after a restart.
    section.chatShortcut()->clear();
    section.reduceMotion()->setChecked(true);
    EXPECT_TRUE(section.differsFrom(settings));
    section.save(settings);
    EXPECT_EQ(settings.chatShortcut(), QString());
    EXPECT_TRUE(settings.reduceMotion());
    // A second AppSettings over the same file reads back what was saved, so the cleared key
    // persists as an empty string and not as the default.
    AppSettings again(std::make_shared<QSettingsUserDefaults>(dir.filePath(QStringLiteral("d.ini"))));
    EXPECT_EQ(again.chatShortcut(), QString());
    EXPECT_TRUE(again.reduceMotion());

    // Each state must show its word in the state label; the unsupported state names the
    // --toggle-chat option instead.
    const struct {
        GlobalShortcut::State state;
        QString word;
    } rows[] = {{GlobalShortcut::State::taken, QStringLiteral("Taken")},
                {GlobalShortcut::State::active, QStringLiteral("Works")},
                {GlobalShortcut::State::off, QStringLiteral("Off")},
                {GlobalShortcut::State::unsupported, QStringLiteral("--toggle-chat")}};
    for (const auto &row : rows) {
        section.showShortcutState(row.state);
        EXPECT_TRUE(section.shortcutState()->text().contains(row.word)) << row.word.toStdString();
        // The accessible description repeats the visible text, so a screen reader announces the
        // state too.
        EXPECT_EQ(section.shortcutState()->accessibleDescription(), section.shortcutState()->text());
    }
}

TEST_F(ShownSettings, AClearRingFollowsTheKeyboardFocus) {
    auto *ring = view.findChild<FocusRing *>();
    ASSERT_TRUE(ring);
    for (QWidget *control : {static_cast<QWidget *>(view.provider()), static_cast<QWidget *>(view.saveButton()),
                             static_cast<QWidget *>(view.keyboard()->reduceMotion())}) {
        // Scrolls the control into view first, so its mapped position is where it is actually
        // shown.
        view.scrollArea()->ensureWidgetVisible(control);
        control->setFocus(Qt::TabFocusReason);
        SCOPED_TRACE(control->objectName().toStdString());
        ASSERT_TRUE(ring->isVisible());
        // The ring covers the control grown by ringWidth plus ringGap on every side: a 100×24
        // control with a margin of 3 gives a 106×30 ring.
        const QRect shown(control->mapTo(&view, QPoint(0, 0)), control->size());
        const int margin = FocusRing::ringWidth + FocusRing::ringGap;
        EXPECT_EQ(ring->geometry(), shown.adjusted(-margin, -margin, margin, margin));
        // Drawn in the highlight colour, on top of the control.
        QImage image(ring->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        ring->render(&image);
        // Samples the middle of the ring's second row and compares red, green and blue only,
        // masking off alpha, against the palette's highlight colour.
        EXPECT_EQ(QColor(image.pixel(ring->width() / 2, 1)).rgb() & 0xffffff,
                  view.palette().color(QPalette::Highlight).rgb() & 0xffffff);
    }
}
