/*
 * Runs one callback on two threads, each with its own connection, keeps the results and first
 * error of each side apart, and reports failures once both threads have joined.
 */
#include "TwoWorkstations.h"

#include "DbError.h"

#include <barrier>
#include <gtest/gtest.h>
#include <thread>

namespace dbtest {

QList<QString> RaceOnTwoConnections(const InstalledDb& installed, int rounds,
                                    const std::function<QString(db::Connection&, int, int)>& work,
                                    const std::function<void(int)>& afterRound)
{
    std::unique_ptr<db::Connection> a = installed.OpenAnother();
    std::unique_ptr<db::Connection> b = installed.OpenAnother();
    QList<QString> got[2];
    QString failure[2];
    std::barrier meet(2);
    auto run = [&](db::Connection* cn, int side) {
        for (int i = 0; i < rounds; ++i) {
            meet.arrive_and_wait();
            try {
                got[side].append(work(*cn, i, side));
            } catch (const db::Error& e) {
                // A side keeps only its first error text, while the "error" entry keeps one result
                // per round, so round i of side 1 is at index rounds + i.
                if (failure[side].isEmpty()) failure[side] = e.Text();
                got[side].append(QStringLiteral("error"));
            }
            if (afterRound) {
                // Side 1 goes on to wait at the next round's meeting, so afterRound never overlaps
                // with work.
                meet.arrive_and_wait();
                if (side == 0) afterRound(i);
            }
        }
    };
    std::thread ta(run, a.get(), 0);
    std::thread tb(run, b.get(), 1);
    ta.join();
    tb.join();
    for (const QString& f : failure)
        if (!f.isEmpty()) ADD_FAILURE() << f.toStdString();
    return got[0] + got[1];
}

} // namespace dbtest
