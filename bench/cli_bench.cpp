// cli_bench: `tandrel-cli read` end to end against the inverter simulator on a pseudo-terminal,
// pacing its replies at 19200 baud, in alternation with the bare client (bare_client.cpp): the
// medians over the rounds of the program's span and CPU against the bare client's, its turnaround
// from a reply's line feed to the next frame, its allocations per exchange and its span against
// the replies' line time. Both are whole processes, start-up and the saved file included.
// Usage: cli_bench [ROUNDS] [REPLY_DELAY_MS]   (default 7 rounds, no reply delay)

#include "bare_client_rounds.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int replyDelayMs = argc > 2 ? std::max(0, std::atoi(argv[2])) : 0;
    constexpr int kBaud = 19200;
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("read.mdb"));
    const auto cliRound = [&](bench::Round& round) {
        QFile::remove(output);
        return bench::programRound(
            QStringLiteral(TANDREL_BUILD_DIR "/tandrel-cli"),
            [&](const QString& device) {
                return QStringList{
                    QStringLiteral("read"),      QStringLiteral("--port"), device,
                    QStringLiteral("--station"), QStringLiteral("01"),     QStringLiteral("--baud"),
                    QString::number(kBaud),      QStringLiteral("-o"),     output};
            },
            kBaud, replyDelayMs, round);
    };
    const bench::Goals goals{20, 1.005, 2, 10};
    return bench::compareWithBareClient("command line", rounds, kBaud, replyDelayMs, goals,
                                        cliRound)
               ? 0
               : 1;
}
