/*
 * A window listing the stored memories, with search, kind filters, an editor for the current
 * memory, forget with a timed undo, a list of related memories, and import and export. Records
 * come from the store into MemoryListModel, either all at once through reload() or one change at a
 * time through apply(). MemoryFilterModel then narrows them for the main list, and showCurrent()
 * fills the editor from that list's current row. The flags m_reloading, m_changingRows and
 * m_showingLater, and the counter m_relatedRound, keep overlapping coroutines and signals apart.
 * Every coroutine holds a QPointer to the window and checks it after each co_await, because the
 * window may be gone by then.
 */
#include "chat/MemoryWindow.h"

#include "chat/MemoryListModel.h"
#include "chat/MemoryRowDelegate.h"
#include "memory/MemoryFile.h"
#include "memory/MemoryStore.h"
#include "memory/MemoryTransfer.h"
#include "platform/Files.h"
#include "providers/ModelService.h"
#include "widgets/StatusLine.h"
#include "widgets/UniformRowView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoroFuture>
#include <QCoroSignal>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// How long the undo bar stays up after a forget; the timer's interval is this times 1000 ms.
constexpr int undoSeconds = 6;
constexpr int relatedLimit = 6; // as many as a turn retrieves
// The related search waits for 250 ms without typing: each keystroke restarts the single-shot
// timer.
constexpr int relatedDelayMs = 250;

const MemoryRecord::Kind allKinds[] = {MemoryRecord::Kind::semantic, MemoryRecord::Kind::procedural,
                                       MemoryRecord::Kind::episodic, MemoryRecord::Kind::summary};

// Used when no chooser is passed in. It opens a file dialog without blocking and yields the chosen
// path, or an empty string on cancel.
class DialogFileChooser : public MemoryFileChooser {
public:
    QCoro::Task<QString> choose(Purpose purpose, QWidget *parent) override {
        QPointer<QFileDialog> dialog = new QFileDialog(parent);
        // The dialog must outlive its finished signal so its selected files can still be read; it
        // is deleted explicitly below.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        if (purpose == Purpose::import) {
            dialog->setWindowTitle(MemoryWindow::tr("Import Memories"));
            dialog->setAcceptMode(QFileDialog::AcceptOpen);
            dialog->setFileMode(QFileDialog::ExistingFile);
            dialog->setNameFilter(MemoryWindow::tr("Memory export (*.json)"));
        } else {
            const bool json = purpose == Purpose::exportJson;
            dialog->setWindowTitle(MemoryWindow::tr("Export Memories"));
            dialog->setAcceptMode(QFileDialog::AcceptSave);
            dialog->setNameFilter(json ? MemoryWindow::tr("JSON (*.json)") : MemoryWindow::tr("Markdown (*.md)"));
            dialog->setDefaultSuffix(json ? QStringLiteral("json") : QStringLiteral("md"));
            dialog->selectFile(json ? QStringLiteral("memories.json") : QStringLiteral("memories.md"));
        }
        dialog->open();
        // open() plus co_await, rather than exec(), lets the event loop run on while the dialog is
        // up. The QPointer notices if the dialog is destroyed meanwhile, for instance with its
        // parent.
        const int result = co_await qCoro(dialog.data(), &QDialog::finished);
        if (!dialog) co_return QString();
        const QStringList files = dialog->selectedFiles();
        dialog->deleteLater();
        co_return result == QDialog::Accepted && !files.isEmpty() ? files.first() : QString();
    }
};

bool writeExport(const QString &path, const QByteArray &bytes) { return Files::writeFileAtomically(path, bytes); }

// Puts another memory's text in the editor, laid out once. setPlainText shapes the text three
// times, and a plain text block shapes each line again on every paint unless it keeps its glyphs.
void replaceText(QPlainTextEdit *editor, const QString &text) {
    QTextDocument *document = editor->document();
    // Without history: the memory shown before is not something to undo back into.
    document->setUndoRedoEnabled(false);
    // One cursor spanning the whole document, so insertText replaces the old text in a single
    // edit.
    QTextCursor all(document);
    all.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    all.insertText(text);
    document->setUndoRedoEnabled(true);
    // Caching is turned on per block, so every block of the newly inserted text needs it.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    editor->moveCursor(QTextCursor::Start);
}

} // namespace

