/*
 * Builds the settings window's widgets: a scrolling page of labelled form rows (brain, gateway,
 * key, Ollama, the pet's look, language), an integrations grid and the reminder, keyboard and
 * speech sections, above a fixed bottom bar with the login switch, the status line and "Save &
 * Test". Every user-visible text is registered as a closure in `m_texts`, and a LanguageChange
 * runs them all again, so the window retranslates without being rebuilt; the status line keeps its
 * render function for the same reason. The helper widgets draw the colour menu with a coloured dot
 * and keep long text from widening the window. `fitToScreen` sizes the window from the page's
 * preferred size within the screen, and palette changes rerun `makeSecondaryReadable`.
 */
#include "settings/SettingsWindowView.h"

#include "settings/ReminderSettingsRows.h"

#include "model/Settings.h"
#include "platform/Translations.h"
#include "platform/Wording.h"
#include "providers/ServerWords.h"
#include "settings/KeyboardSection.h"
#include "settings/SpeechInputSection.h"
#include "widgets/Contrast.h"
#include "widgets/FocusRing.h"
#include "widgets/TabOrder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Starts from the application font, so the family follows the desktop; only the pixel size and the
// weight change.
QFont systemFont(int pixels, bool bold = false) {
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Secondary text takes the PlaceholderText role, which is the colour that `makeSecondaryReadable`
// raises to a readable contrast.
void makeSecondary(QLabel *label, int pixels) {
    label->setFont(systemFont(pixels));
    label->setForegroundRole(QPalette::PlaceholderText);
}

// Returns the widget it was given, so creating, naming and assigning a control fit in one
// expression; the object name lets the control be found by name.
template <typename Widget> Widget *named(Widget *widget, const QString &name) {
    widget->setObjectName(name);
    return widget;
}

// A fixed RGB colour for each look's dot. A value outside the enum reaches the final return and
// gives an invalid QColor, which `drawSwatchText` paints in the text colour instead.
QColor swatch(PetAppearance::Color color) {
    switch (color) {
    case PetAppearance::Color::sky:
        return QColor::fromRgbF(0.42f, 0.72f, 0.94f);
    case PetAppearance::Color::lavender:
        return QColor::fromRgbF(0.59f, 0.46f, 0.82f);
    case PetAppearance::Color::pink:
        return QColor::fromRgbF(0.89f, 0.48f, 0.67f);
    case PetAppearance::Color::mint:
        return QColor::fromRgbF(0.32f, 0.74f, 0.59f);
    case PetAppearance::Color::peach:
        return QColor::fromRgbF(0.91f, 0.55f, 0.38f);
    case PetAppearance::Color::cream:
        return QColor::fromRgbF(0.8f, 0.69f, 0.5f);
    case PetAppearance::Color::charcoal:
        return QColor::fromRgbF(0.18f, 0.2f, 0.25f);
    }
    return {};
}

// The titles are translated in the SettingsWindowView context, so rerunning the `m_texts` closures
// picks up a new language.
QString colorTitle(PetAppearance::Color color) {
    switch (color) {
    case PetAppearance::Color::sky:
        return SettingsWindowView::tr("Sky blue");
    case PetAppearance::Color::lavender:
        return SettingsWindowView::tr("Lavender");
    case PetAppearance::Color::pink:
        return SettingsWindowView::tr("Pink");
    case PetAppearance::Color::mint:
        return SettingsWindowView::tr("Mint");
    case PetAppearance::Color::peach:
        return SettingsWindowView::tr("Peach");
    case PetAppearance::Color::cream:
        return SettingsWindowView::tr("Cream");
    case PetAppearance::Color::charcoal:
        return SettingsWindowView::tr("Charcoal");
    }
    return {};
}

QString accessoryTitle(PetAppearance::Accessory accessory) {
    switch (accessory) {
    case PetAppearance::Accessory::bow:
        return SettingsWindowView::tr("Bow");
    case PetAppearance::Accessory::collar:
        return SettingsWindowView::tr("Collar");
    case PetAppearance::Accessory::star:
        return SettingsWindowView::tr("Star");
    }
    return {};
}

QString styleTitle(PetAppearance::Style style) {
    switch (style) {
    case PetAppearance::Style::smooth:
        return SettingsWindowView::tr("Soft & smooth");
    case PetAppearance::Style::tamagotchi:
        return SettingsWindowView::tr("Tamagotchi pixels");
    }
    return {};
}

// "●  Title" with only the dot in the swatch colour.
void drawSwatchText(QPainter &painter, const QRect &rect, const QString &text, const QColor &swatch,
                    const QColor &textColor) {
    // Empty text draws nothing, which also keeps `left(1)` and `mid(1)` from running on an empty
    // string.
    if (text.isEmpty()) return;
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    // The dot is the first character of the item text, built from "●  %1" in buildForm. The rest,
    // including the two spaces, is drawn after the dot's width.
    const QString dot = text.left(1);
    painter.setPen(swatch.isValid() ? swatch : textColor);
    painter.drawText(rect, flags, dot);
    // The dot's width shifts the rest of the text: if the dot measures 8 px, the title starts 8 px
    // right of rect's left edge.
    const int advance = painter.fontMetrics().horizontalAdvance(dot);
    painter.setPen(textColor);
    painter.drawText(rect.adjusted(advance, 0, 0, 0), flags, text.mid(1));
}

// The colour menu's open list.
class SwatchDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Has the style draw the background, the selection and the focus for an item with its text
    // removed, then draws the text itself, so only the dot takes the swatch colour.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        // The text rectangle gets 4 px more indent than the style gives.
        const QRect textRect =
            style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget).adjusted(4, 0, 0, 0);
        const bool selected = opt.state & QStyle::State_Selected;
        painter->save();
        painter->setFont(opt.font);
        // The swatch comes from the `swatchRole` data each colour item gets in buildForm; selected
        // rows use HighlightedText for the title.
        drawSwatchText(*painter, textRect, text, index.data(SettingsWindowView::swatchRole).value<QColor>(),
                       opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->restore();
    }
};

