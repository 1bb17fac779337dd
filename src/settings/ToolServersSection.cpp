/*
 * Builds the settings panel that lists the tool servers known to a ToolServerManager and lets the
 * user switch servers and single tools on or off, withdraw standing permission, open the
 * configuration file and reload it. The constructor builds the fixed parts: the heading, the
 * explanation, the hidden error label and the button row. The server rows live in one container
 * widget that rebuild replaces as a whole. Manager changes and language changes both go through
 * scheduleRebuild, which queues at most one rebuild on the event loop. The manager is held through
 * a QPointer, so once it is gone the panel shows no rows and its buttons do nothing.
 */
#include "settings/ToolServersSection.h"

#include "providers/ServerWords.h"
#include "toolservers/ToolServerManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Starts from the application font, so only the size and weight differ from the rest of the
// interface.
QFont sized(int pixels, bool bold = false) {
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Small, wrapped label in the placeholder colour, used for explanations and state lines. It is
// parented, so the widget tree owns it.
QLabel *secondary(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setFont(sized(11));
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setWordWrap(true);
    return label;
}

// What a new file starts with: the layout other assistants use, with nothing in it yet.
constexpr char emptyConfiguration[] = "{\n  \"mcpServers\": {\n  }\n}\n";
} // namespace

ToolServersSection::ToolServersSection(ToolServerManager *manager, QWidget *parent)
    : QWidget(parent), m_manager(manager) {
    setObjectName(QStringLiteral("toolServers"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);

    auto *heading = new QLabel(this);
    heading->setFont(sized(13, true));
    m_layout->addWidget(heading);
    // Left empty here; the translation callback below fills it.
    QLabel *about = secondary(QString(), this);
    m_layout->addWidget(about);
    // Stays hidden until rebuild finds a configuration error or warning to show.
    m_fileError = new QLabel(this);
    m_fileError->setObjectName(QStringLiteral("toolServersFileError"));
    m_fileError->setWordWrap(true);
    m_fileError->setFont(sized(11));
    m_fileError->hide();
    m_layout->addWidget(m_fileError);

    auto *buttons = new QHBoxLayout;
    auto *open = new QPushButton(this);
    open->setObjectName(QStringLiteral("openToolServersFile"));
    auto *reload = new QPushButton(this);
    reload->setObjectName(QStringLiteral("reloadToolServers"));
    // Every fixed translatable string is set in this callback. changeEvent runs it again through
    // retranslate on a language change, so any new fixed text belongs here rather than in a
    // one-off setText.
    m_texts.add([heading, about, open, reload] {
        heading->setText(tr("Tool servers"));
        about->setText(tr("Programs you add to the tool-server file offer Dodav more tools. She asks before a "
                          "server's tool runs for the first time."));
        open->setText(tr("Open Configuration File"));
        reload->setText(tr("Reload"));
    });
    buttons->addWidget(open);
    buttons->addWidget(reload);
    buttons->addStretch(1);
    m_layout->addLayout(buttons);
    connect(open, &QPushButton::clicked, this, &ToolServersSection::openConfiguration);
    // Reload only asks the manager to reload. The rows change later, when the manager emits
    // changed.
    connect(reload, &QPushButton::clicked, this, [this] {
        if (m_manager) m_manager->reload();
    });
    // Without a manager the panel keeps its heading and buttons and never gets rows.
    if (m_manager) connect(m_manager, &ToolServerManager::changed, this, &ToolServersSection::scheduleRebuild);
    // The first rows are built synchronously, so the panel is already filled when it first
    // appears.
    rebuild();
}

// Returns an empty string for an unknown server name. A failed server also gets up to five of its
// last error lines on the lines below.
QString ToolServersSection::stateText(const ToolServerManager &manager, const QString &name) {
    const ToolServer *server = manager.server(name);
    if (!server) return {};
    switch (server->state()) {
    case ToolServer::State::off:
        return tr("Off");
    case ToolServer::State::starting:
        return tr("Starting…");
    case ToolServer::State::ready:
        return tr("Ready with %n tool(s)", nullptr, int(server->tools().size()));
    case ToolServer::State::failed: {
        QString text = tr("Failed: %1").arg(ServerWords::shown(server->failure()));
        const QStringList tail = server->errorTail();
        if (!tail.isEmpty()) text += QLatin1Char('\n') + tail.mid(std::max<qsizetype>(0, tail.size() - 5)).join(QLatin1Char('\n'));
        return text;
    }
    }
    // Reached only if the state holds a value outside the listed cases.
    return {};
}

void ToolServersSection::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) return;
    // The fixed strings update at once; the row strings are built in rebuild, so they wait for the
    // queued rebuild.
    m_texts.retranslate();
    scheduleRebuild(); // the rows' texts
}