MemoryWindow::MemoryWindow(std::shared_ptr<MemoryStore> store, std::shared_ptr<ModelService> models,
                           std::shared_ptr<MemoryFileChooser> chooser, QWidget *parent)
    : QWidget(parent, Qt::Window), m_store(std::move(store)), m_models(std::move(models)),
      m_chooser(chooser ? std::move(chooser) : std::make_shared<DialogFileChooser>()) {
    m_texts.add([this] {
        setWindowTitle(tr("Memories"));
        setAccessibleName(tr("Memories"));
    });
    buildUi();
    // Hidden, it reads everything again when shown; shown, it follows row by row.
    connect(m_store->notifier(), &MemoryStoreNotifier::changed, this, [this](const MemoryChange &change) {
        // A hidden window drops the changes it is sent; present() reloads everything when it shows
        // again.
        if (!isVisible()) return;
        // A change arriving during a reload is not applied row by row on top of rows about to be
        // replaced; reload() reads once more instead.
        if (change.everything || m_reloading) {
            reload();
            return;
        }
        // The editor is filled after the change, once, rather than on each current-row change the
        // model causes.
        changingRows([&] { m_model->apply(change); });
        showCurrentLater();
    });
}

MemoryWindow::~MemoryWindow() = default;

void MemoryWindow::buildUi() {
    m_model = new MemoryListModel(this);
    m_filter = new MemoryFilterModel(m_model, this);
    // A separate, unfiltered model: the related list shows the store's ranking as given.
    m_relatedModel = new MemoryListModel(this);

    m_search = new QLineEdit(this);
    m_texts.add([this] {
        m_search->setPlaceholderText(tr("Search memories"));
        m_search->setAccessibleName(tr("Search memories"));
    });
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, this, &MemoryWindow::queryChanged);

    auto *filters = new QHBoxLayout;
    for (MemoryRecord::Kind kind : allKinds) {
        auto *box = new QCheckBox(this);
        box->setChecked(true);
        m_texts.add([box, kind] {
            box->setText(MemoryListModel::kindLabel(kind));
            box->setAccessibleName(tr("Show %1").arg(MemoryListModel::kindLabel(kind)));
        });
        // The filter keeps a bit per kind, so each box changes only its own kind.
        connect(box, &QCheckBox::toggled, this, [this, kind](bool on) { m_filter->setKindShown(kind, on); });
        m_kindFilters[int(kind)] = box;
        filters->addWidget(box);
    }
    filters->addStretch();

    const auto makeList = [this](QAbstractItemModel *model) {
        auto *view = new UniformRowView(this);
        view->setModel(model);
        view->setItemDelegate(new MemoryRowDelegate(view));
        view->setPaintsAhead(true); // the delegate keeps each row's picture
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setTabKeyNavigation(false);
        return view;
    };
    m_list = makeList(m_filter);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // During changingRows() the current row may move several times; showCurrentLater() then
        // shows the final one.
        if (!m_changingRows) showCurrent();
    });
    m_relatedTitle = new QLabel(this);
    m_relatedList = makeList(m_relatedModel);
    m_relatedList->setMaximumHeight(120);
    m_relatedTitle->setBuddy(m_relatedList);
    m_relatedTitle->hide();
    m_relatedList->hide();
    connect(m_relatedList, &UniformRowView::activated, this, [this](const QModelIndex &index) {
        // Activating a related memory selects it in the main list, clearing the filters first if
        // they hide it.
        select(m_relatedModel->record(index.row()).id);
    });

    m_text = new QPlainTextEdit(this);
    m_text->setTabChangesFocus(true);
    m_text->setMaximumHeight(110);
    // A memory is laid out whole each time another is shown. Kerning and ligatures are the
    // costly part of that for most scripts and only cosmetic; scripts that need shaping keep it.
    QFont editorFont = m_text->font();
    editorFont.setStyleStrategy(QFont::PreferNoShaping);
    m_text->setFont(editorFont);
    m_kind = new QComboBox(this);
    // Item data holds the kind as an int; the text is set by the translation closure, so a
    // language change relabels the items.
    for (MemoryRecord::Kind kind : allKinds) m_kind->addItem(QString(), int(kind));
    m_importance = new QDoubleSpinBox(this);
    m_importance->setRange(0, 1);
    m_importance->setSingleStep(0.05);
    m_importance->setDecimals(2);
    m_dates = new StatusLine(this); // its size does not follow the dates: no new layout per memory
    m_save = new QPushButton(this);
    m_forget = new QPushButton(this);
    // The coroutines' results are dropped here: a button press has no one to report to.
    connect(m_save, &QPushButton::clicked, this, [this] { saveEdit(); });
    connect(m_forget, &QPushButton::clicked, this, [this] { forgetSelected(); });

    auto *fields = new QHBoxLayout;
    auto *kindLabel = new QLabel(this);
    kindLabel->setBuddy(m_kind);
    auto *importanceLabel = new QLabel(this);
    importanceLabel->setBuddy(m_importance);
    fields->addWidget(kindLabel);
    fields->addWidget(m_kind);
    fields->addWidget(importanceLabel);
    fields->addWidget(m_importance);
    fields->addStretch();
    fields->addWidget(m_save);
    fields->addWidget(m_forget);

    m_undoBar = new QWidget(this);
    auto *undoRow = new QHBoxLayout(m_undoBar);
    undoRow->setContentsMargins(0, 0, 0, 0);
    auto *forgottenLabel = new QLabel(m_undoBar);
    m_undo = new QPushButton(m_undoBar);
    undoRow->addWidget(forgottenLabel);
    undoRow->addWidget(m_undo);
    undoRow->addStretch();
    // Its room stays when hidden, and the status line's size does not follow its text: a forget
    // repaints those two and the list's rows, and the window's layout finds nothing to move.
    QSizePolicy undoPolicy = m_undoBar->sizePolicy();
    undoPolicy.setRetainSizeWhenHidden(true);
    m_undoBar->setSizePolicy(undoPolicy);
    m_undoBar->hide();
    connect(m_undo, &QPushButton::clicked, this, [this] { undoForget(); });
    m_undoTimer = new QTimer(this);
    m_undoTimer->setSingleShot(true);
    m_undoTimer->setInterval(undoSeconds * 1000);
    // When the undo offer expires, the forgotten records are let go, and undoForget() then finds
    // nothing.
    connect(m_undoTimer, &QTimer::timeout, this, [this] {
        m_forgotten.clear();
        m_undoBar->hide();
    });
    m_relatedTimer = new QTimer(this);
    m_relatedTimer->setSingleShot(true);
    m_relatedTimer->setInterval(relatedDelayMs);
    // The text is read when the timer fires, so it is the query after the last keystroke.
    connect(m_relatedTimer, &QTimer::timeout, this, [this] { findRelated(m_search->text().trimmed()); });

    auto *exportJsonButton = new QPushButton(this);
    auto *exportMarkdownButton = new QPushButton(this);
    auto *importButton = new QPushButton(this);
    auto *closeButton = new QPushButton(this);
    connect(exportJsonButton, &QPushButton::clicked, this,
            [this] { chooseAndRun(int(MemoryFileChooser::Purpose::exportJson)); });
    connect(exportMarkdownButton, &QPushButton::clicked, this,
            [this] { chooseAndRun(int(MemoryFileChooser::Purpose::exportMarkdown)); });
    connect(importButton, &QPushButton::clicked, this,
            [this] { chooseAndRun(int(MemoryFileChooser::Purpose::import)); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(exportJsonButton);
    bottom->addWidget(exportMarkdownButton);
    bottom->addWidget(importButton);
    bottom->addStretch();
    bottom->addWidget(closeButton);

    m_status = new StatusLine(this);
    m_texts.add([=, this] {
        m_list->setAccessibleName(tr("Memories"));
        m_relatedTitle->setText(tr("Related: what Dodav would recall"));
        m_relatedList->setAccessibleName(tr("Related memories"));
        m_text->setAccessibleName(tr("Memory text"));
        m_kind->setAccessibleName(tr("Kind"));
        for (int i = 0; i < m_kind->count(); ++i)
            m_kind->setItemText(i, MemoryListModel::kindLabel(MemoryRecord::Kind(m_kind->itemData(i).toInt())));
        m_importance->setAccessibleName(tr("Importance"));
        m_save->setText(tr("Save Changes"));
        m_forget->setText(tr("Forget"));
        m_forget->setAccessibleDescription(tr("Forgets the selected memories"));
        kindLabel->setText(tr("Kind:"));
        importanceLabel->setText(tr("Importance:"));
        forgottenLabel->setText(tr("Forgotten ·"));
        m_undo->setText(tr("Undo"));
        m_undo->setAccessibleName(tr("Undo forget"));
        exportJsonButton->setText(tr("Export JSON…"));
        exportMarkdownButton->setText(tr("Export Markdown…"));
        importButton->setText(tr("Import…"));
        closeButton->setText(tr("Close"));
        m_status->setAccessibleName(tr("Status"));
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_search);
    layout->addLayout(filters);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_relatedTitle);
    layout->addWidget(m_relatedList);
    layout->addLayout(fields);
    layout->addWidget(m_text);
    layout->addWidget(m_dates);
    layout->addWidget(m_undoBar);
    layout->addWidget(m_status);
    layout->addLayout(bottom);
    resize(560, 620);

    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });
    // WidgetShortcut: Delete forgets only while the list has focus, so Delete in the search field
    // or the editor still edits text.
    auto *forget = new QShortcut(QKeySequence::Delete, m_list, nullptr, nullptr, Qt::WidgetShortcut);
    connect(forget, &QShortcut::activated, this, [this] { forgetSelected(); });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Nothing is current yet, so this disables the editor's fields and empties it.
    showCurrent();
}