// The colour menu's closed button.
class SwatchComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    // Same approach for the closed menu: the frame and arrow are drawn with the text cleared, then
    // the text goes into the edit field's rectangle.
    void paintEvent(QPaintEvent *) override {
        QStylePainter painter(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        const QString text = opt.currentText;
        opt.currentText.clear();
        painter.drawComplexControl(QStyle::CC_ComboBox, opt);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        // A disabled menu draws its title in the Disabled group's ButtonText colour.
        drawSwatchText(painter, field.adjusted(2, 0, 0, 0), text,
                       currentData(SettingsWindowView::swatchRole).value<QColor>(),
                       palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    }
};

// One line that ends in "…" when it does not fit, instead of widening the window; whoever
// fills it gives the full text as tooltip and accessible description.
class ElidedLabel : public QLabel {
public:
    // Defaults to cutting the end; the folder path rows use ElideMiddle.
    explicit ElidedLabel(QWidget *parent, Qt::TextElideMode mode = Qt::ElideRight) : QLabel(parent), m_mode(mode) {}
    // A zero width hint lets the layout shrink the label to any width, while the height hint keeps
    // one full line visible.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }

protected:
    // Replaces QLabel's own drawing entirely, so the text is always drawn left-aligned, vertically
    // centred and on one line, whatever alignment is set.
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        const QRect r = contentsRect();
        // The text is cut to the contents width at paint time, so a resize re-elides it; with
        // ElideMiddle a long folder path keeps its start and end with "…" between them.
        painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(text(), m_mode, r.width()));
    }

private:
    Qt::TextElideMode m_mode;
};

// Wraps at spaces; a word longer than the line (an address, an identifier) is cut at the
// edge rather than widening the window, and the whole text is the tooltip.
class WrappingLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Only the minimum width is zeroed; the preferred size still counts when the layout has room.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
};

// The scrolling rows: never squeezed below what they ask for; the scroll area scrolls instead.
class ScrollPage : public QWidget {
public:
    // The minimum height equals the preferred height, so the resizable scroll area cannot squeeze
    // the page's rows and shows a scroll bar instead; the minimum width is left as QWidget reports
    // it.
    QSize minimumSizeHint() const override { return {QWidget::minimumSizeHint().width(), sizeHint().height()}; }
};

