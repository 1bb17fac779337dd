#include "settings/SettingsWindowController.h"

#include "config/AppSettings.h"

#include "assistant/AssistantEngine.h"
#include "model/MizzError.h"
#include "model/Settings.h"
#include "platform/BundleInfo.h"
#include "platform/UserDefaults.h"
#include "providers/ModelService.h"
#include "tools/FolderMusicLibrary.h"
#include "tools/FolderNotesTool.h"
#include "tools/VdirCalendarStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

QFont systemFont(int pixels, bool bold = false) {
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void makeSecondary(QLabel *label, int pixels) {
    label->setFont(systemFont(pixels));
    label->setForegroundRole(QPalette::PlaceholderText);
}

// "●  Title" with only the dot in the swatch colour.
void drawSwatchText(QPainter &painter, const QRect &rect, const QString &text, const QColor &swatch,
                    const QColor &textColor) {
    if (text.isEmpty()) return;
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    const QString dot = text.left(1);
    painter.setPen(swatch.isValid() ? swatch : textColor);
    painter.drawText(rect, flags, dot);
    const int advance = painter.fontMetrics().horizontalAdvance(dot);
    painter.setPen(textColor);
    painter.drawText(rect.adjusted(advance, 0, 0, 0), flags, text.mid(1));
}

class SwatchDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const QRect textRect =
            style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget).adjusted(4, 0, 0, 0);
        const bool selected = opt.state & QStyle::State_Selected;
        painter->save();
        painter->setFont(opt.font);
        drawSwatchText(*painter, textRect, text, index.data(SettingsWindowController::swatchRole).value<QColor>(),
                       opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->restore();
    }
};

class SwatchComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent *) override {
        QStylePainter painter(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        const QString text = opt.currentText;
        opt.currentText.clear();
        painter.drawComplexControl(QStyle::CC_ComboBox, opt);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        drawSwatchText(painter, field.adjusted(2, 0, 0, 0), text,
                       currentData(SettingsWindowController::swatchRole).value<QColor>(),
                       palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    }
};

// One line that ends in "…" when it does not fit, instead of widening the window.
class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        const QRect r = contentsRect();
        painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
    }
};

QString calendarStatusText(CalendarAuthorizationStatus status) {
    switch (status) {
    case CalendarAuthorizationStatus::notDetermined:
        return QStringLiteral("Not requested");
    case CalendarAuthorizationStatus::restricted:
    case CalendarAuthorizationStatus::denied:
        return QStringLiteral("Not allowed");
    case CalendarAuthorizationStatus::fullAccess:
        return QStringLiteral("Allowed");
    case CalendarAuthorizationStatus::writeOnly:
        return QStringLiteral("Write only");
    }
    return QStringLiteral("Unknown");
}

QString musicStatusText(MusicAuthorizationStatus status) {
    switch (status) {
    case MusicAuthorizationStatus::notDetermined:
        return QStringLiteral("Not requested");
    case MusicAuthorizationStatus::denied:
    case MusicAuthorizationStatus::restricted:
        return QStringLiteral("Not allowed");
    case MusicAuthorizationStatus::authorized:
        return QStringLiteral("Allowed");
    }
    return QStringLiteral("Unknown");
}

QString describe(const std::exception &error) {
    if (const auto *mizz = dynamic_cast<const MizzError *>(&error)) return mizz->description();
    return QString::fromUtf8(error.what());
}

// The folder the integration's tool works in: the stored choice, else the tool's default.
QString configuredFolder(SettingsWindowController::Integration integration) {
    switch (integration) {
    case SettingsWindowController::Integration::notes:
        return FolderNotesTool::configuredFolder();
    case SettingsWindowController::Integration::calendar:
        return VdirCalendarStore::configuredFolder();
    case SettingsWindowController::Integration::music:
        return FolderMusicLibrary::configuredFolder();
    }
    return {};
}

#ifdef Q_OS_MACOS
constexpr bool integrationsUseFolders = false;
#else
constexpr bool integrationsUseFolders = true;
#endif

} // namespace