void MemoryWindow::present() {
    show();
    raise();
    activateWindow();
    // Reloads after show(), because the change handler drops changes while the window is hidden.
    reload();
}

QCoro::Task<> MemoryWindow::reload() {
    // One read at a time; changes meanwhile ask for one more.
    if (m_reloading) {
        m_reloadAgain = true;
        co_return;
    }
    QPointer<MemoryWindow> self(this);
    // A copy of the store pointer keeps the store alive across the co_await even if the window
    // goes.
    const std::shared_ptr<MemoryStore> store = m_store;
    m_reloading = true;
    do {
        m_reloadAgain = false;
        QList<MemoryRecord> records = co_await store->records();
        if (!self) co_return;
        const QList<QUuid> selected = selectedIds();
        const QUuid current = m_shownId;
        // False means the rows were updated in place and the views kept their selection, so only
        // the editor needs refreshing; continue goes straight to the loop's condition.
        if (!m_model->setRecords(std::move(records))) {
            showCurrent();
            continue;
        }
        // Replaced rows: the selection follows the memories.
        QItemSelection selection;
        for (const QUuid &id : selected) {
            // A memory that is gone or filtered out maps to an invalid index and is left out of
            // the new selection.
            const QModelIndex index = m_filter->mapFromSource(m_model->index(m_model->rowOf(id)));
            if (index.isValid()) selection.select(index, index);
        }
        const QModelIndex currentIndex = m_filter->mapFromSource(m_model->index(m_model->rowOf(current)));
        // NoUpdate moves the current index without touching the selection, which the next line
        // replaces whole.
        m_list->selectionModel()->setCurrentIndex(currentIndex, QItemSelectionModel::NoUpdate);
        m_list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        showCurrent();
    } while (m_reloadAgain);
    m_reloading = false;
    Q_EMIT reloaded();
}

