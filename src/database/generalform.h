#pragma once

#include <QObject>

#include <functional>
#include <vector>

namespace pw {

// The shared non-visual form: it owns the project's database connections and
// the argument storage of method calls. One exists while the program runs.
class TGeneralForm : public QObject
{
    Q_OBJECT

public:
    explicit TGeneralForm(QObject *parent = nullptr);
    ~TGeneralForm() override;

    // Deactivates every data set of every connection, closes and frees the
    // connections, last first.
    void releaseConnections();
    int connectionCount() const { return static_cast<int>(m_connections.size()); }

private:
    std::vector<QObject *> m_connections;
};

} // namespace pw
