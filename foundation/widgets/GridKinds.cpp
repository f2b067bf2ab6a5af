/*
 * Turns short kind codes into cell settings for whole grid columns. A constant table holds one
 * entry per code, and a single lookup filters it by the caller's set, so the yes/no query and the
 * routine that applies the kinds agree on which codes are known. Applying walks the list column by
 * column and sends the table's values to the grid as a one-column block.
 */
#include "GridKinds.h"

#include <array>

using platform::Grid;

namespace {

struct GridKind {
    const char* code;
    // False makes the code known to the TB set alone.
    bool inFuncSpread;
    int cellType;
    int align;
    int places;         // -1: the grid's default places and limits
    // The limits are read only when places is 0 or more, so an entry with places set needs both of
    // them.
    const char* min;
    const char* max;
};

// The array size must grow with each added entry. Codes must stay unique, because the lookup stops
// at the first match and a later duplicate would never be reached.
constexpr std::array<GridKind, 14> kKinds{{
    {"CHECK", false, Grid::CellTypeCheckBox, Grid::TypeHAlignCenter, -1, nullptr, nullptr},
    {"TE", true, Grid::CellTypeEdit, Grid::TypeHAlignLeft, -1, nullptr, nullptr},
    {"TC", true, Grid::CellTypeEdit, Grid::TypeHAlignCenter, -1, nullptr, nullptr},
    {"TH", false, Grid::CellTypeEdit, Grid::TypeHAlignLeft, -1, nullptr, nullptr},
    {"D", true, Grid::CellTypeDate, Grid::TypeHAlignCenter, -1, nullptr, nullptr},
    {"DC", false, Grid::CellTypeDate, Grid::TypeHAlignCenter, -1, nullptr, nullptr},
    {"H", true, Grid::CellTypeTime, Grid::TypeHAlignCenter, -1, nullptr, nullptr},
    {"I", true, Grid::CellTypeInteger, Grid::TypeHAlignRight, -1, nullptr, nullptr},
    {"D0", true, Grid::CellTypeFloat, Grid::TypeHAlignRight, -1, nullptr, nullptr},
    {"D2", false, Grid::CellTypeFloat, Grid::TypeHAlignRight, 2, "-9999999999.99", "9999999999.99"},
    {"D3", true, Grid::CellTypeFloat, Grid::TypeHAlignRight, 3, "-9999999999.999", "9999999999.999"},
    {"D4", true, Grid::CellTypeFloat, Grid::TypeHAlignRight, 4, "-9999999999.9999", "9999999999.9999"},
    {"D6", false, Grid::CellTypeFloat, Grid::TypeHAlignRight, 6, "-99999999999.999999", "99999999999.999999"},
    {"D10", false, Grid::CellTypeFloat, Grid::TypeHAlignRight, 10, "-99999.9999999999", "99999.9999999999"},
}};

// The set is tested after the code matches: "D2" gives its entry for TB and null for FuncSpread.
// The pointer refers to the constant table, so it stays valid and nobody frees it.
const GridKind* FindKind(const QString& code, GridKindSet set) {
    for (const GridKind& k : kKinds)
        if (code == QLatin1String(k.code)) return (set == GridKindSet::TB || k.inFuncSpread) ? &k : nullptr;
    return nullptr;
}

} // namespace

bool IsGridKind(const QString& code, GridKindSet set) { return FindKind(code, set) != nullptr; }

void ApplyGridColumnKinds(Grid& grid, const QStringList& kinds, GridKindSet set) {
    grid.SetRow(-1);
    for (int k = 1; k <= kinds.size(); ++k) {
        const GridKind* kind = FindKind(kinds[k - 1], set);
        grid.SetCol(k);
        // Col and Col2 are equal, which keeps the block one column wide; a Col2 left from an
        // earlier block would spread the settings over other columns.
        grid.SetCol2(k);
        grid.SetBlockMode(true);
        if (kind) {
            grid.SetCellType(kind->cellType);
            grid.SetTypeHAlign(kind->align);
            const QString code = kind->code;
            // "D3" gets 3 places and limits of 9999999999.999 either side of zero. "D0" is also a
            // float but has places -1, so it passes through all the branches and keeps the grid's
            // own places and limits.
            if (kind->places >= 0) {
                grid.SetTypeFloatDecimalPlaces(kind->places);
                grid.SetTypeFloatMin(kind->min);
                grid.SetTypeFloatMax(kind->max);
            } else if (kind->cellType == Grid::CellTypeDate) {
                grid.SetTypeDateCentury(true);
                grid.SetTypeDateFormat(1);  // day/month/year
                grid.SetTypeSpin(false);
            } else if (kind->cellType == Grid::CellTypeTime) {
                grid.SetTypeTime24Hour(1);
                grid.SetTypeTimeSeconds(true);
            } else if (code == "TH") {
                // "TH" has the same cell type and alignment as "TE"; hiding the column is the
                // whole difference.
                grid.SetColHidden(k, true);
            }
        }
        grid.SetBlockMode(false);
    }
    grid.SetBlockMode(false);
}