QList<int> MemoryWindow::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex &index : m_list->selectionModel()->selectedIndexes())
        rows.append(m_filter->mapToSource(index).row());
    return rows;
}

QList<QUuid> MemoryWindow::selectedIds() const {
    QList<QUuid> ids;
    for (int row : selectedRows()) ids.append(m_model->record(row).id);
    return ids;
}

void MemoryWindow::select(const QUuid &id) {
    const int row = m_model->rowOf(id);
    if (row < 0) return;
    QModelIndex index = m_filter->mapFromSource(m_model->index(row));
    // Hidden by the filters: clearing the search and showing every kind lets every row through, so
    // mapping again finds it.
    if (!index.isValid()) {
        m_search->clear();
        for (QCheckBox *box : m_kindFilters) box->setChecked(true);
        index = m_filter->mapFromSource(m_model->index(row));
    }
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(index);
}

void MemoryWindow::showCurrent() {
    const QModelIndex index = m_filter->mapToSource(m_list->currentIndex());
    const bool any = index.isValid();
    for (QWidget *w : {static_cast<QWidget *>(m_text), static_cast<QWidget *>(m_kind),
                       static_cast<QWidget *>(m_importance), static_cast<QWidget *>(m_save)})
        w->setEnabled(any);
    // Forget also works on a selection with no current row.
    m_forget->setEnabled(any || !selectedIds().isEmpty());
    if (!any) {
        m_shownId = QUuid();
        m_text->clear();
        m_dates->clear();
        return;
    }
    const MemoryRecord &r = m_model->record(index.row());
    // A change keeps what the user is typing into the same memory; an unchanged text is not set
    // again (laying it out again costs).
    const bool sameRecord = r.id == m_shownId;
    // Unsaved typing into the memory already shown is kept; the fields are rewritten only for
    // another memory, or when nothing there was edited.
    if (!sameRecord || !m_text->document()->isModified()) {
        if (!sameRecord || m_text->toPlainText() != r.text) {
            replaceText(m_text, r.text);
            m_text->document()->setModified(false);
        }
        m_kind->setCurrentIndex(m_kind->findData(int(r.kind)));
        m_importance->setValue(r.importance);
    }
    m_shownId = r.id;
    const QLocale locale;
    // The dates are refreshed on every call, since a change may have touched when the memory was
    // last used.
    m_dates->setText(tr("Made %1 · last used %2")
                         .arg(locale.toString(r.createdAt.toLocalTime(), QLocale::ShortFormat),
                              locale.toString(r.lastAccessedAt.toLocalTime(), QLocale::ShortFormat)));
}

