// The replacement of a file by a complete new one when a signal ends the program during it: the
// scratch file beside the target never stays behind, and the target is the old file or the whole
// new one.

#include "store/file_replacement.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace tandrel;

namespace {

QStringList scratchFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".tandrel-save-*")},
                                  QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

class FileReplacementTest : public QObject {
    Q_OBJECT

private slots:
    // The program ends by the signal's default action, as tandrel-file and the window do; with a
    // second thread the signal may be taken by that one.
    void aSignalDuringTheReplacementLeavesNoScratchFile_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("secondThread");
        QTest::newRow("SIGTERM") << SIGTERM << false;
        QTest::newRow("SIGINT") << SIGINT << false;
        QTest::newRow("SIGTERM, taken by another thread") << SIGTERM << true;
    }
    void aSignalDuringTheReplacementLeavesNoScratchFile()
    {
        QFETCH(int, signal);
        QFETCH(bool, secondThread);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath(QStringLiteral("target.mdb"));
        const QByteArray old("old content");
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        // Large enough that the write is still going on when the signal comes.
        const std::vector<std::uint8_t> bytes(std::size_t{256} << 20, 0x5A);

        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Qt Test's own handlers are no program's of ours.
            std::signal(SIGTERM, SIG_DFL);
            std::signal(SIGINT, SIG_DFL);
            std::atomic<bool> stop{false};
            std::thread other;
            if (secondThread)
                other = std::thread([&] {
                    while (!stop)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                });
            replaceFile(target, bytes);
            ::_exit(0);
        }
        QElapsedTimer waited;
        waited.start();
        while (scratchFiles(dir.path()).isEmpty() && waited.elapsed() < 10000)
            QTest::qWait(1);
        QCOMPARE(::kill(child, signal), 0);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);

        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), signal);
        QCOMPARE(scratchFiles(dir.path()), QStringList());
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const qint64 size = file.size();
        QVERIFY2(size == old.size() || size == qint64(bytes.size()),
                 qPrintable(QString::number(size)));
    }
};

QTEST_GUILESS_MAIN(FileReplacementTest)
#include "tst_file_replacement.moc"
