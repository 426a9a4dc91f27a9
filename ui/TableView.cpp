/*
 * Backs a QML list with a model whose only storage is one cell pointer per row, null until the
 * view first asks for that row. cellForRow fills a row through the data source. During a fill,
 * dequeueReusableCell returns the row's existing cell of the same identifier or builds one from
 * the registered factory, and fill discards a built cell that the source did not return. Reloads
 * refill rows already made, swap in a new delegate when the source returns a different cell, and
 * signal removals and insertions when the row count changes.
 */
#include "TableView.h"

#include "TableViewCell.h"
#include "UiLogging.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <algorithm>

TableModel::TableModel(TableView &table) : QAbstractListModel(&table), m_table(table)
{
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_cells.size());
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    switch (role) {
    case CellRole:
        // Reading this role is what builds a row's cell the first time.
        return QVariant::fromValue<QObject *>(m_table.cellForRow(row));
    case ReuseIdentifierRole: {
        TableViewCell *cell = m_table.cellForRow(row);
        return cell ? cell->reuseIdentifier() : QString();
    }
    case SwipeActionsRole:
        return m_table.swipeActionsData(row);
    case TableRole:
        return QVariant::fromValue<QObject *>(&m_table);
    default:
        return {};
    }
}

QHash<int, QByteArray> TableModel::roleNames() const
{
    return {{CellRole, "cell"}, {ReuseIdentifierRole, "reuseIdentifier"}, {SwipeActionsRole, "swipeActions"}, {TableRole, "table"}};
}

TableView::TableView(const QString &name, QObject *parent) : View(name, parent), m_model(new TableModel(*this))
{
}

TableView::~TableView() = default;

TableViewCell *TableView::dequeueReusableCell(const QString &identifier, int row)
{
    // Reuse needs the same row, the same identifier and a cell not yet discarded; any other case
    // builds a new cell.
    TableViewCell *existing = row >= 0 && row < numberOfRows() ? m_model->m_cells.at(row) : nullptr;
    if (existing && existing->reuseIdentifier() == identifier && !existing->isDiscarded())
        return existing;
    const auto factory = m_factories.constFind(identifier);
    if (factory == m_factories.cend()) {
        qCCritical(lcUi).noquote() << "No cell registered for" << identifier << "in" << objectName();
        // An unknown identifier yields nullptr, which cellForRow then stores for the row.
        return nullptr;
    }
    TableViewCell *cell = (*factory)(identifier, this);
    cell->awakeFromNib();
    // Only a cell built for the row being filled is remembered, so fill can discard it if the
    // source hands back a different one.
    if (row == m_filling)
        m_made = cell;
    return cell;
}

TableViewCell *TableView::fill(int row)
{
    if (!m_source)
        return nullptr;
    m_filling = row;
    m_made = nullptr;
    // m_filling and m_made hold values only for the length of this call, so dequeues outside a
    // fill are not tracked.
    TableViewCell *cell = m_source->cellForRow(this, row);
    // A cell made for this row that the screen did not hand back is not used.
    if (m_made && m_made != cell)
        m_made->discard();
    m_filling = -1;
    m_made = nullptr;
    return cell;
}

TableViewCell *TableView::cellForRow(int row)
{
    if (row < 0 || row >= numberOfRows())
        return nullptr;
    // A stored cell is returned as is; an empty slot, including one whose fill gave nullptr, is
    // filled again.
    if (TableViewCell *cell = m_model->m_cells.at(row))
        return cell;
    TableViewCell *cell = fill(row);
    m_model->m_cells[row] = cell;
    return cell;
}

void TableView::replaceCell(int row, TableViewCell *cell)
{
    // Another kind of row: the view makes a new delegate for it.
    TableViewCell *old = m_model->m_cells.at(row);
    m_model->beginRemoveRows({}, row, row);
    m_model->m_cells.removeAt(row);
    m_model->endRemoveRows();
    // The old cell is discarded only after the model has reported the row removed.
    if (old)
        old->discard();
    m_model->beginInsertRows({}, row, row);
    m_model->m_cells.insert(row, cell);
    m_model->endInsertRows();
}

void TableView::reloadData()
{
    // A negative count from the source is treated as zero. Example: had 5, wanted 3, so rows 3 and
    // 4 are removed and discarded, and rows 0 to 2 are refilled where already made.
    const int wanted = m_source ? std::max(0, m_source->numberOfRows(this)) : 0;
    const int had = numberOfRows();
    const int kept = std::min(wanted, had);
    if (wanted < had) {
        m_model->beginRemoveRows({}, wanted, had - 1);
        const QList<TableViewCell *> gone = m_model->m_cells.mid(wanted);
        m_model->m_cells.resize(wanted);
        m_model->endRemoveRows();
        for (TableViewCell *cell : gone) {
            if (cell)
                cell->discard();
        }
    }
    // Rows made before are filled again in place; the others wait until asked for.
    QList<QPair<int, TableViewCell *>> replaced;
    for (int row = 0; row < kept; ++row) {
        TableViewCell *old = m_model->m_cells.at(row);
        // Never-filled rows are skipped and get filled when the view first asks.
        if (!old)
            continue;
        TableViewCell *cell = fill(row);
        if (cell != old)
            replaced.append({row, cell});
    }
    // Replacements are collected first and applied once every kept row has been refilled.
    for (const auto &[row, cell] : std::as_const(replaced))
        replaceCell(row, cell);
    if (kept > 0)
        emit m_model->dataChanged(m_model->index(0), m_model->index(kept - 1), {TableModel::SwipeActionsRole});
    // Example: had 3, wanted 5, so two empty slots are appended at rows 3 and 4 and filled when
    // asked for.
    if (wanted > had) {
        m_model->beginInsertRows({}, had, wanted - 1);
        m_model->m_cells.resize(wanted, nullptr);
        m_model->endInsertRows();
    }
    emit reloaded();
}