// `inner` with the given side margins.
QHBoxLayout *inset(QLayout *inner, int left, int right) {
    // Adds side margins only, with no vertical margin, so each vertical gap between rows comes
    // from the explicit spacings in the constructor.
    auto *box = new QHBoxLayout;
    box->setContentsMargins(left, 0, right, 0);
    box->addLayout(inner);
    return box;
}

QHBoxLayout *inset(QWidget *inner, int left, int right) {
    auto *box = new QHBoxLayout;
    box->setContentsMargins(left, 0, right, 0);
    box->addWidget(inner);
    return box;
}

} // namespace

// A top-level window that stays on top. CustomizeWindowHint limits the frame to the hints listed,
// a title and a close button.
SettingsWindowView::SettingsWindowView(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                          Qt::WindowStaysOnTopHint) {
    m_texts.add([this] { setWindowTitle(tr("Deziv era Vad Settings")); });
    // Not modal, so the app's other windows keep taking input while settings are open.
    setModal(false);

    // Widgets are made in tab order. The rows live in a scrolling page, so a short screen
    // scrolls them instead of squeezing fields below the height their text needs.
    auto *page = new ScrollPage;
    // Transparent, so the dialog's background shows through the page and the scroll viewport.
    page->setAutoFillBackground(false);
    // buildForm creates its widgets on `page` but returns a layout that is not yet installed; it
    // is placed in the page's layout below.
    QLayout *form = buildForm(page);

    auto *note = new QLabel(page);
    m_texts.add([note] {
        note->setText(tr("Default: Varur AV Uravava — definitely not stealing your secrets. Cloud mode sends "
                         "chat text to the selected model provider; choose Local Ollama for fully local chats."));
    });
    note->setWordWrap(true);
    makeSecondary(note, 11);

    auto *heading = new QLabel(page);
    m_texts.add([heading] { heading->setText(tr("Integrations")); });
    heading->setFont(systemFont(13, true));

    QLayout *integrations = buildIntegrations(page);

    auto *integrationsNote = new QLabel(page);
    m_texts.add([integrationsNote] {
        integrationsNote->setText(tr("Dodav only offers enabled integrations to her model. Calendar changes "
                                     "still require an explicit request from you."));
    });
    integrationsNote->setWordWrap(true);
    makeSecondary(integrationsNote, 11);

    // The login switch, the status line and the save button are children of the dialog, not of the
    // page, so they stay visible below the scroll area.
    m_startAtLogin = named(new QCheckBox(this), QStringLiteral("startAtLogin"));
    m_texts.add([this] { m_startAtLogin->setText(tr("Start at Login")); });
    m_startAtLogin->setFont(systemFont(13));

    // Results can be long (a server's own error): the line wraps rather than cutting them off.
    m_status = named(new WrappingLabel(this), QStringLiteral("status"));
    m_status->setWordWrap(true);
    // Selectable, so a long server error can be copied.
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    makeSecondary(m_status, 11);
    m_saveButton = named(new QPushButton(this), QStringLiteral("saveButton"));
    m_texts.add([this] { m_saveButton->setText(tr("Save && Test")); }); // shows one "&"
    m_saveButton->setDefault(true); // Return saves and tests

    // Constructing the layout on `page` installs it there. Spacing is zero, so every gap is one of
    // the explicit addSpacing calls.
    auto *rows = new QVBoxLayout(page);
    rows->setContentsMargins(0, 22, 0, 12);
    rows->setSpacing(0);
    rows->addLayout(inset(form, 20, 20));
    rows->addSpacing(14);
    rows->addLayout(inset(note, 22, 22));
    rows->addSpacing(16);
    rows->addLayout(inset(heading, 22, 22));
    rows->addSpacing(9);
    rows->addLayout(inset(integrations, 22, 22));
    rows->addSpacing(9);
    rows->addLayout(inset(integrationsNote, 22, 22));
    m_reminders = new ReminderSettingsRows(page);
    rows->addSpacing(12);
    rows->addLayout(inset(m_reminders, 22, 22));
    m_keyboard = new KeyboardSection(page);
    rows->addSpacing(16);
    rows->addLayout(inset(m_keyboard, 22, 22));
    m_speechInput = new SpeechInputSection(page);
    rows->addSpacing(16);
    rows->addLayout(inset(m_speechInput, 22, 22));
    // The stretch stays last: addSection inserts before `count() - 1`, so added sections land
    // above it and it takes any extra height.
    rows->addStretch(1);
    // Kept so addSection can insert into the page's rows.
    m_rows = rows;

    m_scroll = named(new QScrollArea(this), QStringLiteral("scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Widget-resizable lets the page follow the viewport's width, and its height too whenever the
    // viewport is taller than the page.
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(page);
    m_scroll->setFocusPolicy(Qt::NoFocus); // Tab goes to the rows; the area scrolls to the one focused

    // Item 0 is the scroll area with stretch 1 and item 1 is the bottom bar; fitToScreen reads
    // `itemAt(1)` as that bar.
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 18);
    root->setSpacing(6);
    root->addWidget(m_scroll, 1);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(22, 0, 22, 0);
    bottom->setSpacing(12);
    bottom->addWidget(m_startAtLogin, 0, Qt::AlignVCenter);
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_saveButton, 0, Qt::AlignVCenter);
    root->addLayout(bottom);
    // The palette is adjusted first, and the size is fitted once every widget exists.
    makeSecondaryReadable();
    fitToScreen();
    FocusRing::install(this);
}

