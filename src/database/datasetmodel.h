#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>

namespace pw {

class DataSet;

// A data set as a table model for grids: rows as they are fetched, the
// display text of each field, edits written into the data set's current
// record (which the data set posts when the current record moves).
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DataSetModel(DataSet *dataSet, QObject *parent = nullptr);

    DataSet *dataSet() const { return m_dataSet; }
    // Column titles by field name (any letter case); others show the name.
    void setTitles(const QHash<QString, QString> &titles);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    QPointer<DataSet> m_dataSet;
    QHash<QString, QString> m_titles; // by lower-case field name
};

} // namespace pw