void TableView::reloadRows(const QList<int> &rows)
{
    for (int row : rows) {
        if (row < 0 || row >= numberOfRows())
            continue;
        TableViewCell *old = m_model->m_cells.at(row);
        if (!old)
            continue; // filled when first asked for
        TableViewCell *cell = fill(row);
        if (cell != old)
            replaceCell(row, cell);
        else
            emit m_model->dataChanged(m_model->index(row), m_model->index(row), {TableModel::SwipeActionsRole});
    }
}

void TableView::insertRows(const QList<int> &rows)
{
    QList<int> sorted = rows;
    // Ascending order makes each index refer to the list as it grows. Inserting rows 1 and 3 into
    // 3 rows adds row 1 first, leaving 4 rows, so index 3 is then in range. An index equal to the
    // count appends.
    std::sort(sorted.begin(), sorted.end());
    for (int row : std::as_const(sorted)) {
        if (row < 0 || row > numberOfRows())
            continue;
        m_model->beginInsertRows({}, row, row);
        m_model->m_cells.insert(row, nullptr);
        m_model->endInsertRows();
    }
}

void TableView::deleteRows(const QList<int> &rows)
{
    QList<int> sorted = rows;
    // Descending order keeps the remaining indexes valid. Deleting rows 1 and 3 from 5 removes 3
    // first, so 1 still names the same row.
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (int row : std::as_const(sorted)) {
        if (row < 0 || row >= numberOfRows())
            continue;
        m_model->beginRemoveRows({}, row, row);
        TableViewCell *cell = m_model->m_cells.takeAt(row);
        m_model->endRemoveRows();
        // Never-filled rows hold nullptr and need no discard.
        if (cell)
            cell->discard();
    }
}

QList<SwipeAction> TableView::swipeActions(int row) const
{
    if (!m_source || row < 0 || row >= numberOfRows())
        return {};
    // The source's method takes a non-const table, hence the cast.
    return m_source->trailingSwipeActions(const_cast<TableView *>(this), row);
}

QStringList TableView::swipeActionTitles(int row) const
{
    QStringList titles;
    for (const SwipeAction &a : swipeActions(row))
        titles << a.title;
    return titles;
}

QVariantList TableView::swipeActionsData(int row) const
{
    QVariantList out;
    for (const SwipeAction &a : swipeActions(row)) {
        const bool destructive = a.style == SwipeAction::Style::Destructive;
        // A colour set on the action wins; otherwise destructive actions get one default and all
        // others another.
        const QColor background = a.backgroundColor.isValid() ? a.backgroundColor
                                  : destructive               ? QColor(0xff, 0x3b, 0x30)
                                                              : QColor(0xc7, 0xc7, 0xcc);
        // Each action becomes a plain map QML reads by key, with the style flattened to
        // "destructive" or "normal".
        out.append(QVariantMap{{QStringLiteral("title"), a.title},
                               {QStringLiteral("style"), destructive ? QStringLiteral("destructive") : QStringLiteral("normal")},
                               {QStringLiteral("image"), a.image},
                               {QStringLiteral("imageWidth"), a.imageSize.width()},
                               {QStringLiteral("imageHeight"), a.imageSize.height()},
                               {QStringLiteral("backgroundColor"), background}});
    }
    return out;
}

bool TableView::selectRow(int row)
{
    // A hidden or non-interactive table ignores the tap, as outlet taps do.
    if (row < 0 || row >= numberOfRows() || isHidden() || !isUserInteractionEnabled())
        return false;
    emit rowSelected(row);
    return true;
}

bool TableView::triggerSwipeAction(int row, int action)
{
    // The row is checked only through swipeActions, which returns none for an out-of-range row, so
    // every action index then fails.
    if (isHidden() || !isUserInteractionEnabled() || action < 0 || action >= swipeActions(row).size())
        return false;
    emit swipeActionTriggered(row, action);
    return true;
}

void TableView::adoptRevealedContext(QObject *revealed, QObject *row)
{
    if (!revealed || !row)
        return;
    const QQmlContext *rowContext = qmlContext(row);
    // Walks from the revealed item's QML context up to the row's own context, making the row the
    // parent of every context without one, so these contexts are deleted with the row.
    for (QQmlContext *context = qmlContext(revealed); context && context != rowContext;
         context = context->parentContext()) {
        if (!context->parent())
            context->setParent(row);
    }
    // The revealed item itself is tied to the row's lifetime the same way, unless it already has a
    // parent.
    if (!revealed->parent())
        revealed->setParent(row);
}
