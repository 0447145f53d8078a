// cli_bench: `tandrel-cli read` end to end against the inverter simulator on a pseudo-terminal,
// pacing its replies at 4800 and at 19200 baud, in alternation with the bare client
// (bare_client.cpp): the medians over the rounds of the turnaround from a reply's line feed to the
// next frame (median, 90th percentile and first exchange) as the excess over the bare client's,
// the program's span and CPU against the bare client's, its allocations per exchange and its
// time on a half-duplex line against that line's time. Both are whole processes, start-up and the
// saved file included.
// Usage: cli_bench [ROUNDS] [REPLY_DELAY_MS] [CHUNK]
//        (default 7 rounds, no reply delay, replies a character at a time)

#include "bare_client_rounds.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("read.mdb"));
    const bench::Goals goals{5, 1.005, 2, 10};
    bool ok = true;
    for (const int baud : {4800, 19200}) {
        const bench::Pacing pacing = bench::pacingOf(argc, argv, baud);
        const auto cliRound = [&](bench::Round& round) {
            QFile::remove(output);
            return bench::programRound(
                QStringLiteral(TANDREL_BUILD_DIR "/tandrel-cli"),
                [&](const QString& device) {
                    return QStringList{QStringLiteral("read"),
                                       QStringLiteral("--port"),
                                       device,
                                       QStringLiteral("--station"),
                                       QStringLiteral("01"),
                                       QStringLiteral("--baud"),
                                       QString::number(baud),
                                       QStringLiteral("-o"),
                                       output};
                },
                pacing, round);
        };
        ok = ok && bench::compareWithBareClient("command line", rounds, pacing, goals, cliRound);
    }
    return ok ? 0 : 1;
}