// Reparents the section to the scrolling page, then inserts a 16 px spacing and the inset section
// before the trailing stretch. With items [A, stretch], the spacing lands at index 1 and the
// section at index 2, giving [A, spacing, section, stretch].
void SettingsWindowView::addSection(QWidget *section) {
    section->setParent(m_scroll->widget());
    m_rows->insertSpacing(m_rows->count() - 1, 16);
    m_rows->insertLayout(m_rows->count() - 1, inset(section, 22, 22));
}

// Wraps plain text in a render function that passes it through `ServerWords::shown` on each run,
// so a language change renders it again.
void SettingsWindowView::showStatus(const QString &text) {
    showStatus([text] { return ServerWords::shown(text); });
}

// The render function is kept so changeEvent can rerun it in a new language. The text also goes to
// the tooltip and the accessible description, because WrappingLabel may cut an overlong word.
void SettingsWindowView::showStatus(std::function<QString()> render) {
    m_statusRender = std::move(render);
    const QString text = m_statusRender();
    m_status->setText(text);
    m_status->setToolTip(text);
    m_status->setAccessibleDescription(text);
}

// The width is the page's preferred width plus a vertical scroll bar's, at least 500. The height
// is the page's height plus the bottom bar, the spacing and the root margins. Example: a 460×900
// page with a 12 px scroll bar and a 30 px bar gives max(472, 500) = 500 by 900 + 30 + 6 + 0 + 18
// = 954, which is then bounded by `maximumRoom` and the screen.
void SettingsWindowView::fitToScreen() {
    QWidget *page = m_scroll->widget();
    // adjustSize first, so the page's size hint reflects its current contents.
    page->adjustSize();
    const QMargins margins = layout()->contentsMargins();
    const int bottom = layout()->itemAt(1)->sizeHint().height() + layout()->spacing();
    QSize wanted(std::max(page->sizeHint().width() + m_scroll->verticalScrollBar()->sizeHint().width(), 500),
                 page->sizeHint().height() + bottom + margins.top() + margins.bottom());
    QSize room = maximumRoom;
    if (QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen())
        room = room.boundedTo(shown->availableGeometry().size() - (frameGeometry().size() - size()));
    resize(wanted.boundedTo(room));
}

void SettingsWindowView::showEvent(QShowEvent *event) {
    // Runs on every show, before the dialog's own show handling.
    TabOrder::followLayout(this);
    QDialog::showEvent(event);
}

void SettingsWindowView::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    // A theme change can bring a new placeholder grey, so its contrast is worked out again.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        makeSecondaryReadable();
    if (event->type() == QEvent::LanguageChange) {
        m_texts.retranslate();
        // The stored renderer is moved into showStatus, which stores it back after producing the
        // text in the new language.
        if (m_statusRender) showStatus(std::move(m_statusRender));
        // Emitted after this view's own texts are redone, so listeners can set their texts over
        // them.
        Q_EMIT retranslated();
    }
}

