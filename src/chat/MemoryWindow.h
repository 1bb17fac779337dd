#pragma once

#include "memory/MemoryRecord.h"
#include "widgets/Retranslator.h"

#include <QCoroTask>
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <memory>

class MemoryFilterModel;
class MemoryListModel;
class MemoryStore;
class ModelService;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWidget;
class UniformRowView;

// Where export and import files are chosen. Tests hand paths in directly.
class MemoryFileChooser {
public:
    enum class Purpose { exportJson, exportMarkdown, import };
    virtual ~MemoryFileChooser() = default;
    // Empty when the user cancelled.
    virtual QCoro::Task<QString> choose(Purpose purpose, QWidget *parent) = 0;
};

// The memory window: every memory, newest first, filtered by kind and by the words typed;
// the selected one can be corrected or forgotten (with a few seconds to undo), and the whole
// memory exported or an export merged in. Every change goes through the store.
class MemoryWindow : public QWidget {
    Q_OBJECT
public:
    // `models` null: no model, so no "Related" section and no new vectors for edited texts.
    // `chooser` null: file dialogs.
    MemoryWindow(std::shared_ptr<MemoryStore> store, std::shared_ptr<ModelService> models,
                 std::shared_ptr<MemoryFileChooser> chooser = nullptr, QWidget *parent = nullptr);
    ~MemoryWindow() override;

    // Shows the window and reads the memories in.
    void present();
    QCoro::Task<> reload();

    // The selected memories go; Undo brings them back for a few seconds.
    QCoro::Task<> forgetSelected();
    QCoro::Task<> undoForget();
    // Saves the editor's text, kind and importance into the selected memory.
    QCoro::Task<bool> saveEdit();
    QCoro::Task<bool> exportJson(QString path);
    QCoro::Task<bool> exportMarkdown(QString path);
    QCoro::Task<bool> importFile(QString path);

    MemoryListModel *listModel() const { return m_model; }
    MemoryFilterModel *filterModel() const { return m_filter; }
    MemoryListModel *relatedModel() const { return m_relatedModel; }
    QLineEdit *searchField() const { return m_search; }
    UniformRowView *list() const { return m_list; }
    UniformRowView *relatedList() const { return m_relatedList; }
    QCheckBox *kindFilter(MemoryRecord::Kind kind) const { return m_kindFilters[int(kind)]; }
    QPlainTextEdit *textEditor() const { return m_text; }
    QComboBox *kindEditor() const { return m_kind; }
    QDoubleSpinBox *importanceEditor() const { return m_importance; }
    QPushButton *undoButton() const { return m_undo; }
    QLabel *statusLabel() const { return m_status; }
    // Selects the memory with this id (clearing the search if it hides it).
    void select(const QUuid &id);
    // Memories whose new vector is still being computed.
    int pendingEmbeddings() const { return m_pendingEmbeddings; }

Q_SIGNALS:
    void reloaded();
    void relatedShown();

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildUi();
    void showCurrent();
    // The editor after the list: the user sees the list change first, the main thread reads input
    // between the two, and forgets faster than that lay out only the memory left current.
    void showCurrentLater();
    // Runs a change to the list's rows; the editor follows the current row after it.
    void changingRows(const std::function<void()> &change);
    // The status line as `render` writes it now, and again when the language changes.
    void setStatus(std::function<QString()> render);
    void queryChanged();
    QCoro::Task<> findRelated(QString query);
    QCoro::Task<> embedAgain(QList<QUuid> ids);
    QCoro::Task<> chooseAndRun(int purpose);
    QList<int> selectedRows() const; // in the list model
    QList<QUuid> selectedIds() const;

    std::shared_ptr<MemoryStore> m_store;
    std::shared_ptr<ModelService> m_models;
    std::shared_ptr<MemoryFileChooser> m_chooser;

    MemoryListModel *m_model = nullptr;
    MemoryFilterModel *m_filter = nullptr;
    MemoryListModel *m_relatedModel = nullptr;
    QLineEdit *m_search = nullptr;
    QCheckBox *m_kindFilters[4] = {};
    UniformRowView *m_list = nullptr;
    QLabel *m_relatedTitle = nullptr;
    UniformRowView *m_relatedList = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QComboBox *m_kind = nullptr;
    QDoubleSpinBox *m_importance = nullptr;
    QLabel *m_dates = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_forget = nullptr;
    QWidget *m_undoBar = nullptr;
    QPushButton *m_undo = nullptr;
    QLabel *m_status = nullptr;
    std::function<QString()> m_statusRender;
    Retranslator m_texts;
    QTimer *m_undoTimer = nullptr;
    QTimer *m_relatedTimer = nullptr;

    QUuid m_shownId;                  // the memory in the editor
    QList<MemoryRecord> m_forgotten; // what Undo puts back
    quint64 m_relatedRound = 0;      // a newer query makes older answers stale
    int m_pendingEmbeddings = 0;
    bool m_reloadAgain = false;
    bool m_reloading = false;
    bool m_changingRows = false;
    bool m_showingLater = false;
};