void MemoryWindow::changingRows(const std::function<void()> &change) {
    // A removed current row makes the row above it current first; the editor shows what is
    // current once the change is done, rather than laying out a text it is about to replace.
    // The callers show the current memory after it.
    const QScopedValueRollback quiet(m_changingRows, true);
    change();
}

void MemoryWindow::setStatus(std::function<QString()> render) {
    m_statusRender = std::move(render);
    // The render function is kept so that a language change can build the text again in the new
    // language.
    m_status->setText(m_statusRender());
}

void MemoryWindow::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) return;
    m_texts.retranslate();
    showCurrent();
    // setStatus() stores the moved function again, so it survives this call.
    if (m_statusRender) setStatus(std::move(m_statusRender));
}

void MemoryWindow::queryChanged() {
    m_filter->setQuery(m_search->text());
    // Bumping the round makes any findRelated() still waiting drop its result.
    ++m_relatedRound;
    if (!m_models || m_search->text().trimmed().isEmpty()) {
        m_relatedTimer->stop();
        m_relatedTitle->hide();
        m_relatedList->hide();
        m_relatedModel->setRecords({}, false);
        return;
    }
    m_relatedTimer->start();
}

QCoro::Task<> MemoryWindow::findRelated(QString query) {
    QPointer<MemoryWindow> self(this);
    const quint64 round = m_relatedRound;
    const std::shared_ptr<MemoryStore> store = m_store;
    // The round is checked after each await: a query typed meanwhile makes these results stale.
    const std::optional<Embedding> vector = co_await m_models->embed(query);
    if (!self || round != m_relatedRound) co_return;
    QList<MemoryRecord> related = co_await store->peek(query, vector, relatedLimit);
    if (!self || round != m_relatedRound) co_return;
    m_relatedModel->setRecords(std::move(related), false);
    m_relatedTitle->show();
    m_relatedList->show();
    Q_EMIT relatedShown();
}

