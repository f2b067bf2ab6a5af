#pragma once
// The column kinds that the grid helpers give a grid's columns, by kind code ("TE", "D2",
// "CHECK", ...; compared exactly, upper case). FuncSpread knows a subset of the codes, TB
// all of them; a code the set does not know leaves the column at the grid's default kind.

#include "Grid.h"

#include <QStringList>

enum class GridKindSet { FuncSpread, TB };

// True when the set knows the code.
bool IsGridKind(const QString& code, GridKindSet set);

// Gives columns 1..kinds.size() their kinds: Row -1 (all rows), and for each column k the
// block of column k with BlockMode on, the cell kind, its alignment and its further
// settings, BlockMode off; BlockMode off once more at the end. kinds[k - 1] is column k.
void ApplyGridColumnKinds(platform::Grid& grid, const QStringList& kinds, GridKindSet set);
