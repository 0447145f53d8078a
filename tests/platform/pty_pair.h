/*
 * Opens a pseudo-terminal and keeps its master descriptor, so a test can play the device while the
 * program under test opens the path from devicePath(). Bytes given to write() arrive as the
 * program's input, and read() collects what the program sent. The descriptor stays open until
 * hangUp() or the destructor closes it.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace tandrel::testing {

// The far end of a pseudo-terminal, standing in for the line and the device on it.
class PtyPair {
public:
    PtyPair()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        // The path is set only after grant and unlock succeed, so an empty path is how isValid()
        // recognises failure at any step.
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0)
            m_path = QString::fromLocal8Bit(::ptsname(m_master));
    }
    ~PtyPair() { hangUp(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    QString devicePath() const { return m_path; }

    void write(const QByteArray& bytes) const
    {
        (void)!::write(m_master, bytes.constData(), size_t(bytes.size()));
    }

    // What the program has sent, waiting at most `limit` for `count` bytes.
    QByteArray read(qsizetype count,
                    std::chrono::milliseconds limit = std::chrono::milliseconds(2000)) const
    {
        QByteArray got;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (got.size() < count) {
            // Each round waits only for what remains of one shared deadline, so bytes trickling in
            // cannot stretch the limit.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd watch{m_master, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&watch, 1, int(left.count())) <= 0)
                break;
            char buffer[256];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            // Up to 256 bytes are taken at once, so the result can be longer than `count`; on a
            // timeout it is shorter.
            got.append(buffer, n);
        }
        return got;
    }

    // The device goes away.
    void hangUp()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

private:
    int m_master = -1;
    QString m_path;
};

} // namespace tandrel::testing
