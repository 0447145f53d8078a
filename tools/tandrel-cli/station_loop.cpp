/*
 * Runs a command's step over a list of stations and turns the results into one closing sentence
 * and an exit status. forEachStation calls the step, gives its result to a StationTally and then
 * looks at what the step wants next: go on, stop or end the command. The tally is said once on
 * whichever way out is taken, so an early end still tells which stations were not begun.
 */
#include "station_loop.h"

#include "exit_code.h"
#include "stop_signals.h"

namespace tandrel::cli {

namespace {

// Relies on add() being called once per station in the order of the list, since the number begun
// also marks where the untouched rest starts.
class StationTally {
public:
    StationTally(const QStringList& stations, const TallyWords& words)
        : m_stations(stations), m_words(words)
    {
    }

    void add(const QString& station, StationResult result)
    {
        ++m_begun;
        if (result == StationResult::Failed || result == StationResult::FailedWithNote)
            m_failed << station;
        // FailedWithNote enters two lists, so such a station is named under "failed" and again
        // under the note.
        if (result == StationResult::DoneWithNote || result == StationResult::FailedWithNote)
            m_noted << station;
        if (result == StationResult::DoneWithRefusals)
            m_refused << station;
    }

    bool allDone() const { return m_failed.isEmpty() && m_noted.isEmpty() && m_refused.isEmpty(); }

    QString text() const
    {
        // Stations with a note or refusals still count as done. For 01 to 05 with three begun and
        // 02 failed, the text is "2 of 5 stations", then "failed: 02" and "not begun: 04, 05".
        QString text = QStringLiteral("%1 of %2 stations %3")
                           .arg(m_begun - m_failed.size())
                           .arg(m_stations.size())
                           .arg(QLatin1String(m_words.done));
        if (!m_failed.isEmpty())
            text += QStringLiteral("; failed: ") + m_failed.join(QStringLiteral(", "));
        if (!m_noted.isEmpty())
            text += QStringLiteral("; %1: ").arg(QLatin1String(m_words.note))
                    + m_noted.join(QStringLiteral(", "));
        if (!m_refused.isEmpty())
            text += QStringLiteral("; %1: ").arg(QLatin1String(m_words.refused))
                    + m_refused.join(QStringLiteral(", "));
        if (const QStringList notBegun = m_stations.mid(m_begun); !notBegun.isEmpty())
            text += QStringLiteral("; not begun: ") + notBegun.join(QStringLiteral(", "));
        return text;
    }

private:
    // A reference, not a copy: the list must outlive the tally, as the one passed to
    // forEachStation does.
    const QStringList& m_stations;
    TallyWords m_words;
    qsizetype m_begun = 0;
    QStringList m_failed;
    QStringList m_noted;
    QStringList m_refused;
};

} // namespace

int forEachStation(const QStringList& stations, const TallyWords& words, Console& console,
                   const std::function<StationStep(qsizetype index, const QString& station)>& step,
                   const std::function<QString()>& tail)
{
    StationTally tally(stations, words);
    // Worded afresh when called, so the tail sees the counts as they stand at the end. An empty
    // tail adds nothing.
    const auto text = [&] { return tally.text() + (tail ? tail() : QString()); };
    for (qsizetype i = 0; i < stations.size(); ++i) {
        const StationStep done = step(i, stations[i]);
        // Tallied before the step's wish is followed, so the station at which the command ends is
        // counted as begun.
        tally.add(stations[i], done.result);
        switch (done.then) {
        case StationStep::Then::GoOn: continue;
        case StationStep::Then::Stop: console.error(text()); return stoppedExitCode();
        case StationStep::Then::EndCommand: console.error(text()); return done.exitCode;
        }
    }
    // A note or a refusal is enough to miss this branch: the tally then goes out as an error, with
    // status 1.
    if (tally.allDone()) {
        console.info(text());
        return kDone;
    }
    console.error(text());
    return kDifferent;
}

} // namespace tandrel::cli
