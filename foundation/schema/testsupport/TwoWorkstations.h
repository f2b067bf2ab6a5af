#pragma once
// Two workstations doing the same thing at the same moment: each on its own connection to
// the same database, in its own thread, the two meeting before every round.

#include "InstalledDb.h"

#include <QList>
#include <QString>
#include <functional>

namespace dbtest {

// Runs work(connection, round, side) on two further connections of `installed` (side 0
// and 1), `rounds` times each, both threads meeting before every round; after each round,
// once both are done, afterRound(round) when given. Returns each round's result, side 0's
// rounds, then side 1's. A db::Error inside a round fails the test with its text and
// gives "error".
QList<QString> RaceOnTwoConnections(const InstalledDb& installed, int rounds,
                                    const std::function<QString(db::Connection&, int round, int side)>& work,
                                    const std::function<void(int round)>& afterRound = {});

} // namespace dbtest
