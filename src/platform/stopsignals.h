#pragma once

#include <QObject>

#include <functional>

namespace pw::platform {

// Calls onStop on the thread that made the watcher (through its event loop)
// when the process is asked to stop: SIGTERM or SIGINT where there are
// signals. The signal handler itself only writes one byte to a pipe.
class StopSignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit StopSignalWatcher(std::function<void()> onStop, QObject *parent = nullptr);
    ~StopSignalWatcher() override;

    // False when the signals could not be watched.
    bool isWatching() const { return m_readFd >= 0; }

private:
    void readSignal();

    std::function<void()> m_onStop;
    int m_readFd = -1;
    int m_writeFd = -1;
};

} // namespace pw::platform
