#pragma once
// Controls and routines the export and clean-up windows share.
//
// The run of a program: the window disabled and its wait panel shown while
// the program runs through RunAndPoll, so the window repaints but takes no input; there is
// no cancel (a converter killed half-way would leave its claims). The window is enabled
// again and the panel hidden also when the start fails (ShellError passes on).

#include <QFont>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QWidget;
namespace platform { class MaskedEdit; }

namespace reports {

struct ExportLists;
enum class ExportFocus;
enum class PartyChoice;

void RunUnderWaitPanel(QWidget* window, QLabel* panel, const QString& program, const QStringList& arguments);
// A wait panel: a bold label with a raised frame, hidden.
QLabel* MakeWaitPanel(QWidget* parent, const QString& text);

// An option button of that object name.
QRadioButton* MakeOption(QWidget* parent, const char* name, const QString& caption);
// A date box: mask "99/99/9999", prompt "_", its whole text selected when it gets the focus.
platform::MaskedEdit* MakeDateBox(QWidget* parent, const char* name);
// The fixed-pitch font of the insured-party lists, at the size of base.
QFont FixedPitchFont(const QFont& base);

// Fills the insured-party list and its hidden key list (the mailbox id, then the company
// number, with a TAB between them when tabKey), and, when there are parties, the group
// list and its hidden code list.
void FillPartyLists(const ExportLists& lists, QComboBox* parties, QListWidget* keys, QComboBox* groups,
                    QListWidget* codes, bool tabKey);

// The insured-party options of the two export windows ("Todos", "Segurados", "Grupo") over
// their party and group lists.
struct PartyOptions {
    QRadioButton* all = nullptr;
    QRadioButton* one = nullptr;
    QRadioButton* group = nullptr;
    QComboBox* parties = nullptr;
    QComboBox* groups = nullptr;
    bool allHidesLists = false;  // "Todos" hides both lists (the risk window)

    PartyChoice Choice() const;
    // "Todos": the lists hidden when allHidesLists, else as they are.
    void ChooseAll();
    // "Segurados": the party list shown with its first entry selected when none is.
    void ChooseOne();
    // "Grupo": the group list shown; without groups, the message and "Todos" again.
    void ChooseGroup();
    // A restricted user with parties: "Todos" hidden and "Segurados" chosen.
    void OfferOwnPartiesOnly(bool restricted);
};

// The three options and the two lists of both export windows, made under parent with
// their names (optTodos, optSelecionar, optGrupo, cbCli, cbxGrupo); the lists in a fixed
// pitch and hidden. Each window places them in its own layout.
PartyOptions MakePartyOptions(QWidget* parent);

// Shows a refusal and gives the focus to the date box it names, its text selected.
void ShowRefusal(const QString& text, ExportFocus focus, platform::MaskedEdit* start, platform::MaskedEdit* end);

} // namespace reports
