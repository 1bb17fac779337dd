#pragma once

#include "widgets/Retranslator.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class ToolServerManager;

// The settings window's "Tool servers" rows: each server of the tool-server file with its
// state, a switch, its tools with a switch each and a way to withdraw "Always Allow"; a
// malformed file's fault; "Open Configuration File" and "Reload".
class ToolServersSection : public QWidget {
    Q_OBJECT
public:
    explicit ToolServersSection(ToolServerManager *manager, QWidget *parent = nullptr);

    // The line under a server's name.
    static QString stateText(const ToolServerManager &manager, const QString &server);

protected:
    void changeEvent(QEvent *event) override;

private:
    void scheduleRebuild();
    void rebuild();
    void openConfiguration();

    QPointer<ToolServerManager> m_manager;
    QLabel *m_fileError = nullptr;
    QWidget *m_rows = nullptr;
    QVBoxLayout *m_layout = nullptr;
    bool m_rebuildPending = false;
    Retranslator m_texts;
};
