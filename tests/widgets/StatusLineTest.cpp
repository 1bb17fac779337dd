#include "widgets/StatusLine.h"

#include <QApplication>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// The window's layout asks the same of the line whatever it says; a long message still wraps
// onto more lines, and markup is shown as typed.
TEST(StatusLineTest, KeepsItsSizeHintsAndWrapsALongMessage) {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *line = new StatusLine(&window);
    layout->addWidget(line);
    layout->addStretch();
    window.resize(240, 400);
    window.show();

    line->setText(QStringLiteral("Saved."));
    const QSize hint = line->sizeHint();
    const QSize minimum = line->minimumSizeHint();
    layout->activate();
    const int oneLine = line->height();
    EXPECT_EQ(oneLine, line->fontMetrics().height());

    line->setText(QStringLiteral("That file is not a memory export: it holds no list of memories, so nothing was "
                                 "imported and your memories are as they were."));
    EXPECT_EQ(line->sizeHint(), hint);
    EXPECT_EQ(line->minimumSizeHint(), minimum);
    layout->activate();
    EXPECT_GE(line->height(), 3 * oneLine);

    line->setText(QStringLiteral("<b>notes.json</b>"));
    EXPECT_EQ(line->textFormat(), Qt::PlainText);
}