// std::exchange sets the flag and returns its old value. A second call made before the queued
// rebuild runs is therefore dropped, and rebuild clears the flag again.
void ToolServersSection::scheduleRebuild() {
    // A switch's own signal may be what changed the list: the rows go after it returns.
    if (std::exchange(m_rebuildPending, true)) return;
    QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

// Throws away the old container with all its rows and their connections, then builds a fresh one
// from the manager's current servers, choices and errors.
void ToolServersSection::rebuild() {
    m_rebuildPending = false;
    delete m_rows; // never from inside one of its own signals: rebuilds are queued
    m_rows = new QWidget(this);
    m_rows->setObjectName(QStringLiteral("toolServerRows"));
    auto *rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    // count() - 1 places the rows just before the last item, the button row. Deleting the old
    // container removes it from the layout, so the insert position is the same on every rebuild.
    m_layout->insertWidget(m_layout->count() - 1, m_rows);
    // With no manager the new container stays empty, and the error label keeps whatever it showed
    // before.
    if (!m_manager) return;
    // This plain pointer is captured by the row lambdas. Each connection uses the manager as its
    // context object, so the connections end when the manager is destroyed.
    ToolServerManager *manager = m_manager;

    // The configuration error comes first, then each warning, each passed through
    // ServerWords::shown, one per line.
    QStringList problems;
    if (!manager->configError().isEmpty()) problems.append(ServerWords::shown(manager->configError()));
    for (const QString &warning : manager->configWarnings()) problems.append(ServerWords::shown(warning));
    m_fileError->setText(problems.join(QLatin1Char('\n')));
    m_fileError->setVisible(!problems.isEmpty());

    const ToolServerChoices choices = manager->choices();
    if (manager->servers().isEmpty())
        rows->addWidget(secondary(tr("No tool servers are configured."), m_rows));
    for (ToolServer *server : manager->servers()) {
        const QString name = server->name();
        auto *toggle = new QCheckBox(name, m_rows);
        toggle->setObjectName(QStringLiteral("toolServer:") + name);
        // A server is checked only if the file enables it and the user has not listed it in
        // serversOff. A server disabled in the file is shown unchecked and greyed out.
        toggle->setChecked(server->config().enabled && !choices.serversOff.contains(name));
        toggle->setEnabled(server->config().enabled);
        if (!server->config().enabled) toggle->setToolTip(tr("Switched off in the tool-server file."));
        // Toggling may make the manager emit changed. Because the rebuild is queued, this checkbox
        // is not deleted while its own signal is still running.
        connect(toggle, &QCheckBox::toggled, manager, [manager, name](bool on) { manager->setServerOn(name, on); });
        rows->addWidget(toggle);
        QLabel *state = secondary(stateText(*manager, name), m_rows);
        state->setObjectName(QStringLiteral("toolServerState:") + name);
        state->setTextInteractionFlags(Qt::TextSelectableByMouse);
        rows->addWidget(state);

        // The withdraw button appears when the whole server, or any one of its tools, is marked as
        // always allowed.
        if (choices.alwaysAllowed.contains(name) || !choices.alwaysAllowedTools.value(name).isEmpty()) {
            auto *withdraw = new QPushButton(tr("Ask Again Before Its Tools Run"), m_rows);
            withdraw->setObjectName(QStringLiteral("withdrawAlwaysAllow:") + name);
            connect(withdraw, &QPushButton::clicked, manager, [manager, name] { manager->withdrawAlwaysAllow(name); });
            auto *line = new QHBoxLayout;
            line->setContentsMargins(20, 0, 0, 0);
            line->addWidget(withdraw);
            line->addStretch(1);
            rows->addLayout(line);
        }
        // Each tool sits indented 20 pixels under its server, with at most 300 characters of its
        // description as the tooltip.
        for (const McpToolInfo &tool : server->tools()) {
            auto *toolToggle = new QCheckBox(tool.name, m_rows);
            toolToggle->setObjectName(QStringLiteral("toolServerTool:") + name + QLatin1Char('/') + tool.name);
            toolToggle->setToolTip(tool.description.left(300));
            toolToggle->setChecked(choices.isToolOn(name, tool.name));
            connect(toolToggle, &QCheckBox::toggled, manager,
                    [manager, name, tool = tool.name](bool on) { manager->setToolOn(name, tool, on); });
            auto *line = new QHBoxLayout;
            line->setContentsMargins(20, 0, 0, 0);
            line->addWidget(toolToggle);
            rows->addLayout(line);
        }
    }
}

// If the file is missing, it is created with its parent folders and the empty skeleton. Then the
// desktop is asked to open the path with the user's default handler.
void ToolServersSection::openConfiguration() {
    if (!m_manager) return;
    const QString path = m_manager->configPath();
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(emptyConfiguration);
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