QCoro::Task<> MemoryWindow::forgetSelected() {
    // The source rows the memories were seen at, handed to removeIds() as hints it checks before
    // use.
    QList<int> seenAt = selectedRows();
    // With nothing selected, Forget acts on the current row alone.
    if (seenAt.isEmpty() && m_list->currentIndex().isValid())
        seenAt.append(m_filter->mapToSource(m_list->currentIndex()).row());
    QList<QUuid> ids;
    for (int row : std::as_const(seenAt)) ids.append(m_model->record(row).id);
    if (ids.isEmpty()) co_return;
    QPointer<MemoryWindow> self(this);
    // The row after the last forgotten one takes the focus, so Delete can go on.
    const int nextRow = m_list->currentIndex().row();
    QList<MemoryRecord> removed = co_await m_store->remove(ids);
    // An empty result means the store removed nothing, so there is nothing to undo or to drop.
    if (!self || removed.isEmpty()) co_return;
    m_forgotten = std::move(removed);
    m_undoBar->show();
    m_undoTimer->start();
    const int count = int(m_forgotten.size());
    // The count is captured by value, so the message can be rebuilt after a language change.
    setStatus([count] { return count == 1 ? tr("1 memory forgotten.") : tr("%1 memories forgotten.").arg(count); });
    // The list drops the rows now, where the selection had them; the change signal that follows
    // has nothing left to look for.
    changingRows([&] {
        m_model->removeIds(QSet<QUuid>(ids.cbegin(), ids.cend()), seenAt);
        const int rows = m_filter->rowCount();
        if (rows > 0) {
            const QModelIndex next = m_filter->index(std::clamp(nextRow, 0, rows - 1), 0);
            m_list->selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
        }
    });
    // The forget ran inside changingRows(), so the editor is filled here, once the list has
    // repainted.
    showCurrentLater();
}