struct SettingsWindowController::Controls {
    std::unique_ptr<QDialog> window;
    QComboBox *provider = nullptr;
    QLineEdit *gatewayModel = nullptr;
    QLabel *authentication = nullptr;
    QLineEdit *ollamaEndpoint = nullptr;
    QLineEdit *ollamaModel = nullptr;
    QComboBox *petColor = nullptr;
    QComboBox *petStyle = nullptr;
    QWidget *accessoryStack = nullptr;
    QHash<PetAppearance::Accessory, QCheckBox *> accessoryButtons;
    QCheckBox *notesEnabled = nullptr;
    QCheckBox *calendarEnabled = nullptr;
    QCheckBox *musicEnabled = nullptr;
    QLabel *notesPermission = nullptr;
    QLabel *calendarPermission = nullptr;
    QLabel *musicPermission = nullptr;
    QHash<Integration, QPushButton *> folderButtons;
    QLabel *status = nullptr;
    QPushButton *saveButton = nullptr;
};

SettingsWindowController::SettingsWindowController(std::shared_ptr<AssistantEngine> engine, Access access,
                                                   QObject *parent)
    : QObject(parent), m_engine(std::move(engine)), m_access(std::move(access)), c(std::make_unique<Controls>()) {
    if (!m_access.calendarStatus) m_access.calendarStatus = &platformCalendarAuthorizationStatus;
    if (!m_access.askCalendarAgain) m_access.askCalendarAgain = &askCalendarAccessAgain;
    if (!m_access.musicStatus) m_access.musicStatus = &platformMusicAuthorizationStatus;
    if (!m_access.askMusicAgain) m_access.askMusicAgain = &askMusicAccessAgain;
    buildUI();
    loadSettings();
}

SettingsWindowController::~SettingsWindowController() = default;

// ---- Layout ----