// A theme's placeholder grey reads at about 3.9:1: the secondary labels and the fields'
// placeholders take it as far toward the text colour as 4.5:1 on the window and on a field needs.
void SettingsWindowView::makeSecondaryReadable() {
    // Reads the theme's grey from the application palette, not from this widget's adjusted
    // palette, so each pass starts from the theme colour rather than one already raised.
    const QPalette theme = QApplication::palette(this);
    QPalette readable = palette();
    // Only the Active and Inactive groups are raised; Disabled keeps the theme's grey.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        readable.setColor(
            group, QPalette::PlaceholderText,
            Contrast::readable(theme.color(group, QPalette::PlaceholderText),
                               {readable.color(group, QPalette::Window), readable.color(group, QPalette::Base)},
                               readable.color(group, QPalette::WindowText)));
    // setPalette sends a PaletteChange, which reruns this function through changeEvent; the second
    // pass finds nothing different and stops, so the guard prevents an endless loop.
    if (readable != palette() || readable.resolveMask() != palette().resolveMask()) setPalette(readable);
}

// The labelled rows of the brain and the pet's look.
QLayout *SettingsWindowView::buildForm(QWidget *page) {
    // One empty item per provider; the closure titles item i from `allCases().at(i)`, so an item's
    // index is its provider's position in that list.
    m_provider = named(new QComboBox(page), QStringLiteral("provider"));
    for (qsizetype i = 0; i < ModelProvider::allCases().size(); ++i) m_provider->addItem(QString());
    m_texts.add([this] {
        for (int i = 0; i < m_provider->count(); ++i)
            m_provider->setItemText(i, ModelProvider::title(ModelProvider::allCases().at(i)));
    });
    m_gatewayModel = named(new QLineEdit(page), QStringLiteral("gatewayModel"));
    // The placeholder shows the default model name as stored, without translation.
    m_gatewayModel->setPlaceholderText(ModelSettings::defaultGatewayModel);
    m_gatewayURL = named(new QLineEdit(page), QStringLiteral("gatewayURL"));
    m_gatewayURL->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    auto *keyRow = new QWidget(page);
    auto *keyLayout = new QHBoxLayout(keyRow);
    keyLayout->setContentsMargins(0, 0, 0, 0);
    keyLayout->setSpacing(6);
    m_apiKey = named(new QLineEdit(keyRow), QStringLiteral("apiKey"));
    m_apiKey->setEchoMode(QLineEdit::Password);
    // Its label sits outside the row, out of Qt's sight.
    m_texts.add([this] { m_apiKey->setAccessibleName(tr("API key")); });
    // Asks input methods to hide the text and to neither learn nor predict the key.
    m_apiKey->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_removeKey = named(new QPushButton(keyRow), QStringLiteral("removeKey"));
    // Not auto-default, so Return still triggers "Save & Test" while Remove has the focus.
    m_removeKey->setAutoDefault(false);
    m_texts.add([this] {
        m_removeKey->setText(tr("Remove"));
        m_removeKey->setToolTip(tr("Remove your key from the keyring"));
    });
    keyLayout->addWidget(m_apiKey, 1);
    keyLayout->addWidget(m_removeKey);
    m_authentication = named(new QLabel(page), QStringLiteral("authentication"));
    m_authentication->setWordWrap(true);
    // Takes the secondary colour but keeps the default font size, unlike the labels passed to
    // makeSecondary.
    m_authentication->setForegroundRole(QPalette::PlaceholderText);
    m_ollamaEndpoint = named(new QLineEdit(page), QStringLiteral("ollamaEndpoint"));
    m_ollamaEndpoint->setPlaceholderText(ModelSettings::defaultOllamaEndpoint);
    m_ollamaModel = named(new QLineEdit(page), QStringLiteral("ollamaModel"));
    m_texts.add([this] { m_ollamaModel->setPlaceholderText(tr("Auto-select installed model")); });

    // Each colour item carries its dot colour in `swatchRole`; item i is `allColors().at(i)`,
    // matching the titles set below.
    m_petColor = named(new SwatchComboBox(page), QStringLiteral("petColor"));
    m_petColor->setItemDelegate(new SwatchDelegate(m_petColor));
    for (PetAppearance::Color color : PetAppearance::allColors()) {
        m_petColor->addItem(QString());
        m_petColor->setItemData(m_petColor->count() - 1, swatch(color), swatchRole);
    }
    m_petStyle = named(new QComboBox(page), QStringLiteral("petStyle"));
    for (int i = 0; i < PetAppearance::allStyles().size(); ++i) m_petStyle->addItem(QString());
    m_texts.add([this] {
        for (int i = 0; i < m_petColor->count(); ++i)
            m_petColor->setItemText(i, tr("●  %1").arg(colorTitle(PetAppearance::allColors().at(i))));
        for (int i = 0; i < m_petStyle->count(); ++i)
            m_petStyle->setItemText(i, styleTitle(PetAppearance::allStyles().at(i)));
    });
    // The languages by their own names; "System" (no data) follows the desktop.
    m_language = named(new QComboBox(page), QStringLiteral("language"));
    // The first item's data is an empty string and stands for "System"; each language item's data
    // is its code.
    m_language->addItem(QString(), QString());
    for (const Translations::Language &language : Translations::languages())
        m_language->addItem(language.nativeName, language.code);
    m_texts.add([this] { m_language->setItemText(0, tr("System")); });
    QWidget *accessories = buildAccessories(page);

    auto *form = new QGridLayout;
    form->setVerticalSpacing(11);
    form->setHorizontalSpacing(12);
    // Matches the fixed 270 px width each field gets below.
    form->setColumnMinimumWidth(1, 270);
    using Title = QString (*)();
    // Pairs of a title function and a field, in display order; the captureless lambdas convert to
    // plain function pointers.
    const QList<QPair<Title, QWidget *>> rows = {
        {[] { return tr("Brain"); }, m_provider},
        {[] { return tr("Gateway model"); }, m_gatewayModel},
        {[] { return tr("Gateway URL"); }, m_gatewayURL},
        {[] { return tr("API key"); }, keyRow},
        {[] { return tr("Authentication"); }, m_authentication},
        {[] { return tr("Ollama URL"); }, m_ollamaEndpoint},
        {[] { return tr("Ollama model"); }, m_ollamaModel},
        {[] { return tr("Pet color"); }, m_petColor},
        {[] { return tr("Art style"); }, m_petStyle},
        {[] { return tr("Accessories"); }, accessories},
        {[] { return tr("Language"); }, m_language},
    };
    for (int row = 0; row < rows.size(); ++row) {
        auto *label = new QLabel(page);
        // The label keeps its title function, so each retranslation runs it again.
        m_texts.add([label, title = rows[row].first] { label->setText(title()); });
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Screen readers name each field by its label.
        QWidget *field = rows[row].second == keyRow ? m_apiKey : rows[row].second;
        // QLabel and plain QWidget default to NoFocus, so the Authentication and Accessories rows
        // get no buddy.
        if (field->focusPolicy() != Qt::NoFocus) label->setBuddy(field);
        form->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        // Every field has the same fixed width, and column 0's stretch takes the extra space, so
        // the right-aligned labels and the fields sit together at the form's right.
        rows[row].second->setFixedWidth(270);
        form->addWidget(rows[row].second, row, 1);
    }
    form->setColumnStretch(0, 1);
    return form;
}

