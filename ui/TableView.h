#pragma once

#include "Outlets.h"

#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QSizeF>
#include <QVariantList>
#include <functional>

class TableView;
class TableViewCell;

// An action a swipe to the left reveals on a row.
struct SwipeAction {
    enum class Style { Normal, Destructive };
    QString title;
    Style style = Style::Normal;
    // A picture from assets/ drawn at `imageSize` on `backgroundColor`, or nothing.
    QString image;
    QSizeF imageSize;
    // Invalid: the style's own colour.
    QColor backgroundColor;
};

// What a table asks of its screen.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfRows(TableView *tableView) = 0;
    // The cell for `row`: taken from the table with dequeueReusableCell and filled.
    virtual TableViewCell *cellForRow(TableView *tableView, int row) = 0;
    virtual QList<SwipeAction> trailingSwipeActions(TableView *, int) { return {}; }
};

// The rows of a table as the view sees them: one cell object per row. Cells are made
// when first asked for; changes arrive as inserted, removed or changed rows, never as a
// reset, so a list keeps its scroll position.
class TableModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { CellRole = Qt::UserRole + 1, ReuseIdentifierRole, SwipeActionsRole, TableRole };

    explicit TableModel(TableView &table);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    friend class TableView;
    TableView &m_table;
    QList<TableViewCell *> m_cells; // null until the row is first asked for
};

// A table outlet: rows drawn by cells, selection and trailing swipe actions.
class TableView : public View {
    Q_OBJECT
    QML_NAMED_ELEMENT(TableOutlet)
    QML_UNCREATABLE("outlets belong to screens")
    Q_PROPERTY(QAbstractItemModel *model READ model CONSTANT)
    Q_PROPERTY(bool separators READ showsSeparators WRITE setShowsSeparators NOTIFY changed)
public:
    using CellFactory = std::function<TableViewCell *(const QString &identifier, QObject *parent)>;

    explicit TableView(const QString &name, QObject *parent = nullptr);
    ~TableView() override;
    QString kind() const override { return QStringLiteral("table"); }

    QAbstractItemModel *model() const { return m_model; }
    bool showsSeparators() const { return m_separators; }
    void setShowsSeparators(bool on) { update(m_separators, on); }

    void setDataSource(TableViewDataSource *source) { m_source = source; }
    template <typename Cell>
    void registerCell(const QString &identifier)
    {
        m_factories.insert(identifier, [](const QString &id, QObject *parent) { return new Cell(id, parent); });
    }
    // The row's cell when it was made for `identifier`, else a new one.
    TableViewCell *dequeueReusableCell(const QString &identifier, int row);
    template <typename Cell>
    Cell *dequeueReusableCell(const QString &identifier, int row)
    {
        return qobject_cast<Cell *>(dequeueReusableCell(identifier, row));
    }

    int numberOfRows() const { return int(m_model->m_cells.size()); }
    // The row `cell` shows now, or -1.
    int rowOf(const TableViewCell *cell) const { return cell ? int(m_model->m_cells.indexOf(const_cast<TableViewCell *>(cell))) : -1; }
    int rowCount() const { return numberOfRows(); }
    // The cell showing `row`, made and filled on first ask.
    TableViewCell *cellForRow(int row);
    template <typename Cell>
    Cell *cellAt(int row)
    {
        return qobject_cast<Cell *>(cellForRow(row));
    }

    // Asks the screen again for the number of rows and the content of every row. Rows
    // that stay are refilled in place.
    void reloadData();
    void reloadRows(const QList<int> &rows);
    // The screen's data already has these rows added or removed.
    void insertRows(const QList<int> &rows);
    void deleteRows(const QList<int> &rows);

    QList<SwipeAction> swipeActions(int row) const;
    Q_INVOKABLE QStringList swipeActionTitles(int row) const;

    // The user's touches.
    Q_INVOKABLE bool selectRow(int row);
    Q_INVOKABLE bool triggerSwipeAction(int row, int action);
    // Qt 6.4's swipe row makes its revealed actions, and the contexts they are bound in,
    // without an owner, so they would outlive the row: the row takes them over.
    Q_INVOKABLE void adoptRevealedContext(QObject *revealed, QObject *row);

signals:
    void rowSelected(int row);
    void swipeActionTriggered(int row, int action);
    // The rows were drawn anew: an open swipe closes.
    void reloaded();

private:
    friend class TableModel;
    TableViewCell *fill(int row);
    void replaceCell(int row, TableViewCell *cell);
    QVariantList swipeActionsData(int row) const;

    TableModel *m_model;
    TableViewDataSource *m_source = nullptr;
    QHash<QString, CellFactory> m_factories;
    bool m_separators = true;
    // The row whose cell the screen is filling, and the cell made for it.
    int m_filling = -1;
    TableViewCell *m_made = nullptr;
};
