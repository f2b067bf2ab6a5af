#pragma once
// The two-grid picker: the left grid lists what can still be chosen, the right grid what
// is chosen, and two buttons move rows across (add: left to right, remove: back). One
// class serves every window that chooses this way; the member says what differs between
// them (how many columns are copied, what an add takes out of the left grid, whether the
// left grid's double-click adds, what a remove gives back).
//
// The row counter (CtDestSelecteds of the windows) always equals the right grid's row
// count after an add or a remove; the windows' loads set it to the rows they put there.
// Column 1 is the key: a row whose key already stands in the other grid is not copied
// again (exact, case-sensitive). The keys of the target grid are gathered once per move,
// so a move of n rows into m rows costs n + m, not n * m.

#include "Grid.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

namespace operations {

enum class PickerMember {
    ExportGroups,       // frmCadExpAtz: insured-party groups
    SendPartners,       // frmProgEnvioAtz: partner mailboxes of a send operation
    ReceivePartners,    // frmProgRecebeAtz: partner mailboxes of a receive operation
    ScheduleExports,    // frmCadProg, first pair: export operations (and programs of the site)
    ScheduleAutomated,  // frmCadProg, second pair: send and receive operations
    SendSelection       // MontarPacotesFrm: destination names
};

struct PickerOptions {
    int copiedColumns = 3;          // columns copied by an add and a remove
    bool addRemovesFromLeft = true; // an add takes every selected left row out (else the left keeps all)
    bool addOnDoubleClick = false;  // a double-click on the left grid adds
    bool removeGivesBack = true;    // a remove appends the rows to the left grid
    bool removeStopsOnWholeGrid = true;
    bool headerPerGrid = false;     // the two grids have headers of their own (SetUp takes both)
};
PickerOptions OptionsOf(PickerMember member);

class TwoGridPicker : public QObject {
    Q_OBJECT
public:
    TwoGridPicker(PickerMember member, platform::Grid& left, platform::Grid& right, QObject* parent = nullptr);

    PickerMember Member() const { return member_; }
    const PickerOptions& Options() const { return options_; }
    platform::Grid& Left() { return left_; }
    platform::Grid& Right() { return right_; }

    // Both grids set up with the visible columns (all of kind "TE") and the hidden
    // deletion-mark column: the operation editors through Inispread, the others through
    // FuncSpread::SetupGrid. A member with a header per grid gives the right grid's own.
    void SetUp(const QStringList& headers, const QList<double>& widths);
    void SetUp(const QStringList& leftHeaders, const QList<double>& leftWidths, const QStringList& rightHeaders,
               const QList<double>& rightWidths);
    // Both grids to extended multi-row selection (the last step of a window's load).
    void UseExtendedSelection();

    // Appends a row to a grid (the loads); a right row adds one to the counter, unless its
    // key already stands in the right grid (then nothing happens).
    void AppendLeft(const QStringList& cells);
    void AppendRight(const QStringList& cells);

    // CtDestSelecteds.
    int Count() const { return count_; }
    void SetCount(int count) { count_ = count; }

    // cmdAddDests and cmdDelDests.
    void Add();
    void Remove();

    // Column 1 of the right grid, rows 1 to its row count (what the saves write).
    QStringList RightKeys() const;

private:
    static void Append(platform::Grid& grid, const QStringList& cells);
    void SetUpGrid(platform::Grid& grid, QStringList headers, QList<double> widths);

    PickerMember member_;
    PickerOptions options_;
    platform::Grid& left_;
    platform::Grid& right_;
    int count_ = 0;
    // The right grid's keys as of its row count rightKeysRows_ (-1: to be gathered again).
    QSet<QString> rightKeys_;
    int rightKeysRows_ = -1;
};

} // namespace operations
