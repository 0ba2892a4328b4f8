/*
 * Presents a DataSet as a flat table model. The constructor forwards the data set's row signals to
 * the model's matching begin and end calls, so attached views follow appends, inserts and
 * removals. A reset, or the data set's destruction, resets the model. Rows are the fetched rows
 * only, and views pull more 256 at a time through fetchMore. Edits move the data set to the edited
 * row and write the field there.
 */
#include "database/datasetmodel.h"

#include "database/dataset.h"

namespace pw {

DataSetModel::DataSetModel(DataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent), m_dataSet(dataSet)
{
    if (!dataSet)
        return;
    // Each "about to" signal opens a begin call that the matching completion signal must close,
    // because Qt item models require begin and end calls in pairs.
    connect(dataSet, &DataSet::rowsAboutToBeAppended, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(dataSet, &DataSet::rowsAppended, this, [this] { endInsertRows(); });
    connect(dataSet, &DataSet::rowAboutToBeInserted, this,
            [this](int row) { beginInsertRows({}, row, row); });
    connect(dataSet, &DataSet::rowInserted, this, [this] { endInsertRows(); });
    connect(dataSet, &DataSet::rowAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows({}, row, row); });
    connect(dataSet, &DataSet::rowRemoved, this, [this] { endRemoveRows(); });
    connect(dataSet, &DataSet::rowChanged, this, [this](int row) {
        // Signals for rows outside the fetched range are dropped. A data set with no fields still
        // emits for column 0.
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
    });
    connect(dataSet, &DataSet::reset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    // The pointer is cleared between begin and end so that views reread an empty model.
    connect(dataSet, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_dataSet = nullptr;
        endResetModel();
    });
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_dataSet ? 0 : m_dataSet->fetchedCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_dataSet ? 0 : m_dataSet->fieldCount();
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!m_dataSet || !index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_dataSet->displayText(index.row(), index.column());
    case Qt::EditRole:
        return m_dataSet->text(index.row(), index.column());
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_dataSet)
        return {};
    if (orientation == Qt::Vertical)
        return section == m_dataSet->recNo() ? QStringLiteral("\u25b6") : QString();
    if (section < 0 || section >= m_dataSet->fieldCount())
        return {};
    const QString name = m_dataSet->field(section).name;
    // Titles are looked up by lower-case name, and the field name itself is the fallback.
    return m_titles.value(name.toLower(), name);
}

void DataSetModel::setTitles(const QHash<QString, QString> &titles)
{
    m_titles.clear();
    for (auto it = titles.begin(); it != titles.end(); ++it)
        m_titles.insert(it.key().toLower(), it.value());
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only data fields are editable, and only when the data set is not read-only. Lookup and
    // calculated fields never are.
    if (m_dataSet && index.isValid() && !m_dataSet->readOnly() &&
        m_dataSet->field(index.column()).kind == FieldKind::Data)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_dataSet || !index.isValid() || role != Qt::EditRole)
        return false;
    // An editor closed without a change writes nothing (and starts no edit).
    if (value.toString() == m_dataSet->text(index.row(), index.column()))
        return true;
    // The data set moves to the edited row first so that the write lands on that record. A failed
    // move writes nothing.
    if (!m_dataSet->moveTo(index.row()))
        return false;
    return m_dataSet->setFieldValue(index.column(), value);
}

bool DataSetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_dataSet && m_dataSet->canFetchMore();
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid() && m_dataSet)
        m_dataSet->fetchMore(256);
}

} // namespace pw