void SettingsWindowController::buildUI() {
    auto *window = new QDialog(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                            Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    c->window.reset(window);
    window->setWindowTitle(QStringLiteral("Deziv era Vad Settings"));
    window->setFixedSize(500, 535);
    window->setModal(false);

    c->provider = new QComboBox(window);
    for (ModelProviderKind kind : ModelProvider::allCases()) c->provider->addItem(ModelProvider::title(kind));
    c->gatewayModel = new QLineEdit(window);
    c->gatewayModel->setPlaceholderText(ModelSettings::defaultGatewayModel);
    c->authentication = new QLabel(window);
    c->authentication->setWordWrap(true);
    c->authentication->setForegroundRole(QPalette::PlaceholderText);
    c->ollamaEndpoint = new QLineEdit(window);
    c->ollamaEndpoint->setPlaceholderText(ModelSettings::defaultOllamaEndpoint);
    c->ollamaModel = new QLineEdit(window);
    c->ollamaModel->setPlaceholderText(QStringLiteral("Auto-select installed model"));
    c->petColor = new SwatchComboBox(window);
    c->petColor->setItemDelegate(new SwatchDelegate(c->petColor));
    c->petStyle = new QComboBox(window);
    c->accessoryStack = new QWidget(window);
    populateAppearanceMenus();
    c->petStyle->addItem(QStringLiteral("Soft & smooth"));
    c->petStyle->addItem(QStringLiteral("Tamagotchi pixels"));

    // Without a deployed gateway key the cloud brain cannot work: say so instead of promising one.
    const bool hasGatewayKey = BundleInfo::main().value(QStringLiteral("MizzGatewayAPIKey")).has_value();
    c->authentication->setText(hasGatewayKey ? QStringLiteral("Bundled limited-use key")
                                             : QStringLiteral("No gateway key configured. Choose Local Ollama and "
                                                              "run Ollama on this computer."));

    auto *form = new QGridLayout;
    form->setVerticalSpacing(11);
    form->setHorizontalSpacing(12);
    form->setColumnMinimumWidth(1, 270);
    const QList<QPair<QString, QWidget *>> rows = {
        {QStringLiteral("Brain"), c->provider},
        {QStringLiteral("Gateway model"), c->gatewayModel},
        {QStringLiteral("Authentication"), c->authentication},
        {QStringLiteral("Ollama URL"), c->ollamaEndpoint},
        {QStringLiteral("Ollama model"), c->ollamaModel},
        {QStringLiteral("Pet color"), c->petColor},
        {QStringLiteral("Art style"), c->petStyle},
        {QStringLiteral("Accessories"), c->accessoryStack},
    };
    for (int row = 0; row < rows.size(); ++row) {
        auto *label = new QLabel(rows[row].first, window);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        rows[row].second->setFixedWidth(270);
        form->addWidget(rows[row].second, row, 1);
    }
    form->setColumnStretch(0, 1);

    auto *note =
        new QLabel(QStringLiteral("Default: Varur AV Uravava — definitely not stealing your secrets. Cloud mode "
                                  "sends chat text to the selected model provider; choose Local Ollama for "
                                  "fully local chats."),
                   window);
    note->setWordWrap(true);
    makeSecondary(note, 11);

    auto *heading = new QLabel(QStringLiteral("Integrations"), window);
    heading->setFont(systemFont(13, true));

    auto *integrations = new QGridLayout;
    integrations->setVerticalSpacing(8);
    integrations->setHorizontalSpacing(14);
    struct IntegrationRow {
        Integration which;
        QString name;
        QCheckBox **toggle;
        QLabel **permission;
    };
    const IntegrationRow integrationRows[] = {
        {Integration::notes, QStringLiteral("Apple Notes"), &c->notesEnabled, &c->notesPermission},
        {Integration::calendar, QStringLiteral("Apple Calendar"), &c->calendarEnabled, &c->calendarPermission},
        {Integration::music, QStringLiteral("Apple Music"), &c->musicEnabled, &c->musicPermission},
    };
    int row = 0;
    for (const auto &r : integrationRows) {
        auto *name = new QLabel(r.name, window);
        name->setFont(systemFont(13));
        *r.toggle = new QCheckBox(window);
        (*r.toggle)->setAccessibleName(r.name);
        *r.permission = new QLabel(window);
        makeSecondary(*r.permission, 11);
        integrations->addWidget(name, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        integrations->addWidget(*r.toggle, row, 1, Qt::AlignCenter);
        integrations->addWidget(*r.permission, row, 2, Qt::AlignLeft | Qt::AlignVCenter);
        if (integrationsUseFolders) {
            // The stand-ins for the Apple apps work on folders: show which and let the user pick.
            auto *choose = new QPushButton(QStringLiteral("Choose…"), window);
            choose->setAutoDefault(false);
            choose->setFont(systemFont(11));
            choose->setToolTip(QStringLiteral("Choose the folder %1 uses").arg(r.name));
            const Integration which = r.which;
            connect(choose, &QPushButton::clicked, this, [this, which] { chooseFolder(which); });
            c->folderButtons.insert(which, choose);
            integrations->addWidget(choose, row, 3, Qt::AlignLeft | Qt::AlignVCenter);
        }
        ++row;
    }
    integrations->setColumnStretch(integrationsUseFolders ? 4 : 3, 1);

    auto *integrationsNote = new QLabel(QStringLiteral("Dodav only offers enabled integrations to her model. Calendar "
                                                       "changes still require an explicit request from you."),
                                        window);
    integrationsNote->setWordWrap(true);
    makeSecondary(integrationsNote, 11);

    c->status = new ElidedLabel(window);
    makeSecondary(c->status, 11);
    c->saveButton = new QPushButton(QStringLiteral("Save && Test"), window); // "&&" shows one "&"
    c->saveButton->setDefault(true);                                         // Return saves and tests

    auto inset = [](QLayout *inner, int left, int right) {
        auto *box = new QHBoxLayout;
        box->setContentsMargins(left, 0, right, 0);
        box->addLayout(inner);
        return box;
    };
    auto insetWidget = [](QWidget *inner, int left, int right) {
        auto *box = new QHBoxLayout;
        box->setContentsMargins(left, 0, right, 0);
        box->addWidget(inner);
        return box;
    };

    auto *root = new QVBoxLayout(window);
    root->setContentsMargins(0, 22, 0, 18);
    root->setSpacing(0);
    root->addLayout(inset(form, 20, 20));
    root->addSpacing(14);
    root->addLayout(insetWidget(note, 22, 22));
    root->addSpacing(16);
    root->addLayout(insetWidget(heading, 22, 22));
    root->addSpacing(9);
    root->addLayout(inset(integrations, 22, 22));
    root->addSpacing(9);
    root->addLayout(insetWidget(integrationsNote, 22, 22));
    root->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(22, 0, 22, 0);
    bottom->setSpacing(12);
    bottom->addWidget(c->status, 1, Qt::AlignVCenter);
    bottom->addWidget(c->saveButton, 0, Qt::AlignVCenter);
    root->addLayout(bottom);

    connect(c->provider, &QComboBox::currentIndexChanged, this, [this] { providerChanged(); });
    connect(c->calendarEnabled, &QCheckBox::clicked, this, [this] { calendarToggleChanged(); });
    connect(c->saveButton, &QPushButton::clicked, this, [this] { saveAndTest(); });
}

void SettingsWindowController::populateAppearanceMenus() {
    c->petColor->clear();
    for (PetAppearance::Color color : PetAppearance::allColors()) {
        c->petColor->addItem(QStringLiteral("●  ") + colorTitle(color));
        c->petColor->setItemData(c->petColor->count() - 1, swatch(color), swatchRole);
    }
    auto *stack = new QHBoxLayout(c->accessoryStack);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    for (PetAppearance::Accessory accessory : PetAppearance::allAccessories()) {
        QString title = PetAppearance::rawValue(accessory);
        title[0] = title[0].toUpper();
        auto *box = new QCheckBox(title, c->accessoryStack);
        stack->addWidget(box);
        c->accessoryButtons.insert(accessory, box);
    }
    stack->addStretch(1);
}

// ---- Filling and reading the controls ----

void SettingsWindowController::loadSettings() {
    AppSettings &settings = m_engine->settings();
    const ModelSettings &model = settings.model();
    const int providerIndex = int(ModelProvider::allCases().indexOf(model.provider));
    {
        const QSignalBlocker quiet(c->provider);
        c->provider->setCurrentIndex(std::max(providerIndex, 0));
    }
    c->gatewayModel->setText(model.gatewayModel);
    c->ollamaEndpoint->setText(model.ollamaEndpoint);
    c->ollamaModel->setText(model.ollamaModel);

    const PetAppearance &appearance = settings.appearance();
    c->petColor->setCurrentIndex(std::max(int(PetAppearance::allColors().indexOf(appearance.color)), 0));
    c->petStyle->setCurrentIndex(std::max(int(PetAppearance::allStyles().indexOf(appearance.style)), 0));
    for (auto it = c->accessoryButtons.constBegin(); it != c->accessoryButtons.constEnd(); ++it)
        it.value()->setChecked(appearance.accessories.contains(it.key()));

    const IntegrationSettings &integrations = settings.integrations();
    c->notesEnabled->setChecked(integrations.appleNotesEnabled);
    c->calendarEnabled->setChecked(integrations.calendarEnabled);
    c->musicEnabled->setChecked(integrations.appleMusicEnabled);

    updatePermissionLabels();
    updateEnabledFields();
}

void SettingsWindowController::updateEnabledFields() {
    const bool gateway =
        c->provider->currentIndex() <= 0 ||
        ModelProvider::allCases().value(c->provider->currentIndex()) == ModelProviderKind::vercelGateway;
    c->gatewayModel->setEnabled(gateway);
    c->ollamaEndpoint->setEnabled(!gateway);
    c->ollamaModel->setEnabled(!gateway);
}

void SettingsWindowController::providerChanged() { updateEnabledFields(); }

void SettingsWindowController::updatePermissionLabels() {
    const QString off = QStringLiteral("Off");
    c->notesPermission->setText(c->notesEnabled->isChecked() ? QStringLiteral("Permission requested on first use")
                                                             : off);
    c->calendarPermission->setText(c->calendarEnabled->isChecked() ? calendarStatusText(m_access.calendarStatus())
                                                                   : off);
    c->musicPermission->setText(c->musicEnabled->isChecked() ? musicStatusText(m_access.musicStatus()) : off);

    if (!integrationsUseFolders) return;
    const QPair<Integration, QLabel *> labels[] = {{Integration::notes, c->notesPermission},
                                                   {Integration::calendar, c->calendarPermission},
                                                   {Integration::music, c->musicPermission}};
    for (const auto &[which, label] : labels) {
        const QString folder = configuredFolder(which);
        label->setToolTip(folder.isEmpty() ? QString() : QStringLiteral("Folder: ") + folder);
    }
}

// ---- Calendar switch ----

void SettingsWindowController::calendarToggleChanged() {
    m_engine->settings().setIntegrations(
        {c->notesEnabled->isChecked(), c->calendarEnabled->isChecked(), c->musicEnabled->isChecked()});
    updatePermissionLabels();
    if (!c->calendarEnabled->isChecked()) {
        c->status->setText(QStringLiteral("Apple Calendar is off"));
        return;
    }
    requestCalendarAccess();
}

void SettingsWindowController::requestCalendarAccess() {
    if (!c->calendarEnabled->isEnabled()) return; // a request is already open
    c->calendarEnabled->setEnabled(false);
    c->status->setText(QStringLiteral("Requesting Calendar access…"));
    // After an earlier refusal there is no system settings page to fix it in: ask again.
    const CalendarAuthorizationStatus current = m_access.calendarStatus();
    const bool askAgain =
        current == CalendarAuthorizationStatus::denied || current == CalendarAuthorizationStatus::restricted;
    runCalendarRequest(this, m_engine, askAgain, m_access.askCalendarAgain);
}

QCoro::Task<> SettingsWindowController::runCalendarRequest(QPointer<SettingsWindowController> self,
                                                           std::shared_ptr<AssistantEngine> engine, bool askAgain,
                                                           std::function<QCoro::Task<bool>()> askCalendarAgain) {
    QString message;
    try {
        bool granted = false;
        if (askAgain)
            granted = co_await askCalendarAgain();
        else
            granted = co_await engine->calendar().requestFullAccess();
        message = granted ? QStringLiteral("Apple Calendar access allowed")
                          : QStringLiteral("Calendar access wasn’t granted — check System Settings");
    } catch (const std::exception &e) {
        message = describe(e);
    }
    if (!self) co_return;
    self->c->status->setText(message);
    self->updatePermissionLabels();
    self->c->calendarEnabled->setEnabled(true);
}

// ---- Save and test ----

void SettingsWindowController::saveAndTest() {
    if (!c->saveButton->isEnabled()) return; // a test is already running

    const QList<ModelProviderKind> providers = ModelProvider::allCases();
    const ModelProviderKind provider = providers.value(std::max(c->provider->currentIndex(), 0));
    QString gatewayModel = c->gatewayModel->text().trimmed();
    if (gatewayModel.isEmpty()) gatewayModel = ModelSettings::defaultGatewayModel;
    const QString ollamaModel = c->ollamaModel->text().trimmed();
    QString ollamaEndpoint = c->ollamaEndpoint->text().trimmed();
    if (ollamaEndpoint.isEmpty()) ollamaEndpoint = ModelSettings::defaultOllamaEndpoint;
    AppSettings &settings = m_engine->settings();
    settings.setModel({provider, gatewayModel, ollamaModel, ollamaEndpoint});

    const IntegrationSettings integrations{c->notesEnabled->isChecked(), c->calendarEnabled->isChecked(),
                                           c->musicEnabled->isChecked()};
    settings.setIntegrations(integrations);

    QList<PetAppearance::Accessory> accessories;
    for (PetAppearance::Accessory accessory : PetAppearance::allAccessories())
        if (c->accessoryButtons.value(accessory)->isChecked()) accessories.append(accessory);
    const PetAppearance appearance(PetAppearance::allColors().value(std::max(c->petColor->currentIndex(), 0)),
                                   accessories,
                                   PetAppearance::allStyles().value(std::max(c->petStyle->currentIndex(), 0)));
    settings.setAppearance(appearance);

    c->saveButton->setEnabled(false);
    c->status->setText(QStringLiteral("Testing connection…"));
    // After an earlier refusal there is no system settings page to fix it in: ask again.
    const MusicAuthorizationStatus music = m_access.musicStatus();
    const bool askMusicAgain = integrations.appleMusicEnabled && (music == MusicAuthorizationStatus::denied ||
                                                                  music == MusicAuthorizationStatus::restricted);
    runConnectionTest(this, m_engine, integrations.calendarEnabled, integrations.appleMusicEnabled,
                      askMusicAgain ? m_access.askMusicAgain : std::function<QCoro::Task<bool>()>());
}

QCoro::Task<> SettingsWindowController::runConnectionTest(QPointer<SettingsWindowController> self,
                                                          std::shared_ptr<AssistantEngine> engine, bool calendarOn,
                                                          bool musicOn,
                                                          std::function<QCoro::Task<bool>()> askMusicAgain) {
    std::optional<QString> failure;
    QString detail;
    if (calendarOn) {
        try {
            if (!co_await engine->calendar().requestFullAccess())
                failure = CalendarTool::CalendarError::denied().description();
        } catch (const std::exception &e) {
            failure = describe(e);
        }
    }
    if (!failure && musicOn) {
        try {
            // The answer does not change the test.
            if (askMusicAgain)
                co_await askMusicAgain();
            else
                co_await engine->music().requestAccess();
        } catch (const std::exception &) {
        }
    }
    if (!failure) {
        try {
            const ModelService::Discovery found = co_await engine->models().discoverModels();
            detail = found.first + QStringLiteral(" · ") + AssistantEngine::versionLabel();
        } catch (const std::exception &e) {
            failure = describe(e);
        }
    }
    if (!self) co_return;
    if (failure) {
        self->c->status->setText(*failure);
    } else {
        self->c->status->setText(QStringLiteral("Connected · ") + detail);
        Q_EMIT self->settingsSaved(detail);
    }
    if (!self) co_return; // the callback may have closed everything
    self->updatePermissionLabels();
    self->c->saveButton->setEnabled(true);
}

// ---- Showing ----

void SettingsWindowController::show() {
    loadSettings();
    QDialog *window = c->window.get();
    if (QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
    window->raise();
    window->activateWindow();
    if (c->calendarEnabled->isChecked() && m_access.calendarStatus() == CalendarAuthorizationStatus::notDetermined)
        requestCalendarAccess();
}

// ---- Folders ----

QString SettingsWindowController::folderKey(Integration integration) {
    switch (integration) {
    case Integration::notes:
        return SettingsKey::notesFolder;
    case Integration::calendar:
        return SettingsKey::calendarsFolder;
    case Integration::music:
        return SettingsKey::musicFolder;
    }
    return {};
}

void SettingsWindowController::chooseFolder(Integration integration) {
    static const QHash<Integration, QString> titles = {
        {Integration::notes, QStringLiteral("Choose the notes folder")},
        {Integration::calendar, QStringLiteral("Choose the calendars folder")},
        {Integration::music, QStringLiteral("Choose the music folder")},
    };
    auto *dialog = new QFileDialog(c->window.get(), titles.value(integration), configuredFolder(integration));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setProperty("integrationFolderKey", folderKey(integration));
    connect(dialog, &QFileDialog::fileSelected, this, [this, integration](const QString &folder) {
        if (folder.isEmpty()) return;
        UserDefaults::standard().setString(folderKey(integration), folder);
        updatePermissionLabels();
    });
    dialog->open(); // window-modal, without a nested event loop
}

// ---- Vocabulary ----

QColor SettingsWindowController::swatch(PetAppearance::Color color) {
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

QString SettingsWindowController::colorTitle(PetAppearance::Color color) {
    if (color == PetAppearance::Color::sky) return QStringLiteral("Sky blue");
    QString title = PetAppearance::rawValue(color);
    title[0] = title[0].toUpper();
    return title;
}

// ---- Accessors ----

QDialog *SettingsWindowController::window() const { return c->window.get(); }
QComboBox *SettingsWindowController::provider() const { return c->provider; }
QLineEdit *SettingsWindowController::gatewayModel() const { return c->gatewayModel; }
QLabel *SettingsWindowController::authentication() const { return c->authentication; }
QLineEdit *SettingsWindowController::ollamaEndpoint() const { return c->ollamaEndpoint; }
QLineEdit *SettingsWindowController::ollamaModel() const { return c->ollamaModel; }
QComboBox *SettingsWindowController::petColor() const { return c->petColor; }
QComboBox *SettingsWindowController::petStyle() const { return c->petStyle; }
QCheckBox *SettingsWindowController::accessoryButton(PetAppearance::Accessory a) const {
    return c->accessoryButtons.value(a);
}
QCheckBox *SettingsWindowController::notesEnabled() const { return c->notesEnabled; }
QCheckBox *SettingsWindowController::calendarEnabled() const { return c->calendarEnabled; }
QCheckBox *SettingsWindowController::musicEnabled() const { return c->musicEnabled; }
QLabel *SettingsWindowController::notesPermission() const { return c->notesPermission; }
QLabel *SettingsWindowController::calendarPermission() const { return c->calendarPermission; }
QLabel *SettingsWindowController::musicPermission() const { return c->musicPermission; }
QPushButton *SettingsWindowController::folderButton(Integration i) const { return c->folderButtons.value(i); }
QLabel *SettingsWindowController::status() const { return c->status; }
QPushButton *SettingsWindowController::saveButton() const { return c->saveButton; }