void MemoryWindow::showCurrentLater() {
    // Only one show is pending at a time; calls made while one is waiting join it.
    if (std::exchange(m_showingLater, true)) return;
    // Posted from a posted call, it runs in the event loop's pass after the one that repaints the
    // list (repaints are posted behind calls).
    QMetaObject::invokeMethod(this, [this] {
        QMetaObject::invokeMethod(this, [this] {
            m_showingLater = false;
            showCurrent();
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

QCoro::Task<> MemoryWindow::undoForget() {
    if (m_forgotten.isEmpty()) co_return;
    QPointer<MemoryWindow> self(this);
    // The records are taken out before the await, so a second click during the restore finds none
    // and returns.
    const QList<MemoryRecord> back = std::exchange(m_forgotten, {});
    m_undoTimer->stop();
    m_undoBar->hide();
    co_await m_store->restore(back);
    if (!self) co_return;
    setStatus([] { return tr("Brought back."); });
    // The rows come back now, so that they can be selected; the change signal finds them there.
    MemoryChange change;
    change.changed = back;
    m_model->apply(change);
    // back is not empty: m_forgotten was checked on entry and moved into it.
    select(back.first().id);
}

QCoro::Task<bool> MemoryWindow::saveEdit() {
    if (m_shownId.isNull()) co_return false;
    // The memory may have been forgotten since it was shown; then there is nothing to update.
    const int row = m_model->rowOf(m_shownId);
    if (row < 0) co_return false;
    QPointer<MemoryWindow> self(this);
    MemoryRecord record = m_model->record(row);
    // The saved text is trimmed, so newText also counts a change of surrounding whitespace only.
    const QString text = m_text->toPlainText().trimmed();
    const bool newText = text != record.text;
    record.text = text;
    record.kind = MemoryRecord::Kind(m_kind->currentData().toInt());
    record.importance = m_importance->value();
    // The old vector describes the old text; until a new one comes, keywords find it.
    if (newText) record.embedding.reset();
    const bool saved = co_await m_store->update(record);
    // The store's answer is returned even if the window is gone.
    if (!self) co_return saved;
    if (!saved) {
        setStatus([] { return tr("That memory could not be saved: it is gone, or its text is too short."); });
        co_return false;
    }
    // Once saved, the editor's text no longer counts as the user's typing, so later changes may
    // rewrite it.
    m_text->document()->setModified(false);
    setStatus([] { return tr("Saved."); });
    // Not awaited: the new vector is computed in the background while the window goes on.
    if (newText && m_models) embedAgain({record.id});
    co_return true;
}

QCoro::Task<> MemoryWindow::embedAgain(QList<QUuid> ids) {
    QPointer<MemoryWindow> self(this);
    const std::shared_ptr<MemoryStore> store = m_store;
    const std::shared_ptr<ModelService> models = m_models;
    // Counts the memories waiting for a vector; the matching decrement runs only while the window
    // still exists.
    m_pendingEmbeddings += int(ids.size());
    // The records are read afresh, so any memory that already has a vector again, or no longer
    // exists, is skipped.
    const QList<MemoryRecord> records = co_await store->records();
    for (const MemoryRecord &r : records) {
        if (!ids.contains(r.id) || r.embedding) continue;
        const std::optional<Embedding> vector = co_await models->embed(r.text);
        // Only the text it was computed for gets it: an edit meanwhile wins.
        if (vector) co_await store->setEmbedding(r.id, r.text, *vector);
    }
    if (self) m_pendingEmbeddings -= int(ids.size());
}

QCoro::Task<> MemoryWindow::chooseAndRun(int purposeValue) {
    QPointer<MemoryWindow> self(this);
    // The purpose comes as an int and is turned back into the enum here.
    const auto purpose = MemoryFileChooser::Purpose(purposeValue);
    const QString path = co_await m_chooser->choose(purpose, this);
    if (!self || path.isEmpty()) co_return;
    switch (purpose) {
    case MemoryFileChooser::Purpose::exportJson:
        co_await exportJson(path);
        break;
    case MemoryFileChooser::Purpose::exportMarkdown:
        co_await exportMarkdown(path);
        break;
    case MemoryFileChooser::Purpose::import:
        co_await importFile(path);
        break;
    }
}

QCoro::Task<bool> MemoryWindow::exportJson(QString path) {
    QPointer<MemoryWindow> self(this);
    const QList<MemoryRecord> records = co_await m_store->records();
    // Named: GCC 12 destroys some temporaries of a co_await expression twice.
    QFuture<bool> writing = QtConcurrent::run([path, records] { return writeExport(path, MemoryFile::encode(records)); });
    // The file is written on a thread pool thread; the closure has its own copies of the path and
    // the records.
    const bool written = co_await writing;
    if (!self) co_return written;
    setStatus([written, count = int(records.size())] {
        // %n picks the plural form for count.
        return written ? tr("Exported %n memories.", nullptr, count) : tr("The export could not be written.");
    });
    co_return written;
}

QCoro::Task<bool> MemoryWindow::exportMarkdown(QString path) {
    QPointer<MemoryWindow> self(this);
    const QList<MemoryRecord> records = co_await m_store->records();
    QFuture<bool> writing =
        QtConcurrent::run([path, records] { return writeExport(path, MemoryTransfer::markdown(records)); });
    const bool written = co_await writing;
    if (!self) co_return written;
    setStatus([written, count = int(records.size())] {
        return written ? tr("Exported %n memories.", nullptr, count) : tr("The export could not be written.");
    });
    co_return written;
}

QCoro::Task<bool> MemoryWindow::importFile(QString path) {
    QPointer<MemoryWindow> self(this);
    const std::shared_ptr<MemoryStore> store = m_store;
    // The file is read and parsed off the GUI thread.
    QFuture<MemoryTransfer::ImportFile> reading = QtConcurrent::run([path] { return MemoryTransfer::readImport(path); });
    MemoryTransfer::ImportFile file = co_await reading;
    if (!self) co_return false;
    // No records means the read failed; the status shows the error MemoryTransfer gives.
    if (!file.records) {
        setStatus([error = file.error] { return MemoryTransfer::shownError(error); });
        co_return false;
    }
    const QList<MemoryRecord> mine = co_await store->records();
    // The width commonWidth() finds among the stored records goes with the imported records to
    // merge().
    const std::optional<qsizetype> width = MemoryTransfer::commonWidth(mine);
    const MemoryMergeReport report = co_await store->merge(std::move(*file.records), width);
    // The merge has already happened, so the import counts as done even if the window is gone.
    if (!self) co_return true;
    setStatus([added = report.added, replaced = report.replaced, skipped = report.skipped] {
        return tr("Imported %1 new and %2 updated memories; %3 already here.").arg(added).arg(replaced).arg(skipped);
    });
    // Only the memories the merge reports as needing a vector are embedded, in the background.
    if (m_models && !report.needEmbedding.isEmpty()) embedAgain(report.needEmbedding);
    co_return true;
}