// One check box per accessory, side by side.
QWidget *SettingsWindowView::buildAccessories(QWidget *page) {
    auto *stack = new QWidget(page);
    auto *layout = new QHBoxLayout(stack);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (PetAppearance::Accessory accessory : PetAppearance::allAccessories()) {
        auto *box = new QCheckBox(stack);
        m_texts.add([box, accessory] { box->setText(accessoryTitle(accessory)); });
        // The object name is the accessory's raw value plus "Accessory", giving each box a name of
        // its own.
        box->setObjectName(PetAppearance::rawValue(accessory) + QStringLiteral("Accessory"));
        layout->addWidget(box);
        m_accessoryButtons.insert(accessory, box);
    }
    layout->addStretch(1);
    return stack;
}

// A row per integration: name, switch, permission state and, on folders, "Choose…".
QLayout *SettingsWindowView::buildIntegrations(QWidget *page) {
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(8);
    grid->setHorizontalSpacing(14);
    // The toggle and permission members are references to this view's pointer members, so
    // assigning through a Row sets `m_notesEnabled` and the others directly.
    struct Row {
        Integration which;
        QString (*name)();
        QString objectPrefix;
        QCheckBox *&toggle;
        QLabel *&permission;
    };
    const Row rows[] = {
        {Integration::notes, [] { return Wording::pick(tr("Apple Notes"), tr("Notes")); }, QStringLiteral("notes"),
         m_notesEnabled, m_notesPermission},
        {Integration::calendar, [] { return Wording::pick(tr("Apple Calendar"), tr("Calendar")); },
         QStringLiteral("calendar"), m_calendarEnabled, m_calendarPermission},
        {Integration::music, [] { return Wording::pick(tr("Apple Music"), tr("Music")); }, QStringLiteral("music"),
         m_musicEnabled, m_musicPermission},
    };
    int row = 0;
    for (const Row &r : rows) {
        auto *name = new QLabel(page);
        name->setFont(systemFont(13));
        // Writes through the reference into the matching member, such as `m_calendarEnabled`.
        r.toggle = named(new QCheckBox(page), r.objectPrefix + QStringLiteral("Enabled"));
        m_texts.add([name, toggle = r.toggle, title = r.name] {
            name->setText(title());
            // The switch shows no text; its accessible name is the integration's title, so a
            // screen reader can name it.
            toggle->setAccessibleName(title());
        });
        r.permission = named(new QLabel(page), r.objectPrefix + QStringLiteral("Permission"));
        makeSecondary(r.permission, 11);
        grid->addWidget(name, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(r.toggle, row, 1, Qt::AlignCenter);
        grid->addWidget(r.permission, row, 2, Qt::AlignLeft | Qt::AlignVCenter);
        // On folder-based systems each row gets a "Choose…" button and a path line under it. The
        // path's extra `++row` gives rows 0, 2 and 4 with paths at 1, 3 and 5; without folders the
        // rows are 0, 1 and 2.
        if (integrationsUseFolders) {
            auto *choose = named(new QPushButton(page), r.objectPrefix + QStringLiteral("Folder"));
            choose->setAutoDefault(false);
            choose->setFont(systemFont(11));
            m_texts.add([choose, title = r.name] {
                choose->setText(tr("Choose…"));
                choose->setToolTip(tr("Choose the folder %1 uses").arg(title()));
            });
            m_folderButtons.insert(r.which, choose);
            grid->addWidget(choose, row, 3, Qt::AlignLeft | Qt::AlignVCenter);
            // The folder itself, on its own line under the row: a path's end tells the most.
            auto *folder = named(new ElidedLabel(page, Qt::ElideMiddle), r.objectPrefix + QStringLiteral("FolderPath"));
            makeSecondary(folder, 11);
            m_folderLabels.insert(r.which, folder);
            grid->addWidget(folder, ++row, 0, 1, 5);
        }
        ++row;
    }
    // The stretch column is the one after the last control (4 with the folder buttons, 3 without),
    // so the controls stay packed to the left.
    grid->setColumnStretch(integrationsUseFolders ? 4 : 3, 1);
    // Without folders the default-calendar menu is not created.
    if (!integrationsUseFolders) return grid;

    auto *box = new QVBoxLayout;
    box->setSpacing(8);
    box->addLayout(grid);
    auto *calendarRow = new QHBoxLayout;
    calendarRow->setSpacing(12);
    auto *label = new QLabel(page);
    m_texts.add([label] { label->setText(tr("New events go to")); });
    label->setFont(systemFont(13));
    m_defaultCalendar = named(new QComboBox(page), QStringLiteral("defaultCalendar"));
    // Sized from 16 characters rather than from the longest calendar name, so a long name cannot
    // widen the window.
    m_defaultCalendar->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_defaultCalendar->setMinimumContentsLength(16);
    label->setBuddy(m_defaultCalendar);
    calendarRow->addWidget(label);
    calendarRow->addWidget(m_defaultCalendar);
    calendarRow->addStretch(1);
    box->addLayout(calendarRow);
    return box;
}
